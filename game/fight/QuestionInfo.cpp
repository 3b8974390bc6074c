/*
 * Turns a flat list of localised terms into parallel question lists, shows one question at a time
 * on four shuffled buttons, and runs the countdown. The data goes from the terms through the table
 * into the lists, and each question shown is erased from them. The lists must stay in step:
 * question i goes with right answer i and the wrong answers from 3i on. The number of questions
 * left is published through the game manager after a load and after each question shown.
 */
#include "game/fight/QuestionInfo.h"

#include "common/App.h"
#include "engine/core/Time.h"
#include "engine/data/Localization.h"
#include "engine/data/LocalizationService.h"
#include "game/fight/QuizDraws.h"
#include "game/managers/CConfig.h"
#include "game/managers/CGame.h"
#include "messaging/VellumLog.h"

#include <array>
#include <cmath>

namespace Vellum::HyperCasualTemplate::Infos {

using Quillon::Common::App;
using Vellum::Utils::VellumLog;

// The managers are resolved before the load because the load publishes its count through _game.
// The flag is set last, and ResetOnFirstStart clears it to make the next enable load again.
Engine::Awaitable<> QuestionInfo::OnInfoEnable() {
    if (firstStart) co_return;
    _config = co_await App::Common().ResolveAsync<Managers::CConfig>();
    _game = co_await App::Common().ResolveAsync<Managers::CGame>();
    LoadQuestionTable(Engine::LocalizationService::Main());
    button1Arrows = button1 ? button1->GetComponent<ButtonArrows>() : nullptr;
    button2Arrows = button2 ? button2->GetComponent<ButtonArrows>() : nullptr;
    button3Arrows = button3 ? button3->GetComponent<ButtonArrows>() : nullptr;
    button4Arrows = button4 ? button4->GetComponent<ButtonArrows>() : nullptr;
    firstStart = true;
}

// Starts from empty lists, so a reload replaces the old questions instead of adding to them. An
// entry's index modulo five gives its role: 0 is the question, 1 the right answer, 2 to 4 the
// wrong ones. Twelve terms leave 2 over, so the table is cut to 10 entries: two questions, two
// right answers and six wrong ones.
void QuestionInfo::LoadQuestionTable(const Engine::Localization& localization) {
    ClearLists();
    terms = localization.GetTermsList();
    for (const std::string& term : terms)
        if (term.find(QuestionTermMark) != std::string::npos)
            table.push_back(localization.GetTranslation(term));
    // A broken last group would lay out answers of no question, or none at all.
    if (const std::size_t extra = table.size() % TermsPerQuestion; extra != 0) {
        VellumLog::LogErrorFormat(
            "[QuestionInfo] The last {0} \"{1}\" terms make no whole question and are left out",
            static_cast<int>(extra), std::string(QuestionTermMark));
        table.resize(table.size() - extra);
    }
    FillTheList(questions, 0);
    FillTheList(rightAnswer, 1);
    // Three positions of each group share this list, in table order: table entry 7 is the first
    // wrong answer of question 1 and lands at index 3.
    for (std::size_t i = 0; i < table.size(); ++i)
        if (i % TermsPerQuestion >= 2) wrongAnswer.push_back(table[i]);
    if (questions.empty())
        VellumLog::LogErrorFormat("[QuestionInfo] The localisation holds no question (\"{0}\" terms)",
                                  std::string(QuestionTermMark));
    if (_game) _game->QuestionsCount.SetValue(static_cast<int>(questions.size()));
}

void QuestionInfo::FillTheList(std::vector<std::string>& array, int numLine) const {
    for (std::size_t i = 0; i < table.size(); ++i)
        if (static_cast<int>(i % TermsPerQuestion) == numLine) array.push_back(table[i]);
}

void QuestionInfo::ClearLists() {
    table.clear();
    questions.clear();
    rightAnswer.clear();
    wrongAnswer.clear();
}

void QuestionInfo::StartTimer() {
    // The last tick may take the value just below zero, say 0.01 to -0.01, after which it stays
    // there; truncation still shows that as 0.
    if (timeValue >= 0 && !stopTimer) timeValue -= static_cast<float>(Engine::Time::DeltaTime());
    if (auto* label = timeText.Get()) label->SetText(std::to_string(static_cast<int>(std::trunc(timeValue))));
}

void QuestionInfo::ResetTimer() {
    stopTimer = false;
    // With no config resolved the countdown starts at zero and runs out on the first tick that
    // takes time off.
    timeValue = _config ? static_cast<float>(_config->Core().timeSession) : 0.0f;
}

void QuestionInfo::ShowNewQuestion(int questionNum, int button1Right, int button2Wrong, int button3Wrong,
                                   int button4Wrong) {
    // The first wrong index is tested both as it is and plus two: -1 would pass the second test as
    // 1.
    const auto within = [](int index, std::size_t size) {
        return index >= 0 && static_cast<std::size_t>(index) < size;
    };
    // The three wrong answers are removed from button2Wrong on, so those three must exist.
    if (!within(questionNum, questions.size()) || !within(button1Right, rightAnswer.size()) ||
        !within(button2Wrong + 2, wrongAnswer.size()) || !within(button2Wrong, wrongAnswer.size()) ||
        !within(button3Wrong, wrongAnswer.size()) || !within(button4Wrong, wrongAnswer.size())) {
        VellumLog::LogErrorFormat("[QuestionInfo] No question {0} to show ({1} left)", questionNum,
                                  static_cast<int>(questions.size()));
        return;
    }
    const auto at = [](const std::vector<std::string>& list, int index) -> const std::string& {
        return list[static_cast<std::size_t>(index)];
    };
    if (auto* label = questionText.Get()) label->SetText(at(questions, questionNum));
    const std::string right = at(rightAnswer, button1Right);
    std::vector<std::string> answers{right, at(wrongAnswer, button2Wrong), at(wrongAnswer, button3Wrong),
                                     at(wrongAnswer, button4Wrong)};
    Systems::ShuffleUniform(answers, *random);
    for (int n = 1; n <= 4; ++n)
        if (auto* label = ButtonTextAt(n)) label->SetText(answers[static_cast<std::size_t>(n - 1)]);
    // The shuffle loses track of the right answer's place, so it is found again by its text.
    for (int n = 1; n <= 4; ++n) {
        if (answers[static_cast<std::size_t>(n - 1)] != right) continue;
        if (auto* button = ButtonAt(n)) {
            button->GetGameObject().SetTag(RightTag);
            rightButton = button;
        }
    }
    questions.erase(questions.begin() + questionNum);
    if (_game) _game->QuestionsCount.SetValue(static_cast<int>(questions.size()));
    rightAnswer.erase(rightAnswer.begin() + button1Right);
    // The three erased entries are consecutive, so later questions keep their 3i places. Showing
    // question 1 with button2Wrong 3 erases 3 to 5, and the old question 2 moves to index 1 with
    // its wrong answers at 3 to 5.
    wrongAnswer.erase(wrongAnswer.begin() + button2Wrong, wrongAnswer.begin() + button2Wrong + 3);
}

namespace {
// Entry n (1 … 4) of four, null outside.
template <class T>
T* Nth(int n, const Engine::Ref<T>& a, const Engine::Ref<T>& b, const Engine::Ref<T>& c,
       const Engine::Ref<T>& d) {
    // Holds pointers to the members, so no reference is copied just to pick one.
    const std::array<const Engine::Ref<T>*, 4> all{&a, &b, &c, &d};
    return n >= 1 && n <= 4 ? all[static_cast<std::size_t>(n - 1)]->Get() : nullptr;
}
} // namespace

Engine::Button* QuestionInfo::ButtonAt(int n) const {
    return Nth(n, button1, button2, button3, button4);
}

Engine::Text* QuestionInfo::ButtonTextAt(int n) const {
    return Nth(n, button1Text, button2Text, button3Text, button4Text);
}

ButtonArrows* QuestionInfo::ArrowsAt(int n) const {
    return Nth(n, button1Arrows, button2Arrows, button3Arrows, button4Arrows);
}

} // namespace Vellum::HyperCasualTemplate::Infos
