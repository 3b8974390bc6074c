// The game manager: its start-up waits, level loads, rewards, the screens of a level's road.

#include "GameTestSupport.h"

#include "engine/core/Random.h"
#include "engine/data/Instantiate.h"
#include "engine/services/ObjectPool.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "common/modules/DevToDevHelper.h"
#include "game/managers/SaturatingMath.h"
#include "messaging/Broadcaster.h"

#include <climits>
#include <set>

using namespace GameTest;
using Quillon::Common::App;

namespace {

// Takes the game as a parameter, so it also serves tests that read a contract before it is
// registered or have no fixture member for it. No level gives an empty name.
std::string LevelNameOf(const std::shared_ptr<CGame>& game) {
    auto* level = game->CurrentLevel.Value().Get();
    return level ? level->GetGameObject().Name() : "";
}

// MGame alone, with every contract it waits for standing in, registered when the test says.
class GameManagerTest : public ManagersTest {
protected:
    // Objects whose components react to activation are created inactive, so each test decides when
    // and in what order start-up sees them. Preferences go to a store in memory, and the manager
    // gets its informer while still inactive, before its start-up can read it.
    void SetUp() override {
        ManagersTest::SetUp();
        Engine::Preferences::SetStore(std::make_unique<Engine::MemoryPreferenceStore>());
        owner = Engine::GameObject::Create("StandIns");
        configObject = Engine::GameObject::Create("Config");
        configObject->SetActive(false);
        configObject->AddComponent<MConfig>();
        data = std::make_shared<CData>();
        rateUs = std::make_shared<CRateUs>();
        collection = std::make_shared<CCollection>();
        bag.Add(rateUs->RateUsCheck.Subscribe([this] { ++rateUsChecks; }));
        systems = Engine::GameObject::Create("App.Systems");
        systems->SetActive(false);
        App::SetSystems(systems);
        bannerObject = Engine::GameObject::Create("Banner");
        bannerObject->SetActive(false);
        banner = bannerObject->AddComponent<Vellum::HyperCasualTemplate::Systems::Informer>();
        gameObject = Engine::GameObject::Create("Game");
        gameObject->SetActive(false);
        manager = gameObject->AddComponent<MGame>();
        manager->informer = bannerObject;
    }
    // The manager's object goes first, while the contracts it uses are still registered; then the
    // bag drops the registrations and subscriptions. The systems object and the broadcaster are
    // reached through shared access points, so both are reset here or the next test would find
    // this one's leftovers.
    void TearDown() override {
        Engine::GameObject::DestroyImmediate(gameObject);
        bag.Clear();
        App::SetSystems(nullptr);
        Vellum::Utils::Broadcaster::Instance().ClearAndRemoveAllListeners();
        ManagersTest::TearDown();
    }
    void Register(const std::shared_ptr<Quillon::Common::Contract<>>& contract) {
        bag.Add(App::Common().Register(contract));
    }
    // Everything the manager waits for, at once; then the manager.
    void StartAll() {
        // The manager is activated last, so each contract it waits for is already there and
        // start-up runs through in one go: CGame can be resolved right after, with no frame in
        // between. Values that start-up reads, such as the level number, must be set before this
        // call.
        configObject->SetActive(true);
        Register(data);
        modules.RegisterAll();
        Register(rateUs);
        Register(collection);
        gameObject->SetActive(true);
        game = App::Common().Resolve<CGame>();
        ASSERT_NE(game, nullptr);
    }
    std::string LevelName() const {
        auto* level = game->CurrentLevel.Value().Get();
        return level ? level->GetGameObject().Name() : "";
    }
    // Sends the signal that opens the first lobby. Before it, loads swap the level at once; after
    // it, they fade and wait.
    void FinishLoading() {
        Vellum::Utils::Broadcaster::Instance().Invoke(
            Vellum::Utils::BroadcasterEventCodes::LoadingQueueFinished);
    }

    Modules modules;
    Engine::GameObject *owner = nullptr, *configObject = nullptr, *systems = nullptr, *bannerObject = nullptr,
                       *gameObject = nullptr;
    Vellum::HyperCasualTemplate::Systems::Informer* banner = nullptr;
    MGame* manager = nullptr;
    std::shared_ptr<CData> data;
    std::shared_ptr<CRateUs> rateUs;
    std::shared_ptr<CCollection> collection;
    std::shared_ptr<CGame> game;
    int rateUsChecks = 0;
    Engine::SubscriptionBag bag;
};

} // namespace

