#include "gui/Canvases.h"

#include "engine/data/TypeRegistry.h"
#include "engine/display/Screen.h"
#include "messaging/VellumLog.h"

namespace Vellum::Gui::Canvases {

using Utils::VellumLog;

void CanvasBase::Awake() {
    SetUpCanvas();
}

void CanvasBase::SetUpCanvas() {
    _canvasTransform = &Engine::RectTransformOf(GetGameObject());
    _canvasScaler = GetComponent<Engine::CanvasScaler>();
    _canvas = GetComponent<Engine::Canvas>();
    if (!_canvasScaler) {
        VellumLog::LogError("No CanvasScaler found");
        return;
    }
    _setUp = true;
    Engine::GameObject::DontDestroyOnLoad(&GetGameObject());
}

void CanvasBase::Start() {
    auto* scaler = _canvasScaler.Get();
    if (!_setUp || !scaler) return;
    if (scaler->UiScaleMode() == Engine::ScaleMode::ConstantPixelSize)
        scaler->SetScaleFactor(static_cast<float>(Engine::Screen::Width()) / c_ReferenceWidth);
}

void StaticCanvas::Awake() {
    if (auto* existing = s_instance.Get(); existing && existing != this) {
        Engine::GameObject::Destroy(&GetGameObject());
        return;
    }
    s_instance = this;
    SetUpCanvas();
}

glm::vec2 StaticCanvas::ReferenceResolution() {
    if (!_canvasScaler) _canvasScaler = GetComponent<Engine::CanvasScaler>();
    return _canvasScaler ? _canvasScaler->ReferenceResolution() : glm::vec2(0.0f);
}

Engine::CanvasGroup* StaticCanvas::OwnCanvasGroup() {
    if (!_canvasGroup) _canvasGroup = GetComponent<Engine::CanvasGroup>();
    return _canvasGroup.Get();
}

void StaticCanvas::Update() {
    // Code-driven blocking; the engine has no animator-state watch for GUI transitions yet.
    if (auto* group = OwnCanvasGroup()) group->SetInteractable(!_inputBlocked);
}

void StaticCanvas::Describe(Engine::TypeBuilder<StaticCanvas>& t) {
    t.Field("fadeCanvasGroup", &StaticCanvas::fadeCanvasGroup);
}

} // namespace Vellum::Gui::Canvases
