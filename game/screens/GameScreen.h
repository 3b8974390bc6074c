#pragma once

#include "engine/core/Awaitable.h"
#include "engine/services/Tween.h"
#include "gui/GuiController.h"

#include <memory>
#include <optional>

namespace Vellum::HyperCasualTemplate::Managers {
class CConfig;
class CGame;
} // namespace Vellum::HyperCasualTemplate::Managers
namespace Quillon::Common {
class CInput;
}

namespace Vellum::HyperCasualTemplate::Gui {

// Lies over the fight; on levels that ask for it, a pulsing finger teaches the player to tap.
class GameScreen : public Vellum::Gui::GuiController {
public:
    void Awake() override;
    void Init() override;
    // A finger left over from an earlier fight must not show on a level without the tutorial.
    void OnDisable() override;
    void CheckShowTutorial();

    int TapCount() const { return _tapCount; }
    static void Describe(Engine::TypeBuilder<GameScreen>& t);

    // Editor-set.
    Engine::Ref<Engine::GameObject> tutorialFinger;
    // Run-time.
    Engine::Ref<Engine::GameObject> tutorialFingerGO;

private:
    static Engine::Awaitable<> Setup(GameScreen* self);
    void HideFinger();

    int _tapCount = 0;
    std::optional<Engine::Tween> _fingerTween;
    std::shared_ptr<Managers::CGame> _game;
    std::shared_ptr<Managers::CConfig> _config;
    std::shared_ptr<Quillon::Common::CInput> _input;
};

} // namespace Vellum::HyperCasualTemplate::Gui
