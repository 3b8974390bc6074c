/*
 * Plays one question round between the player and a simulated opponent at each "StartRound" and
 * ends it by writing "StartFight". RoundRoutine shows the banner, draws a question and starts two
 * routines side by side: the opponent's delayed pick and the answer phase. Picks are reported
 * through shared flags, and either a pick or the per-frame tick can set endSessia, which lets the
 * answer phase reveal the buttons and reset the round. The routines' handles are kept in a list so
 * that "Finish" can stop them.
 */
#include "game/fight/SQuizControl.h"

#include "common/App.h"
#include "engine/data/Resources.h"
#include "engine/reactive/Stream.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/fight/LevelInfo.h"
#include "game/fight/QuizDraws.h"
#include "game/managers/CConfig.h"
#include "game/managers/CFightLog.h"
#include "game/managers/CGame.h"
#include "messaging/VellumLog.h"

#include <utility>

namespace Vellum::HyperCasualTemplate::Systems {

using Infos::ButtonArrows;
using Infos::QuestionInfo;
using Quillon::Common::App;
using Vellum::Utils::VellumLog;

namespace {
constexpr double c_BannerSeconds = 2.0;
// Each of the three steps after the answer phase: picks marked, wrong ones red, right one green.
constexpr double c_RevealStepSeconds = 1.0;

// The round banner counts the round up and shows it. The banner's system provides both steps;
// a build in which it does not yet do so starts its rounds without a banner.
template <class Banner>
void AnnounceRound(Banner& banner) {
    // The branch is left out of compilation only because this is a template and the test depends
    // on its parameter; in an ordinary function the missing calls would fail to compile.
    if constexpr (requires {
                      banner.UpRoundNumber();
                      banner.ShowInfoRound();
                  }) {
        banner.UpRoundNumber();
        banner.ShowInfoRound();
    }
}

// Prefers the button's target graphic and falls back to an image component on the button itself.
// The result may be null, which ShowSprite reports.
Engine::Image* ImageOf(Engine::Button& button) {
    if (auto* image = dynamic_cast<Engine::Image*>(button.TargetGraphic())) return image;
    return button.GetComponent<Engine::Image>();
}

void ShowSprite(Engine::Button& button, const char* path) {
    Engine::Image* image = ImageOf(button);
    if (!image) {
        VellumLog::LogErrorFormat("[SQuizControl] Answer button {0} has no image",
                                  button.GetGameObject().Name());
        return;
    }
    if (!Engine::Resources::Exists(path)) {
        VellumLog::LogErrorFormat("[SQuizControl] {0} sprite is missing", std::string(path));
        return;
    }
    image->SetSpritePath(path);
}
} // namespace

Engine::Awaitable<> SQuizControl::OnSystemEnable() {
    _config = co_await App::Common().ResolveAsync<Managers::CConfig>();
    _game = co_await App::Common().ResolveAsync<Managers::CGame>();
    // The opponent's answers are drawn here ahead of the rounds, and EnemyChoice takes one from
    // the front each time. The config has to be resolved first, because its round count is passed
    // to the draw and would be 0 without it.
    answers = GetArrayAnswers();
}

void SQuizControl::OnSystemDisable() {
    // Between levels the systems are disabled. A level can end without its "Finish" (the
    // developer's win and lose objects), so nothing of an unfinished round may carry over:
    // its tick and clicks end here, and its picks, arrows, colours and tags are undone.
    _roundDisposables.Clear();
    _lifetimeDisposables.Clear();
    _roundRoutines.clear(); // the engine stops a disabled component's routines
    _gameState.Clear();
    ResetQuizSession();
    ResetTagButtons();
    choiceWrongButtons.clear();
}

void SQuizControl::OnInfoRegistered(QuestionInfo* info) {
    _lifetimeDisposables.Clear();
    _roundDisposables.Clear();
    Engine::Ref<QuestionInfo> ref(info);
    // The panel registers again each time it reloads its table (at "Finish"); a second
    // handler would run every later round twice.
    _gameState.Clear();
    _gameState.Add(_game->Game_State.Subscribe([this, ref](const std::string& state) {
        if (state == "StartRound") {
            // Handles of finished routines are dropped at each new round, so the list does not
            // grow over a level.
            std::erase_if(_roundRoutines, [](const Engine::RoutineHandle& h) { return !h.IsRunning(); });
            StartRoundRoutine(RoundRoutine(ref));
        } else if (state == "Finish") {
            _roundDisposables.Clear();
            _lifetimeDisposables.Clear();
            // A round cut short by the end of the level must not answer or reveal later on.
            for (auto& routine : _roundRoutines)
                routine.Stop();
            _roundRoutines.clear();
        }
    }));
}

// Round routines are started through here rather than directly, so that their handles land in the
// list "Finish" stops. The newest handle is the last one, which RoundRoutine relies on.
void SQuizControl::StartRoundRoutine(Engine::Routine routine) {
    _roundRoutines.push_back(StartRoutine(std::move(routine)));
}

Engine::Routine SQuizControl::RoundRoutine(Engine::Ref<QuestionInfo> info) {
    co_await Engine::Wait::Seconds(0);
    if (Informer* banner = _game->Informer.Value().Get()) AnnounceRound(*banner);
    co_await Engine::Wait::Seconds(c_BannerSeconds);
    _game->ShowQuiz.Execute();
    QuestionInfo* live = info.Get();
    // The panel may have gone while the banner was up, or no question could be shown. In both
    // cases the round still has to reach the fight.
    if (!live || !ButtonsManipulation(live)) {
        NoQuestionLeft();
        co_return;
    }
    StartRoundRoutine(EnemyChoice());
    // Taken before the next start, while the last handle is still the opponent's; AnswerPhase uses
    // it to stop a late answer.
    _enemyChoice = _roundRoutines.back();
    StartRoundRoutine(AnswerPhase());
}

// Points the shared members at this panel, replaces the previous round's tick and clicks, and asks
// for a randomly drawn question. Returns false when the table is empty or no question was taken
// from it.
bool SQuizControl::ButtonsManipulation(QuestionInfo* info) {
    questionInfo = info;
    questionsPanel = &info->GetGameObject();
    buttons = {info->button1, info->button2, info->button3, info->button4};
    _roundDisposables.Clear();
    info->ResetTimer();
    Engine::Ref<QuestionInfo> ref(info);
    _roundDisposables.Add(Engine::Rx::EveryUpdate().Subscribe([this, ref](long) {
        QuestionInfo* live = ref.Get();
        if (!live) return;
        live->StartTimer();
        CheckSessionEnd();
    }));
    const int left = static_cast<int>(info->questions.size());
    if (left < 1) return false;
    const int q = DrawQuestionIndex(left, *random);
    const std::size_t shown = info->questions.size();
    // For q = 2 the arguments are 2, 2, 6, 7 and 8: each question has three consecutive positions
    // of its own.
    info->ShowNewQuestion(q, q, 3 * q, 3 * q + 1, 3 * q + 2);
    // The table shrinking is the sign that a question was used; an unchanged size counts as a
    // failure.
    return info->questions.size() < shown;
}

// Called from the tick and after each pick, so the phase ends as soon as both sides have answered
// or the time is up. It only stops the timer and raises the flag; AnswerPhase waits for that flag
// and does the rest.
void SQuizControl::CheckSessionEnd() {
    QuestionInfo* info = questionInfo.Get();
    if (!info) return;
    if ((playerGetChoice && enemyGetChoice) || info->timeValue <= 0) {
        info->StopTimer();
        endSessia = true;
    }
}

// Once endSessia is set, the wrong picks are coloured after 1 second and the right button after 2;
// after 3 the round is reset and handed to the fight.
Engine::Routine SQuizControl::AnswerPhase() {
    // The clicks join the bag after ButtonsManipulation has emptied it, so they belong to this
    // round. The number n counts from 1, while the vector counts from 0.
    for (int n = 1; n <= static_cast<int>(buttons.size()); ++n)
        if (Engine::Button* button = buttons[static_cast<std::size_t>(n - 1)].Get())
            _roundDisposables.Add(button->OnClick().Subscribe([this, n] { OnPlayerAnswer(n); }));
    co_await Engine::Wait::Until([this] { return endSessia; });
    SetPanelInteractable(false);
    co_await Engine::Wait::Seconds(c_RevealStepSeconds);
    StartRoundRoutine(WrongButtonChoice());
    co_await Engine::Wait::Seconds(c_RevealStepSeconds);
    StartRoundRoutine(RightButtonChoice());
    co_await Engine::Wait::Seconds(c_RevealStepSeconds);
    // With a countdown shorter than the opponent's thinking it may not have answered yet; an
    // answer now would land in the next round (its arrow, its pick, its flag).
    _enemyChoice.Stop();
    ResetQuizSession();
    _game->HideQuiz.Execute();
    if (QuestionInfo* info = questionInfo.Get()) {
        info->timeValue = static_cast<float>(_config->Core().timeSession);
        if (Engine::Text* label = info->timeText.Get())
            label->SetText(std::to_string(_config->Core().timeSession));
    }
    ResetTagButtons();
    // Written last, so the flags, arrows and tags are already reset when others react to the
    // state.
    _game->Game_State.SetValue("StartFight");
}

void SQuizControl::OnPlayerAnswer(int n) {
    Engine::Button* button = buttons[static_cast<std::size_t>(n - 1)].Get();
    if (!button) return;
    button->SetInteractable(false);
    SetPanelInteractable(false);
    ShowArrow(true, ArrowsOf(n));
    playerGetChoice = true;
    // A right answer only marks the level's round flag; the strike itself belongs to the fight
    // that follows. A wrong one is kept for WrongButtonChoice to colour.
    const bool right = CheckButtonTag(button) == QuestionInfo::RightTag;
    if (!right)
        choiceWrongButtons.emplace_back(button);
    else if (Infos::LevelInfo* level = CurrentLevel())
        level->playerWinRound = true;
    PublishAnswer(true, n, right);
    CheckSessionEnd();
}

Engine::Routine SQuizControl::EnemyChoice() {
    co_await Engine::Wait::Seconds(DrawEnemyDelaySeconds(*random));
    // The last button without the right tag is kept as the wrong one: with the right answer on the
    // second of four, rightIndex is 1 and wrongIndex ends at 3.
    int rightIndex = -1;
    int wrongIndex = -1;
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
        if (CheckButtonTag(buttons[static_cast<std::size_t>(i)].Get()) == QuestionInfo::RightTag)
            rightIndex = i;
        else
            wrongIndex = i;
    }
    char answer = 'w';
    if (answers.empty()) {
        VellumLog::LogError(
            "[SQuizControl] The opponent has no answer left for this round: it answers wrong");
    } else {
        answer = answers.front();
        answers.erase(answers.begin());
    }
    // An 'r' aims at the right button, but falls back to a wrong one if no button carries the
    // right tag.
    const int pick = answer == 'r' && rightIndex >= 0 ? rightIndex : wrongIndex;
    if (pick < 0) co_return;
    Engine::Button* button = buttons[static_cast<std::size_t>(pick)].Get();
    ShowArrow(false, ArrowsOf(pick + 1));
    enemyGetChoice = true;
    const bool right = CheckButtonTag(button) == QuestionInfo::RightTag;
    if (right) {
        if (Infos::LevelInfo* level = CurrentLevel()) level->enemyWinRound = true;
    } else {
        choiceWrongButtons.emplace_back(button);
    }
    PublishAnswer(false, pick + 1, right);
    CheckSessionEnd();
}

