#include "engine/render/FrameCache.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/render/Avx2.h"

namespace eng {

namespace {
// Frames in a row whose first change lies above the kept picture before it is taken again
// there. Taking it again costs about a whole frame; a kept picture below the board costs a
// shot's flight only the bubbles its trail crosses (clipped), so a flight does not pay for it.
constexpr int kRetakeAfter = 20;
// Past this share of the frame, drawing it whole from the kept picture costs no more.
constexpr double kWholeShare = 0.6;
constexpr size_t kMaxRects = 24;
// Pixels of box a join of two rectangles may add without question (a rectangle more costs a
// pass of every command over it).
constexpr long kJoinSlack = 2048;
// Pieces of the frame a put-back before a whole redraw is cut into at most.
constexpr size_t kMaxPieces = 48;
// Pieces of a rectangle of the area the put-back joins row by row at most; past that it puts
// back their box.
constexpr size_t kSweptPieces = 6;

}  // namespace

// A few rectangles; overlapping ones are merged.
struct FrameCache::Region {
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
        if (r.empty()) return;
        // Most often apart from all (a frame's few changes lie apart) or inside one.
        bool touches = false;
        for (const PixelRect& a : rects) {
            if (!a.Intersects(r)) continue;
            if (a.Contains(r)) return;
            touches = true;
        }
        if (!touches) {
            rects.push_back(r);
            if (rects.size() > kMaxRects) JoinAll();
            return;
        }
        // Joined with a rectangle it overlaps where their box covers little more than the two;
        // otherwise kept apart (a diagonal trail's pieces, the glow beside it), so the rectangles
        // stay disjoint and every pixel of the area is drawn once.
        for (bool merged = true; merged;) {
            merged = false;
            for (size_t i = 0; i < rects.size(); ++i) {
                const PixelRect& a = rects[i];
                if (!a.Intersects(r)) continue;
                const PixelRect box = Box(a, r);
                const long both = a.area() + r.area() - Overlap(a, r).area();
                if (box.area() - both > std::max(kJoinSlack, both / 4)) continue;
                r = box;
                rects.erase(rects.begin() + static_cast<long>(i));
                merged = true;
                break;
            }
        }
        pieces_.assign(1, r);
        for (const PixelRect& a : rects) {
            if (!a.Intersects(r)) continue;  // nor any piece of r
            rest_.clear();
            for (const PixelRect& p : pieces_) Cut(p, a, rest_);
            pieces_.swap(rest_);
        }
        rects.insert(rects.end(), pieces_.begin(), pieces_.end());
        if (rects.size() > kMaxRects) JoinAll();
    }
    void JoinAll() {
        PixelRect all = rects[0];
        for (const PixelRect& a : rects) all = Box(all, a);
        rects.assign(1, all);
    }
    static PixelRect Box(const PixelRect& a, const PixelRect& b) {
        return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
    }
    static PixelRect Overlap(const PixelRect& a, const PixelRect& b) {
        return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
    }
    // The parts of p outside a (up to four).
    static void Cut(const PixelRect& p, const PixelRect& a, std::vector<PixelRect>& out) {
        if (!p.Intersects(a)) {
            out.push_back(p);
            return;
        }
        const PixelRect o = Overlap(p, a);
        if (p.y0 < o.y0) out.push_back({p.x0, p.y0, p.x1, o.y0});
        if (o.y1 < p.y1) out.push_back({p.x0, o.y1, p.x1, p.y1});
        if (p.x0 < o.x0) out.push_back({p.x0, o.y0, o.x0, o.y1});
        if (o.x1 < p.x1) out.push_back({o.x1, o.y0, p.x1, o.y1});
    }
    long area() const {
        long a = 0;
        for (const PixelRect& r : rects) a += r.area();
        return a;
    }

private:
    std::vector<PixelRect> pieces_, rest_;  // Add's, kept for the next
};

