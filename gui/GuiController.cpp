/*
 * Carries one GUI through its time on screen: gives its canvas a sorting order, plays the opening
 * and closing in the chosen animation style, and reports their ends through OnOpen and OnClose.
 * Close only passes the request to the GuiManager, which calls AnimateClose back; the callback it
 * placed in OnClose then despawns the GUI, and that calls Dispose. The closing flag, the handle of
 * the running routine and the two subscription bags are shared by these steps. SetEnvironment must
 * come before Setup and Close, since both use the manager.
 */
#include "gui/GuiController.h"

#include "engine/animation/Animator.h"
#include "engine/core/Task.h"
#include "engine/data/TypeRegistry.h"
#include "gui/Canvases.h"
#include "gui/GuiManager.h"
#include "messaging/VellumLog.h"

#include "common/Container.h"

#include <algorithm>

namespace Vellum::Gui {

void GuiController::SetEnvironment(GuiManager* guiManager) {
    _guiManager = guiManager;
}

using Utils::VellumLog;

// ---- popup tweener ----

void GuiPopupTweener::CancelTween() {
    _popup.Complete();
}

void GuiPopupTweener::OnDestroy() {
    _popup.Stop();
}

void GuiPopupTweener::StartOpenTween() {
    _popup.Start(elements, animationTime, delayBetweenElements, startScale, _effectEnded);
}

void GuiPopupTweener::Describe(Engine::TypeBuilder<GuiPopupTweener>& t) {
    t.Field("animationTime", &GuiPopupTweener::animationTime)
        .Field("delayBetweenElements", &GuiPopupTweener::delayBetweenElements)
        .Field("startScale", &GuiPopupTweener::startScale)
        .Field("elements", &GuiPopupTweener::elements);
}

// ---- controller ----

void GuiController::OnEnable() {
    // A pool makes each instance active once ahead of use; only the later spawns are shows.
    if (_firstEnable) {
        _firstEnable = false;
        return;
    }
    Init();
}

// Init runs again on the next enable, so what it subscribed has to go here; otherwise a pooled GUI
// would collect a second set of handlers on its next use.
void GuiController::OnDisable() {
    _lifetimeDisposables.Clear();
    _buttonBindings.Clear();
}

void GuiController::Start() {
    if (!_closing) FindGentleAnimation();
}

// Looks in the cached reference, then on this object, then on direct children; grandchildren are
// not searched. Only a hit is cached, so a GUI without one repeats the search on each call.
Utils::GentleAnimation* GuiController::FindGentleAnimation() {
    if (auto* known = _gentleAnimation.Get()) return known;
    if (auto* own = GetComponent<Utils::GentleAnimation>()) {
        _gentleAnimation = own;
        return own;
    }
    for (auto* child : GetGameObject().Children())
        if (auto* found = child->GetComponent<Utils::GentleAnimation>()) {
            _gentleAnimation = found;
            return found;
        }
    return nullptr;
}

void GuiController::Setup(DisplayMode displayMode) {
    GuiControllerBase::Setup(displayMode);
    auto* canvas = _canvas.Get();
    if (!canvas) return;
    // With forceNoAutoSorting set, this authored order stays in force and is also what the manager
    // counts in its maximum.
    _sortingOrder = canvas->SortingOrder();
    if (!forceNoAutoSorting) {
        // The step of 2 leaves a free order for the modal blocker, which the manager places one
        // below the dialog. With a root canvas at 10 and no other GUI, this one gets 0 + 2 and its
        // canvas 12, the blocker 11; the next gets 14 and 13. _sortingOrder stays relative to the
        // root, so the base is not added twice.
        _sortingOrder = (_guiManager ? _guiManager->GetCurrentMaxSortingOrder() : 0) + 2;
        auto* root = Canvases::StaticCanvas::Instance();
        const int base = root && root->CanvasObject() ? root->CanvasObject()->SortingOrder() : 0;
        canvas->SetOverrideSorting(true);
        canvas->SetSortingOrder(base + _sortingOrder);
    }
    if (!GetComponent<Engine::GraphicRaycaster>()) GetGameObject().AddComponent<Engine::GraphicRaycaster>();
}

// Returns the canvas to the order a first automatic GUI would get. The manager uses it for a
// dialog that has just told the other dialogs to close.
void GuiController::ResetSortingOrder() {
    auto* canvas = _canvas.Get();
    if (!canvas) return;
    auto* root = Canvases::StaticCanvas::Instance();
    const int base = root && root->CanvasObject() ? root->CanvasObject()->SortingOrder() : 0;
    canvas->SetSortingOrder(base + 2);
}

void GuiController::Dispose() {
    _lifetimeDisposables.Clear();
    _buttonBindings.Clear();
    // The same instance may be shown again from the pool, and Start skips its lookup while this
    // flag is set.
    _closing = false;
    // The callback of this use's close must not run again at the next use's close.
    OnClose = [] {};
}

void GuiController::StopCurrentAnimationCoroutine() {
    _currentRoutine.Stop();
    _currentRoutine = Engine::RoutineHandle();
}

void GuiController::StartCrossFade(float from, float to, bool opening) {
    StopCurrentAnimationCoroutine();
    if (auto* group = CanvasGroup()) group->SetAlpha(from);
    _currentRoutine = CrossFadeAlpha(to, _crossFadeSpeed, 0.0f, [this, opening] {
        // Cleared before the callback, which may itself start another animation; clearing
        // afterwards would throw away the handle of that new routine.
        _currentRoutine = Engine::RoutineHandle();
        if (opening)
            InvokeOnOpen();
        else
            InvokeOnClose();
    });
}

void GuiController::AnimateOpen() {
    if (_animationDisabled) {
        InvokeOnOpen();
        return;
    }
    switch (_animationType) {
    case AnimationType::None:
        InvokeOnOpen();
        return;
    case AnimationType::Animator:
        Animate("open", _openSpeed, [this] { InvokeOnOpen(); });
        return;
    case AnimationType::GentleAnimation:
        StopCurrentAnimationCoroutine();
        // Looked up here too: the first show opens before the GUI's first frame.
        if (auto* gentle = FindGentleAnimation()) {
            gentle->Stop();
            gentle->PlayClipByIndex(static_cast<int>(GentleAnimationType::Open),
                                    [this](const std::string&) { InvokeOnOpen(); });
        } else {
            VellumLog::LogWarningFormat("No GentleAnimation for {0}",
                                        Quillon::Common::FullTypeName(typeid(*this)));
            InvokeOnOpen();
        }
        return;
    case AnimationType::CrossFade:
        StartCrossFade(0.0f, 1.0f, true);
        return;
    case AnimationType::PopupTweener:
        if (auto* popup = _popupTweener.Get())
            popup->StartOpenTween();
        else
            VellumLog::LogWarningFormat("No PopupFX for {0}", Quillon::Common::FullTypeName(typeid(*this)));
        // The open is reported at once, while the elements are still popping in. Code that must
        // wait for the effect has EffectEnded for that.
        InvokeOnOpen();
        return;
    }
    InvokeOnOpen();
}

void GuiController::AnimateClose() {
    // Set before any branch, because InvokeOnClose can run right here and lead to Dispose, which
    // resets the flag. Setting it later would leave a pooled GUI marked as closing.
    _closing = true;
    if (_animationDisabled) {
        InvokeOnClose();
        return;
    }
    switch (_animationType) {
    case AnimationType::None:
        InvokeOnClose();
        return;
    case AnimationType::Animator:
        // A close that arrives while the opening is still being timed plays no closing clip: the
        // opening routine is dropped, so its OnOpen never comes, and the close is reported
        // immediately.
        if (_currentRoutine.IsRunning()) {
            StopCurrentAnimationCoroutine();
            InvokeOnClose();
            return;
        }
        Animate("close", _closeSpeed, [this] { InvokeOnClose(); });
        return;
    case AnimationType::GentleAnimation:
        StopCurrentAnimationCoroutine();
        if (auto* gentle = FindGentleAnimation()) {
            gentle->Stop();
            gentle->PlayClipByIndex(static_cast<int>(GentleAnimationType::Close),
                                    [this](const std::string&) { InvokeOnClose(); });
        } else {
            VellumLog::LogWarningFormat("No GentleAnimation for {0}",
                                        Quillon::Common::FullTypeName(typeid(*this)));
            InvokeOnClose();
        }
        return;
    case AnimationType::CrossFade:
    case AnimationType::PopupTweener:
        // The popup tweener has only an opening effect, so its GUIs fade out like cross-fade ones.
        StartCrossFade(1.0f, 0.0f, false);
        return;
    }
    InvokeOnClose();
}

// Returning false passes the key on to the next GUI down the manager's stack; persistent GUIs and
// screens do that, dialogs close and consume it.
bool GuiController::OnAndroidBackButton() {
    if (_displayMode == DisplayMode::Persistent || _displayMode == DisplayMode::Screen) return false;
    Close();
    return true;
}

void GuiController::Close() {
    if (!_guiManager) throw std::logic_error("This GUI was not shown by a GUI manager");
    _guiManager->Close(this, true);
}

void GuiController::CloseImmediate() {
    _lifetimeDisposables.Clear();
    _buttonBindings.Clear();
    if (!_guiManager) throw std::logic_error("This GUI was not shown by a GUI manager");
    // Taken before the manager returns the object, which forgets it.
    auto onClose = OnClose;
    _guiManager->Close(this, false);
    if (onClose) onClose();
}

void GuiController::Animate(const std::string& animationName, float speed, std::function<void()> done) {
    StopCurrentAnimationCoroutine();
    _currentRoutine = StartRoutine(AnimateRoutine(animationName, speed, std::move(done)));
}

// The name and callback are taken by value because the coroutine outlives the call that started
// it; references could dangle after the first wait.
Engine::Routine GuiController::AnimateRoutine(std::string animationName, float speed,
                                              std::function<void()> done) {
    const float wait = GetAnimationTime(animationName, speed, true);
    // With no matching clip or a speed of 0 the wait is one frame, so `done` still runs, but not
    // inside the call to Animate.
    if (wait > 0)
        co_await Engine::Wait::Seconds{wait};
    else
        co_await Engine::Wait::NextFrame{};
    // AnimateClose tests this handle. If `done` closes the GUI, a handle still set could make that
    // close skip its clip.
    _currentRoutine = Engine::RoutineHandle();
    if (done) done();
}

float GuiController::GetAnimationTime(const std::string& animationName, float speed, bool activateAnimation) {
    double longest = 0;
    for (auto* animator : GetGameObject().GetComponentsInChildren<Engine::Animator>(false)) {
        if (!animator->IsActiveAndEnabled()) continue;
        animator->SetSpeed(speed);
        for (const auto& clip : animator->AnimationClips())
            if (clip.Name == animationName) {
                if (activateAnimation) animator->SetTrigger(animationName);
                longest = std::max(longest, clip.Length);
                break;
            }
    }
    // Clips of 1.0 s and 0.6 s on two animators at speed 2 give 1.0 / 2 = 0.5 s. The speed is set
    // on each active animator, even one without the clip.
    return speed > 0 ? static_cast<float>(longest / speed) : 0.0f;
}

void GuiController::Describe(Engine::TypeBuilder<GuiController>& t) {
    t.Inherit<UI::UICanvasGroupBase>()
        .Field("_dontDestroyWhenClose", &GuiController::_dontDestroyWhenClose)
        .Field("_canvas", &GuiController::_canvas)
        .Field("_animationType", &GuiController::_animationType)
        .Field("_gentleAnimation", &GuiController::_gentleAnimation)
        .Field("_popupTweener", &GuiController::_popupTweener)
        .Field("_crossFadeSpeed", &GuiController::_crossFadeSpeed)
        .Field("_openSpeed", &GuiController::_openSpeed)
        .Field("_closeSpeed", &GuiController::_closeSpeed)
        .Field("forceNoAutoSorting", &GuiController::forceNoAutoSorting);
}

} // namespace Vellum::Gui
