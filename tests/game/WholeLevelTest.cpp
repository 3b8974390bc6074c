// One whole level in the game's own pieces: the game manager places the ring, the fight
// systems run it (level state, quiz, fighters, bar panel, banner), and the player answers
// through taps on the answer buttons. The game state follows its nominal waits, and a seed
// repeats a level exactly.

#include "GameTestSupport.h"

#include "engine/animation/AnimationTypes.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/LocalizationService.h"
#include "engine/display/Camera.h"
#include "engine/display/DisplayTypes.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsComponentTypes.h"
#include "engine/services/ObjectPool.h"
#include "engine/ui/Ui.h"
#include "game/DeveloperMode.h"
#include "game/fight/BarPanelInfo.h"
#include "game/fight/ButtonArrows.h"
#include "game/fight/GameStatus.h"
#include "game/fight/Informer.h"
#include "game/fight/QuestionInfo.h"
#include "game/fight/SBarPanel.h"
#include "game/fight/SCharacterControlls.h"
#include "game/fight/SLevelState.h"
#include "game/fight/SQuizControl.h"
#include "game/managers/CFightLog.h"
#include "messaging/Broadcaster.h"

#include <array>
#include <optional>

namespace {

using namespace GameTest;
using namespace Vellum::HyperCasualTemplate;
using Quillon::Common::App;

// Length of every frame the driver runs, so frame counts below read as time: 60 frames are one
// second and 150 are two and a half.
constexpr double Dt = 1.0 / 60;
// One frame of slack on a wait measured between two frames.
constexpr double OneFrame = Dt + 1e-9;

// How the player answers a round: right or wrong, so many seconds after the question shows.
struct Tap {
    // The defaults also serve any round beyond the end of the list given to Play: a right answer
    // after one second.
    bool right = true;
    double after = 1.0;
};

// An answer with the moment its event arrived, in seconds from the level's start, so it can be set
// against quizShown and states.
struct TimedAnswer {
    AnswerRecord answer;
    double time;
};

// Everything one level left behind, for checking and for comparing runs.
struct LevelRun {
    std::vector<std::pair<std::string, double>> states; // from the level's start
    // One entry for each ShowQuiz event, so index r belongs to round r and is the base for that
    // round's answer times.
    std::vector<double> quizShown;
    // Read from the label in the frame the tap falls due, not when ShowQuiz fires, so the texts
    // have had the tap's delay to settle. The banner's text is taken at the same moment.
    std::vector<std::string> questions; // as each round's question came up
    std::vector<std::string> banners;   // the banner's text as each question came up
    std::vector<TimedAnswer> answers;
    std::vector<HitRecord> hits;
    // Empty until the level completes. It is also what stops the loop in Play, so a run that used
    // up its frames comes back without a value.
    std::optional<bool> result;
    double resultTime = -1;
    std::string stateAtResult;
    // -1 stays in place if there was no current level at the result, which no real health check
    // would match.
    int playerHp = -1, enemyHp = -1; // the fighters' health at the result