namespace {
using Region = FrameCache::Region;

// Marks in `selected` the commands of [from, to) that touch the region.
void SelectTouching(const Region& region, const DrawList& list, size_t from, size_t to, std::vector<char>& selected) {
    const auto& now = list.commands();
    selected.assign(now.size(), 0);
    if (region.rects.empty()) return;
    PixelRect box = region.rects[0];
    for (const PixelRect& a : region.rects) box = Region::Box(box, a);
    for (size_t i = from; i < to; ++i) selected[i] = now[i].bounds.Intersects(box) && region.Intersects(now[i].bounds);
}

using Batch = FrameCache::Batch;

uint64_t Mix(uint64_t h, uint64_t v) { return (h ^ v) * 0x100000001b3ull + (h >> 29); }

// A batch's commands' fields that Same and SameBlits compare besides their vertices and indices
// (the clip is the batch's own): batches with different digests are not the same, and the
// alignment's look-ahead compares digests before it compares vertices.
uint64_t Digest(const DrawList& list, size_t begin, size_t end) {
    const auto& cs = list.commands();
    const DrawList::Command& first = cs[begin];
    uint64_t h = Mix(reinterpret_cast<uintptr_t>(first.texture), uint64_t(first.blend) << 1 | first.clipped);
    h = Mix(h, end - begin);
    for (size_t k = begin; k < end; ++k) {
        const DrawList::Command& c = cs[k];
        h = Mix(h, c.textureVersion);
        h = Mix(h, uint64_t(c.vertexCount) << 32 | c.indexCount);
        // Not the bounds, which SameBlits lets differ: the box rounded as the copies are.
        h = Mix(h, uint64_t(uint32_t(c.rounded.x0)) << 32 | uint32_t(c.rounded.y0));
        h = Mix(h, uint64_t(uint32_t(c.rounded.x1)) << 32 | uint32_t(c.rounded.y1));
    }
    return h;
}

void BatchesFrom(const DrawList& list, size_t from, std::vector<Batch>& out) {
    out.clear();
    for (size_t i = from, n = list.commands().size(); i < n;) {
        const size_t e = list.BatchEnd(i);
        out.push_back({i, e, Digest(list, i, e)});
        i = e;
    }
}

// Two batches put down the same pixels: the same commands, so also the same way of drawing them
// (whether a batch is blitted is decided on all of it), or blitted both, copying the same.
bool SameBatch(DrawList& a, const Batch& x, DrawList& b, const Batch& y) {
    if (x.digest != y.digest || x.end - x.begin != y.end - y.begin) return false;
    bool copies = false;
    for (size_t k = 0; k < x.end - x.begin; ++k)
        if (!a.Same(x.begin + k, b, y.begin + k)) {
            if (!a.SameBlits(x.begin + k, b, y.begin + k)) return false;
            copies = true;
        }
    // Commands equal only as copies are only blitted alike when both batches are blitted.
    return !copies || (a.BatchQuads(x.begin, x.end) && b.BatchQuads(y.begin, y.end));
}

// How far ahead the alignment looks for a batch again (a few inserted or dropped ones: a trail's
// new piece, a particle system started or ended).
constexpr size_t kLookAhead = 48;

// Copies `rows` rows of `bytes` bytes from one picture to another. A frame puts back a few
// hundred rows of one to a few hundred pixels (the trail's, the flying bubble's and the
// glow's boxes), where a call a row costs about as much as the copy: with AVX2 each rectangle's
// rows are copied inline in 128-byte steps and a tail of overlapping 32-byte moves chosen once
// for the rectangle; short rows in two overlapping 16-, 8- or 4-byte moves.
#if defined(ENG_AVX2)
__attribute__((target("avx2"))) inline void Move32(uint8_t* to, const uint8_t* from) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from)));
}

// Rows of at least 32 bytes: `steps` 128-byte steps, then kTail (0..4) 32-byte moves, the last
// one ending at the row's end.
template <int kTail>
__attribute__((target("avx2"))) void RowsAvx2(uint8_t* to, size_t toPitch, const uint8_t* from, size_t fromPitch,
                                              size_t bytes, size_t steps, int rows) {
    const size_t last = bytes - 32, head = steps * 128;
    for (int y = 0; y < rows; ++y, to += toPitch, from += fromPitch) {
        for (size_t x = 0; x < head; x += 128) {
            Move32(to + x, from + x);
            Move32(to + x + 32, from + x + 32);
            Move32(to + x + 64, from + x + 64);
            Move32(to + x + 96, from + x + 96);
        }
        if constexpr (kTail > 1) Move32(to + head, from + head);
        if constexpr (kTail > 2) Move32(to + head + 32, from + head + 32);
        if constexpr (kTail > 3) Move32(to + head + 64, from + head + 64);
        if constexpr (kTail > 0) Move32(to + last, from + last);
    }
}
#endif

