/*
 * Answers raycasts, circle casts and overlap queries against the registered colliders, using a
 * uniform grid to limit how many shapes get an exact test. Colliders register when enabled and are
 * listed in the grid cells that their world bounds cover, or in a separate list when they cover
 * too many. A node's move only queues its colliders; the next query calls Sync to re-bin them
 * before it reads the grid. Cast and Overlap then gather candidates from the cells, filter them by
 * stamp and layer, and run the geometry helpers in double precision on Collider::world(). That
 * shape is cached and rebuilt only after a move or a shape change.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/ResetHooks.h"

namespace eng {

namespace detail {

using V = Collider::Vec2d;

namespace {
// Stands for "no hit" in the cast helpers, so a plain std::min or < picks the earliest real
// contact.
constexpr double kInf = std::numeric_limits<double>::infinity();
// A collider spanning more cells than this is tested by every query instead of being binned.
constexpr int kMaxBinnedCells = 1024;

V Sub(V a, V b) { return {a.x - b.x, a.y - b.y}; }
V Add(V a, V b) { return {a.x + b.x, a.y + b.y}; }
V Mul(V a, double s) { return {a.x * s, a.y * s}; }
double Dot(V a, V b) { return a.x * b.x + a.y * b.y; }
double Len(V a) { return std::sqrt(Dot(a, a)); }
V D(Vec2 v) { return {v.x, v.y}; }
Vec2 F(V v) { return {static_cast<float>(v.x), static_cast<float>(v.y)}; }

V ClosestOnSegment(V p, V a, V b) {
    V e = Sub(b, a);
    double l2 = Dot(e, e);
    // Clamping u keeps the point between a and b. A segment of zero length would divide by zero,
    // so it uses a itself.
    double u = l2 > 0 ? std::clamp(Dot(Sub(p, a), e) / l2, 0.0, 1.0) : 0.0;
    return Add(a, Mul(e, u));
}

// Earliest t >= 0 at which o + d t is at distance r from c; inf when never. Assumes o is
// not already closer than r.
double RayCircle(V o, V d, V c, double r) {
    // Solves t*t + 2bt + cc = 0, which holds only for a d of unit length. From (0,0) along (1,0)
    // to a circle at (5,0) with r 1: b = -5, cc = 24, disc = 1, so t = 5 - 1 = 4.
    V m = Sub(o, c);
    double b = Dot(m, d);
    double cc = Dot(m, m) - r * r;
    if (b >= 0 && cc >= 0) return kInf;  // outside (or touching) and not moving closer
    double disc = b * b - cc;
    if (disc < 0) return kInf;
    return std::max(0.0, -b - std::sqrt(disc));
}

// Earliest t at which a circle of radius r moving along d from o touches segment ab.
double CapsuleEntry(V o, V d, V a, V b, double r) {
    // The area within r of a segment is a band with a round cap at each end. The caps are solved
    // as circles, the band's sides as lines, and the smaller t wins.
    V e = Sub(b, a);
    double len = Len(e);
    double best = std::min(RayCircle(o, d, a, r), RayCircle(o, d, b, r));
    if (len <= 0) return best;
    V m{-e.y / len, e.x / len};
    double dn = Dot(d, m), on = Dot(Sub(o, a), m);
    // A path parallel to the segment never crosses a side of the band; it can only enter through a
    // cap.
    if (std::fabs(dn) > 1e-15) {
        // Entering the band around the segment: through the side the cast comes from.
        for (double side : {r, -r}) {
            // With a radius, only the side facing the cast is an entry, the other is the exit. For
            // r 0 both sides are the same line, so neither is skipped. With a = (0,0), b = (10,0),
            // o = (5,5), d = (0,-1) and r 1: dn = -1, on = 5, and side 1 gives t = 4.
            if (r > 0 && (side > 0) != (dn < 0)) continue;
            double t = (side - on) / dn;
            if (t < 0 || t >= best) continue;
            // The side is a whole line so far; u keeps the crossing only if it lies between a and
            // b. Beyond them the caps decide.
            double u = Dot(Sub(Add(o, Mul(d, t)), a), e) / (len * len);
            if (u >= 0 && u <= 1) best = t;
        }
    }
    return best;
}

// Even-odd test: counts how many edges a ray from p towards +x crosses, so winding and concavity
// do not matter. The > on both ends counts a vertex shared by two edges consistently and skips
// horizontal edges, which would divide by zero.
bool InsidePolygon(const std::vector<V>& pts, V p) {
    bool in = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const V &a = pts[i], &b = pts[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

// Closest point of the outline to p, and its distance.
V ClosestOnOutline(const std::vector<V>& pts, V p, double& dist, size_t* edge = nullptr) {
    V best{};
    dist = kInf;
    for (size_t i = 0; i < pts.size(); ++i) {
        V q = ClosestOnSegment(p, pts[i], pts[(i + 1) % pts.size()]);
        double dd = Len(Sub(p, q));
        // On a tie the first edge is kept, so the result does not change between calls.
        if (dd < dist) {
            dist = dd;
            best = q;
            if (edge) *edge = i;
        }
    }
    return best;
}

struct Narrow {
    double t = kInf;
    V point, normal;
};

// Circle (r > 0) or ray (r == 0) against one world shape, up to maxT. Start overlaps give t 0.
bool CastShape(const Collider::WorldShape& s, V o, V d, double r, double maxT, Narrow& out) {
    if (s.circle) {
        double re = s.radius + r;
        V m = Sub(o, s.center);
        // Strictly less: a circle that only touches at the start is not an overlap. RayCircle then
        // gives t 0 if it moves inwards and no hit if it moves away or slides along. OverlapsShape
        // differs and counts touching as overlap.
        if (Dot(m, m) < re * re) {
            // A start overlap has no surface contact to report, so the point is the start and the
            // normal faces back along the cast.
            out = {0, o, Mul(d, -1)};
            return true;
        }
        double t = RayCircle(o, d, s.center, re);
        if (t == kInf || t > maxT) return false;  // a miss is none, also for an endless cast
        V z = Add(o, Mul(d, t));
        V n = Sub(z, s.center);
        double l = Len(n);
        n = l > 0 ? Mul(n, 1 / l) : Mul(d, -1);
        out = {t, Add(s.center, Mul(n, s.radius)), n};
        return true;
    }
    if (s.points.size() < 3) return false;
    double startDist = 0;
    ClosestOnOutline(s.points, o, startDist);
    if (InsidePolygon(s.points, o) || startDist < r) {
        out = {0, o, Mul(d, -1)};
        return true;
    }
    double t = kInf;
    size_t hitEdge = 0;
    for (size_t i = 0; i < s.points.size(); ++i) {
        double te = CapsuleEntry(o, d, s.points[i], s.points[(i + 1) % s.points.size()], r);
        if (te < t) { t = te; hitEdge = i; }
    }
    // Infinity is tested by itself because kInf > maxT is false when maxT is infinite too.
    if (t == kInf || t > maxT) return false;
    V z = Add(o, Mul(d, t));
    if (r > 0) {
        double dist = 0;
        V q = ClosestOnOutline(s.points, z, dist);
        // The normal runs from the contact to the circle's centre, so it is right for a corner as
        // well as for a flat side.
        V n = dist > 0 ? Mul(Sub(z, q), 1 / dist) : Mul(d, -1);
        out = {t, q, n};
    } else {
        V e = Sub(s.points[(hitEdge + 1) % s.points.size()], s.points[hitEdge]);
        double l = Len(e);
        V n = l > 0 ? V{-e.y / l, e.x / l} : Mul(d, -1);
        // The outline may wind either way, so the edge normal is turned to face the start of the
        // ray.
        if (Dot(n, d) > 0) n = Mul(n, -1);
        out = {t, z, n};
    }
    return true;
}

bool OverlapsShape(const Collider::WorldShape& s, V c, double r) {
    if (s.circle) {
        double re = s.radius + r;
        V m = Sub(c, s.center);
        return Dot(m, m) <= re * re;
    }
    if (s.points.size() < 3) return false;
    // Needed besides the distance test: a small circle deep inside the shape touches none of its
    // edges.
    if (InsidePolygon(s.points, c)) return true;
    double dist = 0;
    ClosestOnOutline(s.points, c, dist);
    return dist <= r;
}

// Packs both cell indices into one key. The casts to uint32_t stop a negative y from spreading its
// sign bits into the x half: (-1, 2) becomes 0xFFFFFFFF00000002.
uint64_t Key(int x, int y) { return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y); }
}  // namespace

// The registry and grid behind the queries. A registered collider sits either in `big` or in the
// lists of its cells x0_..x1_ by y0_..y1_, and its slot_ is its index in `colliders`. The lists
// hold plain pointers and own nothing, so a collider has to unregister before it dies.
class PhysicsWorld {
public:
    std::vector<Collider*> colliders;
    std::unordered_map<uint64_t, std::vector<Collider*>> cells;
    std::vector<Collider*> big;
    double cell = 1.0, invCell = 1.0;
    // Colliders whose node moved since the last query.
    std::vector<Collider*> moved;
    // Set once the moved list is no longer worth keeping; the next Sync then bins all colliders
    // and NodeMoved returns at once.
    bool allMoved = false;
    // Number of the current query. It is raised before the first use, so a new collider with
    // stamp_ 0 does not look already seen.
    uint32_t stamp = 0;
    uint64_t nextSerial = 1;
    int lastTests = 0;
    // Conservative bounds of everything binned (clips endless casts).
    double bx0 = kInf, by0 = kInf, bx1 = -kInf, by1 = -kInf;

    // Never destroyed: colliders of nodes that outlive it at exit still unregister safely.
    static PhysicsWorld& Get() {
        static PhysicsWorld* w = new PhysicsWorld;
        return *w;
    }

    PhysicsWorld() {
        // Both lambdas fetch the world when they run. Calling Get() directly here would re-enter
        // the initialisation of its own static.
        Node::s_onWatchedMoved = [](Node* n) { Get().NodeMoved(n); };
        RegisterResetHook([] {
            auto& w = Get();
            // With slot_ at -1 a collider that outlives the reset finds nothing to undo in
            // Unregister, and can register again. The stamp and serial counters run on, since such
            // colliders still carry old values.
            for (Collider* c : w.colliders) c->slot_ = -1;
            w.colliders.clear();
            w.cells.clear();
            w.big.clear();
            w.cell = w.invCell = 1.0;
            for (Collider* c : w.moved) c->movedQueued_ = false;
            w.moved.clear();
            w.allMoved = false;
            w.lastTests = 0;
            w.bx0 = w.by0 = kInf;
            w.bx1 = w.by1 = -kInf;
        });
    }

    // floor, not a plain cast, so that -0.5 falls in cell -1 and not in cell 0 with 0.5.
    int CellOf(double v) const { return static_cast<int>(std::floor(v * invCell)); }

    void Register(Collider* c) {
        if (c->slot_ >= 0) return;
        // Given once and kept when the collider is disabled and enabled again, so the order used
        // to break ties stays stable.
        if (!c->serial_) c->serial_ = nextSerial++;
        c->slot_ = static_cast<int>(colliders.size());
        colliders.push_back(c);
        if (Node* n = c->node()) n->AddTransformWatch();
        c->big_ = false;
        // An empty range, 0 to -1: the Unbin inside Bin has nothing to remove, and no real range
        // equals it, so this first Bin does not return early.
        c->x1_ = c->y1_ = -1;
        c->x0_ = c->y0_ = 0;
        Bin(c);
    }

    void Unregister(Collider* c) {
        if (c->slot_ < 0) return;
        // Registered colliders leave (disabled, deactivated, destroyed) while their node lives.
        if (Node* n = c->node()) n->RemoveTransformWatch();
        if (c->movedQueued_) {
            moved.erase(std::find(moved.begin(), moved.end(), c));
            c->movedQueued_ = false;
        }
        Unbin(c);
        int i = c->slot_;
        // Fills the gap with the last collider to avoid shifting the list. When c is the last one
        // it gets its own slot back here, so slot_ may be set to -1 only afterwards.
        colliders[i] = colliders.back();
        colliders[i]->slot_ = i;
        colliders.pop_back();
        c->slot_ = -1;
    }

    void Unbin(Collider* c) {
        if (c->big_) {
            big.erase(std::find(big.begin(), big.end(), c));
            c->big_ = false;
            return;
        }
        for (int x = c->x0_; x <= c->x1_; ++x)
            for (int y = c->y0_; y <= c->y1_; ++y) {
                // Works from the stored range, not from the present bounds, because the collider
                // may have moved since it was binned.
                auto it = cells.find(Key(x, y));
                if (it == cells.end()) continue;
                auto& v = it->second;
                auto f = std::find(v.begin(), v.end(), c);
                // Order within a cell is lost by this swap; queries do not depend on it, as they
                // settle ties by serial_.
                if (f != v.end()) { *f = v.back(); v.pop_back(); }
                if (v.empty()) cells.erase(it);
            }
        c->x1_ = c->y1_ = -1;
    }

    // Puts the collider in the cells its current bounds cover (nothing happens when they
    // cover the same cells as before).
    void Bin(Collider* c) {
        const auto& s = c->world();
        // Grown before the early return below, as the bounds can widen while the cells stay the
        // same.
        bx0 = std::min(bx0, s.minX); by0 = std::min(by0, s.minY);
        bx1 = std::max(bx1, s.maxX); by1 = std::max(by1, s.maxY);
        int x0 = CellOf(s.minX), y0 = CellOf(s.minY), x1 = CellOf(s.maxX), y1 = CellOf(s.maxY);
        // The area is multiplied in 64 bits. 32 by 32 cells is 1024 and still binned; 33 by 32 is
        // 1056 and goes to `big`.
        bool tooBig = static_cast<int64_t>(x1 - x0 + 1) * (y1 - y0 + 1) > kMaxBinnedCells;
        if (!c->big_ && !tooBig && x0 == c->x0_ && y0 == c->y0_ && x1 == c->x1_ && y1 == c->y1_) return;
        Unbin(c);
        if (tooBig) {
            c->big_ = true;
            big.push_back(c);
            return;
        }
        c->x0_ = x0; c->y0_ = y0; c->x1_ = x1; c->y1_ = y1;
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y) cells[Key(x, y)].push_back(c);
    }

    void NodeMoved(Node* n) {
        // When most of them moved (a turning board), re-binning all is cheaper than the list.
        if (allMoved) return;
        // With 10 colliders, 5 queued ones still pass (10 > 10 is false); once 6 are queued, the
        // next move switches to binning all.
        if (moved.size() * 2 > colliders.size()) {
            allMoved = true;
            return;
        }
        for (const auto& comp : n->components()) {
            auto* c = dynamic_cast<Collider*>(comp.get());
            if (!c || c->slot_ < 0 || c->movedQueued_) continue;
            c->movedQueued_ = true;
            moved.push_back(c);
        }
    }

    // Brings the colliders whose node moved up to date: the cost is what moved, not what exists.
    // The bounds of everything binned only grow, which keeps them conservative.
    void Sync() {
        for (Collider* c : moved) {
            // The flag is cleared also when all get binned below; left set, it would keep the
            // collider from being queued again.
            c->movedQueued_ = false;
            if (!allMoved) Bin(c);
        }
        moved.clear();
        if (allMoved) {
            allMoved = false;
            for (Collider* c : colliders) Bin(c);
        }
    }

    void Rebin() {
        std::vector<Collider*> all = colliders;
        for (Collider* c : all) Unbin(c);
        cells.clear();
        big.clear();
        for (Collider* c : all) { c->big_ = false; Bin(c); }
    }

    bool Accept(Collider* c, uint32_t mask) {
        // A collider is listed in each cell it covers, so a query can meet it several times. The
        // stamp lets it through once, and is set before the layer check so that a rejected one is
        // not looked at again either.
        if (c->stamp_ == stamp) return false;
        c->stamp_ = stamp;
        return (Physics::LayerBit(c->layer()) & mask) != 0;
    }

    RaycastHit Cast(Vec2 originF, float radiusF, Vec2 dirF, float distanceF, uint32_t mask,
                    const Collider* ignore = nullptr) {
        Sync();
        ++stamp;
        lastTests = 0;
        RaycastHit hit;
        V d = D(dirF);
        double dl = Len(d);
        // Written as !(dl > 0) so that a NaN direction also ends as no hit.
        if (!(dl > 0) || colliders.empty()) return hit;
        // Unit length makes t a distance in world units and is what RayCircle relies on.
        d = Mul(d, 1 / dl);
        V o = D(originF);
        double r = std::max(0.0f, radiusF);
        double maxT = distanceF < 0 ? 0 : distanceF;
        Collider* best = nullptr;
        Narrow bestN;
        auto consider = [&](Collider* c) {
            if (c == ignore || !Accept(c, mask)) return;
            ++lastTests;
            Narrow n;
            if (!CastShape(c->world(), o, d, r, maxT, n)) return;
            // At equal distance the collider registered first wins, whichever cell or list it was
            // found in.
            if (!best || n.t < bestN.t || (n.t == bestN.t && c->serial_ < best->serial_)) {
                best = c;
                bestN = n;
            }
        };
        // These are in no cell, so they are tested up front; a hit here can also end the walk
        // early.
        for (Collider* c : big) consider(c);
        // Walk the cells along the path; a hit at distance t lies within `ring` cells of the
        // cell holding the circle's centre at t.
        const int ring = static_cast<int>(std::ceil(r / cell));
        double travel = maxT;
        if (!std::isfinite(travel)) {  // clip an endless cast to what exists
            // Largest distance along either axis to the known bounds. A corner at (10,10) seen
            // from the origin gives reach 10 but lies 14.1 away, which the factor 1.5 covers. Only
            // the walk is clipped; maxT stays infinite for the exact tests.
            double reach = std::max({std::fabs(bx0 - o.x), std::fabs(bx1 - o.x), std::fabs(by0 - o.y),
                                     std::fabs(by1 - o.y)});
            travel = std::isfinite(reach) ? reach * 1.5 + r + cell : 0;
        }
        int cx = CellOf(o.x), cy = CellOf(o.y);
        const int endX = CellOf(o.x + d.x * travel), endY = CellOf(o.y + d.y * travel);
        const int stepX = d.x > 0 ? 1 : (d.x < 0 ? -1 : 0), stepY = d.y > 0 ? 1 : (d.y < 0 ? -1 : 0);
        // Distance along the cast to the next cell edge on one axis: with cell 1, a start at 0.3
        // moving by +1 gets 0.7, and one at 2.3 moving by -1 gets 0.3. An axis without movement
        // gets infinity and is never stepped.
        auto boundary = [&](int c, int step, double oc, double dc) {
            if (step == 0) return kInf;
            double edge = (c + (step > 0 ? 1 : 0)) * cell;
            return (edge - oc) / dc;
        };
        double tMaxX = boundary(cx, stepX, o.x, d.x), tMaxY = boundary(cy, stepY, o.y, d.y);
        const double tDeltaX = stepX ? cell / std::fabs(d.x) : kInf, tDeltaY = stepY ? cell / std::fabs(d.y) : kInf;
        double tEnter = 0;
        auto visit = [&](int x, int y) {
            auto it = cells.find(Key(x, y));
            if (it != cells.end())
                for (Collider* c : it->second) consider(c);
        };
        // The window moves a cell at a time, each axis one way only: after the first, a step
        // brings in one column or row (in the order the whole window would be walked), and a
        // cell it left is never met again.
        enum { kFirst, kAlongX, kAlongY } came = kFirst;
        for (int guard = 0; guard < 1000000; ++guard) {
            // The cells still to come are entered after the best hit, so nothing there can be
            // nearer. At equality the walk goes on, to let an equal hit with a lower serial win.
            if (best && tEnter > bestN.t) break;
            if (came == kAlongX) {
                for (int y = cy - ring; y <= cy + ring; ++y) visit(cx + stepX * ring, y);
            } else if (came == kAlongY) {
                for (int x = cx - ring; x <= cx + ring; ++x) visit(x, cy + stepY * ring);
            } else {
                for (int x = cx - ring; x <= cx + ring; ++x)
                    for (int y = cy - ring; y <= cy + ring; ++y) visit(x, y);
            }
            // The distance check also ends the walk if rounding leads it past the end cell without
            // landing on it.
            if ((cx == endX && cy == endY) || tEnter > travel) break;
            if (tMaxX < tMaxY) { tEnter = tMaxX; tMaxX += tDeltaX; cx += stepX; came = kAlongX; }
            else { tEnter = tMaxY; tMaxY += tDeltaY; cy += stepY; came = kAlongY; }
        }
        if (!best) return hit;
        hit.collider = best;
        hit.distance = static_cast<float>(bestN.t);
        // An endless or zero-length cast has no usable length to divide by and reports 0.
        hit.fraction = maxT > 0 && std::isfinite(maxT) ? static_cast<float>(bestN.t / maxT) : 0.0f;
        hit.point = F(bestN.point);
        hit.normal = F(bestN.normal);
        hit.centroid = r > 0 ? F(Add(o, Mul(d, bestN.t))) : hit.point;
        return hit;
    }

    int Overlap(Vec2 cF, float rF, std::vector<Collider*>* out, Collider** first, uint32_t mask) {
        Sync();
        ++stamp;
        lastTests = 0;
        V c = D(cF);
        double r = std::max(0.0f, rF);
        std::vector<Collider*> found;
        auto consider = [&](Collider* col) {
            if (!Accept(col, mask)) return;
            ++lastTests;
            if (OverlapsShape(col->world(), c, r)) found.push_back(col);
        };
        for (Collider* col : big) consider(col);
        // Covers the square around the circle; the exact test drops what lies only in its corners.
        for (int x = CellOf(c.x - r); x <= CellOf(c.x + r); ++x)
            for (int y = CellOf(c.y - r); y <= CellOf(c.y + r); ++y) {
                auto it = cells.find(Key(x, y));
                if (it == cells.end()) continue;
                for (Collider* col : it->second) consider(col);
            }
        // Sorted by first registration, so the result does not depend on cell order and `first` is
        // the oldest match.
        std::sort(found.begin(), found.end(), [](Collider* a, Collider* b) { return a->serial_ < b->serial_; });
        if (first) *first = found.empty() ? nullptr : found.front();
        // Appends: what the caller already had in the vector stays.
        if (out) out->insert(out->end(), found.begin(), found.end());
        return static_cast<int>(found.size());
    }
};

}  // namespace detail

using detail::PhysicsWorld;

// --- Collider

Collider::~Collider() { PhysicsWorld::Get().Unregister(this); }

int Collider::layer() const { return node() ? node()->layer() : 0; }

void Collider::setOffset(Vec2 o) {
    if (o == offset_) return;
    offset_ = o;
    ShapeChanged();
}

// Enabling, disabling and destroying may overlap; Register and Unregister check slot_, so a
// repeated call does nothing.
void Collider::OnEnable() { PhysicsWorld::Get().Register(this); }
void Collider::OnDisable() { PhysicsWorld::Get().Unregister(this); }
void Collider::OnDestroy() { PhysicsWorld::Get().Unregister(this); }

void Collider::ShapeChanged() {
    shapeDirty_ = true;
    // An unregistered collider only keeps the dirty flag; its shape is built when world() is next
    // called.
    if (slot_ >= 0) PhysicsWorld::Get().Bin(this);
}

const Collider::WorldShape& Collider::world() {
    Node* n = node();
    uint64_t v = n ? n->transformVersion() : 0;
    // The flag starts true, so the first call builds even when the version happens to equal the
    // initial 0.
    if (shapeDirty_ || v != builtVersion_) {
        // BuildLocal only appends points, so the old outline must go first.
        world_.points.clear();
        BuildLocal(n ? n->worldMatrix() : Affine{}, world_);
        if (world_.circle) {
            world_.minX = world_.center.x - world_.radius;
            world_.maxX = world_.center.x + world_.radius;
            world_.minY = world_.center.y - world_.radius;
            world_.maxY = world_.center.y + world_.radius;
        } else if (!world_.points.empty()) {
            world_.minX = world_.maxX = world_.points[0].x;
            world_.minY = world_.maxY = world_.points[0].y;
            for (const Vec2d& p : world_.points) {
                world_.minX = std::min(world_.minX, p.x);
                world_.maxX = std::max(world_.maxX, p.x);
                world_.minY = std::min(world_.minY, p.y);
                world_.maxY = std::max(world_.maxY, p.y);
            }
        } else {
            // A polygon without points gets the node's position as bounds, so it can be binned
            // like the rest, though the exact tests reject fewer than three points.
            world_.minX = world_.maxX = n ? n->worldMatrix().tx : 0;
            world_.minY = world_.maxY = n ? n->worldMatrix().ty : 0;
        }
        builtVersion_ = v;
        shapeDirty_ = false;
    }
    return world_;
}

Rect Collider::worldBounds() {
    const auto& s = world();
    return {static_cast<float>(s.minX), static_cast<float>(s.minY), static_cast<float>(s.maxX - s.minX),
            static_cast<float>(s.maxY - s.minY)};
}

bool Collider::OverlapPoint(Vec2 p) { return detail::OverlapsShape(world(), detail::D(p), 0); }

namespace {
// Widens the matrix to double before multiplying, which avoids float rounding in the products.
Collider::Vec2d ApplyD(const Affine& m, Vec2 p) {
    return {static_cast<double>(m.a) * p.x + static_cast<double>(m.c) * p.y + m.tx,
            static_cast<double>(m.b) * p.x + static_cast<double>(m.d) * p.y + m.ty};
}
}  // namespace

void CircleCollider::setRadius(float r) {
    r = std::max(0.0f, r);
    if (r == radius_) return;
    radius_ = r;
    ShapeChanged();
}

void CircleCollider::BuildLocal(const Affine& m, WorldShape& out) const {
    out.circle = true;
    out.center = ApplyD(m, offset());
    // (a, b) and (c, d) are the images of the local axes, so their lengths are the scales. With
    // scales 2 and 3, radius 0.5 becomes 0.5 * 3 = 1.5: the shape stays a circle.
    double sx = static_cast<double>(m.a) * m.a + static_cast<double>(m.b) * m.b;
    double sy = static_cast<double>(m.c) * m.c + static_cast<double>(m.d) * m.d;
    out.radius = radius_ * std::sqrt(std::max(sx, sy));
}

void BoxCollider::setSize(Vec2 s) {
    s = {std::max(0.0f, s.x), std::max(0.0f, s.y)};
    if (s == size_) return;
    size_ = s;
    ShapeChanged();
}

void BoxCollider::BuildLocal(const Affine& m, WorldShape& out) const {
    out.circle = false;
    Vec2 h = size_ * 0.5f, o = offset();
    // The corners go round the box; in another order the outline would cross itself. They are
    // transformed one by one, so rotation and skew carry over.
    for (Vec2 corner : {Vec2{-h.x, -h.y}, Vec2{h.x, -h.y}, Vec2{h.x, h.y}, Vec2{-h.x, h.y}})
        out.points.push_back(ApplyD(m, o + corner));
}

void PolygonCollider::SetPoints(std::vector<Vec2> points) {
    if (points.size() < 3 && !points.empty())
        Log::Warn("PolygonCollider.SetPoints, fewer than three points: the collider is never hit");
    points_ = std::move(points);
    ShapeChanged();
}

void PolygonCollider::BuildLocal(const Affine& m, WorldShape& out) const {
    out.circle = false;
    for (Vec2 p : points_) out.points.push_back(ApplyD(m, offset() + p));
}

// --- queries

RaycastHit Physics::CircleCast(Vec2 origin, float radius, Vec2 direction, float distance, uint32_t layerMask,
                               const Collider* ignore) {
    return PhysicsWorld::Get().Cast(origin, radius, direction, distance, layerMask, ignore);
}

RaycastHit Physics::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
    // Radius 0 turns the circle cast into a ray: the centroid equals the hit point, and no
    // collider is ignored.
    return PhysicsWorld::Get().Cast(origin, 0, direction, distance, layerMask);
}

Collider* Physics::OverlapPoint(Vec2 point, uint32_t layerMask) {
    Collider* first = nullptr;
    PhysicsWorld::Get().Overlap(point, 0, nullptr, &first, layerMask);
    return first;
}

Collider* Physics::OverlapCircle(Vec2 center, float radius, uint32_t layerMask) {
    Collider* first = nullptr;
    PhysicsWorld::Get().Overlap(center, radius, nullptr, &first, layerMask);
    return first;
}

int Physics::OverlapPointAll(Vec2 point, std::vector<Collider*>& out, uint32_t layerMask) {
    return PhysicsWorld::Get().Overlap(point, 0, &out, nullptr, layerMask);
}

int Physics::OverlapCircleAll(Vec2 center, float radius, std::vector<Collider*>& out, uint32_t layerMask) {
    return PhysicsWorld::Get().Overlap(center, radius, &out, nullptr, layerMask);
}

void Physics::SetCellSize(float size) {
    auto& w = PhysicsWorld::Get();
    // This form also turns away NaN, which size <= 0 would let through.
    if (!(size > 0)) {
        Log::Warn("Physics.SetCellSize failed, the size must be positive");
        return;
    }
    // Both values must change together: CellOf uses invCell, while Cast places the cell edges with
    // cell.
    w.cell = size;
    w.invCell = 1.0 / size;
    w.Rebin();
}

float Physics::cellSize() { return static_cast<float>(PhysicsWorld::Get().cell); }
size_t Physics::ColliderCount() { return PhysicsWorld::Get().colliders.size(); }
// Counts exact shape tests in the last cast or overlap, after the stamp and layer filter.
int Physics::LastQueryTests() { return PhysicsWorld::Get().lastTests; }

}  // namespace eng