    std::vector<std::string> StateNames() const {
        std::vector<std::string> out;
        for (const auto& s : states)
            out.push_back(s.first);
        return out;
    }
    // Times come back in the order the state was entered, so the r-th "StartRound" can be paired
    // with the r-th "StartFight". A state never entered gives an empty list, which the first test
    // uses to tell a win from a loss.
    std::vector<double> TimesOf(const std::string& state) const {
        std::vector<double> out;
        for (const auto& s : states)
            if (s.first == state) out.push_back(s.second);
        return out;
    }
};

// The game scene's pieces a level touches, built in a runtime of their own.
class Ring {
public:
    // The order matters. Types are registered and the resource root is set before any template or
    // controller is loaded, the seed is set before the game's pieces exist, and the panels are
    // made before the rig, whose callback hands out their pointers. Built earlier, the rig would
    // receive nulls.
    explicit Ring(unsigned seed) {
        auto& registry = Engine::TypeRegistry::Global();
        Engine::RegisterPhysicsTypes(registry);
        Engine::RegisterAnimationTypes(registry);
        Engine::RegisterServiceTypes(registry);
        Engine::RegisterDisplayTypes(registry);
        RegisterGameTypes(registry);
        Engine::Resources::SetRoot(Fixtures());
        BindStandInScreens();
        Engine::Random::InitState(seed);
        // Preferences live in memory, so a run neither reads progress saved by another run nor
        // leaves any behind.
        Engine::Preferences::SetStore(std::make_unique<Engine::MemoryPreferenceStore>());
        // The answer buttons are laid out in these pixels: the right column reaches x = 400 + 120
        // = 520, just inside the width of 540.
        Engine::UiScreen::SetSize(540, 960);
        auto& localization = Engine::LocalizationService::Main();
        localization.LoadFile(Fixtures() / "ring/questions.json");
        localization.SetCurrentLanguage("en");

        auto* camera = Engine::GameObject::Create("Main Camera");
        // Camera::Main() is used later to find where the lose object appears on the screen, so the
        // camera carries the main camera tag.
        camera->SetTag(Engine::Camera::kMainCameraTag);
        camera->GetTransform().SetPosition({0, 4.5f, -9});
        camera->AddComponent<Engine::Camera>();
        auto* floor = Engine::GameObject::Create("Floor");
        floor->GetTransform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<Engine::BoxCollider>()->SetSize({40, 1, 40});
        pool = &Engine::SpawnPool::Create(MGame::PoolName);
        for (const char* path : {"fighters/BoxFighter.json", "fighters/BoxFighterB.json"})
            pool->AddTemplate(Engine::TemplateRef::Load(path), 0);

        canvas = Engine::CreateUiObject("Canvas");
        canvas->AddComponent<Engine::Canvas>();
        canvas->AddComponent<Engine::GraphicRaycaster>();
        events = Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
        MakeQuizPanel();
        MakeBarPanel();
        MakeBanner();

        systems = Engine::GameObject::Create("App.Systems");
        // Switched off before the systems are added, so they do not run while the ring is still
        // being put together. The object is active during a level and inactive again once the
        // level has ended.
        systems->SetActive(false);
        systems->AddComponent<Systems::SLevelState>();
        systems->AddComponent<Systems::SQuizControl>();
        systems->AddComponent<Systems::SCharacterControlls>();
        systems->AddComponent<Systems::SBarPanel>();
        systems->AddComponent<Systems::GameStatus>();
        App::SetSystems(systems);

        modules.RegisterAll();
        // The callback fills the rig's infos with the panels made above. The round label and the
        // banner are separate objects, so both have to be passed.
        rig.emplace(Rig::Parts{true, false, true, true}, [this](Rig& r) {
            r.config->coreConfig = "ring/CoreConfig.json";
            r.game->questionInfo = quiz;
            r.game->barPanelInfo = barPanel;
            r.game->informer = &banner->GetGameObject();
            r.game->roundNumber = roundLabel;
        });
        // Resolved only after the modules are registered and the rig is built. The destructor
        // disposes the same container, so these pointers are for use during the ring's life.
        game = App::Common().Resolve<CGame>();
        fightLog = App::Common().Resolve<CFightLog>();
    }

    // Several rings are built one after another in one process, so everything global is put back
    // here: the systems, the container, the modules, the broadcaster's listeners, the resource
    // root and the screen size. The rig goes first, while the services it was built with still
    // exist. The members follow, with the runtime last.
    ~Ring() {
        rig.reset();
        App::SetSystems(nullptr);
        App::Common().Dispose();
        Quillon::Common::Modules::All().Dispose();
        Vellum::Utils::Broadcaster::Instance().ClearAndRemoveAllListeners();
        Engine::Resources::SetRoot(Engine::Resources::DefaultRoot());
        Engine::UiScreen::ResetSize();
    }