template <typename Word>
void RowsOfTwo(uint8_t* to, size_t toPitch, const uint8_t* from, size_t fromPitch, size_t bytes, int rows) {
    const size_t tail = bytes - sizeof(Word);
    for (int y = 0; y < rows; ++y, to += toPitch, from += fromPitch) {
        Word a, b;
        std::memcpy(&a, from, sizeof a);
        std::memcpy(&b, from + tail, sizeof b);
        std::memcpy(to, &a, sizeof a);
        std::memcpy(to + tail, &b, sizeof b);
    }
}

struct Bytes16 {
    uint64_t lo, hi;
};

void CopyRows(uint8_t* to, size_t toPitch, const uint8_t* from, size_t fromPitch, size_t bytes, int rows) {
    if (rows <= 0 || bytes == 0) return;
    if (bytes == toPitch && bytes == fromPitch) {  // whole rows: one run
        std::memcpy(to, from, bytes * size_t(rows));
        return;
    }
#if defined(ENG_AVX2)
    if (bytes >= 32 && HasAvx2()) {
        const size_t steps = bytes / 128, tail = (bytes % 128 + 31) / 32;
        switch (tail) {
            case 0: return RowsAvx2<0>(to, toPitch, from, fromPitch, bytes, steps, rows);
            case 1: return RowsAvx2<1>(to, toPitch, from, fromPitch, bytes, steps, rows);
            case 2: return RowsAvx2<2>(to, toPitch, from, fromPitch, bytes, steps, rows);
            case 3: return RowsAvx2<3>(to, toPitch, from, fromPitch, bytes, steps, rows);
            default: return RowsAvx2<4>(to, toPitch, from, fromPitch, bytes, steps, rows);
        }
    }
#endif
    if (bytes >= 16 && bytes < 32) return RowsOfTwo<Bytes16>(to, toPitch, from, fromPitch, bytes, rows);
    if (bytes >= 8 && bytes < 16) return RowsOfTwo<uint64_t>(to, toPitch, from, fromPitch, bytes, rows);
    if (bytes >= 4 && bytes < 8) return RowsOfTwo<uint32_t>(to, toPitch, from, fromPitch, bytes, rows);
    for (int y = 0; y < rows; ++y, to += toPitch, from += fromPitch) std::memcpy(to, from, bytes);
}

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

void FrameCache::AddChanged(DrawList& list, size_t from, Region& region, long enough) {
    // The batches of both lists from `from` are aligned in order (a common subsequence of equal
    // batches); the pixels of a pixel only equal batches touch are the same in both frames, so
    // the changed area is what the others cover, then and now.
    // The last list's batches are the ones found when it was drawn, when they were found from
    // `from` or before it (batches are cut over the whole list).
    thenBatches_.swap(nowBatches_);
    const bool known = batchesOf_ && batchesOf_ == last_.collection() && batchesFrom_ <= from;
    const auto at = std::lower_bound(thenBatches_.begin(), thenBatches_.end(), from,
                                     [](const Batch& b, size_t f) { return b.begin < f; });
    if (known && (at == thenBatches_.end() ? from == last_.commands().size() : at->begin == from))
        thenBatches_.erase(thenBatches_.begin(), at);
    else
        BatchesFrom(last_, from, thenBatches_);
    BatchesFrom(list, from, nowBatches_);
    batchesOf_ = list.collection();
    batchesFrom_ = from;
    const auto& now = list.commands();
    const auto& was = last_.commands();
    changedNow_.assign(now.size(), 0);
    changedThen_.clear();
    auto addNow = [&](const Batch& b) {
        for (size_t k = b.begin; k < b.end; ++k) region.Add(now[k].bounds), changedNow_[k] = 1;
    };
    auto addThen = [&](const Batch& b) {
        for (size_t k = b.begin; k < b.end; ++k) region.Add(was[k].bounds), changedThen_.push_back(was[k].bounds);
    };
    size_t i = 0, j = 0;
    const size_t nb = nowBatches_.size(), mb = thenBatches_.size();
    constexpr size_t kNone = ~size_t(0);
    // A matched batch's commands keep what was found of their geometry: taken for each run of
    // batches matched in a row (they are the same commands in both lists, one after another).
    size_t runNow = 0, runThen = 0, runLength = 0;
    auto takeRun = [&] {
        if (runLength) list.TakeFacts(runNow, last_, runThen, runLength);
        runLength = 0;
    };
    auto match = [&](const Batch& x, const Batch& y) {
        if (runLength && (runNow + runLength != x.begin || runThen + runLength != y.begin)) takeRun();
        if (!runLength) runNow = x.begin, runThen = y.begin;
        runLength += x.end - x.begin;
    };
    while (i < nb && j < mb) {
        if (SameBatch(list, nowBatches_[i], last_, thenBatches_[j])) {
            match(nowBatches_[i++], thenBatches_[j++]);
            continue;
        }
        takeRun();
        size_t inserted = kNone, dropped = kNone;
        for (size_t k = 1; k <= kLookAhead && i + k < nb; ++k)
            if (nowBatches_[i + k].digest == thenBatches_[j].digest && SameBatch(list, nowBatches_[i + k], last_, thenBatches_[j])) {
                inserted = k;
                break;
            }
        for (size_t k = 1; k <= kLookAhead && j + k < mb && k < inserted; ++k)
            if (nowBatches_[i].digest == thenBatches_[j + k].digest && SameBatch(list, nowBatches_[i], last_, thenBatches_[j + k])) {
                dropped = k;
                break;
            }
        if (inserted == kNone && dropped == kNone) {
            addNow(nowBatches_[i++]);
            addThen(thenBatches_[j++]);
        } else if (dropped == kNone) {
            for (size_t k = 0; k < inserted; ++k) addNow(nowBatches_[i++]);
        } else {
            for (size_t k = 0; k < dropped; ++k) addThen(thenBatches_[j++]);
        }
        // A frame that changed this much is drawn whole: the rest need not be aligned (a map
        // scrolled, where no batch has its equal, looks ahead for each).
        if (enough >= 0 && region.area() > enough) return;
    }
    takeRun();
    for (; i < nb; ++i) addNow(nowBatches_[i]);
    for (; j < mb; ++j) addThen(thenBatches_[j]);
}

