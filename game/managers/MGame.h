#pragma once

#include "engine/core/Awaitable.h"
#include "engine/core/Component.h"
#include "engine/reactive/Disposable.h"
#include "engine/services/ObjectPool.h"
#include "game/fight/BarPanelInfo.h"
#include "game/fight/QuestionInfo.h"
#include "game/managers/CCollection.h"
#include "game/managers/CConfig.h"
#include "game/managers/CData.h"
#include "game/managers/CFightLog.h"
#include "game/managers/CGame.h"
#include "game/managers/CRateUs.h"
#include "graphics/CQM.h"
#include "gui/CGUI.h"
#include "messaging/EventParams.h"

#include <memory>

namespace Engine {
template <class T>
class TypeBuilder;
}

namespace Vellum::HyperCasualTemplate::Managers {

// Loads the level templates, keeps the level number in step with the player data, pays the
// rewards, shows the screens of each step of a level and makes the scene changes the fight
// asks for. Publishes CGame.
class MGame : public Engine::Component {
public:
    // The one object pool of the game scene (the fight spawns its fighters from it too).
    static constexpr const char* PoolName = "GamePool";

    void OnEnable() override;
    // The contract goes with its manager: a later object never finds it.
    void OnDestroy() override {
        if (_game) _game->Dispose();
        if (_fightLog) _fightLog->Dispose();
    }
    void OnDisable() override;

    void StartGameplay();
    void LoadNextLevel();
    void LoadLevel(bool ChangeLvlNum);
    void OnLevelCompleted(bool result);
    void ShowQuiz();
    void HideQuiz();
    void ShowBarPanel();
    void HideBarPanel();
    void RestartQuestionInfo();
    void ShowDamageInBarPanel(bool isPlayer);
    void UpdateLvlNum();
    void OnLoadingQueueFinished(Vellum::Utils::EventParams args);

    // The colour scheme of a level number: the number modulo the scheme count, taken
    // non-negative (level -1 of 4 schemes gets scheme 3).
    static int SchemeIndex(int levelNumber, int schemeCount);

    int LvlNumForTests() const { return lvlNum; }

    static void Describe(Engine::TypeBuilder<MGame>& t);

    // Editor-set.
    Engine::Ref<Infos::QuestionInfo> questionInfo;
    Engine::Ref<Infos::BarPanelInfo> barPanelInfo;
    Engine::Ref<Engine::GameObject> informer;
    Engine::Ref<Engine::Text> roundNumber;

private:
    Engine::Awaitable<> StartUp();
    Engine::Awaitable<> LoadLevelRoutine(bool changeLvlNum);
    Engine::Awaitable<> HideQuizRoutine();
    void PlaceLevel();
    ::Vellum::Gui::IGuiManager* GuiManager() const { return _gui ? _gui->GuiManager.Value() : nullptr; }

    std::shared_ptr<CGame> _game;
    std::shared_ptr<CFightLog> _fightLog;
    std::shared_ptr<CConfig> _config;
    std::shared_ptr<CData> _data;
    std::shared_ptr<CCollection> _collection;
    std::shared_ptr<::Vellum::Gui::CGUI> _gui;
    std::shared_ptr<GameGraphics::CQM> _qm;
    std::shared_ptr<CRateUs> _rateUs;
    Engine::Ref<Engine::SpawnPool> _pool;
    Engine::SubscriptionBag _lifetimeDisposables;
    Engine::Awaitable<> _loading;
    Engine::Awaitable<> _hidingQuiz;
    int lvlNum = 0;
    bool _loadingQueueFinished = false;
    bool _needCheckRateUs = false;
    bool _listening = false;
};

} // namespace Vellum::HyperCasualTemplate::Managers
