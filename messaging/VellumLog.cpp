/*
 * Keeps recent engine log messages in one bounded buffer and renders them as text. Init creates
 * the scene object, empties the buffer and subscribes HandleLog to the engine's message stream;
 * what passes the filter is pushed onto the buffer that CurrentMessages, Clear and RemoveAll work
 * on. The state is static, so the component's own part is to end the subscription when it is
 * destroyed.
 */
#include "messaging/VellumLog.h"

#include "engine/core/Callbacks.h"
#include "engine/core/GameObject.h"

#include <typeinfo>

namespace Vellum::Utils {

namespace {
std::string_view ColorOf(Engine::LogType type) {
    switch (type) {
    case Engine::LogType::Error:
    case Engine::LogType::Exception:
        return "red";
    case Engine::LogType::Warning:
        return "yellow";
    case Engine::LogType::Assert:
    case Engine::LogType::Log:
        return "gray";
    }
    return "gray";
}
} // namespace

std::string VellumLog::Message::ToString() const {
    return Format("[{0}] {1} : {2}", Engine::LogTypeName(Type), Condition, StackTrace);
}

std::string VellumLog::Message::ToColoredString() const {
    return Format("<color={0}>{1}</color>", ColorOf(Type), ToString());
}

void VellumLog::LogException(const std::exception& error) {
    // Described here, from the reference, so the text names the exception's own class.
    std::string text = Engine::Detail::DemangledName(typeid(error).name()) + ": " + error.what();
    CheckLog([text = std::move(text)] { Engine::Debug::Write(Engine::LogType::Exception, text); });
}

ExtendedStack<VellumLog::Message>& VellumLog::Buffer() {
    // Built on first use, so the buffer exists even for a caller that runs before Init.
    static ExtendedStack<Message> buffer(c_BufferSize);
    return buffer;
}

const ExtendedStack<VellumLog::Message>& VellumLog::CurrentMessages() {
    return Buffer();
}

void VellumLog::Init() {
    if (s_component) return;
    auto* go = Engine::GameObject::Create("VellumLog [Created in runtime]");
    s_component = go->AddComponent<VellumLog>();
    Engine::GameObject::DontDestroyOnLoad(go);
    // Emptied before handling is switched on, so anything captured earlier is dropped and the
    // first message after Init starts a fresh buffer.
    Buffer() = ExtendedStack<Message>(c_BufferSize);
    SetHandlingEnabled(true);
    SetLogFilter(Engine::LogType::Error);
    s_initialized = true;
    Engine::Debug::SetOutputEnabled(s_developmentOutput);
}

void VellumLog::SetHandlingEnabled(bool enabled) {
    s_handlingEnabled = enabled;
    // The old subscription goes first, so enabling twice still leaves a single one and a message
    // is not stored twice.
    s_handler.Dispose();
    if (enabled) s_handler = Engine::Debug::MessageReceived().Subscribe(&VellumLog::HandleLog);
}

void VellumLog::HandleLog(const Engine::LogMessage& message) {
    // A higher type number than the filter's means the message is dropped; exceptions skip that
    // comparison.
    if (message.Type != Engine::LogType::Exception &&
        static_cast<int>(message.Type) > static_cast<int>(s_logFilter))
        return;
    Buffer().Push(Message{message.Type, message.Text, message.StackTrace});
}

void VellumLog::Clear() {
    Buffer().Clear();
}

void VellumLog::RemoveAll(const std::function<bool(const Message&)>& predicate) {
    Buffer().RemoveAll(predicate);
}

void VellumLog::SetDevelopmentOutput(bool enabled) {
    s_developmentOutput = enabled;
    // Before Init the engine log keeps its own setting; Init applies this one.
    if (s_initialized) Engine::Debug::SetOutputEnabled(enabled);
}

void VellumLog::OnDestroy() {
    // Destroying some other VellumLog component while the registered one lives must not stop the
    // capture.
    if (s_component.Address() == this || !s_component) SetHandlingEnabled(false);
}

} // namespace Vellum::Utils