Engine::Routine SQuizControl::WrongButtonChoice() {
    co_await Engine::Wait::Seconds(0);
    for (auto& button : choiceWrongButtons)
        ColoringButton(button.Get(), ColorButton::red);
    // Emptied once coloured, so these picks do not turn red again in the next round.
    choiceWrongButtons.clear();
}

Engine::Routine SQuizControl::RightButtonChoice() {
    Engine::Ref<Engine::Button> right;
    // Taken before the wait, so the colour goes to the right button as it stood when the reveal
    // began. It is shown even if neither side picked it.
    if (QuestionInfo* info = questionInfo.Get()) right = info->rightButton;
    co_await Engine::Wait::Seconds(0);
    ColoringButton(right.Get(), ColorButton::green);
}

// Reached before the opponent's pick and the answer phase have started, so there are no picks to
// undo. Writing "StartFight" keeps the level moving; without it no state would follow this round.
void SQuizControl::NoQuestionLeft() {
    VellumLog::LogError("[SQuizControl] No question left to ask: the round goes to the fight unanswered");
    _game->HideQuiz.Execute();
    _game->Game_State.SetValue("StartFight");
}

std::vector<char> SQuizControl::GetArrayAnswers() {
    return DrawAnswerPattern(_config ? _config->Core().roundCount : 0, *random);
}

