#pragma once

// A level on its own: the contracts the level flow awaits, the round banner and the top
// panel's round label, a level with two fighters, confetti, chairs and the win and lose
// objects, and the level-state system on an inactive systems root beside stand-ins of the
// quiz and the fighters that play each round by a script.

#include "common/App.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/animation/Animator.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/fight/CharactersInfo.h"
#include "game/fight/Clickable.h"
#include "game/fight/Informer.h"
#include "game/fight/LevelInfo.h"
#include "game/fight/SLevelState.h"
#include "game/managers/CConfig.h"
#include "game/managers/CData.h"
#include "game/managers/CGame.h"
#include "gui/CGUI.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace LevelFlowTest {

using namespace Vellum::HyperCasualTemplate;
using Infos::CharactersInfo;
using Infos::LevelInfo;

// Who answers each round right.
struct RoundScript {
    bool player = false;
    bool enemy = false;
};

// Plays the quiz's and the fighters' part of each round through the game state, as those
// systems do: on "StartRound" the banner, a question used up, the answers, "StartFight"; on
// "StartFight" the hits of the round's winners and "RoundComplete" 2 s later (4 s when both
// answered right). A hit takes `damage` of the defender's health, all of it once the final
// blow is staged. Both winners strike, even one already beaten, so a round can leave both
// fighters at 0.
class RoundStandIn : public Engine::Component {
public:
    std::shared_ptr<Managers::CGame> game;
    std::vector<RoundScript> script;
    int playerDamage = 10;
    int enemyDamage = 10;
    double answerSeconds = 1.0;
    int roundsStarted = 0;

    void OnEnable() override {
        _bag.Add(game->Game_State.Subscribe([this](const std::string& state) {
            if (state == "StartRound") StartRoutine(Round());
            if (state == "StartFight") StartRoutine(Fight());
        }));
    }
    void OnDisable() override { _bag.Clear(); }

private:
    Engine::Routine Round() {
        co_await Engine::Wait::Seconds(0);
        const std::size_t round = static_cast<std::size_t>(roundsStarted++);
        if (Systems::Informer* informer = game->Informer.Value().Get()) {
            informer->UpRoundNumber();
            informer->ShowInfoRound();
        }
        co_await Engine::Wait::Seconds(2);
        game->QuestionsCount.SetValue(game->QuestionsCount.Value() - 1);
        co_await Engine::Wait::Seconds(answerSeconds);
        const RoundScript answers = round < script.size() ? script[round] : RoundScript{};
        LevelInfo* level = game->CurrentLevel.Value().Get();
        if (!level) co_return;
        level->playerWinRound = answers.player;
        level->enemyWinRound = answers.enemy;
        co_await Engine::Wait::Seconds(3);
        game->Game_State.SetValue("StartFight");
    }

    Engine::Routine Fight() {
        LevelInfo* level = game->CurrentLevel.Value().Get();
        if (!level) co_return;
        const bool both = level->playerWinRound && level->enemyWinRound;
        if (level->playerWinRound) Hit(*level, *level->secondCharacterInfo, playerDamage);
        if (level->enemyWinRound) Hit(*level, *level->firstCharacterInfo, enemyDamage);
        level->playerWinRound = level->enemyWinRound = false;
        co_await Engine::Wait::Seconds(both ? 4 : 2);
        game->Game_State.SetValue("RoundComplete");
    }

    static void Hit(const LevelInfo& level, CharactersInfo& defender, int damage) {
        defender.HP = level.afterFatallity ? 0 : std::max(0, defender.HP - damage);
    }

    Engine::SubscriptionBag _bag;
};

// One value of the game state and when it was set (game time, seconds).
struct StateAt {
    std::string state;
    double time;
};

class LevelFlowTest : public ::testing::Test {
protected:
    static constexpr double Dt = 1.0 / 60;

    void SetUp() override {
        auto& registry = Engine::TypeRegistry::Global();
        Engine::RegisterAnimationTypes(registry);
        RegisterGameTypes(registry);
        Engine::Resources::SetRoot(std::filesystem::path(QB_SOURCE_DIR) / "tests/game/fixtures");
        Engine::Random::InitState(11);

        game = std::make_shared<Managers::CGame>();
        data = std::make_shared<Managers::CData>();
        config = std::make_shared<Managers::CConfig>();
        gui = std::make_shared<Vellum::Gui::CGUI>();
        SetRoundCount(5);
        bag.Add(Quillon::Common::App::Common().Register(config));
        bag.Add(Quillon::Common::App::Common().Register(game));
        bag.Add(Quillon::Common::App::Common().Register(data));
        bag.Add(Quillon::Common::Modules::All().Register(gui));

        bag.Add(game->Game_State.Subscribe([this](const std::string& s) {
            states.push_back({s, Engine::Time::GameTime()});
        }));
        bag.Add(game->OnLevelCompleted.Subscribe([this](bool won) {
            results.push_back(won);
            resultStates.push_back(game->Game_State.Value());
        }));
        bag.Add(game->HideQuiz.Subscribe([this] { ++hideQuiz; }));
        bag.Add(game->HideBarPanel.Subscribe([this] { ++hideBarPanel; }));
        bag.Add(game->RestartQuestionInfo.Subscribe([this] { ++restartQuestionInfo; }));

        MakeBanner();
        systems = Engine::GameObject::Create("Systems");
        systems->SetActive(false);
        levelState = systems->AddComponent<Systems::SLevelState>();
        rounds = systems->AddComponent<RoundStandIn>();
        rounds->game = game;
    }

