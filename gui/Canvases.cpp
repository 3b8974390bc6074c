/*
 * Sets up the GUI's root canvases and, on the static one, decides frame by frame whether its UI
 * may be pressed. Awake caches the canvas parts and keeps the object across scene loads, then
 * Start scales it, so Start does nothing when the set-up did not finish. StaticCanvas::Update
 * joins the manual block flag with a check of the watched open and close animations and writes the
 * result to its own canvas group. Each concrete canvas publishes itself in Awake through a static
 * reference, which is what Instance returns.
 */
#include "gui/Canvases.h"

#include "common/extensions/SceneObjectExtensions.h"
#include "engine/animation/Animator.h"
#include "engine/data/TypeRegistry.h"
#include "engine/display/Screen.h"
#include "messaging/VellumLog.h"

namespace Vellum::Gui::Canvases {

using Utils::VellumLog;

void CanvasBase::Awake() {
    SetUpCanvas();
}

// The transform and canvas are cached before the scaler is checked, so their accessors work even
// when the scaler is missing. In that case _setUp stays false and the object is not kept across
// scene loads.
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
    // Only constant-pixel mode takes its factor from here: a screen 1440 pixels wide gives 1440 /
    // 1080, about 1.33. Other modes keep the factor they have.
    if (scaler->UiScaleMode() == Engine::ScaleMode::ConstantPixelSize)
        scaler->SetScaleFactor(static_cast<float>(Engine::Screen::Width()) / c_ReferenceWidth);
}

void StaticCanvas::Awake() {
    // The first live instance wins. A later copy destroys its own object and returns before it can
    // publish itself or run the set-up.
    if (auto* existing = s_instance.Get(); existing && existing != this) {
        Engine::GameObject::Destroy(&GetGameObject());
        return;
    }
    s_instance = this;
    SetUpCanvas();
}

glm::vec2 StaticCanvas::ReferenceResolution() {
    // Looked up on demand, so the resolution can be asked for before Awake has run; without a
    // scaler the answer is (0, 0).
    if (!_canvasScaler) _canvasScaler = GetComponent<Engine::CanvasScaler>();
    return _canvasScaler ? _canvasScaler->ReferenceResolution() : glm::vec2(0.0f);
}

Engine::CanvasGroup* StaticCanvas::OwnCanvasGroup() {
    if (!_canvasGroup) _canvasGroup = GetComponent<Engine::CanvasGroup>();
    return _canvasGroup.Get();
}

StaticCanvas::StaticCanvas()
    : trackedStates{Engine::Animator::StringToHash("Open"), Engine::Animator::StringToHash("Close")} {}

void StaticCanvas::RefreshAnimators() {
    currentAnimators.clear();
    for (auto* animator : GetGameObject().GetComponentsInChildren<Engine::Animator>(false)) {
        if (!animator->IsActiveAndEnabled() || !animator->Controller()) continue;
        // Both states must exist on layer 0, the layer that the per-frame check reads.
        if (animator->HasState(0, trackedStates[0]) && animator->HasState(0, trackedStates[1]))
            currentAnimators.emplace_back(animator);
    }
}

bool StaticCanvas::AnyAnimatorOpeningOrClosing() const {
    for (const auto& ref : currentAnimators) {
        auto* animator = ref.Get();
        if (!animator || !animator->Controller()) continue;
        const Engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
        // A looping, stopped or backward state is not a one-shot transition. A stopped one would
        // stay at the same time and hold input blocked for as long as it lasted.
        if (state.Loop || state.Speed <= 0) continue;
        if (state.NameHash != trackedStates[0] && state.NameHash != trackedStates[1]) continue;
        // Both ends are excluded: a state at 0.4 blocks input, one that has reached 1 no longer
        // does.
        if (state.NormalizedTime > 0 && state.NormalizedTime < 1) return true;
    }
    return false;
}

void StaticCanvas::Update() {
    // A GUI came or went: only the watch list is refreshed this frame.
    const std::size_t children = GetGameObject().Children().size();
    // The count starts at 0, so the first update that finds children fills the watch list. The
    // canvas group keeps its previous setting for that frame.
    if (children != childCount) {
        childCount = children;
        RefreshAnimators();
        return;
    }
    const bool blocked = _inputBlocked || AnyAnimatorOpeningOrClosing();
    if (auto* group = OwnCanvasGroup()) group->SetInteractable(!blocked);
}

void StaticCanvas::Describe(Engine::TypeBuilder<StaticCanvas>& t) {
    t.Field("fadeCanvasGroup", &StaticCanvas::fadeCanvasGroup);
}

void DynamicCanvas::Awake() {
    s_instance = this;
    SetUpCanvas();
}

void DynamicCanvas::OnDestroy() {
    // Only the published instance clears the reference, so an older canvas destroyed after a newer
    // one's Awake does not unpublish the newer one.
    if (s_instance.Get() == this) s_instance = Engine::Ref<DynamicCanvas>();
}

glm::vec2 DynamicCanvas::Resolution() const {
    return _canvasScaler ? _canvasScaler->ReferenceResolution() : glm::vec2(0.0f);
}

Engine::RectTransform* DynamicCanvas::PersistentContainer() const {
    return _persistentContainer ? &Engine::RectTransformOf(*_persistentContainer) : nullptr;
}

Engine::RectTransform* DynamicCanvas::TemporaryContainer() const {
    return _temporaryContainer ? &Engine::RectTransformOf(*_temporaryContainer) : nullptr;
}

void DynamicCanvas::SetCanvasesEnabled(bool enabled) {
    Quillon::Common::Extensions::SceneObjectExtensions::GetChildren(
        &GetGameObject().GetTransform(), [](Engine::GameObject& child) { return child.ActiveSelf(); },
        [enabled](Engine::GameObject& child) {
            if (auto* canvas = child.GetComponent<Engine::Canvas>()) canvas->SetEnabled(enabled);
        });
}

void DynamicCanvas::Describe(Engine::TypeBuilder<DynamicCanvas>& t) {
    t.Field("_persistentContainer", &DynamicCanvas::_persistentContainer)
        .Field("_temporaryContainer", &DynamicCanvas::_temporaryContainer);
}

} // namespace Vellum::Gui::Canvases
