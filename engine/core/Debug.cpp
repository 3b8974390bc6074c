/*
 * Turns log calls into LogMessage entries and hands each to the output stream and to the
 * MessageReceived signal. The Log functions choose a type and pass through Write, which adds a
 * stack trace for the serious types, prints if output is on, then raises the signal. The switch
 * and the stream pointer are process-wide state read on each write, so a change takes effect from
 * the next message.
 */
#include "engine/core/Debug.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>

namespace Engine {

namespace {
bool g_outputEnabled = true;
// Not owned; null stands for std::cerr. A stream set here must outlive its use, because Write
// dereferences it for each printed message.
std::ostream* g_output = nullptr;

std::string CaptureStackTrace() {
    void* frames[32];
    const int count = backtrace(frames, 32);
    // backtrace_symbols returns one malloc'd block that also holds the strings, so only the array
    // is freed. It is null on failure, which the loop condition turns into an empty trace.
    std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames, count), &std::free);
    std::ostringstream out;
    // Skip the logging frames themselves.
    for (int i = 3; i < count && symbols; ++i)
        out << symbols.get()[i] << '\n';
    return out.str();
}

std::string DescribeException(std::exception_ptr error) {
    // Rethrowing a null exception_ptr is not allowed, so it is answered before the try block.
    if (!error) return "unknown exception";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        int status = 0;
        // The demangled name is malloc'd, hence std::free. A non-zero status falls back to the raw
        // typeid name.
        std::unique_ptr<char, decltype(&std::free)> name(
            abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status), &std::free);
        return std::string(status == 0 && name ? name.get() : typeid(e).name()) + ": " + e.what();
    } catch (...) {
        return "non-standard exception";
    }
}
} // namespace

std::string_view LogTypeName(LogType type) {
    switch (type) {
    case LogType::Error:
        return "Error";
    case LogType::Assert:
        return "Assert";
    case LogType::Warning:
        return "Warning";
    case LogType::Log:
        return "Log";
    case LogType::Exception:
        return "Exception";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "Log";
}

Signal<LogMessage>& Debug::MessageReceived() {
    // Built on first use, so code running during static initialisation can already subscribe or
    // log.
    static Signal<LogMessage> signal;
    return signal;
}

void Debug::Write(LogType type, std::string_view message) {
    LogMessage entry{std::string(message), {}, type};
    if (type == LogType::Error || type == LogType::Exception || type == LogType::Assert)
        entry.StackTrace = CaptureStackTrace();
    if (g_outputEnabled) {
        std::ostream& out = g_output ? *g_output : std::cerr;
        if (type == LogType::Log)
            out << entry.Text << '\n';
        else
            out << '[' << LogTypeName(type) << "] " << entry.Text << '\n';
    }
    // Outside the output check, so listeners get the entry even when printing is off.
    MessageReceived().Execute(entry);
}

void Debug::Log(std::string_view message) {
    Write(LogType::Log, message);
}
void Debug::LogWarning(std::string_view message) {
    Write(LogType::Warning, message);
}
void Debug::LogError(std::string_view message) {
    Write(LogType::Error, message);
}
void Debug::LogAssertion(std::string_view message) {
    Write(LogType::Assert, message);
}
void Debug::LogException(std::exception_ptr error) {
    Write(LogType::Exception, DescribeException(error));
}
void Debug::LogException(const std::exception& error) {
    // Described from the reference: copying it into an exception_ptr would slice it.
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(typeid(error).name(), nullptr, nullptr, &status), &std::free);
    Write(LogType::Exception, std::string(status == 0 && name ? name.get() : typeid(error).name()) + ": " + error.what());
}
void Debug::Assert(bool condition, std::string_view message) {
    if (!condition) LogAssertion(message);
}

bool Debug::OutputEnabled() {
    return g_outputEnabled;
}
void Debug::SetOutputEnabled(bool enabled) {
    g_outputEnabled = enabled;
}
void Debug::SetOutputStream(std::ostream* stream) {
    g_output = stream;
}

} // namespace Engine
