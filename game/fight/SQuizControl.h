#pragma once

#include "common/BaseSystem.h"
#include "common/extensions/RandomSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/reactive/Disposable.h"
#include "engine/ui/Selectable.h"
#include "game/fight/ButtonArrows.h"
#include "game/fight/LevelInfo.h"
#include "game/fight/QuestionInfo.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
template <class T>
class TypeBuilder;
} // namespace Engine

namespace Vellum::HyperCasualTemplate::Managers {
class CConfig;
class CGame;
} // namespace Vellum::HyperCasualTemplate::Managers

namespace Vellum::HyperCasualTemplate::Systems {

// Runs the quiz of each round: on "StartRound" the banner, then a question with its four
// answers in random order and the countdown; the player's tap and the opponent's pick (after
// 2–5 s, right or wrong by the pattern drawn for the level); then the picks marked, the wrong
// ones red, the right one green, a second each, and "StartFight". Who answered right is left
// on the level (playerWinRound, enemyWinRound) for the fighters.
class SQuizControl : public Quillon::Common::BaseSystem<Infos::QuestionInfo> {
public:
    enum class ColorButton { yellow = 0, blue = 1, green = 2, white = 3, red = 4 };

    // The answer buttons' pictures, by resource path.
    static constexpr const char* RightSprite = "sprites/block_win.png";
    static constexpr const char* DefaultSprite = "sprites/block_default.png";
    static constexpr const char* WrongSprite = "sprites/block_fail.png";

    Engine::Ref<Engine::GameObject> questionsPanel;
    ColorButton colorButton = ColorButton::yellow; // editor-visible; the rounds do not read it
    std::vector<Engine::Ref<Engine::Button>> buttons;
    Engine::Ref<Infos::QuestionInfo> questionInfo;
    std::shared_ptr<Managers::CConfig> _config;
    std::shared_ptr<Managers::CGame> _game;
    bool playerGetChoice = false;
    bool enemyGetChoice = false;
    // The answer phase of this round is over.
    bool endSessia = false;
    std::vector<Engine::Ref<Engine::GameObject>> activeArrowsInSession;
    Engine::SubscriptionBag _lifetimeDisposables;
    // The round's countdown tick and answer clicks.
    Engine::SubscriptionBag _roundDisposables;
    // Picked wrongly this round, by either side (a button both picked is here twice).
    std::vector<Engine::Ref<Engine::Button>> choiceWrongButtons;
    // The opponent's answers of the level, 'r' or 'w', taken from the front round by round.
    std::vector<char> answers;
    // Where the quiz draws from: the game's seeded generator unless a test scripts the draws.
    Quillon::Common::Extensions::IRandomSource* random = &Quillon::Common::Extensions::SharedRandomSource();

    Engine::Awaitable<> OnSystemEnable() override;
    void OnSystemDisable() override;
    void OnInfoRegistered(Infos::QuestionInfo* info) override;

    // Prepares a round: the buttons, the countdown and its tick, and a question laid out.
    // False when no question is left to ask.
    bool ButtonsManipulation(Infos::QuestionInfo* info);
    void ShowQuestionPanel();
    void HideQuestionPanel();
    static std::string CheckButtonTag(const Engine::Button* button);
    static void ColoringButton(Engine::Button* button, ColorButton colorButton);
    void ShowArrow(bool isPlayer, Infos::ButtonArrows* button);
    void HideArrow();
    std::vector<char> GetArrayAnswers();
    void ResetQuizSession();
    void ResetTagButtons();

    Engine::Routine EnemyChoice();
    Engine::Routine RightButtonChoice();
    Engine::Routine WrongButtonChoice();

    static void Describe(Engine::TypeBuilder<SQuizControl>& t);

private:
    Engine::Routine RoundRoutine(Engine::Ref<Infos::QuestionInfo> info);
    // Starts one of the round's routines, which "Finish" stops with the round.
    void StartRoundRoutine(Engine::Routine routine);
    Engine::Routine AnswerPhase();
    void OnPlayerAnswer(int n);
    // Both sides have answered, or the countdown has run out: the phase ends this frame.
    void CheckSessionEnd();
    void SetPanelInteractable(bool value);
    Infos::LevelInfo* CurrentLevel() const;
    // A round with no question to ask: nobody answers right and the fight goes on, so the
    // level reaches its end instead of waiting for an answer that cannot come.
    void NoQuestionLeft();
    Infos::ButtonArrows* ArrowsOf(int n) const;
    void PublishAnswer(bool isPlayer, int button, bool right) const;

    std::vector<Engine::RoutineHandle> _roundRoutines;
    Engine::RoutineHandle _enemyChoice;
    // The game-state handler; one at a time, however often the panel registers again.
    Engine::SubscriptionBag _gameState;
};

} // namespace Vellum::HyperCasualTemplate::Systems
