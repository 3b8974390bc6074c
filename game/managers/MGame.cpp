/*
 * Runs the life of a level: it picks and instantiates a template, switches fight systems and
 * screens, and pays the reward. StartUp resolves the other managers' contracts, subscribes the
 * methods here to the commands of CGame, places the first level and then registers CGame. A won
 * level goes through OnLevelCompleted and LoadNextLevel to LoadLevel; a restart goes to LoadLevel
 * directly. The flag _loadingQueueFinished decides whether a load is silent or comes with fades
 * and the lobby screen. Two level numbers exist: the player's CurrentLevelNumber, which keeps
 * growing, and lvlNum, the index of the template in use.
 */
#include "game/managers/MGame.h"

#include "common/App.h"
#include "common/ContractExtension.h"
#include "common/extensions/RandomSource.h"
#include "common/modules/DevToDevHelper.h"
#include "engine/animation/Animator.h"
#include "engine/data/Instantiate.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "game/managers/GameScreens.h"
#include "game/managers/SaturatingMath.h"
#include "messaging/Broadcaster.h"
#include "messaging/VellumLog.h"

#include <algorithm>

namespace Vellum::HyperCasualTemplate::Managers {

using Quillon::Common::App;
using Quillon::Common::Modules;
using Vellum::Utils::Broadcaster;
using Vellum::Utils::EventListener;
using Vellum::Utils::VellumLog;
namespace Codes = Vellum::Utils::BroadcasterEventCodes;

namespace {
// LoadLevelRoutine also waits this long after asking for the fade-in, so changing one without the
// other would swap levels too early or too late.
constexpr float c_FadeSeconds = 1.0f;
// The time the hide animation gets before HideQuizRoutine makes the panel transparent.
constexpr double c_HideQuizSeconds = 0.5;
} // namespace

void MGame::OnEnable() {
    // StartUp suspends while it waits for contracts, so OnEnable can return long before CGame is
    // usable. The bag ties the running start-up to the enabled time of the component.
    StartUp().AddTo(_lifetimeDisposables);
}

void MGame::OnDisable() {
    // Both routines touch this object after their wait, so they must not resume once the manager
    // is disabled.
    _loading.Cancel();
    _hidingQuiz.Cancel();
    _lifetimeDisposables.Clear();
    // The listener is added in the last step of StartUp, so a manager disabled while still waiting
    // has none to remove.
    if (_listening) {
        Broadcaster::Instance().RemoveListener(Codes::LoadingQueueFinished,
                                               EventListener::Of<&MGame::OnLoadingQueueFinished>(this));
        _listening = false;
    }
}

Engine::Awaitable<> MGame::StartUp() {
    _game = Quillon::Common::ContractExtension::Get<CGame>(this, "");
    _fightLog = Quillon::Common::ContractExtension::Get<CFightLog>(this, "");
    // The fight log is registered before the first wait, so its users need not wait for the rest
    // of this start-up.
    _lifetimeDisposables.Add(App::Common().Register(_fightLog));
    _config = co_await App::Common().ResolveAsync<CConfig>();
    _data = co_await App::Common().ResolveAsync<CData>();
    _gui = co_await Modules::All().ResolveAsync<::Vellum::Gui::CGUI>();
    if (auto* banner = informer.Get()) _game->Informer.SetValue(banner->GetComponent<Systems::Informer>());
    _game->QuestionsCount.SetValue(0);
    _rateUs = co_await App::Common().ResolveAsync<CRateUs>();
    _qm = co_await Modules::All().ResolveAsync<GameGraphics::CQM>();
    if (auto* quality = _qm->QualityManager.Value())
        quality->InitManager();
    else
        VellumLog::LogError("[MGame] The quality contract has no manager");
    // A missing pool is only logged here; OnLevelCompleted then skips the step that returns pooled
    // objects.
    _pool = Engine::SpawnPool::Find(PoolName);
    if (!_pool) VellumLog::LogErrorFormat("[MGame] No object pool named \"{0}\"", std::string(PoolName));

    // The handlers use _config, _data, _gui and _rateUs without null checks, so the subscriptions
    // come after those have resolved.
    auto& bag = _lifetimeDisposables;
    bag.Add(_game->LoadNextLevel.Subscribe([this] { LoadNextLevel(); }));
    bag.Add(_game->RestartLevel.Subscribe([this](bool change) { LoadLevel(change); }));
    bag.Add(_game->OnLevelCompleted.Subscribe([this](bool result) { OnLevelCompleted(result); }));
    bag.Add(_game->StartGameplay.Subscribe([this] { StartGameplay(); }));
    bag.Add(_game->ShowQuiz.Subscribe([this] { ShowQuiz(); }));
    bag.Add(_game->HideQuiz.Subscribe([this] { HideQuiz(); }));
    bag.Add(_game->ShowBarPanel.Subscribe([this] { ShowBarPanel(); }));
    bag.Add(_game->HideBarPanel.Subscribe([this] { HideBarPanel(); }));
    bag.Add(_game->RestartQuestionInfo.Subscribe([this] { RestartQuestionInfo(); }));
    bag.Add(_game->ShowDamageInBarPanel.Subscribe([this](bool isPlayer) { ShowDamageInBarPanel(isPlayer); }));

    // These starting values are set before CGame is registered, so they cannot overwrite something
    // a user of the contract has already written.
    _game->Game_State.SetValue("");
    _game->RoundNumber.SetValue(roundNumber);
    _game->AnimationStay.SetValue("");
    _game->KikAction.SetValue("");
    _game->UpgradeAttackButton.SetValue(false);
    _game->UpgradeHealthButton.SetValue(false);

    // Start-up has not finished: this places the first level at once, without fades.
    LoadLevel(true);
    Quillon::Common::DevToDevHelper::Track::LogToConsole = true;

    _collection = co_await App::Common().ResolveAsync<CCollection>();
    // Registered only after the first load, so whoever resolves CGame finds CurrentLevel, LvlNum
    // and the colour scheme already handled.
    bag.Add(App::Common().Register(_game));
    Broadcaster::Instance().AddListener(Codes::LoadingQueueFinished,
                                        EventListener::Of<&MGame::OnLoadingQueueFinished>(this));
    _listening = true;
}

void MGame::OnLoadingQueueFinished(Vellum::Utils::EventParams) {
    // From now on LoadLevelRoutine closes screens, fades and ends in the lobby. The first level is
    // already in place, so here only the screens are shown and the cover is faded out.
    _loadingQueueFinished = true;
    if (auto* gui = GuiManager()) {
        GameScreens::Show(*gui, Screen::LobbyScreen, ::Vellum::Gui::DisplayMode::Screen);
        GameScreens::Show(*gui, Screen::TopPanel, ::Vellum::Gui::DisplayMode::Persistent);
    }
    _gui->DoFadeOut.Execute(::Vellum::Gui::FadeRequest{c_FadeSeconds, nullptr});
}

void MGame::StartGameplay() {
    if (auto* systems = App::Systems())
        systems->SetActive(true);
    else
        VellumLog::LogError("[MGame] No scene object of the fight systems");
    if (auto* gui = GuiManager()) GameScreens::Show(*gui, Screen::GameScreen, ::Vellum::Gui::DisplayMode::Screen);
    // Analytics get the player's level number, not lvlNum, which repeats once the templates run
    // out.
    Quillon::Common::DevToDevHelper::Track::LevelStart(_data->CurrentLevelNumber.Value());
}

void MGame::LoadNextLevel() {
    const auto& rewards = _config->Core().levelRewards;
    if (!rewards.empty()) {
        // Past the end of the table the last reward is paid: with 3 rewards, lvlNum 1 pays entry 1
        // and lvlNum 7 pays entry 2. This reads the template just won, so it must come before
        // LoadLevel, which may change lvlNum.
        const std::size_t index = std::min(rewards.size() - 1, static_cast<std::size_t>(std::max(lvlNum, 0)));
        _data->Money.SetValue(SaturatingAdd(_data->Money.Value(), rewards[index]));
    } else {
        VellumLog::LogError("[MGame] CoreConfig.levelRewards is empty: no reward paid");
    }
    _data->CurrentLevelNumber.SetValue(SaturatingAdd(_data->CurrentLevelNumber.Value(), 1));
    // Set only on the way to a next level, so a restart does not ask for a rating. The check
    // itself waits for the lobby in LoadLevelRoutine.
    _needCheckRateUs = true;
    Quillon::Common::DevToDevHelper::Track::PlayerLevel(_data->CurrentLevelNumber.Value());
    LoadLevel(true);
}

void MGame::LoadLevel(bool ChangeLvlNum) {
    // A newer load replaces one still waiting for its fade.
    _loading = LoadLevelRoutine(ChangeLvlNum);
}

Engine::Awaitable<> MGame::LoadLevelRoutine(bool changeLvlNum) {
    if (_loadingQueueFinished) {
        if (auto* gui = GuiManager()) {
            // The top panel and the cheats screen survive the change of level; a screen with no
            // known type is left out of the list.
            std::vector<const std::type_info*> keep;
            for (Screen screen : {Screen::TopPanel, Screen::CheatsScreen})
                if (const auto* type = GameScreens::TypeOf(screen)) keep.push_back(type);
            gui->CloseAllExcept(keep);
        }
        _gui->DoFadeIn.Execute(::Vellum::Gui::FadeRequest{c_FadeSeconds, nullptr});
        // Nothing of the level has changed before this wait, so a load replaced here leaves the
        // old level intact for the newer one to destroy.
        co_await Engine::Wait::RealSeconds(c_FadeSeconds);
    }
    // Nothing to collect here: destroyed objects and unreferenced assets are freed as they go.
    if (auto* level = _game->CurrentLevel.Value().Get()) Engine::GameObject::Destroy(&level->GetGameObject());
    // Must precede LvlNum and PlaceLevel, which both use lvlNum. With false the index stays, so a
    // restart replays the same template even where UpdateLvlNum would draw a random one.
    if (changeLvlNum) UpdateLvlNum();
    _game->LvlNum.SetValue(lvlNum);
    // The scheme follows the player's level number rather than lvlNum, so colours keep rotating in
    // order when templates are drawn at random: with 4 schemes, level 6 gets scheme 2 and level 7
    // scheme 3.
    const auto& schemes = _config->Color().colorSchemes;
    if (!schemes.empty())
        _game->CurrentColorScheme.SetValue(schemes[static_cast<std::size_t>(
            SchemeIndex(_data->CurrentLevelNumber.Value(), static_cast<int>(schemes.size())))]);
    else
        VellumLog::LogError("[MGame] ColorConfig.colorSchemes is empty: the scheme stays as it was");
    PlaceLevel();
    _game->BarPanel.SetValue(barPanelInfo);
    if (_loadingQueueFinished) {
        _gui->DoFadeOut.Execute(::Vellum::Gui::FadeRequest{c_FadeSeconds, nullptr});
        if (auto* gui = GuiManager())
            GameScreens::Show(*gui, Screen::LobbyScreen, ::Vellum::Gui::DisplayMode::Screen,
                              [this](::Vellum::Gui::GuiControllerBase&) {
                                  // The flag is cleared after the check, so one won level leads to
                                  // at most one check, however often the lobby is loaded again.
                                  if (_needCheckRateUs) {
                                      _rateUs->RateUsCheck.Execute();
                                      _needCheckRateUs = false;
                                  }
                              });
    }
}

void MGame::PlaceLevel() {
    const auto& levels = _config->Core().levels;
    if (lvlNum < 0 || lvlNum >= static_cast<int>(levels.size())) {
        VellumLog::LogErrorFormat("[MGame] No level template {0} (CoreConfig.levels holds {1})", lvlNum,
                                  static_cast<int>(levels.size()));
        // The previous level has been destroyed by now, so CurrentLevel is set to null rather than
        // left pointing to it.
        _game->CurrentLevel.SetValue(nullptr);
        return;
    }
    // The level becomes a child of this manager's object. If it has no LevelInfo it stays in the
    // scene, but CurrentLevel is null.
    Engine::GameObject* level =
        Engine::Instantiate(levels[static_cast<std::size_t>(lvlNum)], &GetGameObject());
    Infos::LevelInfo* info = level ? level->GetComponent<Infos::LevelInfo>() : nullptr;
    if (level && !info)
        VellumLog::LogErrorFormat("[MGame] The level template {0} has no LevelInfo at its root",
                                  levels[static_cast<std::size_t>(lvlNum)].Path());
    _game->CurrentLevel.SetValue(info);
    if (info)
        VellumLog::LogFormat("[MGame] Level {0} in place: {1}", lvlNum, level->Name());
}

// Maps the endless player level to a template index. With 10 templates and cyclingLevel 4, level 3
// uses template 3, while level 10 and above draw from the range that starts at 4 and is bounded by
// 10. A negative level counts as 0.
void MGame::UpdateLvlNum() {
    const int count = static_cast<int>(_config->Core().levels.size());
    const int level = std::max(_data->CurrentLevelNumber.Value(), 0);
    if (level < count) {
        lvlNum = level;
        return;
    }
    // Must return before the clamp: with no templates its upper bound would be -1, below the lower
    // one, which std::clamp does not allow. PlaceLevel then reports index 0 as missing.
    if (count == 0) {
        lvlNum = 0;
        return;
    }
    // A cyclingLevel outside the table is pulled in, so 20 with 10 templates gives 9.
    const int from = std::clamp(_config->Core().cyclingLevel, 0, count - 1);
    lvlNum = Quillon::Common::Extensions::SharedRandomSource().Range(from, count);
}

int MGame::SchemeIndex(int levelNumber, int schemeCount) {
    if (schemeCount <= 0) return 0;
    // In C++ the remainder takes the sign of the dividend: -5 % 4 is -1, and adding 4 gives 3. The
    // early return above keeps a zero count from dividing.
    const int r = levelNumber % schemeCount;
    return r < 0 ? r + schemeCount : r;
}

// Ends the fight but neither pays nor loads: that waits for LoadNextLevel or RestartLevel. The
// level number is therefore still the one just played when it is reported.
void MGame::OnLevelCompleted(bool result) {
    if (auto* pool = _pool.Get()) {
        // Pooled objects may sit under the level, which the next load destroys.
        Engine::GameObject& home = pool->GetGameObject();
        for (const auto& group : pool->Groups()) {
            for (const auto& ref : group.Spawned)
                if (auto* object = ref.Get()) object->SetParent(&home);
            // Objects already returned to the pool are moved too, since they may still have a
            // parent inside the level.
            for (const auto& ref : group.Despawned)
                if (auto* object = ref.Get()) object->SetParent(&home);
        }
        pool->DespawnAll();
    }
    if (auto* systems = App::Systems()) systems->SetActive(false);
    if (auto* gui = GuiManager())
        GameScreens::Show(*gui, result ? Screen::WinScreen : Screen::FailScreen, ::Vellum::Gui::DisplayMode::Screen);
    if (result)
        Quillon::Common::DevToDevHelper::Track::LevelWin(_data->CurrentLevelNumber.Value());
    else
        Quillon::Common::DevToDevHelper::Track::LevelFail(_data->CurrentLevelNumber.Value());
}

void MGame::ShowQuiz() {
    auto* panel = questionInfo.Get();
    if (!panel) return;
    if (auto* group = panel->GetGameObject().GetComponent<Engine::CanvasGroup>()) {
        // Undoes the zero alpha that HideQuizRoutine leaves behind; without it the show animation
        // would play on an invisible group.
        group->SetAlpha(1);
        group->SetInteractable(true);
    }
    if (auto* animator = panel->GetGameObject().GetComponentInChildren<Engine::Animator>(true))
        animator->CrossFade("ShowQuestionPanel", 0);
}

void MGame::HideQuiz() {
    auto* panel = questionInfo.Get();
    if (!panel) return;
    if (auto* animator = panel->GetGameObject().GetComponentInChildren<Engine::Animator>(true))
        animator->CrossFade("HideQuestionPanel", 0);
    // Storing the routine replaces one still waiting, so repeated calls restart the delay.
    _hidingQuiz = HideQuizRoutine();
}

Engine::Awaitable<> MGame::HideQuizRoutine() {
    co_await Engine::Wait::Seconds(c_HideQuizSeconds);
    // The panel is looked up again because it may have been destroyed during the wait.
    if (auto* panel = questionInfo.Get())
        if (auto* group = panel->GetGameObject().GetComponent<Engine::CanvasGroup>()) group->SetAlpha(0);
}

void MGame::ShowBarPanel() {
    if (auto* panel = barPanelInfo.Get()) panel->GetGameObject().SetActive(true);
}

void MGame::HideBarPanel() {
    auto* panel = barPanelInfo.Get();
    if (!panel) return;
    // The bars are refilled while hiding, so the next ShowBarPanel starts with both full.
    if (auto* bar = panel->playerBarImage.Get()) bar->SetFillAmount(1);
    if (auto* bar = panel->enemyBarImage.Get()) bar->SetFillAmount(1);
    panel->GetGameObject().SetActive(false);
}

void MGame::RestartQuestionInfo() {
    auto* panel = questionInfo.Get();
    if (!panel) return;
    panel->GetGameObject().SetActive(false);
    // Changed while the panel is inactive, so whatever runs on its activation already sees
    // firstStart as false.
    panel->firstStart = false;
    panel->GetGameObject().SetActive(true);
}

void MGame::ShowDamageInBarPanel(bool isPlayer) {
    auto* panel = barPanelInfo.Get();
    if (!panel) return;
    if (auto* label = (isPlayer ? panel->playerDamage : panel->enemyDamage).Get())
        label->GetGameObject().SetActive(true);
}

void MGame::Describe(Engine::TypeBuilder<MGame>& t) {
    t.Field("questionInfo", &MGame::questionInfo)
        .Field("barPanelInfo", &MGame::barPanelInfo)
        .Field("informer", &MGame::informer)
        .Field("roundNumber", &MGame::roundNumber);
}

} // namespace Vellum::HyperCasualTemplate::Managers