    // The lobby's play: the systems start the level; runs until it is completed.
    LevelRun Play(const std::vector<Tap>& taps) {
        LevelRun run;
        // The handlers below capture locals by reference, so their subscriptions must end with
        // this call; the bag ends them when it goes out of scope.
        Engine::SubscriptionBag bag;
        // When the next tap is due, in level time; empty while no question waits for one.
        std::optional<double> tapAt;
        // Moves on only after a tap is given, so the ShowQuiz handler and the loop read the same
        // entry of taps for one question.
        std::size_t round = 0;
        // Reads start at each call, so the handlers can be set up before start is known.
        const auto now = [this] { return Engine::Time::GameTime() - start; };
        bag.Add(game->Game_State.Subscribe([&](const std::string& s) { run.states.emplace_back(s, now()); }));
        // The handler only schedules the tap; the loop gives it between frames, as real input
        // would arrive. A question shown at 8.0 with a delay of 1.0 is tapped once the clock
        // reaches 9.0.
        bag.Add(game->ShowQuiz.Subscribe([&] {
            run.quizShown.push_back(now());
            const Tap tap = round < taps.size() ? taps[round] : Tap{};
            tapAt = now() + tap.after;
        }));
        // Health and state are copied inside the event, so nothing that happens after the
        // completion can change what the run reports.
        bag.Add(game->OnLevelCompleted.Subscribe([&](bool won) {
            run.result = won;
            run.resultTime = now();
            run.stateAtResult = game->Game_State.Value();
            if (const Infos::LevelInfo* level = game->CurrentLevel.Value().Get()) {
                run.playerHp = level->firstCharacterInfo->HP;
                run.enemyHp = level->secondCharacterInfo->HP;
            }
        }));
        bag.Add(fightLog->Answered.Subscribe([&](const AnswerRecord& a) { run.answers.push_back({a, now()}); }));
        bag.Add(fightLog->Hit.Subscribe([&](const HitRecord& h) { run.hits.push_back(h); }));

        // Drops whatever was recorded while subscribing, since those times were measured against
        // the old start.
        run.states.clear();
        start = Engine::Time::GameTime();
        game->StartGameplay.Execute();
        // At most 12000 frames, or 200 seconds of game time. A level that hangs ends the loop
        // without a result instead of blocking the test run.
        for (int frame = 0; frame < 200 * 60 && !run.result; ++frame) {
            // The tap is injected before the frame runs, so that frame handles it. The small
            // tolerance keeps rounding in the clock from pushing a due tap one frame further.
            if (tapAt && now() >= *tapAt - 1e-9) {
                const Tap tap = round < taps.size() ? taps[round] : Tap{};
                run.questions.push_back(quiz->questionText->GetText());
                run.banners.push_back(bannerText->GetText());
                TapAnswer(tap.right);
                // Cleared so the tap is given once; the next ShowQuiz sets it again.
                tapAt.reset();
                ++round;
            }
            driver.Frame();
        }
        return run;
    }

    // A tap on the first button that holds (or does not hold) the right answer.
    void TapAnswer(bool right) {
        for (std::size_t n = 0; n < buttons.size(); ++n) {
            // The comparison serves both cases: with right true it skips buttons without the tag,
            // with right false it skips the tagged one and takes the first other.
            if (buttons[n]->GetGameObject().CompareTag("Right") != right) continue;
            TapAt(centres[n]);
            return;
        }
        // Reported without stopping the run, so the level plays on with no answer from the player
        // and the later checks show the effect.
        ADD_FAILURE() << "no answer button " << (right ? "tagged" : "not tagged") << " \"Right\"";
    }

    // Press and release at one point are injected together, so the next frame sees a complete
    // click. The point is in screen pixels, as the button centres and WorldToScreenPoint give it.
    void TapAt(glm::vec2 at) {
        events->InjectPointerDown(at);
        events->InjectPointerUp(at);
    }

