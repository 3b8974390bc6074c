#pragma once

#include "common/BaseInfo.h"
#include "common/extensions/RandomSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/fight/ButtonArrows.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
template <class T>
class TypeBuilder;
class Localization;
} // namespace Engine

namespace Vellum::HyperCasualTemplate::Managers {
class CConfig;
class CGame;
} // namespace Vellum::HyperCasualTemplate::Managers

namespace Vellum::HyperCasualTemplate::Infos {

// The info on the quiz panel: the question table, the panel's labels and buttons and the
// countdown.
//
// The table is the localisation's "key_Q" terms in the current language, read in groups of
// five: question, right answer, three wrong answers. Questions asked in a level are removed,
// so a level never asks one twice; the game manager makes the panel reload before the next.
class QuestionInfo : public Quillon::Common::BaseInfo<QuestionInfo> {
public:
    // What a term's name contains to be part of the question table.
    static constexpr const char* QuestionTermMark = "key_Q";
    static constexpr int TermsPerQuestion = 5;
    // Scene tags of the answer buttons: the right answer's, and the others'.
    static constexpr const char* RightTag = "Right";
    static constexpr const char* UntaggedTag = "Untagged";

    std::vector<std::string> terms;
    std::vector<std::string> table;
    std::vector<std::string> questions;
    std::vector<std::string> rightAnswer;
    // Three per question: those of question i at 3i, 3i + 1, 3i + 2.
    std::vector<std::string> wrongAnswer;
    Engine::Ref<Engine::Text> questionText;
    Engine::Ref<Engine::Text> button1Text;
    Engine::Ref<Engine::Text> button2Text;
    Engine::Ref<Engine::Text> button3Text;
    Engine::Ref<Engine::Text> button4Text;
    Engine::Ref<Engine::Button> button1;
    Engine::Ref<Engine::Button> button2;
    Engine::Ref<Engine::Button> button3;
    Engine::Ref<Engine::Button> button4;
    Engine::Ref<ButtonArrows> button1Arrows;
    Engine::Ref<ButtonArrows> button2Arrows;
    Engine::Ref<ButtonArrows> button3Arrows;
    Engine::Ref<ButtonArrows> button4Arrows;
    // The table has been loaded; while set, enabling the info does not reload it.
    bool firstStart = false;
    Engine::Ref<Engine::Button> rightButton;
    std::vector<Engine::Ref<Engine::GameObject>> activeArrows;
    Engine::Ref<Engine::Text> timeText;
    float timeValue = 0;
    bool stopTimer = false;
    std::shared_ptr<Managers::CConfig> _config;
    std::shared_ptr<Managers::CGame> _game;
    // Where the answers' order is drawn from: the game's seeded generator unless a test
    // scripts the draws.
    Quillon::Common::Extensions::IRandomSource* random = &Quillon::Common::Extensions::SharedRandomSource();

    // Loads the question table from the game's localisation unless it is loaded already.
    Engine::Awaitable<> OnInfoEnable() override;

    // Fills the table and the three lists from the "key_Q" terms of `localization`, in term
    // order, and sets CGame.QuestionsCount. A last group of fewer than five terms cannot make
    // a question: it is left out and reported.
    void LoadQuestionTable(const Engine::Localization& localization);
    // Appends every entry of `table` at position `numLine` (0 … 4) within its group of five.
    void FillTheList(std::vector<std::string>& array, int numLine) const;
    void ClearLists();

    // One countdown tick: the frame's time off the countdown unless stopped or run out; the
    // label shows the whole seconds left.
    void StartTimer();
    void StopTimer() { stopTimer = true; }
    void ResetTimer();

    // Lays question `questionNum` out: its text, and its right answer and three wrong ones on
    // the four buttons in random order, the right answer's button tagged "Right" and kept as
    // rightButton. The question and its answers are then removed from the lists.
    void ShowNewQuestion(int questionNum, int button1Right, int button2Wrong, int button3Wrong,
                         int button4Wrong);
    void ResetOnFirstStart() { firstStart = false; }

    // Answer button n (1 … 4), its label and its arrows; null when not set.
    Engine::Button* ButtonAt(int n) const;
    Engine::Text* ButtonTextAt(int n) const;
    ButtonArrows* ArrowsAt(int n) const;

    static void Describe(Engine::TypeBuilder<QuestionInfo>& t);
};

} // namespace Vellum::HyperCasualTemplate::Infos
