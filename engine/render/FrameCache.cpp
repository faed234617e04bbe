#include "engine/render/FrameCache.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace eng {

namespace {
// Frames in a row whose first change lies above the kept picture before it is taken again
// there: at once. A shot's flight starts right after the board settled, and a kept picture
// below the board ties every frame of the flight to the bubbles it overlaps; taking it again
// costs about one whole frame.
constexpr int kRetakeAfter = 1;
// Past this share of the frame, drawing it whole from the kept picture costs no more.
constexpr double kWholeShare = 0.6;
constexpr size_t kMaxRects = 24;

// A few rectangles; overlapping ones are merged.
struct Region {
    std::vector<PixelRect> rects;
    PixelRect bounds;  // clamp

    bool Intersects(const PixelRect& r) const {
        for (const PixelRect& a : rects)
            if (a.Intersects(r)) return true;
        return false;
    }
    bool Covers(const PixelRect& r) const {
        for (const PixelRect& a : rects)
            if (a.Contains(r)) return true;
        return false;
    }
    void Add(PixelRect r) {
        r.x0 = std::max(r.x0, bounds.x0), r.y0 = std::max(r.y0, bounds.y0);
        r.x1 = std::min(r.x1, bounds.x1), r.y1 = std::min(r.y1, bounds.y1);
        if (r.empty() || Covers(r)) return;
        for (bool merged = true; merged;) {
            merged = false;
            for (size_t i = 0; i < rects.size(); ++i) {
                const PixelRect& a = rects[i];
                if (!a.Intersects(r)) continue;
                r = {std::min(a.x0, r.x0), std::min(a.y0, r.y0), std::max(a.x1, r.x1), std::max(a.y1, r.y1)};
                rects.erase(rects.begin() + static_cast<long>(i));
                merged = true;
                break;
            }
        }
        rects.push_back(r);
        if (rects.size() > kMaxRects) {
            PixelRect all = rects[0];
            for (const PixelRect& a : rects)
                all = {std::min(a.x0, all.x0), std::min(a.y0, all.y0), std::max(a.x1, all.x1), std::max(a.y1, all.y1)};
            rects.assign(1, all);
        }
    }
    long area() const {
        long a = 0;
        for (const PixelRect& r : rects) a += r.area();
        return a;
    }
};

struct Locked {
    explicit Locked(SDL_Surface* s) : s(s) {
        if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    }
    ~Locked() {
        if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    }
    SDL_Surface* s;
};
}  // namespace

void FrameCache::Invalidate() {
    valid_ = false;
    keptValid_ = false;
}

void FrameCache::DrawLastWhole(const Frame& f) {
    if (f.underlay) f.underlay();
    last_.Execute(f.renderer, f.generation, 0, last_.commands().size(), nullptr);
    if (f.overlay) f.overlay();
}

void FrameCache::Snapshot(SDL_Surface* target) {
    Locked lock(target);
    keptPitch_ = target->pitch;
    kept_.resize(static_cast<size_t>(target->pitch) * target->h);
    std::memcpy(kept_.data(), target->pixels, kept_.size());
}

void FrameCache::Restore(SDL_Surface* target, const std::vector<PixelRect>& area) {
    Locked lock(target);
    const int bpp = target->format->BytesPerPixel;
    auto* px = static_cast<uint8_t*>(target->pixels);
    for (const PixelRect& r : area)
        for (int y = r.y0; y < r.y1; ++y)
            std::memcpy(px + static_cast<size_t>(y) * target->pitch + static_cast<size_t>(r.x0) * bpp,
                        kept_.data() + static_cast<size_t>(y) * keptPitch_ + static_cast<size_t>(r.x0) * bpp,
                        static_cast<size_t>(r.x1 - r.x0) * bpp);
}

void FrameCache::DrawWhole(const Frame& f, DrawList& list, size_t keepAt) {
    const size_t n = list.commands().size();
    if (f.underlay) f.underlay();
    if (f.target) {
        keepAt = std::min(keepAt, n);
        list.Execute(f.renderer, f.generation, 0, keepAt, nullptr);
        SDL_RenderFlush(f.renderer);
        Snapshot(f.target);
        keptAt_ = keepAt;
        keptValid_ = true;
        list.Execute(f.renderer, f.generation, keepAt, n, nullptr);
    } else {
        list.Execute(f.renderer, f.generation, 0, n, nullptr);
    }
    if (f.overlay) f.overlay();
    stats_.drawn = stats_.whole = true;
    stats_.commands = n;
    stats_.keptBelow = f.target ? keepAt : 0;
    stats_.pixels = long(width_) * height_;
    retake_ = 0;
}