void SQuizControl::ResetQuizSession() {
    // Has to run before the arrow list is cleared below, since it finds the arrows to switch off
    // in that list.
    HideArrow();
    playerGetChoice = false;
    enemyGetChoice = false;
    endSessia = false;
    activeArrowsInSession.clear();
    for (auto& ref : buttons) {
        Engine::Button* button = ref.Get();
        if (!button) continue;
        button->SetInteractable(true);
        ColoringButton(button, ColorButton::white);
    }
}

void SQuizControl::ResetTagButtons() {
    for (auto& ref : buttons)
        if (Engine::Button* button = ref.Get()) button->GetGameObject().SetTag(QuestionInfo::UntaggedTag);
}

void SQuizControl::ShowQuestionPanel() {
    if (Engine::GameObject* panel = questionsPanel.Get()) panel->SetActive(true);
}

void SQuizControl::HideQuestionPanel() {
    if (Engine::GameObject* panel = questionsPanel.Get()) panel->SetActive(false);
}

// A null button counts as wrong. Callers compare the result with QuestionInfo::RightTag, so the
// literal here has to match that constant.
std::string SQuizControl::CheckButtonTag(const Engine::Button* button) {
    return button && button->GetGameObject().CompareTag(QuestionInfo::RightTag) ? "Right" : "Wrong";
}

