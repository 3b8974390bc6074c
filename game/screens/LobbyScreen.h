#pragma once

#include "engine/core/Awaitable.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "gui/GuiController.h"

#include <memory>

namespace Vellum::HyperCasualTemplate::Gui {

class SearchingScreen;

// The screen between levels: opens the skin collection, and starts a fight through the
// opponent-search overlay (one play click per opening).
class LobbyScreen : public Vellum::Gui::GuiController {
public:
    void Init() override;
    Engine::Selectable* MainButton() const override { return playBtn.Get(); }

    // The overlay this lobby drives: the one inside its own template when it holds one (a
    // pooled lobby must not drive another copy's overlay), else the shared instance.
    SearchingScreen* Searching() const;

    static void Describe(Engine::TypeBuilder<LobbyScreen>& t);

    // Editor-set.
    Engine::Ref<Engine::Button> playBtn;
    Engine::Ref<Engine::Button> collectionButton;

private:
    static Engine::Awaitable<> Setup(LobbyScreen* self);
    Engine::Routine Search();
};

// The "searching for an opponent" overlay: one shared instance, the one created last.
class SearchingScreen : public Engine::Component {
public:
    void Awake() override { s_instance = this; }

    static SearchingScreen* Instance() { return s_instance.Get(); }
    void ShowScreen();
    void HideScreen();

    static void Describe(Engine::TypeBuilder<SearchingScreen>& t);

    // Editor-set.
    Engine::Ref<Engine::GameObject> screen;
    Engine::Ref<Engine::GameObject> enemySearching;

private:
    static inline Engine::Ref<SearchingScreen> s_instance;
};

// The overlay's running seconds counter, "00:0{0}".
class SearchingScreenTimer : public Engine::Component {
public:
    void OnEnable() override { _time = 0; }
    void Update() override;

    static void Describe(Engine::TypeBuilder<SearchingScreenTimer>& t);

    // Editor-set.
    Engine::Ref<Engine::Text> timerText;

private:
    float _time = 0;
};

} // namespace Vellum::HyperCasualTemplate::Gui
