/*
 * Applies the editor switches when enabled, then watches engine log messages until disabled and
 * shows a signal on an exception.
 */
#include "messaging/DebugTools.h"

#include "messaging/VellumLog.h"

namespace Vellum::Utils {

namespace {
void SetActive(const Engine::Ref<Engine::GameObject>& target, bool active) {
    if (auto* go = target.Get()) go->SetActive(active);
}
} // namespace

void DebugTools::OnEnable() {
    // Returns before subscribing, so no log message is handled in this case.
    if (!_forceExecutionInNonDevEnvironment && !VellumLog::DevelopmentOutput()) {
        GetGameObject().SetActive(false);
        return;
    }
    SetActive(_crashSignalImage, false);
    _subscriptions.Add(
        Engine::Debug::MessageReceived().Subscribe([this](const Engine::LogMessage& m) { HandleLog(m); }));
    SetActive(_consoleRootObj, _console);
    SetActive(_fpsRootObj, _fps);
}

void DebugTools::OnDisable() {
    _subscriptions.Clear();
}

void DebugTools::HandleLog(const Engine::LogMessage& message) {
    if (message.Type != Engine::LogType::Exception) return;
    // Without an image the console serves as the signal, even when _console is off.
    if (_crashSignalImage)
        SetActive(_crashSignalImage, true);
    else
        SetActive(_consoleRootObj, true);
}

} // namespace Vellum::Utils
