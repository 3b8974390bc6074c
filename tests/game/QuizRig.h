#pragma once

// The quiz panel and its system as the game scene holds them, with the contracts they use:
// four answer buttons (image, label, the two pick arrows) laid out on a 540x960 canvas with
// an event system, the question and countdown labels, the panel's canvas group, a level for
// the round results, and the game manager's part of ShowQuiz / HideQuiz played by the rig. Time runs in steps
// of 1/8 s, exact in binary, so the countdown's whole seconds fall on known frames.

#include "common/App.h"
#include "common/extensions/RandomSource.h"
#include "engine/core/Debug.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Runtime.h"
#include "engine/data/LocalizationService.h"
#include "engine/ui/Ui.h"
#include "game/fight/LevelInfo.h"
#include "game/fight/QuestionInfo.h"
#include "game/fight/SQuizControl.h"
#include "game/managers/CConfig.h"
#include "game/managers/CFightLog.h"
#include "game/managers/CGame.h"
#include "messaging/VellumLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace QuizTest {

using Vellum::HyperCasualTemplate::Infos::ButtonArrows;
using Vellum::HyperCasualTemplate::Infos::LevelInfo;
using Vellum::HyperCasualTemplate::Infos::QuestionInfo;
using Vellum::HyperCasualTemplate::Managers::AnswerRecord;
using Vellum::HyperCasualTemplate::Managers::CConfig;
using Vellum::HyperCasualTemplate::Managers::CFightLog;
using Vellum::HyperCasualTemplate::Managers::CGame;
using Vellum::HyperCasualTemplate::Systems::SQuizControl;

inline std::filesystem::path QuestionTable() {
    return std::filesystem::path(QB_SOURCE_DIR) / "tests/game/fixtures/quiz/questions.json";
}

// Hands out the integers queued, clamped into the range asked for; the lowest value of the
// range once the queue is empty. An empty range (max not above min) takes nothing from it.
class ScriptedRandom final : public Quillon::Common::Extensions::IRandomSource {
public:
    std::deque<int> ints;
    int Range(int min, int max) override {
        if (max <= min) return min;
        if (ints.empty()) return min;
        const int value = ints.front();
        ints.pop_front();
        return std::clamp(value, min, max - 1);
    }
    float Range(float min, float) override { return min; }
};

// The errors the log receives while alive, with the log's output gate open and the engine's
// own printing off.
class Errors {
public:
    Errors() {
        Vellum::Utils::VellumLog::SetDevelopmentOutput(true);
        Engine::Debug::SetOutputEnabled(false);
        _sub = Engine::Debug::MessageReceived().Subscribe([this](const Engine::LogMessage& m) {
            if (m.Type == Engine::LogType::Error) lines.push_back(m.Text);
        });
    }
    ~Errors() {
        Vellum::Utils::VellumLog::SetDevelopmentOutput(false);
        Engine::Debug::SetOutputEnabled(true);
    }
    std::vector<std::string> lines;

private:
    Engine::Subscription _sub;
};

struct Button {
    Engine::Button* button = nullptr;
    Engine::Image* image = nullptr;
    Engine::Text* label = nullptr;
    Engine::GameObject* playerArrow = nullptr;
    Engine::GameObject* enemyArrow = nullptr;
    glm::vec2 centre{0.0f}; // on the screen

    bool Right() const { return button->GetGameObject().CompareTag("Right"); }
    const std::string& Sprite() const { return image->SpritePath(); }
};

