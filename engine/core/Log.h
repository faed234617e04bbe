#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error, Exception };

// The engine's log: its console output plus listeners that receive every message.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view message, std::string_view stack)>;

    static void Info(std::string_view msg);
    static void Warn(std::string_view msg);
    static void Error(std::string_view msg);
    // An exception caught at a boundary (tick, event handler, routine).
    static void Exception(std::string_view msg, std::string_view stack);

    // Listeners see every message (the game routes engine messages into its log this way).
    static int AddListener(Sink listener);
    static void RemoveListener(int id);
    // The engine's own console output: stderr from this level up (default Warning).
    static void SetMinStderrLevel(LogLevel level);
    static void SetStderrEnabled(bool on);

    // A job run on another thread keeps its messages (Hold on that thread, then TakeHeld) and
    // the thread that waits for it writes them (WriteHeld), so they come where a serial run gave them.
    struct Held {
        LogLevel level;
        std::string message, stack;
    };
    static void Hold();
    static std::vector<Held> TakeHeld();
    static void WriteHeld(const std::vector<Held>& held);

private:
    static void Write(LogLevel level, std::string_view msg, std::string_view stack);
};

// A readable text of the current call stack, for exception reports.
std::string StackText(int skip = 1);

// Logs an exception caught at an engine boundary with its message and a stack text.
void ReportException(std::string_view where, const std::exception* e);

}  // namespace eng