void FrameCache::Select(const Region& region, const DrawList& list, size_t from, size_t to) {
    SelectTouching(region, list, from, to, selected_);
}

size_t FrameCache::DrawClipped(const Frame& f, DrawList& list, const Region& region, size_t from, size_t to) {
    size_t drawn = 0;
    for (size_t i = from; i < to; ++i) drawn += selected_[i] != 0;
    // A batch that clipping would sample differently (a scaled blit) is drawn once, whole, and
    // what it put down outside the area is taken back afterwards.
    PixelRect spill = list.Spill(from, to, selected_);
    spill = {std::max(spill.x0, 0), std::max(spill.y0, 0), std::min(spill.x1, width_), std::min(spill.y1, height_)};
    const bool spills = !spill.empty() && !region.Covers(spill);
    if (spills) {
        SDL_RenderFlush(f.renderer);
        Save(f.target, spill);
    }
    list.Execute(f.renderer, f.generation, from, to, &selected_, &region.rects);
    if (spills) {
        SDL_RenderFlush(f.renderer);
        PutBackAround(f.target, spill, region.rects);
    }
    return drawn;
}

void FrameCache::Save(SDL_Surface* target, const PixelRect& box) {
    Locked lock(target);
    const size_t bpp = target->format->BytesPerPixel, row = size_t(box.x1 - box.x0) * bpp;
    saved_.resize(row * size_t(box.y1 - box.y0));
    const auto* px = static_cast<const uint8_t*>(target->pixels);
    CopyRows(saved_.data(), row, px + size_t(box.y0) * target->pitch + size_t(box.x0) * bpp, size_t(target->pitch), row,
             box.y1 - box.y0);
}

void FrameCache::PutBackAround(SDL_Surface* target, const PixelRect& box, const std::vector<PixelRect>& keep) {
    Locked lock(target);
    const size_t bpp = target->format->BytesPerPixel, row = size_t(box.x1 - box.x0) * bpp;
    auto* px = static_cast<uint8_t*>(target->pixels);
    std::vector<std::pair<int, int>> spans;
    for (int y = box.y0; y < box.y1; ++y) {
        uint8_t* to = px + size_t(y) * target->pitch + size_t(box.x0) * bpp;
        const uint8_t* from = saved_.data() + size_t(y - box.y0) * row;
        spans.clear();
        for (const PixelRect& k : keep)
            if (y >= k.y0 && y < k.y1 && k.x1 > box.x0 && k.x0 < box.x1)
                spans.emplace_back(std::max(k.x0, box.x0), std::min(k.x1, box.x1));
        std::sort(spans.begin(), spans.end());
        int x = box.x0;
        for (const auto& [s0, s1] : spans) {
            if (s0 > x) std::memcpy(to + size_t(x - box.x0) * bpp, from + size_t(x - box.x0) * bpp, size_t(s0 - x) * bpp);
            x = std::max(x, s1);
        }
        if (x < box.x1) std::memcpy(to + size_t(x - box.x0) * bpp, from + size_t(x - box.x0) * bpp, size_t(box.x1 - x) * bpp);
    }
}

