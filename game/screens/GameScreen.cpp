/*
 * Runs the tap tutorial that lies over a level. Once its contracts are resolved, the screen asks
 * the current level whether it wants the tutorial, puts the finger over the level's marker and
 * pulses it. Taps from the input contract are counted until the configured number is reached, and
 * then the finger fades out. The single stored tween is the pulse, which must be killed before
 * another starts or the finger goes away.
 */
#include "game/screens/GameScreen.h"

#include "common/App.h"
#include "common/modules/CInput.h"
#include "engine/display/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/managers/CConfig.h"
#include "game/managers/CGame.h"
#include "gui/Canvases.h"

namespace Vellum::HyperCasualTemplate::Gui {

using Quillon::Common::App;
using Quillon::Common::Modules;

namespace {
constexpr float FingerFade = 0.25f;
}

void GameScreen::Awake() {
    GuiController::Awake();
    // The other methods work only through the run-time reference, so it must be filled before any
    // of them runs.
    tutorialFingerGO = tutorialFinger;
}

void GameScreen::OnDisable() {
    GuiController::OnDisable();
    // Hides the finger at once, without the fade, since the screen itself is going away.
    if (_fingerTween) _fingerTween->Kill();
    _fingerTween.reset();
    if (auto* finger = tutorialFingerGO.Get()) finger->SetActive(false);
}

void GameScreen::Init() {
    Setup(this).AddTo(LifetimeDisposables());
}

Engine::Awaitable<> GameScreen::Setup(GameScreen* self) {
    self->_game = co_await App::Common().ResolveAsync<Managers::CGame>();
    self->_config = co_await App::Common().ResolveAsync<Managers::CConfig>();
    self->_input = co_await Modules::All().ResolveAsync<Quillon::Common::CInput>();
    self->CheckShowTutorial();
}

// Returns quietly when the game contract, the level or its tutorial flag is missing. The tap count
// restarts with each tutorial shown.
void GameScreen::CheckShowTutorial() {
    if (!_game) return;
    auto* level = _game->CurrentLevel.Value().Get();
    if (!level || !level->showTutorial) return;
    _tapCount = 0;
    auto* finger = tutorialFingerGO.Get();
    if (!finger) return;
    // Over the level's marker: its viewport point scaled to the static canvas, from its centre.
    auto* marker = level->tutorFingerPos.Get();
    auto* camera = Engine::Camera::Main();
    auto* canvas = Vellum::Gui::Canvases::StaticCanvas::Instance();
    if (marker && camera && canvas && canvas->CanvasRectTransform()) {
        const glm::vec3 viewport = camera->WorldToViewportPoint(marker->GetTransform().Position());
        const glm::vec2 size = canvas->CanvasRectTransform()->Size();
        // A viewport point runs from 0 to 1 across the view. On a canvas 1000 wide, x = 0.75 gives
        // 750 - 500 = 250, right of the centre.
        Engine::RectTransformOf(*finger).SetAnchoredPosition(
            {viewport.x * size.x - size.x / 2, viewport.y * size.y - size.y / 2});
    }
    // A killed pulse can leave the finger at any scale up to 1.2, so the scale is put back to 1
    // before the new one starts.
    if (_fingerTween) _fingerTween->Kill();
    finger->GetTransform().SetLocalScale(glm::vec3(1.0f));
    finger->SetActive(true);
    if (auto* image = finger->GetComponent<Engine::Graphic>()) Engine::TweenAlpha(*image, 1.0f, FingerFade);
    _fingerTween =
        Engine::TweenLocalScale(*finger, 1.2f, FingerFade).SetLoops(-1, Engine::LoopType::PingPong);
    // Without a config one tap is enough. With a count of 3, the third tap hides the finger.
    const int needed =
        _config && _config->CoreConfig.Value() ? _config->CoreConfig.Value()->tutorialTapCount : 1;
    LifetimeDisposables().Add(_input->OnTap.Subscribe([this, needed] {
        ++_tapCount;
        if (_tapCount >= needed) HideFinger();
    }));
}

void GameScreen::HideFinger() {
    if (_fingerTween) _fingerTween->Kill();
    auto* finger = tutorialFingerGO.Get();
    if (!finger) return;
    if (auto* image = finger->GetComponent<Engine::Graphic>()) {
        // The fade ends later, when the finger may already be destroyed, so the callback holds a
        // checked reference and not the raw pointer.
        Engine::Ref<Engine::GameObject> ref = finger;
        Engine::TweenAlpha(*image, 0.0f, FingerFade).OnComplete([ref] {
            if (auto* f = ref.Get()) f->SetActive(false);
        });
    } else {
        finger->SetActive(false);
    }
}

} // namespace Vellum::HyperCasualTemplate::Gui