    // Declared first so that it is destroyed last: the driver holds a reference to it, and the raw
    // pointers below point to objects living in it.
    Engine::Runtime rt;
    Engine::HeadlessDriver driver{rt, Dt};
    Modules modules;
    // Optional because it can be built only after the panels exist and has to go before the
    // container is disposed.
    std::optional<Rig> rig;
    std::shared_ptr<CGame> game;
    std::shared_ptr<CFightLog> fightLog;
    Engine::SpawnPool* pool = nullptr;
    Engine::GameObject* canvas = nullptr;
    Engine::GameObject* systems = nullptr;
    Engine::EventSystem* events = nullptr;
    Infos::QuestionInfo* quiz = nullptr;
    // Index n means the same answer here and in centres, which is how TapAnswer gets from a
    // button's tag to a point to tap.
    std::array<Engine::Button*, 4> buttons{};
    std::array<glm::vec2, 4> centres{}; // on the screen
    Infos::BarPanelInfo* barPanel = nullptr;
    Systems::Informer* banner = nullptr;
    Engine::Text* bannerText = nullptr;
    Engine::Text* roundLabel = nullptr;
    // Game time at which the current Play began; all recorded times are relative to it.
    double start = 0;

private:
    // Four answer buttons in two rows, the question and countdown labels, hidden until the
    // game manager shows the panel.
    void MakeQuizPanel() {
        auto* panel = Engine::CreateUiObject("Quiz", canvas);
        Engine::RectTransformOf(*panel).Stretch();
        auto* group = panel->AddComponent<Engine::CanvasGroup>();
        group->SetAlpha(0);
        group->SetInteractable(false);
        quiz = panel->AddComponent<Infos::QuestionInfo>();
        quiz->questionText = Engine::CreateUiObject("Question", panel)->AddComponent<Engine::Text>();
        quiz->timeText = Engine::CreateUiObject("Time", panel)->AddComponent<Engine::Text>();
        std::array<Engine::Text*, 4> labels{};
        for (int n = 0; n < 4; ++n) {
            auto* object = Engine::CreateUiObject("Answer" + std::to_string(n + 1), panel);
            auto& rect = Engine::RectTransformOf(*object);
            // Anchored to the bottom left corner with a centred pivot, the anchored position is
            // the button's centre in screen pixels, because the panel fills the canvas. That lets
            // the same value serve as the tap point.
            rect.SetAnchors({0, 0}, {0, 0});
            rect.SetPivot({0.5f, 0.5f});
            // Column from n % 2, row from n / 2 in whole numbers: n = 3 gives x = 140 + 260 = 400
            // and y = 300 - 140 = 160.
            centres[static_cast<std::size_t>(n)] = {140.0f + 260.0f * static_cast<float>(n % 2),
                                                    300.0f - 140.0f * static_cast<float>(n / 2)};
            rect.SetAnchoredPosition(centres[static_cast<std::size_t>(n)]);
            // Smaller than the steps of 260 and 140, which leaves 20 pixels between neighbours, so
            // a tap at a centre can hit one button only.
            rect.SetSizeDelta({240, 120});
            object->AddComponent<Engine::Image>();
            buttons[static_cast<std::size_t>(n)] = object->AddComponent<Engine::Button>();
            auto* label = Engine::CreateUiObject("Label", object);
            Engine::RectTransformOf(*label).Stretch();
            labels[static_cast<std::size_t>(n)] = label->AddComponent<Engine::Text>();
            // The label covers the whole button; as a raycast target it would take the hit in
            // front of the button's own image.
            labels[static_cast<std::size_t>(n)]->SetRaycastTarget(false);
            auto* arrows = object->AddComponent<Infos::ButtonArrows>();
            arrows->playerArrow = Engine::CreateUiObject("PlayerArrow", object);
            arrows->enemyArrow = Engine::CreateUiObject("EnemyArrow", object);
            arrows->playerArrow->SetActive(false);
            arrows->enemyArrow->SetActive(false);
        }
        // Buttons and labels are handed over in the same order, so a text always belongs to the
        // button that is tagged and tapped with it.
        quiz->button1 = buttons[0];
        quiz->button2 = buttons[1];
        quiz->button3 = buttons[2];
        quiz->button4 = buttons[3];
        quiz->button1Text = labels[0];
        quiz->button2Text = labels[1];
        quiz->button3Text = labels[2];
        quiz->button4Text = labels[3];
    }

    void MakeBarPanel() {
        auto* object = Engine::CreateUiObject("BarPanel", canvas);
        // Starts inactive; the second test checks that it is up during a round and down again
        // after the level.
        object->SetActive(false);
        barPanel = object->AddComponent<Infos::BarPanelInfo>();
        auto image = [&](const char* name) {
            auto* bar = Engine::CreateUiObject(name, object)->AddComponent<Engine::Image>();
            bar->SetFillAmount(1);
            // The bar panel is created after the quiz panel on the same canvas and so lies in
            // front of it. Its images and texts must not catch taps meant for the answers.
            bar->SetRaycastTarget(false);
            return bar;
        };
        auto text = [&](const char* name) {
            auto* label = Engine::CreateUiObject(name, object)->AddComponent<Engine::Text>();
            label->SetRaycastTarget(false);
            return label;
        };
        barPanel->playerBarImage = image("PlayerBar");
        barPanel->enemyBarImage = image("EnemyBar");
        barPanel->playerName = text("PlayerName");
        barPanel->enemyName = text("EnemyName");
        barPanel->playerDamage = text("PlayerDamage");
        barPanel->enemyDamage = text("EnemyDamage");
        barPanel->hpNumsPlayer = text("PlayerHp");
        barPanel->hpNumsEnemy = text("EnemyHp");
        // The damage labels start hidden, apart from the names and health numbers, which show as
        // soon as the panel does.
        barPanel->playerDamage->GetGameObject().SetActive(false);
        barPanel->enemyDamage->GetGameObject().SetActive(false);
    }

