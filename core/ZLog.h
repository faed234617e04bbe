#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "core/Fmt.h"
#include "core/ZLogLevel.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"

// The game's log. Every "Class.Operation failed, reason" line goes through it. A line prints to
// the engine log only when its level is switched on in the ShowLogType mask (nothing by
// default). The mask is the persisted player value, unless the setting "ShowLogType" (settings
// file or --ShowLogType=N) overrides it for the run: 4 prints errors, 6 warnings and errors,
// 7 everything.
//
//   ZLog::Error("UIMgr._open failed, no view");
//   ZLog::ErrorFormat("UIMgr._open failed, ui {0} is busy", ToString(id));
class ZLog {
public:
    static constexpr const char* kTag = "ktv_";
    static constexpr const char* kMaskSetting = "ShowLogType";

    static void Log(std::string_view message) { _write(message, ZLogLevel::Log); }
    static void Warn(std::string_view message) { _write(message, ZLogLevel::Warn); }
    static void Error(std::string_view message) { _write(message, ZLogLevel::Error); }

    // Composite formatting ("{0}", "{1:D2}"), then written at the level. Pass enums as ToString(v).
    template <class... A>
    static void LogFormat(std::string_view format, A&&... args) {
        if (IsLevelEnabled(ZLogLevel::Log)) _write(Fmt(format, std::forward<A>(args)...), ZLogLevel::Log);
    }
    template <class... A>
    static void WarnFormat(std::string_view format, A&&... args) {
        if (IsLevelEnabled(ZLogLevel::Warn)) _write(Fmt(format, std::forward<A>(args)...), ZLogLevel::Warn);
    }
    template <class... A>
    static void ErrorFormat(std::string_view format, A&&... args) {
        if (IsLevelEnabled(ZLogLevel::Error)) _write(Fmt(format, std::forward<A>(args)...), ZLogLevel::Error);
    }

    // Sets or clears the level's bit and stores the mask (and the run's override, if one is set).
    static void SetLevelEnabled(ZLogLevel level, bool on);
    static bool IsLevelEnabled(ZLogLevel level);
    // "Log", "Warn", "Error", "Exception"; "" for any other value.
    static const char* GetLevelName(int level);
    // The full line as printed: "yyyy-MM-dd | HH:mm:ss.fff | ktv_ | Level | message".
    static std::string FormatLine(const eng::DateTime& when, ZLogLevel level, std::string_view message);
    // Nothing to flush: lines go straight to the engine log.
    static void Flush() {}

    // Adds _onEngineLog as a listener of the engine log (once; done by the boot object).
    static void InstallEngineListener();
    // Engine messages: only the exception kind is taken, written at level Exception.
    static void _onEngineLog(eng::LogLevel kind, std::string_view message, std::string_view stack);

private:
    static void _write(std::string_view message, ZLogLevel level);
    static uint32_t _mask();
};