TEST_F(GameManagerTest, StartUpWaitsForItsContractsInOrder) {
    // The contract is taken from the game object itself, so its values can be watched before it is
    // registered in the common container, where Resolve still gives null. The 7 is a marker: it
    // turns to 0 when the banner step has run.
    auto own = Quillon::Common::Contract<CGame>::Get(gameObject, "");
    own->QuestionsCount.SetValue(7);
    gameObject->SetActive(true);
    const auto& broadcaster = Vellum::Utils::Broadcaster::Instance();
    const int code = Vellum::Utils::BroadcasterEventCodes::LoadingQueueFinished;
    // Each step: what to register, then whether the manager has got past its set-up of the
    // banner, initialised the quality manager (and placed the level), and registered CGame.
    struct Step {
        const char* what;
        std::function<void()> registerIt;
        bool banner, quality, registered;
    };
    // The first three entries arrive before their turn and must move nothing, but they stay
    // registered. CConfig and CData are then in turn, yet the banner step still waits for CGUI.
    // Once that comes, everything later is already there, so all three flags turn true in a single
    // step.
    const Step steps[] = {
        {"CQM out of turn", [&] { modules.RegisterQm(); }, false, false, false},
        {"CRateUs out of turn", [&] { Register(rateUs); }, false, false, false},
        {"CCollection out of turn", [&] { Register(collection); }, false, false, false},
        {"CConfig", [&] { configObject->SetActive(true); }, false, false, false},
        {"CData", [&] { Register(data); }, false, false, false},
        {"CGUI", [&] { modules.RegisterGui(); }, true, true, true},
    };
    for (const auto& step : steps) {
        step.registerIt();
        EXPECT_EQ(own->Informer.Value().Get() == banner, step.banner) << step.what;
        EXPECT_EQ(own->QuestionsCount.Value() == 0, step.banner) << step.what;
        EXPECT_EQ(modules.qualityManager.inits == 1, step.quality) << step.what;
        EXPECT_EQ(own->CurrentLevel.Value().Get() != nullptr, step.quality) << step.what;
        EXPECT_EQ(App::Common().Resolve<CGame>() != nullptr, step.registered) << step.what;
        // The listener for the end of loading appears together with the registration of CGame, so
        // a signal sent earlier would not reach the manager.
        EXPECT_EQ(broadcaster.ListenerCount(code) == 1, step.registered) << step.what;
    }
}

TEST_F(GameManagerTest, StartUpStopsAtEachMissingContractOfItsLaterSteps) {
    auto own = Quillon::Common::Contract<CGame>::Get(gameObject, "");
    // The first three contracts are there before the manager wakes, so this run begins past the
    // waits of the test above and shows the later stops one at a time: CRateUs, CQM, CCollection.
    configObject->SetActive(true);
    Register(data);
    modules.RegisterGui();
    gameObject->SetActive(true);
    // Past the banner, waiting for CRateUs.
    EXPECT_EQ(own->Informer.Value().Get(), banner);
    EXPECT_EQ(modules.qualityManager.inits, 0);
    Register(rateUs); // now waiting for CQM
    EXPECT_EQ(modules.qualityManager.inits, 0);
    EXPECT_EQ(own->CurrentLevel.Value().Get(), nullptr);
    modules.RegisterQm(); // level placed, waiting for CCollection
    EXPECT_EQ(modules.qualityManager.inits, 1);
    EXPECT_EQ(LevelNameOf(own), "L0");
    EXPECT_EQ(own->Game_State.Value(), "");
    EXPECT_EQ(App::Common().Resolve<CGame>(), nullptr);
    Register(collection);
    EXPECT_EQ(App::Common().Resolve<CGame>(), own);
}

TEST_F(GameManagerTest, TheFirstLevelIsPlacedBeforeAnyLobbyWithoutFades) {
    StartAll();
    EXPECT_EQ(LevelName(), "L0");
    EXPECT_EQ(game->LvlNum.Value(), 0);
    EXPECT_TRUE(modules.guiManager.shows.empty());
    EXPECT_TRUE(modules.fadeIns.empty());
    EXPECT_TRUE(modules.fadeOuts.empty());

    FinishLoading();
    ASSERT_EQ(modules.guiManager.shows.size(), 2u);
    EXPECT_EQ(modules.guiManager.shows[0].Name, "LobbyStandIn");
    EXPECT_EQ(modules.guiManager.shows[0].Mode, Vellum::Gui::DisplayMode::Screen);
    EXPECT_EQ(modules.guiManager.shows[1].Name, "TopPanelStandIn");
    EXPECT_EQ(modules.guiManager.shows[1].Mode, Vellum::Gui::DisplayMode::Persistent);
    EXPECT_TRUE(modules.fadeIns.empty()); // the first lobby has no fade-in and no wait
    EXPECT_EQ(modules.fadeOuts, std::vector<float>({1.0f}));
    EXPECT_EQ(LevelName(), "L0");
}

