#pragma once
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/HexDir.h"
#include "board/ItemType.h"
#include "board/ShootWeight.h"
#include "core/RandomUtil.h"
#include "core/ZLog.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "platform/StorePackage.h"
#include "platform/VideoAdReason.h"
#include "ui/UIId.h"

namespace eng {
class Node;
}  // namespace eng

// The parameters of one quadratic Bezier move, passed by value.
struct BezierMoveData {
    explicit BezierMoveData(eng::Node* trans) : moveTrans(trans) {}

    eng::Node* moveTrans;
    eng::Vec2 startPos{0, 0};
    eng::Vec2 endPos{0, 0};
    // Distance of the control point from the middle of the chord, to the right of the direction
    // of travel (negative: to the left).
    float curveOffset = 1;
    // Above 0: the move takes chord length / speed seconds; else it takes `duration`.
    float speed = 0;
    float duration = 0;
    // Ease of the curve parameter.
    eng::Ease ease = eng::Ease::Linear;
    // Turn the object to face along the curve.
    bool rotateAlong = false;
    // Move the anchored position of a UI rectangle instead of the world position.
    bool useAnchoredPos = false;
};

// Small operations shared by the board, the item kinds, the match and the views: plane
// geometry, Bezier moves, the star scale, the weighted pick of a shooter bubble, colour and
// kind conversions, the popup animations, shuffles and a stable sort, the store products and the
// rewarded-video names.
class GameUtil {
public:
    // ---- Geometry ----

    // Distance of c from the line through a and b (|c.x - a.x| for a vertical line).
    static float PointLineDistance(eng::Vec2 a, eng::Vec2 b, eng::Vec2 c);
    // Distance of c from the segment a-b.
    static float PointSegmentDistance(eng::Vec2 a, eng::Vec2 b, eng::Vec2 c);
    // (1-t)^2 p0 + 2t(1-t) p1 + t^2 p2.
    static eng::Vec2 BezierPoint(float t, eng::Vec2 p0, eng::Vec2 p1, eng::Vec2 p2);
    // (1-t)^3 p0 + 3t(1-t)^2 p1 + 3t^2(1-t) p2 + t^3 p3.
    static eng::Vec2 CubicBezierPoint(float t, eng::Vec2 p0, eng::Vec2 p1, eng::Vec2 p2, eng::Vec2 p3);
    // The point turned about the centre, counter-clockwise for positive degrees.
    static eng::Vec2 RotatePoint(eng::Vec2 point, eng::Vec2 centre, float degrees);
    // The zero vector, whatever the argument.
    static eng::Vec2 GetOffset(int) { return {0, 0}; }

    // ---- Bezier moves ----

    // The control point of a move: the middle of the chord plus curveOffset to its right.
    static eng::Vec2 BezierControlPoint(const BezierMoveData& data);
    // A started tween of the curve parameter that moves the object along the curve; an empty
    // tween when there is nothing to move.
    static eng::Tween BezierMoveTween(const BezierMoveData& data);
    // Runs BezierMoveTween and ends when the tween does (at once when there is none).
    static eng::Routine BezierMoveRoutine(BezierMoveData data);
    // A sequence of 50 straight linear moves along the curve p0, p1, p2 at `speed` units per
    // second: of the anchored position when anchored, else of the local position. totalTime
    // receives the time of the whole path. A speed of 0 or less gives an empty sequence.
    static eng::Sequence BezierPathSequence(eng::Node* target, eng::Vec2 p0, eng::Vec2 p1, eng::Vec2 p2, float speed,
                                            bool anchored, float& totalTime);
    static eng::Routine BezierPathRoutine(eng::Node* target, eng::Vec2 p0, eng::Vec2 p1, eng::Vec2 p2, float speed,
                                          bool anchored);

    // ---- Game rules and conversions ----