void FrameCache::Uncovered(const PixelRect& all, std::vector<PixelRect>& covers, std::vector<PixelRect>& out) {
    // The biggest covers first; past a few dozen pieces the rest is put back as it is (more than
    // needed, never less).
    std::sort(covers.begin(), covers.end(), [](const PixelRect& a, const PixelRect& b) { return a.area() > b.area(); });
    out.assign(1, all);
    std::vector<PixelRect> rest;
    for (const PixelRect& c : covers) {
        if (out.empty() || out.size() > kMaxPieces) break;
        rest.clear();
        for (const PixelRect& p : out) Region::Cut(p, c, rest);
        out.swap(rest);
    }
}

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
    // Rows copied between two pictures whose addresses differ by a few bytes modulo a page
    // copy several times slower on some processors (the loads alias the stores just made), and
    // two big allocations tend to sit at nearly the same page offset: the kept rows start half
    // a page away from the target's.
    const size_t bytes = static_cast<size_t>(target->pitch) * target->h;
    kept_.resize(bytes + kPage);
    const auto gap = (reinterpret_cast<uintptr_t>(target->pixels) + kPage / 2 - reinterpret_cast<uintptr_t>(kept_.data())) % kPage;
    keptStart_ = kept_.data() + gap;
    std::memcpy(keptStart_, target->pixels, bytes);
}

void FrameCache::Restore(SDL_Surface* target, const std::vector<PixelRect>& area) {
    Locked lock(target);
    for (const PixelRect& r : area) PutBack(target, r);
}

void FrameCache::PutBack(SDL_Surface* target, const PixelRect& r) {
    if (r.empty()) return;
    const size_t bpp = size_t(target->format->BytesPerPixel), pitch = size_t(target->pitch);
    CopyRows(static_cast<uint8_t*>(target->pixels) + size_t(r.y0) * pitch + size_t(r.x0) * bpp, pitch,
             keptStart_ + size_t(r.y0) * keptPitch_ + size_t(r.x0) * bpp, size_t(keptPitch_), size_t(r.x1 - r.x0) * bpp,
             r.y1 - r.y0);
}

long FrameCache::RestoreTouched(SDL_Surface* target, const DrawList& list, const std::vector<PixelRect>& area) {
    // Where none of the last frame's commands above the kept picture could reach, the target
    // holds the kept picture already (but for the overlay's bars, which are opaque and drawn
    // again over whatever lies there): a moving thing's new place is not put back (in a flight
    // frame a fifth of the area). Those commands are the changed ones AddChanged found and the
    // others, which put down the same pixels now (within their boxes now): of these only the
    // ones Select found over the area matter.
    if (area.empty()) return 0;
    PixelRect box = area[0];
    for (const PixelRect& r : area) box = Region::Box(box, r);
    near_.clear();
    const auto& now = list.commands();
    for (size_t k = keptAt_; k < now.size(); ++k)
        if (selected_[k] && !(k < changedNow_.size() && changedNow_[k])) near_.push_back(now[k].bounds);
    for (const PixelRect& b : changedThen_)
        if (b.Intersects(box)) near_.push_back(b);
    // Rectangle by rectangle (they are apart): a few pieces each, or the box of many (the HUD's
    // glyphs, the board's bubbles), which they mostly fill.
    long pixels = 0;
    for (const PixelRect& r : area) {
        touched_.clear();
        PixelRect all{};
        for (const PixelRect& b : near_)
            if (r.Intersects(b)) {
                touched_.push_back(Region::Overlap(r, b));
                all = all.empty() ? touched_.back() : Region::Box(all, touched_.back());
            }
        if (touched_.size() > kSweptPieces) touched_.assign(1, all);
        pixels += RestoreUnion(target, touched_);
    }
    return pixels;
}

