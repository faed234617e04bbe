/*
 * Lists the SceneType names, which _switchRoutine passes on as engine scene names.
 */
#include "core/SceneType.h"

#define ROW(member) BG_ENUM_NAME(SceneType, member)

namespace {
const EnumName<SceneType> kNames[] = {ROW(Start), ROW(Main), ROW(Game)};
}  // namespace

#undef ROW

BG_DEFINE_ENUM_NAMES(SceneType, kNames)
