#pragma once
// Where each row of a picture holds pixels that are not clear, found once for pixels that stay (a
// kept read-back): an unscaled copy skips the clear margins around scenery, which cannot change
// a pixel of a blend.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

class TexelExtents {
public:
    // Finds the extents of `h` rows of `w` ABGR8888 pixels, `pitch` bytes apart.
    void Find(const uint8_t* pixels, int w, int h, size_t pitch);
    bool found() const { return !extents_.empty(); }
    int rows() const { return int(extents_.size() / 2); }
    // Row `y`'s pixels outside [x0, x1) are clear (x0 == x1 where all are).
    int x0(int y) const { return extents_[size_t(y) * 2]; }
    int x1(int y) const { return extents_[size_t(y) * 2 + 1]; }
    size_t bytes() const { return extents_.capacity() * sizeof(int32_t); }

private:
    std::vector<int32_t> extents_;  // x0, x1 a row
};

}  // namespace eng