long FrameCache::RestoreUnion(SDL_Surface* target, const std::vector<PixelRect>& rects) {
    // Swept down in bands of rows between the rectangles' edges: in each, the spans of the
    // rectangles over it sorted and joined where they touch or overlap, each copied once.
    if (rects.empty()) return 0;
    Locked lock(target);
    if (rects.size() == 1) {
        PutBack(target, rects[0]);
        return rects[0].area();
    }
    edges_.clear();
    for (const PixelRect& r : rects)
        if (!r.empty()) edges_.push_back(r.y0), edges_.push_back(r.y1);
    std::sort(edges_.begin(), edges_.end());
    long pixels = 0;
    for (size_t e = 0; e + 1 < edges_.size(); ++e) {
        const int y0 = edges_[e], y1 = edges_[e + 1];
        if (y0 == y1) continue;
        spans_.clear();
        for (const PixelRect& r : rects)
            if (r.y0 <= y0 && r.y1 >= y1 && r.x0 < r.x1) {
                // Kept sorted by their left edges as they come (a few a band).
                spans_.emplace_back(r.x0, r.x1);
                for (size_t i = spans_.size() - 1; i > 0 && spans_[i - 1].first > spans_[i].first; --i)
                    std::swap(spans_[i - 1], spans_[i]);
            }
        for (size_t i = 0; i < spans_.size();) {
            const int x0 = spans_[i].first;
            int x1 = spans_[i].second;
            for (++i; i < spans_.size() && spans_[i].first <= x1; ++i) x1 = std::max(x1, spans_[i].second);
            pixels += long(x1 - x0) * (y1 - y0);
            PutBack(target, {x0, y0, x1, y1});
        }
    }
    return pixels;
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
    // The start of the first batch that differs: the batches before it are the same in both
    // lists, and a batch is drawn whole or not at all alike, so the kept picture ends at one.
    if (same) {
        size_t s = 0;
        while (s < p) {
            const size_t e = list.BatchEnd(s);
            if (e > p || e != last_.BatchEnd(s)) break;
            s = e;
        }
        p = s;
        list.TakeFacts(0, last_, 0, p);
    }

    if (!f.target || !same || !keptValid_ || keptAt_ > p) {
        // Keep the picture below the first change, where the next frame's change most likely is.
        DrawWhole(f, list, same ? p : n);
    } else if (p > keptAt_ && ++retake_ >= kRetakeAfter) {
        // Everything up to the first change has stood still: keep the picture there. The target
        // holds the last frame, which outside the area of its commands from `p` on already is
        // that picture; only that area is put back and drawn up to `p`.
        const auto& then = last_.commands();
        Region above;
        above.bounds = {0, 0, w, h};
        for (size_t i = p; i < m; ++i) above.Add(then[i].bounds);
        Select(above, list, keptAt_, p);
        Restore(f.target, above.rects);
        DrawClipped(f, list, above, keptAt_, p);
        SDL_RenderFlush(f.renderer);
        Snapshot(f.target);
        const size_t below = keptAt_;
        keptAt_ = p;
        // Then the frame itself over that area and what changed.
        AddChanged(list, p, above);
        Select(above, list, p, n);
        DrawClipped(f, list, above, p, n);
        if (f.overlay) f.overlay();
        damage = above.rects;
        stats_.drawn = true;
        stats_.commands = n - below;
        stats_.keptBelow = below;
        stats_.pixels = above.area();
        retake_ = 0;
    } else {
        if (p <= keptAt_) retake_ = 0;
        // The changed batches, then and now.
        Region region;
        region.bounds = {0, 0, w, h};
        AddChanged(list, p, region, long(kWholeShare * double(w) * h));
        // Every command above the kept picture that touches the region is drawn over it, clipped
        // to each of its rectangles; one whose pixels clipping would change (a scaled blit) is
        // drawn whole, so the region grows to hold it.
        Select(region, list, keptAt_, n);
        const long area = region.area();
        if (region.rects.empty()) {
            // What changed lies off the frame: the picture stays.
            last_.Swap(list);
            return false;
        }
        if (area > kWholeShare * double(w) * h) {
            // Only what the commands' opaque covers leave uncovered needs the kept picture.
            list.OpaqueCovers(keptAt_, n, covers_);
            Uncovered({0, 0, w, h}, covers_, restore_);
            Restore(f.target, restore_);
            for (const PixelRect& r : restore_) stats_.putBackPixels += r.area();
            list.Execute(f.renderer, f.generation, keptAt_, n, nullptr);
            stats_.putBack = true;
            stats_.whole = true;
            stats_.commands = n - keptAt_;
            stats_.pixels = long(w) * h;
        } else {
            stats_.putBackPixels = RestoreTouched(f.target, list, region.rects);
            stats_.commands = DrawClipped(f, list, region, keptAt_, n);
            damage = region.rects;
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
