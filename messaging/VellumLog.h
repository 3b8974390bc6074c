#pragma once

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/reactive/Disposable.h"
#include "messaging/ExtendedStack.h"
#include "messaging/LogText.h"

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>

namespace Engine {
class Object;
}

namespace Vellum::Utils {

// The log facade all framework code writes through, and the keeper of the last error and
// exception messages of the engine log.
//
// As shipped, the output operations write nothing: each builds its engine-log call and
// hands it to one gate, which drops it. The development output switch (the executable's
// --log) opens the gate and the engine log's own output with it. Capture is independent of
// the gate: once Init has run, the newest 100 error and exception messages of the engine
// log are kept, newest first.
class VellumLog final : public Engine::Component {
public:
    static constexpr int c_BufferSize = 100;

    struct Message {
        Engine::LogType Type = Engine::LogType::Log;
        std::string Condition;
        std::string StackTrace;

        // "[Error] text : stack trace"
        std::string ToString() const;
        // The same in rich-text colour markup of its type.
        std::string ToColoredString() const;
        friend bool operator==(const Message&, const Message&) = default;
    };

    // ---- output ----
    static void Log(std::string_view message) {
        CheckLog([text = std::string(message)] { Engine::Debug::Log(text); });
    }
    template <class T>
    requires(!std::is_convertible_v<const T&, std::string_view>) static void Log(const T& message) {
        CheckLog([text = ToLogText(message)] { Engine::Debug::Log(text); });
    }
    // `context` is the object the message is about; the engine log has nowhere to show it.
    static void Log(std::string_view message, const Engine::Object* /*context*/) { Log(message); }
    static void LogWarning(std::string_view message) {
        CheckLog([text = std::string(message)] { Engine::Debug::LogWarning(text); });
    }
    static void LogWarning(std::string_view message, const Engine::Object* /*context*/) {
        LogWarning(message);
    }
    static void LogError(std::string_view message) {
        CheckLog([text = std::string(message)] { Engine::Debug::LogError(text); });
    }
    static void LogError(std::string_view message, const Engine::Object* /*context*/) { LogError(message); }

    // Composite formats: "Target frame rate: {0}".
    template <class... A>
    static void LogFormat(std::string_view format, const A&... args) {
        CheckLog(Deferred(Engine::LogType::Log, format, args...));
    }
    template <class... A>
    static void LogWarningFormat(std::string_view format, const A&... args) {
        CheckLog(Deferred(Engine::LogType::Warning, format, args...));
    }
    template <class... A>
    static void LogErrorFormat(std::string_view format, const A&... args) {
        CheckLog(Deferred(Engine::LogType::Error, format, args...));
    }

    static void LogException(const std::exception& error);
    static void LogException(std::exception_ptr error) {
        CheckLog([error] { Engine::Debug::LogException(error); });
    }

    // ---- control ----
    // Run once when the application starts: creates the log's scene object (it survives
    // scene changes), starts capturing errors and exceptions, and switches the engine log's
    // output off unless the development output is on. A second call while the log's object
    // lives does nothing.
    static void Init();
    static void SetHandlingEnabled(bool enabled);
    static bool HandlingEnabled() { return s_handlingEnabled; }
    // The highest log type number that is captured; exceptions are captured whatever it says.
    static void SetLogFilter(Engine::LogType type) { s_logFilter = type; }
    static Engine::LogType LogFilter() { return s_logFilter; }
    static void Clear();
    // Removes the buffered messages the predicate accepts; every message without one.
    static void RemoveAll(const std::function<bool(const Message&)>& predicate);
    static const ExtendedStack<Message>& CurrentMessages();

    // The development configuration: when on, the output operations write through the
    // engine log and the engine log writes its output. Off as shipped.
    static void SetDevelopmentOutput(bool enabled);
    static bool DevelopmentOutput() { return s_developmentOutput; }

    void OnDestroy() override;

private:
    // The single gate of every output operation.
    template <class F>
    static void CheckLog(F&& action) {
        if (s_developmentOutput) action();
    }

    template <class... A>
    static auto Deferred(Engine::LogType type, std::string_view format, const A&... args) {
        // Formatting happens only when the gate lets the line through.
        return [type, format = std::string(format), args = std::make_tuple(std::decay_t<A>(args)...)] {
            std::string text = std::apply([&](const auto&... a) { return Format(format, a...); }, args);
            Engine::Debug::Write(type, text);
        };
    }

    static void HandleLog(const Engine::LogMessage& message);
    static ExtendedStack<Message>& Buffer();

    static inline bool s_handlingEnabled = false;
    static inline bool s_developmentOutput = false;
    static inline bool s_initialized = false;
    static inline Engine::LogType s_logFilter = Engine::LogType::Error;
    static inline Engine::Subscription s_handler;
    static inline Engine::Ref<VellumLog> s_component;
};

} // namespace Vellum::Utils
