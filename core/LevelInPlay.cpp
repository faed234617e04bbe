/*
 * Keeps one process-wide callback and asks it afresh for every report field, falling back to 0, -1
 * or false when it is unset or has no level to give.
 */
#include "core/LevelInPlay.h"

#include "engine/core/ResetHooks.h"

namespace {
LevelInPlay::Source& Slot() {
    // Built on first use, so it is ready even for calls made during static initialization.
    static LevelInPlay::Source source;
    return source;
}

const bool kResetRegistered = [] {
    eng::RegisterResetHook([] { Slot() = nullptr; });
    return true;
}();
}  // namespace

void LevelInPlay::SetSource(Source source) { Slot() = std::move(source); }

std::optional<LevelInPlay::Info> LevelInPlay::Current() {
    if (!Slot()) return std::nullopt;
    return Slot()();
}

int LevelInPlay::DungeonId() {
    auto info = Current();
    return info ? info->Level : 0;
}

int LevelInPlay::Grade() {
    auto info = Current();
    return info ? info->Grade : -1;
}

bool LevelInPlay::WatchedAddMovesVideo() {
    auto info = Current();
    return info && info->WatchedAddMovesVideo;
}
