#include "engine/render/PixelPool.h"

#include <utility>

namespace eng {

std::unique_ptr<uint32_t[]> PixelPool::Take(size_t pixels, size_t most, size_t& capacity) {
    int best = -1;
    for (int i = 0; i < count_; ++i) {
        const size_t c = held_[i].capacity;
        // At most a quarter more than asked: a small picture does not take a large one's buffer
        // (the budget counts it whole).
        if (c >= pixels && c - pixels <= pixels / 4 && c <= most && (best < 0 || c < held_[best].capacity)) best = i;
    }
    if (best < 0) return nullptr;
    capacity = held_[best].capacity;
    std::unique_ptr<uint32_t[]> out = std::move(held_[best].buffer);
    Remove(best);
    return out;
}

std::unique_ptr<uint32_t[]> PixelPool::Get(size_t pixels, size_t used, size_t cap, size_t& capacity) {
    std::unique_ptr<uint32_t[]> out = Take(pixels, used < cap ? (cap - used) / 4 : 0, capacity);
    if (!out) capacity = pixels;
    // Before a new buffer is made: the budget holds it and those kept here.
    if (const size_t total = used + capacity * 4 + bytes_; total > cap) Release(total - cap);
    if (!out) out.reset(new uint32_t[pixels]);  // every pixel read is written first
    return out;
}

void PixelPool::Give(std::unique_ptr<uint32_t[]> buffer, size_t capacity) {
    if (!buffer || capacity * 4 > kBytes) return;  // freed
    while (count_ > 0 && (count_ == kBuffers || bytes_ + capacity * 4 > kBytes)) Remove(Oldest());
    held_[count_++] = Held{std::move(buffer), capacity, ++given_};
    bytes_ += capacity * 4;
}

void PixelPool::Remove(int i) {
    bytes_ -= held_[i].capacity * 4;
    // Freed (a buffer taken was moved out before), the last one moving into its place.
    if (i != --count_) held_[i] = std::move(held_[count_]);
    held_[count_] = Held{};
}

int PixelPool::Oldest() const {
    int oldest = 0;
    for (int i = 1; i < count_; ++i)
        if (held_[i].given < held_[oldest].given) oldest = i;
    return oldest;
}

void PixelPool::Release(size_t bytes) {
    for (size_t freed = 0; freed < bytes && count_ > 0;) {
        const int oldest = Oldest();
        freed += held_[oldest].capacity * 4;
        Remove(oldest);
    }
}

void PixelPool::Clear() {
    while (count_ > 0) Remove(count_ - 1);
}

}  // namespace eng
