/*
 * Filters log lines by a bit mask and passes the enabled ones, with time, tag and level, to the
 * engine log. The mask is looked up anew for each test, first in the run's setting and then in the
 * player data, so a change takes effect with the next line. Engine exceptions arrive through a
 * listener and go into the same _write.
 */
#include "core/ZLog.h"

#include <optional>

#include "core/PlayerDataMgr.h"
#include "engine/core/ResetHooks.h"
#include "engine/core/Settings.h"

namespace {
// 0 means no listener is installed; InstallEngineListener relies on it to add just one.
int g_listenerId = 0;

const bool kResetRegistered = [] {
    eng::RegisterResetHook([] {
        // Undoes InstallEngineListener, including the console level it may have lowered, so it can
        // run again after a reset.
        if (g_listenerId) eng::Log::RemoveListener(g_listenerId);
        g_listenerId = 0;
        eng::Log::SetMinStderrLevel(eng::LogLevel::Warning);
    });
    return true;
}();

// The run's override from the settings, if it is a readable number.
std::optional<uint32_t> MaskOverride() {
    if (!eng::Settings::Has(ZLog::kMaskSetting)) return std::nullopt;
    auto v = eng::ParseInt(eng::Settings::GetString(ZLog::kMaskSetting));
    if (!v) return std::nullopt;
    // The cast keeps the bits: a setting of -1 becomes 0xFFFFFFFF, which enables every level.
    return static_cast<uint32_t>(*v);
}
}  // namespace

const char* ZLog::GetLevelName(int level) { return ToString(static_cast<ZLogLevel>(level)); }

uint32_t ZLog::_mask() {
    if (auto o = MaskOverride()) return *o;
    return PlayerDataMgr::Instance().GetShowLogType();
}

bool ZLog::IsLevelEnabled(ZLogLevel level) {
    int n = static_cast<int>(level);
    // Shifting a 32-bit value by 32 or more, or by a negative count, is undefined.
    if (n < 0 || n > 31) return false;
    return (_mask() & (1u << n)) != 0;
}

void ZLog::SetLevelEnabled(ZLogLevel level, bool on) {
    int n = static_cast<int>(level);
    if (n < 0 || n > 31) return;
    uint32_t mask = _mask();
    // With mask 4, switching Warn on gives 4 | 2 = 6; switching Error off then leaves 2.
    mask = on ? (mask | (1u << n)) : (mask & ~(1u << n));
    PlayerDataMgr::Instance().SetShowLogType(mask);
    // Without this an active override would keep hiding the new mask, as _mask reads it first.
    if (MaskOverride()) eng::Settings::Set(kMaskSetting, std::to_string(mask));
}

std::string ZLog::FormatLine(const eng::DateTime& t, ZLogLevel level, std::string_view message) {
    return Fmt("{0}-{1:D2}-{2:D2} | {3:D2}:{4:D2}:{5:D2}.{6:D3} | {7} | {8} | {9}", t.year, t.month, t.day, t.hour,
               t.minute, t.second, t.millisecond, kTag, GetLevelName(static_cast<int>(level)), message);
}

void ZLog::_write(std::string_view message, ZLogLevel level) {
    // Exception lines and unknown levels have no engine severity: they never print.
    if (level != ZLogLevel::Log && level != ZLogLevel::Warn && level != ZLogLevel::Error) return;
    // The Format variants have tested the level already, to save the formatting; this test serves
    // the plain calls.
    if (!IsLevelEnabled(level)) return;
    std::string line = FormatLine(eng::DeviceClock::Now(), level, message);
    switch (level) {
        case ZLogLevel::Log: eng::Log::Info(line); break;
        case ZLogLevel::Warn: eng::Log::Warn(line); break;
        default: eng::Log::Error(line); break;
    }
}

void ZLog::_onEngineLog(eng::LogLevel kind, std::string_view message, std::string_view stack) {
    // ZLog's own lines go out as Info, Warn or Error, so they are not taken in again here.
    if (kind != eng::LogLevel::Exception) return;
    _write(Fmt("{0}\n{1}", message, stack), ZLogLevel::Exception);
}

void ZLog::InstallEngineListener() {
    if (g_listenerId) return;
    g_listenerId = eng::Log::AddListener(&ZLog::_onEngineLog);
    // A developer who switched plain log lines on wants to see them on the console too.
    if (IsLevelEnabled(ZLogLevel::Log)) eng::Log::SetMinStderrLevel(eng::LogLevel::Info);
}