TEST_F(GameManagerTest, PastTheLastLevelEveryLoadDrawsFromTheCyclingRange) {
    data->CurrentLevelNumber.SetValue(12); // 10 templates, cyclingLevel 4
    Engine::Random::InitState(7);
    StartAll();
    // Templates 4 to 9 are in the range, six in all, so an even draw gives 600 / 6 = 100 each. The
    // limit of 60 leaves room for chance, and the fixed seed makes the run repeatable. The map is
    // sorted, so its first and last keys are the lowest and highest index drawn.
    std::map<int, int> drawn;
    for (int i = 0; i < 600; ++i) {
        // The loading signal was never sent, so the swap happens at once and the name can be
        // checked without running frames.
        game->RestartLevel.Execute(true);
        ++drawn[game->LvlNum.Value()];
        ASSERT_EQ(LevelName(), "L" + std::to_string(game->LvlNum.Value()));
        if (i % 50 == 0) Frames(1); // destroyed levels go at the end of a frame
    }
    ASSERT_EQ(drawn.size(), 6u);
    EXPECT_EQ(drawn.begin()->first, 4);
    EXPECT_EQ(drawn.rbegin()->first, 9);
    for (const auto& [index, count] : drawn)
        EXPECT_GT(count, 60) << "index " << index; // about 100 each
}

TEST_F(GameManagerTest, ALostLevelReloadsTheSameDrawnTemplate) {
    data->CurrentLevelNumber.SetValue(30);
    Engine::Random::InitState(99);
    StartAll();
    const int drawn = game->LvlNum.Value();
    ASSERT_GE(drawn, 4);
    // A new draw would have one chance in six of giving the same index, so twenty equal results
    // show that the template is kept.
    for (int i = 0; i < 20; ++i) {
        game->RestartLevel.Execute(false);
        EXPECT_EQ(game->LvlNum.Value(), drawn);
        EXPECT_EQ(LevelName(), "L" + std::to_string(drawn));
    }
}

TEST_F(GameManagerTest, TheRewardIsChosenByTemplateIndexAndPastTheEndIsTheLast) {
    // levelRewards [10, 20, 30].
    struct Case {
        int levelNumber, money, expectedMoney;
    };
    // Rewards by template index: 0 gives 0 + 10, 1 gives 5 + 20 = 25, and 7 lies past the three
    // entries, so 0 + 30. Number 12 draws a template from 4 to 9, which also takes the last
    // reward: 100 + 30 = 130. In the last row INT_MAX - 5 + 30 would overflow and stops at
    // INT_MAX.
    const Case cases[] = {{0, 0, 10}, {1, 5, 25}, {7, 0, 30}, {12, 100, 130}, {2, INT_MAX - 5, INT_MAX}};
    StartAll();
    for (const auto& c : cases) {
        data->CurrentLevelNumber.SetValue(c.levelNumber);
        // The reload makes the template match the new number; without it the reward would follow
        // the template loaded before.
        game->RestartLevel.Execute(true);
        data->Money.SetValue(c.money);
        game->LoadNextLevel.Execute();
        EXPECT_EQ(data->Money.Value(), c.expectedMoney) << "level " << c.levelNumber;
        EXPECT_EQ(data->CurrentLevelNumber.Value(), c.levelNumber + 1);
    }
    data->CurrentLevelNumber.SetValue(INT_MAX);
    game->LoadNextLevel.Execute();
    EXPECT_EQ(data->CurrentLevelNumber.Value(), INT_MAX);
}