bool FrameCache::Draw(const Frame& f, DrawList& list, std::vector<PixelRect>& damage) {
    damage.clear();
    stats_ = {};
    int w = 0, h = 0;
    if (f.target) {
        w = f.target->w;
        h = f.target->h;
    } else if (f.renderer) {
        SDL_GetRendererOutputSize(f.renderer, &w, &h);
    }
    const bool same = valid_ && key_ == f.key && w == width_ && h == height_;
    width_ = w;
    height_ = h;
    key_ = f.key;
    const size_t n = list.commands().size(), m = last_.commands().size();
    size_t p = 0;
    if (same)
        while (p < n && p < m && list.Same(p, last_, p)) ++p;
    if (same && p == n && n == m) {  // the same picture
        last_.Swap(list);
        return false;
    }

    if (!f.target || !same || !keptValid_ || keptAt_ > p) {
        // Keep the picture below the first change, where the next frame's change most likely is.
        DrawWhole(f, list, same ? p : n);
    } else if (p > keptAt_ && ++retake_ >= kRetakeAfter) {
        // Everything up to the first change has stood still for a while: keep the picture there.
        Restore(f.target, {{0, 0, w, h}});
        list.Execute(f.renderer, f.generation, keptAt_, p, nullptr);
        SDL_RenderFlush(f.renderer);
        Snapshot(f.target);
        const size_t below = keptAt_;
        keptAt_ = p;
        list.Execute(f.renderer, f.generation, p, n, nullptr);
        if (f.overlay) f.overlay();
        stats_.drawn = stats_.whole = true;
        stats_.commands = n - below;
        stats_.keptBelow = below;
        stats_.pixels = long(w) * h;
        retake_ = 0;
    } else {
        if (p <= keptAt_) retake_ = 0;
        // The changed commands, then and now: with the ends that match taken off, pairs that
        // differ when the count is the same, the whole middle when it is not.
        size_t q = 0;
        while (q < n - p && q < m - p && list.Same(n - 1 - q, last_, m - 1 - q)) ++q;
        Region region;
        region.bounds = {0, 0, w, h};
        const auto& now = list.commands();
        const auto& then = last_.commands();
        if (n == m) {
            for (size_t i = p; i < n - q; ++i)
                if (!list.Same(i, last_, i)) {
                    region.Add(now[i].bounds);
                    region.Add(then[i].bounds);
                }
        } else {
            for (size_t i = p; i < m - q; ++i) region.Add(then[i].bounds);
            for (size_t i = p; i < n - q; ++i) region.Add(now[i].bounds);
        }
        // Every command above the kept picture that touches the region is drawn whole, so the
        // region grows to hold it.
        selected_.assign(n, 0);
        for (bool grew = true; grew;) {
            grew = false;
            for (size_t i = keptAt_; i < n; ++i) {
                if (selected_[i] || !region.Intersects(now[i].bounds)) continue;
                selected_[i] = 1;
                if (!region.Covers(now[i].bounds)) {
                    region.Add(now[i].bounds);
                    grew = true;
                }
            }
        }
        const long area = region.area();
        if (region.rects.empty()) {
            // What changed lies off the frame: the picture stays.
            last_.Swap(list);
            return false;
        }
        if (area > kWholeShare * double(w) * h) {
            Restore(f.target, {{0, 0, w, h}});
            list.Execute(f.renderer, f.generation, keptAt_, n, nullptr);
            stats_.whole = true;
            stats_.commands = n - keptAt_;
            stats_.pixels = long(w) * h;
        } else {
            Restore(f.target, region.rects);
            list.Execute(f.renderer, f.generation, keptAt_, n, &selected_);
            damage = region.rects;
            stats_.commands = static_cast<size_t>(std::count(selected_.begin(), selected_.end(), 1));
            stats_.pixels = area;
        }
        if (f.overlay) f.overlay();
        stats_.drawn = true;
        stats_.keptBelow = keptAt_;
    }
    valid_ = true;
    last_.Swap(list);
    return true;
}

}  // namespace eng
