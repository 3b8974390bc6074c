#pragma once

#include "engine/reactive/Signal.h"

#include <exception>
#include <string>
#include <string_view>

namespace Engine {

// Log message kinds. The numbers are what log filters compare.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

std::string_view LogTypeName(LogType type);

struct LogMessage {
    std::string Text;
    std::string StackTrace;
    LogType Type;
};

// The engine log. Every message raises MessageReceived, whatever the output switch says; the
// switch only decides whether messages are written to the output stream (stderr by default).
class Debug {
public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void LogException(std::exception_ptr error);
    static void LogException(const std::exception& error);
    static void LogAssertion(std::string_view message);
    // Logs an assert message when `condition` is false.
    static void Assert(bool condition, std::string_view message);
    static void Write(LogType type, std::string_view message);

    static bool OutputEnabled();
    static void SetOutputEnabled(bool enabled);
    // Where enabled output goes; nullptr restores stderr.
    static void SetOutputStream(std::ostream* stream);

    // Raised for every message with its text, stack trace (for errors, asserts and
    // exceptions) and type.
    static Signal<LogMessage>& MessageReceived();
};

} // namespace Engine
