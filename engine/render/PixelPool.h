#pragma once
// Pixel buffers of dropped pictures, kept for the next ones: the tinted copies of a part of the
// screen redrawn every few frames are dropped when it rests a while and made again at the same
// sizes when it is redrawn, so a buffer freed now is asked for again soon. The buffers held here
// count against their owner's budget with those in use (see Get); their pixels are whatever was
// left in them.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace eng {

class PixelPool {
public:
    // A buffer of at least `pixels` pixels, no more than a quarter more nor `most`, from those given
    // back (the smallest that fits); null where none fits. Its size in `capacity` (pixels).
    std::unique_ptr<uint32_t[]> Take(size_t pixels, size_t most, size_t& capacity);
    // A buffer for a picture of `pixels` pixels, its owner's pictures holding `used` bytes of a
    // budget of `cap` (used + pixels * 4 <= cap): one given back where one fits within it, else a
    // new one; the buffers held are freed as far as the budget needs. Its size in `capacity`.
    std::unique_ptr<uint32_t[]> Get(size_t pixels, size_t used, size_t cap, size_t& capacity);
    // Keeps a buffer of `capacity` pixels for a later Take; the oldest held are freed past
    // kBuffers or kBytes.
    void Give(std::unique_ptr<uint32_t[]> buffer, size_t capacity);
    // Frees buffers held, the oldest first, until at least `bytes` are freed or none is left.
    void Release(size_t bytes);
    void Clear();
    // Bytes held here.
    size_t bytes() const { return bytes_; }

    static constexpr int kBuffers = 16;
    static constexpr size_t kBytes = size_t(256) << 10;

private:
    struct Held {
        std::unique_ptr<uint32_t[]> buffer;
        size_t capacity = 0;
        uint64_t given = 0;  // the order they came in
    };
    void Remove(int i);
    int Oldest() const;
    Held held_[kBuffers];
    int count_ = 0;
    size_t bytes_ = 0;
    uint64_t given_ = 0;
};

}  // namespace eng