    void MakeBanner() {
        auto* object = Engine::GameObject::Create("Banner");
        object->AddComponent<Engine::CanvasGroup>()->SetAlpha(0);
        auto* label = Engine::GameObject::Create("Text", object);
        bannerText = label->AddComponent<Engine::Text>();
        // Loaded relative to the resource root, so this has to run after the constructor has set
        // it.
        label->AddComponent<Engine::Animator>()->SetController(
            Engine::Resources::Load<Engine::AnimatorController>("animation/Banner.json"));
        banner = object->AddComponent<Systems::Informer>();
        // The informer writes to the same label that Play reads as the banner's text.
        banner->textNum = bannerText;
        roundLabel = Engine::GameObject::Create("RoundLabel")->AddComponent<Engine::Text>();
        roundLabel->GetGameObject().SetActive(false);
    }
};

// Right in every round but the second, at one second (the second round: a wrong tap at once).
const std::vector<Tap> kTaps = {{true, 1.0}, {false, 0.25}, {true, 1.0}, {true, 1.0}, {true, 1.0}};

// Plays one level with fixed taps and then checks the recorded run from start to end. Waits are
// measured between neighbouring events rather than from the start, so a frame of delay in one
// round does not add up in the next.
TEST(WholeLevel, TheGameStateFollowsTheNominalWaitsAndTheLevelEndsByTheFightersHealth) {
    Ring ring(1234);
    ASSERT_NE(ring.game, nullptr);
    ASSERT_NE(ring.game->CurrentLevel.Value().Get(), nullptr);
    const LevelRun run = ring.Play(kTaps);
    ASSERT_TRUE(run.result.has_value()) << "the level never completed";

    // The opening.
    ASSERT_GE(run.states.size(), 5u);
    const std::vector<std::pair<std::string, double>> opening = {
        {"SpawnPlayers", 0.0}, {"EnterPlayersOnScene", 0.5}, {"ShowBarPanel", 5.0}, {"StartRound", 6.0}};
    // States recorded ahead of "SpawnPlayers" are skipped; from there on the four opening states
    // must follow each other without anything between them.
    std::size_t at = 0;
    while (at < run.states.size() && run.states[at].first != "SpawnPlayers")
        ++at;
    for (const auto& [state, time] : opening) {
        ASSERT_LT(at, run.states.size());
        EXPECT_EQ(run.states[at].first, state);
        EXPECT_NEAR(run.states[at].second, time, OneFrame) << state;
        ++at;
    }

    // Each round: 2 s of banner, the answers, 3 s of colouring from the second answer,
    // the strikes, "RoundComplete" 2 s later or 4 s when both were right.
    const auto rounds = run.TimesOf("StartRound");
    const auto fights = run.TimesOf("StartFight");
    const auto completes = run.TimesOf("RoundComplete");
    // The sizes are asserted, not just expected, because the loop indexes all these lists by
    // round, and the answers by 2r and 2r + 1.
    ASSERT_EQ(run.quizShown.size(), rounds.size());
    ASSERT_EQ(run.answers.size(), 2 * rounds.size());
    ASSERT_GE(fights.size(), rounds.size());
    ASSERT_EQ(completes.size(), fights.size());
    for (std::size_t r = 0; r < rounds.size(); ++r) {
        SCOPED_TRACE("round " + std::to_string(r + 1));
        EXPECT_NEAR(run.quizShown[r] - rounds[r], 2.0, OneFrame);
        const TimedAnswer& first = run.answers[2 * r];
        const TimedAnswer& second = run.answers[2 * r + 1];
        // One answer from each side, in either order: the opponent may be quicker than the player
        // or slower.
        EXPECT_NE(first.answer.isPlayer, second.answer.isPlayer);
        const TimedAnswer& player = first.answer.isPlayer ? first : second;
        const TimedAnswer& enemy = first.answer.isPlayer ? second : first;
        // kTaps is indexed by round here, so it needs an entry for every round a level can have.
        EXPECT_EQ(player.answer.right, kTaps[r].right);
        // The tap lands in the frame after it is given.
        EXPECT_NEAR(player.time - run.quizShown[r], kTaps[r].after, OneFrame + Dt);
        // The opponent thinks a whole number of seconds, 2 to 5.
        const double thought = enemy.time - run.quizShown[r];
        EXPECT_GE(thought, 2.0 - OneFrame);
        EXPECT_LE(thought, 5.0 + OneFrame);
        // Nearness to the closest whole number is what shows the delay is whole: 3.01 passes, 3.4
        // does not.
        EXPECT_NEAR(thought, std::round(thought), OneFrame);
        // The answer phase ends in the frame of the second answer; 3 s of colouring follow.
        EXPECT_NEAR(fights[r] - second.time, 3.0, OneFrame);
        const bool both = player.answer.right && enemy.answer.right;
        // A strike from both sides takes twice as long: with both right, a fight started at 14.0
        // completes at 18.0, otherwise at 16.0.
        EXPECT_NEAR(completes[r] - fights[r], both ? 4.0 : 2.0, OneFrame);
        // The next round starts in the very frame the last one completes, so only rounding is
        // allowed here, not a frame.
        if (r + 1 < rounds.size()) EXPECT_NEAR(rounds[r + 1], completes[r], 1e-9);
    }
    // Checked only when the level went the full five rounds; a fighter beaten earlier ends it
    // before the final banner.
    if (rounds.size() == 5) EXPECT_EQ(run.banners.back(), "FINAL ROUND");
    EXPECT_EQ(run.banners.front(), "ROUND 1");

    // The questions of a level are all different.
    std::set<std::string> distinct(run.questions.begin(), run.questions.end());
    EXPECT_EQ(distinct.size(), run.questions.size());

    // The result comes after the last round, "Finish" 5 s later, and with it the completion.
    const bool won = !run.TimesOf("SessionFinishWin").empty();
    const auto finishes = run.TimesOf(won ? "SessionFinishWin" : "SessionFinishLos");
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_NEAR(finishes[0], completes.back(), 1e-9);
    const auto finish = run.TimesOf("Finish");
    ASSERT_EQ(finish.size(), 1u);
    EXPECT_NEAR(finish[0] - finishes[0], 5.0, OneFrame);
    EXPECT_EQ(*run.result, won);
    EXPECT_EQ(run.stateAtResult, "Finish");
    EXPECT_NEAR(run.resultTime, finish[0], 1e-9);

    // The value follows the fighters' health: the player wins unless left with less. Four
    // strikes of either side beat the other, and the player strikes in four of the rounds.
    EXPECT_EQ(*run.result, run.playerHp >= run.enemyHp);
    EXPECT_TRUE(run.playerHp == 0 || run.enemyHp == 0);
    // The hits the fight reported add up to the same health.
    int playerHp = 100, enemyHp = 100, playerStrikes = 0;
    for (const auto& hit : run.hits) {
        (hit.attackerTag == "Player" ? enemyHp : playerHp) = hit.defenderHealth;
        playerStrikes += hit.attackerTag == "Player" ? 1 : 0;
    }
    EXPECT_EQ(playerHp, run.playerHp);
    EXPECT_EQ(enemyHp, run.enemyHp);
    // The wrong tap of round 2 cost the player its strike there.
    EXPECT_EQ(playerStrikes, static_cast<int>(rounds.size()) - (rounds.size() >= 2 ? 1 : 0));
}

// The same tap is made with the mode off and on. Off, it must change nothing; on, it must end the
// level as lost and reset the round count, the panels and the questions.
TEST(WholeLevel, InDeveloperModeATapOnTheLoseObjectEndsTheLevelAndTheNextStartsClean) {
    for (const bool developer : {false, true}) {
        SCOPED_TRACE(developer ? "developer mode" : "as shipped");
        // Set before the ring is built, so the game's pieces see the same mode from their first
        // moment.
        DeveloperMode::SetEnabled(developer);
        Ring ring(5);
        std::vector<bool> results;
        Engine::SubscriptionBag bag;
        bag.Add(ring.game->OnLevelCompleted.Subscribe([&](bool won) { results.push_back(won); }));
        Infos::LevelInfo* level = ring.game->CurrentLevel.Value().Get();
        ASSERT_NE(level, nullptr);
        ring.game->StartGameplay.Execute();
        // Into the first round's question: the banner counted it, the bar panel is up, the
        // quiz shows and has used a question.
        ASSERT_TRUE(ring.driver.RunUntil([&] { return ring.game->Game_State.Value() == "StartRound"; }, 60 * 7));
        // Two and a half seconds: past the two seconds of banner, so the quiz is up, but before
        // the opponent's earliest answer two seconds after that.
        ring.driver.RunFrames(150);
        ASSERT_EQ(ring.banner->roundNumber, 1);
        ASSERT_TRUE(ring.barPanel->GetGameObject().ActiveSelf());
        ASSERT_EQ(ring.game->QuestionsCount.Value(), 6);
        auto* quizGroup = ring.quiz->GetGameObject().GetComponent<Engine::CanvasGroup>();
        ASSERT_FLOAT_EQ(quizGroup->Alpha(), 1.0f);
        // Projected through the main camera, so the tap goes where a player would see the object;
        // the depth is dropped.
        const glm::vec3 at =
            Engine::Camera::Main()->WorldToScreenPoint(level->loseObj->GetTransform().Position());
        ring.TapAt({at.x, at.y});
        ring.driver.Frame();
        if (!developer) {
            EXPECT_TRUE(results.empty());
            EXPECT_TRUE(ring.systems->ActiveSelf());
            continue;
        }
        // Exactly one completion, and a lost one.
        EXPECT_EQ(results, std::vector<bool>{false});
        EXPECT_FALSE(ring.systems->ActiveSelf());
        const auto shown = ring.modules.guiManager.ShownNames();
        EXPECT_EQ(shown.back(), "FailStandIn");
        // Nothing of this level is left for the next one.
        EXPECT_EQ(ring.banner->roundNumber, 0);
        EXPECT_FALSE(ring.barPanel->GetGameObject().ActiveSelf());
        EXPECT_FALSE(ring.roundLabel->GetGameObject().ActiveSelf());
        // Back from 6 to 7: the question used by the broken-off level is available again.
        EXPECT_EQ(ring.game->QuestionsCount.Value(), 7);
        // The quiz panel is given a second to fade out, so its alpha is checked only afterwards.
        ring.driver.RunFrames(60);
        EXPECT_FLOAT_EQ(quizGroup->Alpha(), 0.0f);
    }
    // The switch outlives the ring, so it is put back for the tests that follow.
    DeveloperMode::SetEnabled(false);
}

// Two full levels from one seed are compared event by event. The first ring is gone before the
// second is built, so both start from the same seeding.
TEST(WholeLevel, TheSameSeedPlaysTheSameLevel) {
    auto play = [](unsigned seed) {
        Ring ring(seed);
        return ring.Play(kTaps);
    };
    const LevelRun a = play(77);
    const LevelRun b = play(77);
    ASSERT_TRUE(a.result.has_value());
    // Without a hit the comparison of the hits below would pass on two empty lists.
    ASSERT_FALSE(a.hits.empty());
    EXPECT_EQ(a.StateNames(), b.StateNames());
    EXPECT_EQ(a.questions, b.questions);
    ASSERT_EQ(a.answers.size(), b.answers.size());
    for (std::size_t i = 0; i < a.answers.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a.answers[i].answer.isPlayer, b.answers[i].answer.isPlayer);
        // The player's tap looks for the tag, not a fixed button, so equal buttons also show that
        // the right answer was put in the same place.
        EXPECT_EQ(a.answers[i].answer.button, b.answers[i].answer.button);
        EXPECT_EQ(a.answers[i].answer.right, b.answers[i].answer.right);
        EXPECT_NEAR(a.answers[i].time, b.answers[i].time, 1e-9);
    }
    ASSERT_EQ(a.hits.size(), b.hits.size());
    for (std::size_t i = 0; i < a.hits.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a.hits[i].attackerTag, b.hits[i].attackerTag);
        EXPECT_EQ(a.hits[i].damage, b.hits[i].damage);
        EXPECT_EQ(a.hits[i].defenderHealth, b.hits[i].defenderHealth);
    }
    // Compares the optionals, so a run without a result would differ from one with a result.
    EXPECT_EQ(a.result, b.result);
}

} // namespace