class QuizRig : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::LocalizationService::Main().LoadFile(QuestionTable());
        core = std::make_shared<Vellum::HyperCasualTemplate::Configs::CoreConfig>();
        config = std::make_shared<CConfig>();
        config->CoreConfig.SetValue(core);
        game = std::make_shared<CGame>();
        fightLog = std::make_shared<CFightLog>();
        auto& common = Quillon::Common::App::Common();
        bag.Add(common.Register(config));
        bag.Add(common.Register(game));
        bag.Add(common.Register(fightLog));
        bag.Add(fightLog->Answered.Subscribe([this](const AnswerRecord& r) { answered.push_back(r); }));
        bag.Add(game->ShowQuiz.Subscribe([this] {
            ++shows;
            group->SetInteractable(true);
        }));
        bag.Add(game->HideQuiz.Subscribe([this] { ++hides; }));
        bag.Add(game->Game_State.Subscribe([this](const std::string& s) { states.push_back(s); }));

        auto* levelObject = Engine::GameObject::Create("Level");
        level = levelObject->AddComponent<LevelInfo>();
        game->CurrentLevel.SetValue(level);

        Engine::UiScreen::SetSize(540, 960);
        auto* canvas = Engine::CreateUiObject("Canvas");
        canvas->AddComponent<Engine::Canvas>();
        canvas->AddComponent<Engine::GraphicRaycaster>();
        events = Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();

        panel = Engine::CreateUiObject("Quiz", canvas);
        Engine::RectTransformOf(*panel).Stretch();
        panel->SetActive(false);
        group = panel->AddComponent<Engine::CanvasGroup>();
        group->SetInteractable(false);
        info = panel->AddComponent<QuestionInfo>();
        info->questionText = Engine::CreateUiObject("Question", panel)->AddComponent<Engine::Text>();
        info->timeText = Engine::CreateUiObject("Time", panel)->AddComponent<Engine::Text>();
        for (int n = 1; n <= 4; ++n) {
            Button& b = buttons[static_cast<std::size_t>(n - 1)];
            auto* object = Engine::CreateUiObject("Answer" + std::to_string(n), panel);
            // Two rows of two, button 1 top left.
            auto& rect = Engine::RectTransformOf(*object);
            rect.SetAnchors({0, 0}, {0, 0});
            rect.SetPivot({0.5f, 0.5f});
            b.centre = {140.0f + 260.0f * static_cast<float>((n - 1) % 2),
                        300.0f - 140.0f * static_cast<float>((n - 1) / 2)};
            rect.SetAnchoredPosition(b.centre);
            rect.SetSizeDelta({240, 120});
            b.image = object->AddComponent<Engine::Image>();
            b.button = object->AddComponent<Engine::Button>();
            auto* label = Engine::CreateUiObject("Label", object);
            Engine::RectTransformOf(*label).Stretch();
            b.label = label->AddComponent<Engine::Text>();
            auto* arrows = object->AddComponent<ButtonArrows>();
            b.playerArrow = Engine::CreateUiObject("PlayerArrow", object);
            b.enemyArrow = Engine::CreateUiObject("EnemyArrow", object);
            b.playerArrow->SetActive(false);
            b.enemyArrow->SetActive(false);
            arrows->playerArrow = b.playerArrow;
            arrows->enemyArrow = b.enemyArrow;
        }
        info->button1 = buttons[0].button;
        info->button2 = buttons[1].button;
        info->button3 = buttons[2].button;
        info->button4 = buttons[3].button;
        info->button1Text = buttons[0].label;
        info->button2Text = buttons[1].label;
        info->button3Text = buttons[2].label;
        info->button4Text = buttons[3].label;
        info->random = &script;

        systems = Engine::GameObject::Create("Systems");
        systems->SetActive(false);
        quiz = systems->AddComponent<SQuizControl>();
        quiz->random = &script;
    }

    void TearDown() override {
        Quillon::Common::App::Common().Dispose();
        bag.Clear();
        Engine::UiScreen::ResetSize();
    }

    // The panel loads its table and the system starts, as when a level begins.
    void Start(const char* language = "en") {
        Engine::LocalizationService::Main().SetCurrentLanguage(language);
        panel->SetActive(true);
        systems->SetActive(true);
        ASSERT_TRUE(quiz->Initialized().Value());
        ASSERT_TRUE(info->IsRegistered());
    }

    // The next round's draws: the question (when there is a choice), the order that puts the
    // right answer on button `rightOn`, and the opponent's thinking time.
    void Script(int rightOn, int delaySeconds, int question = 0) {
        if (info->questions.size() >= 2) script.ints.push_back(question);
        // Fisher–Yates from the last place down: swapping place 0 (the right answer) into
        // place rightOn - 1 when that place comes up, keeping every other place.
        for (int i = 3; i >= 1; --i)
            script.ints.push_back(i == rightOn - 1 ? 0 : i);
        script.ints.push_back(delaySeconds);
    }

    // "StartRound", then frames until the question is on the buttons.
    void StartRound() {
        game->Game_State.SetValue("");
        game->Game_State.SetValue("StartRound");
        ASSERT_TRUE(driver.RunUntil([this] { return shows > shownBefore; }, 100));
        EXPECT_EQ(shows, shownBefore + 1) << "one round at a time";
        shownBefore = shows;
    }

    // A fresh table, as the game manager has the panel reload between levels.
    void ReloadTable() {
        panel->SetActive(false);
        info->firstStart = false;
        panel->SetActive(true);
    }

    // A tap on answer button n, as the player's finger gives it.
    void Click(int n) {
        const glm::vec2 at = buttons[static_cast<std::size_t>(n - 1)].centre;
        events->InjectPointerDown(at);
        events->InjectPointerUp(at);
        events->ProcessNow();
    }

    double Now() const { return rt.GetClock().unscaledTime; }
    bool Fought() const { return !states.empty() && states.back() == "StartFight"; }

    Engine::Runtime rt;
    Engine::HeadlessDriver driver{rt, 0.125};
    Engine::SubscriptionBag bag;
    ScriptedRandom script;
    std::shared_ptr<Vellum::HyperCasualTemplate::Configs::CoreConfig> core;
    std::shared_ptr<CConfig> config;
    std::shared_ptr<CGame> game;
    std::shared_ptr<CFightLog> fightLog;
    std::vector<AnswerRecord> answered;
    std::vector<std::string> states;
    int shows = 0, hides = 0, shownBefore = 0;
    LevelInfo* level = nullptr;
    Engine::EventSystem* events = nullptr;
    Engine::GameObject* panel = nullptr;
    Engine::CanvasGroup* group = nullptr;
    QuestionInfo* info = nullptr;
    std::array<Button, 4> buttons;
    Engine::GameObject* systems = nullptr;
    SQuizControl* quiz = nullptr;
};

} // namespace QuizTest