TEST_F(GameManagerTest, TheColourSchemeFollowsTheLevelNumberTakenNonNegative) {
    // Scheme ids 10..13.
    const std::pair<int, int> cases[] = {{0, 10}, {1, 11}, {5, 11}, {-1, 13}, {-4, 10}, {-6, 12}};
    StartAll();
    // There are four schemes, so 5 gives index 1. A negative number wraps into 0..3 instead of
    // keeping the negative remainder C++ gives: -1 % 4 is -1 and becomes 3, id 13; -6 % 4 is -2
    // and becomes 2, id 12.
    for (auto [level, id] : cases) {
        data->CurrentLevelNumber.SetValue(level);
        game->RestartLevel.Execute(true);
        EXPECT_EQ(game->CurrentColorScheme.Value().id, id) << "level " << level;
    }
    EXPECT_EQ(LevelName(), "L0"); // a negative number plays the first level
    // INT_MIN has no positive counterpart in an int, so negating it would overflow; as a multiple
    // of 4 it belongs to index 0.
    EXPECT_EQ(MGame::SchemeIndex(INT_MIN, 4), 0);
}

TEST_F(GameManagerTest, AfterStartUpALoadFadesWaitsSwapsAndReopensTheLobby) {
    StartAll();
    // Ending the start-up phase first is what makes the next load a faded one. The records it
    // leaves are cleared, so the lists below hold the second load alone.
    FinishLoading();
    modules.guiManager.shows.clear();
    modules.fadeOuts.clear();
    game->LoadNextLevel.Execute();
    ASSERT_EQ(modules.guiManager.closeAllExcept.size(), 1u);
    EXPECT_EQ(modules.guiManager.closeAllExcept[0],
              std::vector<std::string>({"TopPanelStandIn", "CheatsStandIn"}));
    EXPECT_EQ(modules.fadeIns, std::vector<float>({1.0f}));
    Frames(50);
    EXPECT_EQ(LevelName(), "L0"); // still behind the fade
    EXPECT_TRUE(modules.guiManager.shows.empty());
    Frames(12);
    EXPECT_EQ(LevelName(), "L1");
    EXPECT_EQ(modules.fadeOuts, std::vector<float>({1.0f}));
    EXPECT_EQ(modules.guiManager.ShownNames(), std::vector<std::string>({"LobbyStandIn"}));
    EXPECT_EQ(rateUsChecks, 1); // after a won level

    game->RestartLevel.Execute(false);
    Frames(62);
    // The list was not cleared, so the second lobby is added to the first. A lost level keeps its
    // number, hence L1 again.
    EXPECT_EQ(modules.guiManager.ShownNames(), std::vector<std::string>({"LobbyStandIn", "LobbyStandIn"}));
    EXPECT_EQ(rateUsChecks, 1); // not after a restart
    EXPECT_EQ(LevelName(), "L1");
}

TEST_F(GameManagerTest, GameplayAndCompletionSwitchTheSystemsAndShowTheirScreens) {
    auto& pool = Engine::SpawnPool::Create(MGame::PoolName);
    pool.AddTemplate(
        "Fighter", [](Engine::GameObject* parent) { return Engine::GameObject::Create("Fighter", parent); });
    StartAll();
    game->StartGameplay.Execute();
    EXPECT_TRUE(systems->ActiveSelf());
    ASSERT_EQ(modules.guiManager.ShownNames(), std::vector<std::string>({"GameScreenStandIn"}));

    auto* level = &game->CurrentLevel.Value()->GetGameObject();
    // The fighter is spawned under the level, so destroying the level would destroy it as well
    // unless completion moves it back under the pool first.
    Engine::GameObject* fighter = pool.Spawn("Fighter", glm::vec3(0), glm::quat(1, 0, 0, 0), level);
    ASSERT_NE(fighter, nullptr);
    game->OnLevelCompleted.Execute(true);
    EXPECT_FALSE(systems->ActiveSelf());
    EXPECT_EQ(fighter->Parent(), &pool.GetGameObject());
    EXPECT_FALSE(pool.IsSpawned(fighter));
    game->OnLevelCompleted.Execute(false);
    EXPECT_EQ(modules.guiManager.ShownNames(),
              std::vector<std::string>({"GameScreenStandIn", "WinStandIn", "FailStandIn"}));
    // The level's destruction no longer takes the pooled fighter with it.
    game->RestartLevel.Execute(false);
    Frames(1);
    Engine::Ref<Engine::GameObject> kept(fighter);
    EXPECT_TRUE(kept);
    Engine::GameObject::DestroyImmediate(&pool.GetGameObject());
}