    // 0 below 0.32, 1 below 0.71, 2 below 0.99, else 3.
    static int GetStarsOfRatio(float ratio);
    // A kind drawn by weight from the table (from RandomUtil's second stream when secondStream
    // is set, else its first). With an allowed list, only its kinds count; when none of the
    // table does, an allowed kind is drawn with equal chances (an empty allowed list counts as
    // no list). None when every weight is 0.
    static ItemType PickShootType(std::span<const ShootWeight> weights, const std::vector<ItemType>* allowed,
                                  bool secondStream);
    // The value when it is 1..7, else 0; read as the plain coloured bubble of that colour.
    static int ToColorIndex(int value) { return value >= 1 && value <= 7 ? value : 0; }
    static ItemType ToBubbleType(int value) { return static_cast<ItemType>(ToColorIndex(value)); }
    // 0xRRGGBB as an opaque colour.
    static eng::Color ColorFromRGB(int rgb);
    static bool ApproxEqual(float a, float b);
    // LeftUp <-> RightDown, RightUp <-> LeftDown, Right <-> Left; anything else gives None.
    static constexpr HexDir OppositeDir(HexDir dir) {
        switch (dir) {
            case HexDir::LeftUp: return HexDir::RightDown;
            case HexDir::RightDown: return HexDir::LeftUp;
            case HexDir::RightUp: return HexDir::LeftDown;
            case HexDir::LeftDown: return HexDir::RightUp;
            case HexDir::Right: return HexDir::Left;
            case HexDir::Left: return HexDir::Right;
            default: return HexDir::None;
        }
    }
    // Levels 4, 12, 20, 28 ... carry a level chest.
    static bool IsBoxLevel(int level) { return level >= 4 && level % 8 == 4; }

    // The store's product id of a package; empty for a value without one.
    static std::string GetProductId(StorePackage package);
    // The package whose product id is exactly the text (case-sensitive), or None.
    static StorePackage GetPackageOfProductId(std::string_view productId);
    // The list price recorded as paid; 0 for a value without a product.
    static float GetPackagePrice(StorePackage package);
    // The placement name of a rewarded-video reason ("view_reason").
    static std::string GetVideoReasonName(VideoAdReason reason) { return VideoAdPlacementName(reason); }

    // An elastic ease-out of time over duration (the two other arguments are ignored).
    static float ElasticEaseOut(float time, float duration, float = 0, float = 0);
    static int GetZeroInt() { return 0; }
    static void DebugLog(std::string_view) {}
    static void DebugFlush() {}

    // ---- Views ----

    // The common open animation of popups: the scale set to 1, then a sequence to 1.02 in
    // 0.12 s, 0.99 in 0.09 s and 1 in 0.06 s, on the tween engine's default ease.
    static eng::Sequence PopScaleSequence(eng::Node* rect);
    // The common close animation: nothing to play.
    static eng::Sequence EmptySequence(eng::Node* = nullptr);
    // Ends at once when the view manager has no controller for the id; otherwise waits a frame
    // at a time while that controller is open or holds requests that wait for it.
    static eng::Routine WaitUIClosed(UIId id);

    // ---- Lists ----

    // For each index i in order: j = a random index of the list (RandomUtil's first stream when
    // seeded, else the engine's random), the two swapped when they differ.
    template <class T>
    static void Shuffle(std::vector<T>& list, bool seeded) {
        const int n = static_cast<int>(list.size());
        for (int i = 0; i < n; ++i) {
            int j = seeded ? RandomUtil::Range(0, n) : eng::Random::Range(0, n);
            if (j != i) std::swap(list[i], list[j]);
        }
    }
    template <class E>
    static void ShuffleEnum(std::vector<E>& list, bool seeded) { Shuffle(list, seeded); }
    static void ShuffleFloat(std::vector<float>& list, bool seeded) { Shuffle(list, seeded); }

    // Stable insertion sort: each entry from the second on moves left past every earlier entry
    // for which comparison(earlier, entry) is above 0. A null list or an empty comparison
    // logs the error and leaves everything as it is.
    template <class T>
    static void InsertionSort(std::vector<T>* list, const std::function<int(const T&, const T&)>& comparison) {
        if (!list) {
            ZLog::Error("GameUtil.InsertionSort failed, list is null");
            return;
        }
        if (!comparison) {
            ZLog::Error("GameUtil.InsertionSort failed, comparison is null");
            return;
        }
        for (size_t i = 1; i < list->size(); ++i) {
            T entry = std::move((*list)[i]);
            size_t k = i;
            for (; k > 0 && comparison((*list)[k - 1], entry) > 0; --k) (*list)[k] = std::move((*list)[k - 1]);
            (*list)[k] = std::move(entry);
        }
    }
};
