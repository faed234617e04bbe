#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/render/Draw.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace eng {

// Draws a frame's sorted list so that what stayed still costs nothing. On a software renderer
// whose target keeps its pixels between frames, the new list is compared with the last drawn one,
// command by command: the part of the picture below the first change (backgrounds, the resting
// board, panels) is kept as a picture of its own, and only the areas the changed commands cover,
// then and now, are put back from it and drawn over with the commands that touch them, clipped
// to them (grown where a command would sample differently clipped, a scaled blit, so nothing is
// blended twice). The result is the same pixels a whole redraw gives. Other renderers draw the whole list when it changed.
struct FrameCacheStats {
    bool drawn = false;       // anything was drawn
    bool whole = false;       // the whole frame was drawn
    long pixels = 0;          // area put back and drawn over
    size_t commands = 0;      // commands drawn
    size_t keptBelow = 0;     // commands in the kept picture
    bool putBack = false;     // drawn whole over the kept picture put back where no opaque cover lies
    long putBackPixels = 0;   // the area put back from the kept picture then, or in a partial frame
};

class FrameCache {
public:
    struct Frame {
        SDL_Renderer* renderer = nullptr;
        uint64_t generation = 0;
        SDL_Surface* target = nullptr;  // the software renderer's pixels; null: whole frames only
        // Opaque fills under and over the list (the camera's background, the letterbox bars);
        // `key` changes whenever they would paint differently.
        std::function<void()> underlay, overlay;
        uint64_t key = 0;
    };
    using Stats = FrameCacheStats;

    // Draws `list` (sorted). False when it draws the same picture as the last one: nothing was
    // drawn and there is nothing to present. `damage` receives the areas to present (empty: all).
    bool Draw(const Frame& frame, DrawList& list, std::vector<PixelRect>& damage);
    // The target no longer holds the last frame (new renderer, resize, expose).
    void Invalidate();
    // Draws the last list whole again, leaving what is kept as it is (the check that a partial
    // frame equals the whole one).
    void DrawLastWhole(const Frame& frame);
    const Stats& stats() const { return stats_; }
    // The last drawn list (the one Draw took; the next collection copies from it).
    const DrawList& last() const { return last_; }

    struct Region;
    // The commands [begin, end) drawn in one call (same texture, blend and clip).
    struct Batch {
        size_t begin, end;
        uint64_t digest;  // of what Same and SameBlits compare but the vertices: unequal, not the same
    };

private:
    // Adds to `region` what the batches of `list` and of the last list from command `from` on
    // cover that have no equal in the other, aligned in order; stops once the region's area
    // passes `enough` (when not negative).
    void AddChanged(DrawList& list, size_t from, Region& region, long enough = -1);
    // Marks the commands of [from, to) that touch the region.
    void Select(const Region& region, const DrawList& list, size_t from, size_t to);
    // Draws the commands of [from, to) selected by Select over the region's rectangles, clipped
    // to them; returns how many commands it drew.
    size_t DrawClipped(const Frame& frame, DrawList& list, const Region& region, size_t from, size_t to);
    void DrawWhole(const Frame& frame, DrawList& list, size_t keepAt);
    void Snapshot(SDL_Surface* target);
    // Keeps the target's pixels in `box`, then puts them back everywhere in it but `keep`.
    void Save(SDL_Surface* target, const PixelRect& box);
    void PutBackAround(SDL_Surface* target, const PixelRect& box, const std::vector<PixelRect>& keep);
    void Restore(SDL_Surface* target, const std::vector<PixelRect>& area);
    // Copies `r` of the kept picture into the target (locked by the caller).
    void PutBack(SDL_Surface* target, const PixelRect& r);
    // Puts back the part of `area` that the last frame's commands above the kept picture could
    // touch, after AddChanged and Select over `area` for `list`; returns the pixels put back.
    long RestoreTouched(SDL_Surface* target, const DrawList& list, const std::vector<PixelRect>& area);
    // Puts back the union of `rects` (which may overlap), row spans joined across them.
    long RestoreUnion(SDL_Surface* target, const std::vector<PixelRect>& rects);
    // The pieces of `all` that none of `covers` covers (a superset of them past a few dozen pieces).
    static void Uncovered(const PixelRect& all, std::vector<PixelRect>& covers, std::vector<PixelRect>& out);

    DrawList last_;
    bool valid_ = false;
    uint64_t key_ = 0;
    int width_ = 0, height_ = 0;
    // The target's pixels after the underlay and the commands [0, keptAt_).
    std::vector<uint8_t> kept_;
    uint8_t* keptStart_ = nullptr;  // its first row, within kept_ (see Snapshot)
    static constexpr size_t kPage = 4096;
    size_t keptAt_ = 0;
    bool keptValid_ = false;
    int keptPitch_ = 0;
    std::vector<char> selected_;
    // What AddChanged found: the commands of the new list that changed, the boxes of the last
    // list's that changed.
    std::vector<char> changedNow_;
    std::vector<PixelRect> changedThen_;
    std::vector<uint8_t> saved_;
    std::vector<PixelRect> covers_, restore_, touched_, near_;
    std::vector<int> edges_;
    std::vector<std::pair<int, int>> spans_;
    std::vector<Batch> nowBatches_, thenBatches_;
    // The collection whose list nowBatches_ holds the batches of, from command batchesFrom_ on.
    uint64_t batchesOf_ = 0;
    size_t batchesFrom_ = 0;
    int retake_ = 0;
    Stats stats_;
};

}  // namespace eng
