#pragma once

#include "common/modules/CVibrationsManager.h"
#include "engine/core/Awaitable.h"
#include "engine/core/Routine.h"
#include "engine/reactive/Signal.h"
#include "engine/services/Tween.h"
#include "engine/ui/Selectable.h"
#include "game/managers/CSound.h"
#include "gui/IPoolable.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine {
class RectTransform;
template <class T>
class TypeBuilder;
} // namespace Engine

namespace Vellum::UI::Tutorial {

// The game's push button: a springy press animation of a target rectangle about any pivot, a
// click sound and a haptic pulse on every click, an optional long press, locking by several
// owners, and callbacks run just before the click event.
//
// The press animation runs on unscaled time, so it stays lively while the game is paused. At
// the lowest engine quality level (index 0) it is switched off on the first frame.
class SpecialButton : public Engine::Button, public Vellum::Gui::GuiPool::IPoolable {
public:
    using SoundType = Vellum::HyperCasualTemplate::Managers::SoundType;
    using BeforeClickId = std::size_t;

    static constexpr float kPressTime = 0.05f;
    // The haptics list's medium impact.
    static constexpr int kDefaultVibroType = 5;

    SpecialButton() = default;

    // Adds `lockOwner` once (or removes it); the button is enabled exactly when no owner
    // holds a lock. Throws std::invalid_argument("lockOwner") for nullptr.
    void Lock(bool locked, const void* lockOwner);
    bool IsLocked() const { return !_locks.empty(); }

    // Callbacks run before a click is passed on; the id removes one again.
    BeforeClickId AddBeforeClickListner(std::function<void()> callback);
    void RemoveBeforeClickListner(BeforeClickId id);

    void SetButtonName(std::string tutName) { TutorialName = std::move(tutName); }

    Engine::Signal<>& OnLongPress() { return _onLongPress; }

    // Scales the target from `from` to `to` over `time` seconds (linear), moving it so it
    // seems to scale about AnimationPivot; `from` shows at once. Replaces a running one.
    void StartScaleAnimation(glm::vec3 from, glm::vec3 to, float time, std::function<void()> onFinish);
    void StopScaleAnimation();
    bool IsScaleAnimationRunning() const { return _scaleAnimation.IsActive(); }

    // The rectangle the press animation moves: ScaleTarget's, else the button's own.
    Engine::RectTransform& ScaleTargetRect() const;
    // Where the target must sit, scaled to `scale` from `currentScale`, for the pivot point
    // to stay put.
    glm::vec2 GetCorrectPositionByScale(glm::vec3 currentScale, glm::vec3 scale) const;

    bool PointerPressed() const { return _pointerPressed; }
    bool Held() const { return _held; }
    glm::vec3 NormalAnimationScale() const { return _normalAnimationScale; }
    glm::vec3 MinAnimationScale() const { return _minAnimationScale; }
    glm::vec3 MaxAnimationScale() const { return _maxAnimationScale; }
    // Both contracts have been resolved; clicks play sound and vibration from then on.
    bool FeedbackReady() const { return _sound && _vibro; }

    void OnPointerDown(const Engine::PointerEventData& eventData) override;
    void OnPointerUp(const Engine::PointerEventData& eventData) override;
    void OnPointerExit(const Engine::PointerEventData& eventData) override;
    void OnPointerClick(const Engine::PointerEventData& eventData) override;

    void OnSpawn() override {}
    void OnUnspawn() override {}

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Describe(Engine::TypeBuilder<SpecialButton>& t);

    // Editor-set.
    std::string TutorialName;
    bool HandlesLongPress = false;
    float LongPressTimeout = 1.0f;
    SoundType ClickSound = SoundType::ButtonClick;
    int VibroType = kDefaultVibroType;
    Engine::Ref<Engine::GameObject> ScaleTarget; // the object whose rectangle is animated
    bool EnableAnimation = true;
    glm::vec2 AnimationPivot{0.5f, 0.5f};
    glm::vec3 _settingMinAnimationScale{0.95f};
    glm::vec3 _settingNormalAnimationScale{1.0f};
    glm::vec3 _settingMaxAnimationScale{1.05f};

private:
    Engine::Awaitable<> ResolveFeedback();
    Engine::Routine LongPressRoutine();
    void CancelLongPress();

    glm::vec3 _minAnimationScale{0.0f};
    glm::vec3 _normalAnimationScale{0.0f};
    glm::vec3 _maxAnimationScale{0.0f};
    std::vector<const void*> _locks;
    bool _held = false;
    std::vector<std::pair<BeforeClickId, std::function<void()>>> _beforeClick;
    BeforeClickId _nextBeforeClickId = 1;
    std::shared_ptr<Vellum::HyperCasualTemplate::Managers::CSound> _sound;
    std::shared_ptr<Quillon::Common::CVibrationsManager> _vibro;
    bool _pointerPressed = false;
    Engine::Tween _scaleAnimation;
    Engine::RoutineHandle _longPress;
    Engine::Awaitable<> _resolving;
    Engine::Signal<> _onLongPress;
};

} // namespace Vellum::UI::Tutorial