TEST_F(GameManagerTest, QuizAndBarPanelRequestsChangeTheirPanels) {
    auto* quiz = Engine::GameObject::Create("Quiz");
    auto* group = quiz->AddComponent<Engine::CanvasGroup>();
    group->SetAlpha(0);
    group->SetInteractable(false);
    auto* questions = quiz->AddComponent<Vellum::HyperCasualTemplate::Infos::QuestionInfo>();
    questions->firstStart = true;
    auto* bars = Engine::GameObject::Create("Bars");
    bars->SetActive(false);
    auto* panel = bars->AddComponent<Vellum::HyperCasualTemplate::Infos::BarPanelInfo>();
    auto* playerBar = Engine::GameObject::Create("PlayerBar", bars)->AddComponent<Engine::Image>();
    auto* enemyBar = Engine::GameObject::Create("EnemyBar", bars)->AddComponent<Engine::Image>();
    auto* playerDamage = Engine::GameObject::Create("PlayerDamage", bars);
    auto* enemyDamage = Engine::GameObject::Create("EnemyDamage", bars);
    playerDamage->SetActive(false);
    enemyDamage->SetActive(false);
    panel->playerBarImage = playerBar;
    panel->enemyBarImage = enemyBar;
    panel->playerDamage = playerDamage->AddComponent<Engine::Text>();
    panel->enemyDamage = enemyDamage->AddComponent<Engine::Text>();
    // Both panels are handed over before StartAll wakes the manager, and BarPanel already holds
    // its panel once start-up is done.
    manager->questionInfo = questions;
    manager->barPanelInfo = panel;
    StartAll();
    EXPECT_EQ(game->BarPanel.Value().Get(), panel);

    game->ShowQuiz.Execute();
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    EXPECT_TRUE(group->Interactable());
    game->HideQuiz.Execute();
    // Hiding takes effect between frame 25 and frame 35. Only the alpha falls; the group stays
    // interactable.
    Frames(25);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f); // the panel's animation plays out first
    Frames(10);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    EXPECT_TRUE(group->Interactable());

    questions->questions = {"asked in the last level"};
    game->RestartQuestionInfo.Execute();
    // The panel loaded its table again: from this fixture's localisation, which has none.
    EXPECT_TRUE(questions->firstStart);
    EXPECT_TRUE(questions->questions.empty());
    EXPECT_TRUE(quiz->ActiveSelf());

    game->ShowBarPanel.Execute();
    EXPECT_TRUE(bars->ActiveSelf());
    // The flag names the side that was hurt: false shows the opponent's label, true the player's.
    game->ShowDamageInBarPanel.Execute(false);
    EXPECT_TRUE(enemyDamage->ActiveSelf());
    EXPECT_FALSE(playerDamage->ActiveSelf());
    game->ShowDamageInBarPanel.Execute(true);
    EXPECT_TRUE(playerDamage->ActiveSelf());
    // Both bars are drained first, one partly and one fully, so that the refill to 1 made by
    // hiding can be seen.
    playerBar->SetFillAmount(0.2f);
    enemyBar->SetFillAmount(0);
    game->HideBarPanel.Execute();
    EXPECT_FLOAT_EQ(playerBar->FillAmount(), 1.0f);
    EXPECT_FLOAT_EQ(enemyBar->FillAmount(), 1.0f);
    EXPECT_FALSE(bars->ActiveSelf());
}

namespace {
// Builds several managers together in a rig instead of the game manager alone. The rig is released
// before the shared broadcaster is emptied.
class GameSceneManagersTest : public ManagersTest {
protected:
    void TearDown() override {
        rig.reset();
        Vellum::Utils::Broadcaster::Instance().ClearAndRemoveAllListeners();
        ManagersTest::TearDown();
    }
    Modules modules;
    std::unique_ptr<Rig> rig;
};
} // namespace

