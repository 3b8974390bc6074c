#pragma once

#include "engine/core/Routine.h"
#include "engine/reactive/Disposable.h"
#include "engine/reactive/Signal.h"
#include "engine/services/Tween.h"
#include "gui/GuiControllerBase.h"
#include "ui_effects/ElementsPopup.h"
#include "ui_effects/GentleAnimation.h"

#include <string>
#include <vector>

namespace Engine {
template <class T>
class TypeBuilder;
class Transform;
} // namespace Engine

namespace Vellum::Gui {

class GuiManager;

// Pops a list of elements into place one after another (ease-out-back from a smaller scale).
class GuiPopupTweener : public Engine::Component {
public:
    float animationTime = 0.5f;
    float delayBetweenElements = 0.2f;
    float startScale = 0.3f;
    std::vector<Engine::Ref<Engine::GameObject>> elements; // editor-set

    Engine::Signal<>& EffectEnded() { return _effectEnded; }

    void StartOpenTween();
    // Ends every running element tween at its final scale.
    void CancelTween();

    void OnDestroy() override;

    static void Describe(Engine::TypeBuilder<GuiPopupTweener>& t);

private:
    UI::ElementsPopup _popup;
    Engine::Signal<> _effectEnded;
};

// The standard GUI: automatic sorting of dialog canvases, the opening and closing animations,
// subscription bags emptied when the GUI goes away, and Init() on every spawn.
class GuiController : public GuiControllerBase {
public:
    enum class AnimationType { None = 0, Animator = 1, GentleAnimation = 2, CrossFade = 3, PopupTweener = 4 };
    enum class GentleAnimationType { Open = 0, Close = 1 };

    void Setup(DisplayMode displayMode) override;
    void Dispose() override;
    void AnimateOpen() override;
    void AnimateClose() override;
    bool OnAndroidBackButton() override;
    void Close() override;

    // Runs on every enable after the first (that is, on every spawn from the pool).
    virtual void Init() {}
    virtual void StopCurrentAnimationCoroutine();
    virtual void SetEnvironment(GuiManager* guiManager);
    virtual void CloseImmediate();

    void ResetSortingOrder();
    void DisableAnimation() { _animationDisabled = true; }
    bool AnimationDisabled() const { return _animationDisabled; }
    bool IsClosing() const { return _closing; }

    Engine::SubscriptionBag& LifetimeDisposables() { return _lifetimeDisposables; }
    Engine::SubscriptionBag& ButtonBindings() { return _buttonBindings; }
    int SortingOrder() const { return _sortingOrder; }
    bool IsModal() const { return _isModal; }
    void SetModal(bool modal) { _isModal = modal; }
    GuiManager* Manager() const { return _guiManager.Get(); }
    Utils::GentleAnimation* GetGentleAnimation() const { return _gentleAnimation.Get(); }

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    static void Describe(Engine::TypeBuilder<GuiController>& t);

    // editor-set
    AnimationType _animationType = AnimationType::CrossFade;
    Engine::Ref<Utils::GentleAnimation> _gentleAnimation;
    Engine::Ref<GuiPopupTweener> _popupTweener;
    float _crossFadeSpeed = 4.0f;
    float _openSpeed = 1.0f;
    float _closeSpeed = 1.0f;
    bool forceNoAutoSorting = false;

protected:
    // The longest clip named `animationName` over the active animators below this GUI,
    // divided by `speed` (0 when there is none); fires that trigger when asked to.
    float GetAnimationTime(const std::string& animationName, float speed, bool activateAnimation);

private:
    // The gentle animation of this object, or of its first direct child that has one.
    Utils::GentleAnimation* FindGentleAnimation();
    void Animate(const std::string& animationName, float speed, std::function<void()> done);
    Engine::Routine AnimateRoutine(std::string animationName, float speed, std::function<void()> done);
    void StartCrossFade(float from, float to, bool opening);

    Engine::Ref<GuiManager> _guiManager; // weak: the manager may go first
    bool _closing = false;
    bool _animationDisabled = false;
    int _sortingOrder = 0;
    bool _isModal = false;
    bool _firstEnable = true;
    Engine::SubscriptionBag _lifetimeDisposables;
    Engine::SubscriptionBag _buttonBindings;
    Engine::RoutineHandle _currentRoutine;
};

} // namespace Vellum::Gui
