#pragma once
#include <functional>
#include <span>
#include <string_view>

#include "core/EnumNames.h"
#include "engine/core/Math.h"

enum class GuideMaskShape : int {
    Circle = 0,
    Quad = 1,
};

const char* ToString(GuideMaskShape value);
bool TryParse(std::string_view name, GuideMaskShape& out);
std::span<const EnumName<GuideMaskShape>> GuideMaskShapeNames();

// One highlight hole of the tutorial confirmation overlay (GuideOk), made by the caller.
struct GuideHole {
    // Centre of the hole as a screen point, in pixels.
    eng::Vec2 ScreenPos{};
    // Width and height in the overlay's canvas units.
    eng::Vec2 Size{};
    // Called when the hole is tapped.
    std::function<void()> OnClick;
    GuideMaskShape Shape = GuideMaskShape::Circle;
    bool HasArrow = false;
    // Anchored position of the arrow in the overlay.
    eng::Vec2 ArrowPos{};
};