TEST_F(GameSceneManagersTest, TheManagersRegisterTheirContractsInTheirStartUpOrder) {
    Engine::Preferences::SetStore(std::make_unique<Engine::MemoryPreferenceStore>());
    std::vector<std::string> order;
    Engine::SubscriptionBag watch;
    // Each stream notes a name when its contract arrives, so the list shows the order of
    // registration. The list is declared before the bag and so outlives the subscriptions that
    // write to it.
    auto note = [&](auto stream, const char* name) {
        watch.Add(stream.Subscribe([&order, name](const auto&) { order.push_back(name); }));
    };
    auto& common = App::Common();
    note(common.ResolveStream<CConfig>(), "CConfig");
    note(common.ResolveStream<CData>(), "CData");
    note(common.ResolveStream<CCollection>(), "CCollection");
    note(common.ResolveStream<CSound>(), "CSound");
    note(common.ResolveStream<CRateUs>(), "CRateUs");
    note(common.ResolveStream<CGame>(), "CGame");
    rig = std::make_unique<Rig>(Rig::Parts{.collection = true, .sound = true, .rateUs = true, .game = true});
    // The config at once, the data and the sound as soon as the config is there.
    EXPECT_EQ(order, std::vector<std::string>({"CConfig", "CData", "CSound"}));
    order.clear();
    modules.RegisterAll();
    // The rest once the GUI and quality modules come; the game's contract last.
    EXPECT_EQ(order, std::vector<std::string>({"CCollection", "CRateUs", "CGame"}));
    auto game = common.Resolve<CGame>();
    EXPECT_EQ(LevelNameOf(game), "L0");
    EXPECT_TRUE(modules.guiManager.shows.empty());
    Vellum::Utils::Broadcaster::Instance().Invoke(Vellum::Utils::BroadcasterEventCodes::LoadingQueueFinished);
    EXPECT_EQ(modules.guiManager.ShownNames(), std::vector<std::string>({"LobbyStandIn", "TopPanelStandIn"}));
}

TEST_F(GameSceneManagersTest, TheManagersAreAuthoredByTheirRegisteredNames) {
    Engine::Preferences::SetStore(std::make_unique<Engine::MemoryPreferenceStore>());
    modules.RegisterAll();
    Engine::ContentIssues issues;
    auto* root = Engine::Instantiate("scenes/Managers.json", nullptr, &issues);
    ASSERT_TRUE(issues.empty()) << Engine::ToString(issues);
    ASSERT_NE(root, nullptr);
    Frames(1);
    auto game = App::Common().Resolve<CGame>();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(LevelNameOf(game), "L0");
    // These checks follow the references held by the game's contract back to the objects of the
    // scene file, so a field wired to the wrong object is noticed.
    EXPECT_EQ(game->BarPanel.Value().Get(),
              root->Find("Bars")->GetComponent<Vellum::HyperCasualTemplate::Infos::BarPanelInfo>());
    EXPECT_EQ(game->Informer.Value().Get(),
              root->Find("Banner")->GetComponent<Vellum::HyperCasualTemplate::Systems::Informer>());
    EXPECT_EQ(game->RoundNumber.Value().Get(), root->Find("Round")->GetComponent<Engine::Text>());
    EXPECT_NE(App::Common().Resolve<CSound>(), nullptr);
    EXPECT_TRUE(root->Find("Audio/Music")->GetComponent<Engine::AudioSource>()->IsPlaying());
    EXPECT_EQ(App::Common().Resolve<CCollection>()->Items.size(), 2u);
    Engine::GameObject::DestroyImmediate(root);
}

TEST_F(GameManagerTest, TheAnalyticsHooksHearEachLevelsStartEndAndAdvance) {
    // The flag is static and outlives the test, so it is turned off here, to show that start-up
    // turns it on, and again at the end for the tests that follow.
    Quillon::Common::DevToDevHelper::Track::LogToConsole = false;
    data->CurrentLevelNumber.SetValue(2);
    LogCapture log;
    StartAll();
    // Start-up turns the hooks' console output on.
    EXPECT_TRUE(Quillon::Common::DevToDevHelper::Track::LogToConsole);
    game->StartGameplay.Execute();
    game->OnLevelCompleted.Execute(true);
    game->LoadNextLevel.Execute();
    game->StartGameplay.Execute();
    game->OnLevelCompleted.Execute(false);
    std::vector<std::string> hooks;
    // Searching backwards from position 0 matches the prefix at the very start of a line and
    // nowhere else; other log output is passed over.
    for (const auto& line : log.lines)
        if (line.rfind("[DevToDev]", 0) == 0) hooks.push_back(line);
    // The number goes from 2 to 3 with LoadNextLevel, and the advance reports the new value; the
    // second start and the failure then carry 3.
    EXPECT_EQ(hooks, (std::vector<std::string>{"[DevToDev] Level_start: 2", "[DevToDev] Level_win: 2",
                                               "[DevToDev] PlayerLevel: 3", "[DevToDev] Level_start: 3",
                                               "[DevToDev] Level_fail: 3"}));
    Quillon::Common::DevToDevHelper::Track::LogToConsole = false;
}
