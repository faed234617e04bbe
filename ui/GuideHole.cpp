/*
 * Ties the GuideMaskShape values to their names for text conversion.
 */
#include "ui/GuideHole.h"

namespace {
constexpr EnumName<GuideMaskShape> kNames[] = {BG_ENUM_NAME(GuideMaskShape, Circle), BG_ENUM_NAME(GuideMaskShape, Quad)};
}  // namespace

BG_DEFINE_ENUM_NAMES(GuideMaskShape, kNames)