    void TearDown() override {
        Quillon::Common::App::Common().Dispose();
        Quillon::Common::Modules::All().Dispose();
        Engine::Resources::SetRoot(Engine::Resources::DefaultRoot());
    }

    void SetRoundCount(int count) {
        auto core = std::make_shared<Configs::CoreConfig>();
        core->roundCount = count;
        config->CoreConfig.SetValue(core);
    }

    // The informer on its banner (a canvas group and a label with the banner's states) and the
    // top panel's round label, both published on the game contract.
    void MakeBanner() {
        auto* banner = Engine::GameObject::Create("Banner");
        banner->AddComponent<Engine::CanvasGroup>()->SetAlpha(0);
        auto* label = Engine::GameObject::Create("Text", banner);
        bannerText = label->AddComponent<Engine::Text>();
        label->AddComponent<Engine::Animator>()->SetController(
            Engine::Resources::Load<Engine::AnimatorController>("animation/Banner.json"));
        informer = banner->AddComponent<Systems::Informer>();
        informer->textNum = bannerText;
        game->Informer.SetValue(informer);
        roundLabel = Engine::GameObject::Create("RoundLabel")->AddComponent<Engine::Text>();
        roundLabel->GetGameObject().SetActive(false);
        game->RoundNumber.SetValue(roundLabel);
    }

    CharactersInfo* MakeFighter(Engine::GameObject* parent, const char* name, int hp) {
        auto* object = Engine::GameObject::Create(name, parent);
        auto* animator = object->AddComponent<Engine::Animator>();
        animator->SetController(Engine::Resources::Load<Engine::AnimatorController>("animation/Poses.json"));
        auto* fighter = object->AddComponent<CharactersInfo>();
        fighter->anim = animator;
        fighter->hpBase = fighter->HP = hp;
        return fighter;
    }

    // A level with its fighters in place, registered and published as the current level.
    LevelInfo* MakeLevel(int playerHp = 100, int enemyHp = 100) {
        auto* root = Engine::GameObject::Create("Level");
        root->SetActive(false);
        auto* info = root->AddComponent<LevelInfo>();
        auto child = [&](const char* name) { return Engine::GameObject::Create(name, root); };
        info->winObj = child("Win")->AddComponent<Infos::Clickable>();
        info->loseObj = child("Lose")->AddComponent<Infos::Clickable>();
        info->chair1 = child("Chair1");
        info->chair2 = child("Chair2");
        info->CanvasConfetti = child("Confetti");
        info->CanvasConfetti->SetActive(false);
        info->firstCharacterInfo = MakeFighter(root, "Player", playerHp);
        info->secondCharacterInfo = MakeFighter(root, "Enemy", enemyHp);
        game->CurrentLevel.SetValue(info);
        root->SetActive(true);
        return info;
    }

    // The game manager's part: the systems go on for a level and off when it completes.
    void StartLevel(int questions = 30) {
        game->QuestionsCount.SetValue(questions);
        states.clear();
        start = Engine::Time::GameTime();
        systems->SetActive(true);
    }
    void RunUntilCompleted(double maxSeconds = 200) {
        const std::size_t before = results.size();
        for (int i = 0; i < static_cast<int>(maxSeconds / Dt) && results.size() == before; ++i)
            driver.Frame();
        ASSERT_GT(results.size(), before) << "the level never completed";
        systems->SetActive(false);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            driver.Frame();
    }
    void Seconds(double s) { Frames(static_cast<int>(s / Dt + 0.5)); }

    int Count(const std::string& state) const {
        int n = 0;
        for (const auto& s : states)
            n += s.state == state ? 1 : 0;
        return n;
    }
    // When the n-th (from 0) setting of the state came, in seconds from the level's start.
    double TimeOf(const std::string& state, int n = 0) const {
        for (const auto& s : states)
            if (s.state == state && n-- == 0) return s.time - start;
        ADD_FAILURE() << "no \"" << state << "\" #" << n;
        return -1;
    }
    std::vector<std::string> StatesFrom(const std::string& first) const {
        std::vector<std::string> out;
        bool on = false;
        for (const auto& s : states) {
            on = on || s.state == first;
            if (on) out.push_back(s.state);
        }
        return out;
    }

    static bool Plays(const CharactersInfo& fighter, const char* state) {
        const Engine::Animator* animator = fighter.anim.Get();
        return animator->GetCurrentAnimatorStateInfo(0).IsName(state) ||
               animator->GetNextAnimatorStateInfo(0).IsName(state);
    }

    Engine::Runtime rt;
    Engine::HeadlessDriver driver{rt, Dt};
    std::shared_ptr<Managers::CGame> game;
    std::shared_ptr<Managers::CData> data;
    std::shared_ptr<Managers::CConfig> config;
    std::shared_ptr<Vellum::Gui::CGUI> gui;
    Engine::SubscriptionBag bag;
    Engine::GameObject* systems = nullptr;
    Systems::SLevelState* levelState = nullptr;
    RoundStandIn* rounds = nullptr;
    Systems::Informer* informer = nullptr;
    Engine::Text* bannerText = nullptr;
    Engine::Text* roundLabel = nullptr;

    std::vector<StateAt> states;
    std::vector<bool> results;
    std::vector<std::string> resultStates;
    int hideQuiz = 0, hideBarPanel = 0, restartQuestionInfo = 0;
    double start = 0;
};

} // namespace LevelFlowTest
