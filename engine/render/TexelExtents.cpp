/*
 * Scans each row's alpha bytes inward from both ends and keeps the first column that is not clear
 * and one past the last.
 */
#include "engine/render/TexelExtents.h"

namespace eng {

void TexelExtents::Find(const uint8_t* pixels, int w, int h, size_t pitch) {
    extents_.assign(size_t(h > 0 ? h : 0) * 2, 0);
    for (int y = 0; y < h; ++y) {
        const uint8_t* alpha = pixels + size_t(y) * pitch + 3;
        int x0 = 0, x1 = w;
        while (x0 < w && alpha[size_t(x0) * 4] == 0) ++x0;
        while (x1 > x0 && alpha[size_t(x1 - 1) * 4] == 0) --x1;
        // A wholly clear row stores 0, 0.
        extents_[size_t(y) * 2] = x0 < x1 ? x0 : 0;
        extents_[size_t(y) * 2 + 1] = x0 < x1 ? x1 : 0;
    }
}

}  // namespace eng
