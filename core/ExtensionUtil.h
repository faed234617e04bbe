#pragma once
#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"

namespace eng {
struct TextStyle;
class TextRenderer;
namespace ui {
class Text;
}
}  // namespace eng

// Small helpers over the engine's objects that fix conventions other code relies on: the
// calendar-day test of every daily feature, the time text of analytics and stored dates, the
// layer change of a whole tree and the best fit of localized texts. A node is both the
// transform and the game object here.
class ExtensionUtil {
public:
    // ---- Transforms, objects and UI ----

    // (x, y) of the world position.
    static eng::Vec2 GetPosition2D(const eng::Node* node);
    // Sets the world position to (x, y), keeping z.
    static void SetPosition2D(eng::Node* node, float x, float y);

    // The anchored position of a UI rectangle (its rect transform's); a node without a rect
    // transform answers and takes its local x and y.
    static eng::Vec2 GetAnchoredPos(const eng::Node* rect);
    static void SetAnchoredPos(eng::Node* rect, eng::Vec2 pos);
    // Sets one coordinate of the anchored position and keeps the other.
    static void SetAnchoredX(eng::Node* rect, float x);
    static void SetAnchoredY(eng::Node* rect, float y);

    // The names from the root down to the node, joined by one backslash ("Root\\Panel\\Ok").
    static std::string GetPath(const eng::Node* node);
    // The sibling indices from the root down, joined by "-" ("0-2-1").
    static std::string GetSiblingPath(const eng::Node* node);

    // The layer of a name: the engine names its node layers after its sorting layers, so the
    // collision layer "Game" is the number of the sorting layer "Game" (an unknown name gives
    // the Default layer 0, with the engine's warning).
    static int LayerOfName(std::string_view layerName);
    static void SetLayer(eng::Node* node, std::string_view layerName);
    // Sets the layer of the node and, depth first, of every descendant; null does nothing.
    static void SetLayerIndex(eng::Node* node, int layer);
    // Every sprite renderer below the node, inactive ones included: visible only outside
    // sprite masks when on, unaffected by masks when off.
    static void SetMaskInteraction(eng::Node* node, bool outsideMask);
    // Shows or hides a node (null-safe).
    static void SetShown(eng::Node* node, bool on);
    // Every particle renderer of a tree on the given sorting layer and order.
    static void SortParticles(eng::Node* node, int layer, int order);

    // The colour with alpha clamped to 0..1.
    static eng::Color WithAlpha(eng::Color color, float alpha) { return color.WithAlpha(eng::Clamp01(alpha)); }
    // Keeps red, green and blue of a text and sets its alpha (clamped); null does nothing.
    static void SetTextAlpha(eng::TextRenderer* text, float alpha);
    // The same for any graphic with a colour: a color()/setColor() pair (UI images) or a
    // public `color` field (sprite renderers).
    template <class G>
    static void SetAlpha(G* graphic, float alpha) {
        if (!graphic) return;
        if constexpr (requires { graphic->setColor(graphic->color()); })
            graphic->setColor(WithAlpha(graphic->color(), alpha));
        else
            graphic->color = WithAlpha(graphic->color, alpha);
    }

    // Switches best-fit sizing on, from size 2 up to the text's own font size, so a localized
    // text shrinks into its box instead of overflowing. A text already on best fit is left as
    // it is. A null text does nothing.
    static void EnableBestFit(eng::TextStyle& style);
    static void EnableBestFit(eng::TextRenderer* text);
    static void EnableBestFit(eng::ui::Text* text);

    static constexpr int kBestFitMinSize = 2;

    // The node's component of that kind, added when missing; null for a null node.
    template <class T>
    static T* GetOrAddComponent(eng::Node* node) {
        return node ? node->GetOrAddComponent<T>() : nullptr;
    }
    // The same from a transform: used by every node-binding class of the views.
    template <class T>
    static T* GetOrAddComponentFromTransform(eng::Node* transform) {
        return GetOrAddComponent<T>(transform);
    }

    // ---- Dates (local time) ----

    // The calendar-day test of every daily feature: same year, month and day.
    static bool IsSameDay(const eng::DateTime& a, const eng::DateTime& b) {
        return a.year == b.year && a.month == b.month && a.day == b.day;
    }
    // That day at 00:00:00 and at 23:59:59.
    static eng::DateTime DayStart(const eng::DateTime& date);
    static eng::DateTime DayEnd(const eng::DateTime& date);
    // The first day of the date's month, and of the next month (December: January of the next
    // year), at 00:00:00.
    static eng::DateTime MonthStart(const eng::DateTime& date);
    static eng::DateTime NextMonthStart(const eng::DateTime& date);
    // 23:59:59 of the first Monday on or after the date.
    static eng::DateTime NextMondayEnd(const eng::DateTime& date);
    // "yyyy-MM-dd HH:mm:ss".
    static std::string ToTimeString(const eng::DateTime& date) { return date.ToText(); }

    // ---- Numbers, texts and lists ----

    static bool ApproxEqual(float a, float b);
    // Gives the text the new prefix in place of the old one: unchanged when it already starts
    // with a non-empty new prefix; new + text when old is empty; new + rest when it starts
    // with old; otherwise unchanged.
    static std::string ReplacePrefix(std::string_view text, std::string_view oldPrefix, std::string_view newPrefix);
    // Appends every integer from min(a, b) to max(a, b), both included, in increasing order.
    static void AddRange(std::vector<int>& list, int a, int b);

    // The number of entries for which the predicate holds; 0 for an empty predicate.
    template <class T>
    static int CountIf(const std::vector<T>& list, const std::function<bool(const T&)>& predicate) {
        if (!predicate) return 0;
        return static_cast<int>(std::count_if(list.begin(), list.end(), predicate));
    }
    template <class E>
    static int CountIfEnum(const std::vector<E>& list, const std::function<bool(const E&)>& predicate) {
        return CountIf(list, predicate);
    }

    // The entry at the index clamped to 0..count-1; the value-initialised T (null, the zero
    // point) for an empty list.
    template <class T>
    static T GetClamped(const std::vector<T>& list, int index) {
        if (list.empty()) return T{};
        return list[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list.size()) - 1))];
    }
    static eng::Vec2 GetClampedVector(const std::vector<eng::Vec2>& list, int index) { return GetClamped(list, index); }

    // Adds the value when the list does not hold it yet.
    template <class T>
    static void AddUnique(std::vector<T>& list, const T& value) {
        if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
    }
    static void AddUniqueInt(std::vector<int>& list, int value) { AddUnique(list, value); }
};