// Yellow and blue change the button's disabled colour, while green, red and white swap its sprite.
// White therefore brings back the default sprite but leaves the disabled colour as it is.
void SQuizControl::ColoringButton(Engine::Button* button, ColorButton colorButton) {
    if (!button) return;
    switch (colorButton) {
    case ColorButton::yellow:
        button->SetDisabledColor(Engine::Color::Yellow());
        break;
    case ColorButton::blue:
        button->SetDisabledColor(Engine::Color::Blue());
        break;
    case ColorButton::green:
        ShowSprite(*button, RightSprite);
        break;
    case ColorButton::white:
        ShowSprite(*button, DefaultSprite);
        break;
    case ColorButton::red:
        ShowSprite(*button, WrongSprite);
        break;
    }
}

void SQuizControl::ShowArrow(bool isPlayer, ButtonArrows* button) {
    if (!button) return;
    Engine::GameObject* arrow = (isPlayer ? button->playerArrow : button->enemyArrow).Get();
    if (!arrow) return;
    arrow->SetActive(true);
    // Remembered so that HideArrow can switch off the arrows this round turned on.
    activeArrowsInSession.emplace_back(arrow);
}

void SQuizControl::HideArrow() {
    for (auto& arrow : activeArrowsInSession)
        if (Engine::GameObject* live = arrow.Get()) live->SetActive(false);
}

void SQuizControl::SetPanelInteractable(bool value) {
    Engine::GameObject* panel = questionsPanel.Get();
    if (!panel) return;
    if (auto* group = panel->GetComponent<Engine::CanvasGroup>()) group->SetInteractable(value);
}

// Null until the game manager is resolved or while no level is current; callers then leave the
// round flags alone.
Infos::LevelInfo* SQuizControl::CurrentLevel() const {
    return _game ? _game->CurrentLevel.Value().Get() : nullptr;
}

// Expects a number counted from 1, so EnemyChoice turns its index 2 into 3. A null result is
// accepted by ShowArrow.
ButtonArrows* SQuizControl::ArrowsOf(int n) const {
    QuestionInfo* info = questionInfo.Get();
    return info ? info->ArrowsAt(n) : nullptr;
}

void SQuizControl::PublishAnswer(bool isPlayer, int button, bool right) const {
    // For observers only (the trace, the bot): the quiz never waits for one.
    if (auto log = App::Common().Resolve<Managers::CFightLog>())
        log->Answered.Execute(Managers::AnswerRecord{isPlayer, button, right});
}

} // namespace Vellum::HyperCasualTemplate::Systems
