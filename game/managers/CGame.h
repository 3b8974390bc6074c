/*
 * Gathers what the parts of a running level share and has no logic of its own. State sits in
 * observable values, which can still be read after they were set; requests are signals, which keep
 * nothing for a listener that subscribes later.
 */
#pragma once

#include "common/Contract.h"
#include "engine/reactive/ObservableValue.h"
#include "engine/reactive/Signal.h"
#include "engine/ui/Text.h"
#include "game/configs/ColorConfig.h"
#include "game/fight/BarPanelInfo.h"
#include "game/fight/Informer.h"
#include "game/fight/LevelInfo.h"

#include <string>

namespace Vellum::HyperCasualTemplate::Managers {

// The shared state of the running level and the signals that drive its life.
class CGame : public Quillon::Common::Contract<CGame> {
public:
    CONTRACT_OUTPUT("The level instance now in the scene")
    Engine::ObservableValue<Engine::Ref<Infos::LevelInfo>> CurrentLevel;
    CONTRACT_OUTPUT("The health-bar panel of the fight")
    Engine::ObservableValue<Engine::Ref<Infos::BarPanelInfo>> BarPanel;
    CONTRACT_OUTPUT("Colour scheme of the current level")
    Engine::ObservableValue<Configs::ColorConfig::Scheme> CurrentColorScheme;
    // Distinct from CData.CurrentLevelNumber, which counts the levels won; this one picks the
    // entry in the configured list.
    CONTRACT_OUTPUT("Index into CoreConfig.levels of the current level")
    Engine::ObservableValue<int> LvlNum{0};
    // Phases are plain text, such as "StartRound", which sets off a quiz round, and "StartFight",
    // which follows it. A misspelt phase still compiles, so keep writers and readers in step.
    CONTRACT_OUTPUT("The phase of the fight")
    Engine::ObservableValue<std::string> Game_State;
    CONTRACT_OUTPUT("The round-banner system")
    Engine::ObservableValue<Engine::Ref<Systems::Informer>> Informer;
    CONTRACT_OUTPUT("Quiz questions not yet used")
    Engine::ObservableValue<int> QuestionsCount{0};
    CONTRACT_OUTPUT("The round text of the fight's top area")
    Engine::ObservableValue<Engine::Ref<Engine::Text>> RoundNumber;
    CONTRACT_OUTPUT("\"Attack\" or \"Idle\" as the striking fighter's animation reaches those points")
    Engine::ObservableValue<std::string> AnimationStay;
    // "Idle" is also a value of AnimationStay, but the two are separate observables and one does
    // not follow the other.
    CONTRACT_OUTPUT("\"Kik\" or \"Idle\", the crowd's cue after a strike")
    Engine::ObservableValue<std::string> KikAction;
    // As a stored value and not a signal, the flag stays true until somebody writes false.
    CONTRACT_OUTPUT("One-shot flag: a health upgrade was just bought")
    Engine::ObservableValue<bool> UpgradeHealthButton{false};
    CONTRACT_OUTPUT("One-shot flag: an attack upgrade was just bought")
    Engine::ObservableValue<bool> UpgradeAttackButton{false};
    CONTRACT_INPUT("Start the fight of the loaded level")
    Engine::Signal<> StartGameplay;
    // Unlike RestartLevel, this request includes the reward, so it is no substitute for a plain
    // reload.
    CONTRACT_INPUT("Pay the reward and load the next level")
    Engine::Signal<> LoadNextLevel;
    CONTRACT_INPUT("Reload a level; true recomputes the level index from the level number")
    Engine::Signal<bool> RestartLevel;
    CONTRACT_INPUT("The fight is over: true for a win")
    Engine::Signal<bool> OnLevelCompleted;
    CONTRACT_INPUT("Show the question panel")
    Engine::Signal<> ShowQuiz;
    CONTRACT_INPUT("Hide the question panel")
    Engine::Signal<> HideQuiz;
    CONTRACT_INPUT("Show the health-bar panel")
    Engine::Signal<> ShowBarPanel;
    CONTRACT_INPUT("Refill and hide the health-bar panel")
    Engine::Signal<> HideBarPanel;
    CONTRACT_INPUT("Make the question panel reload its questions")
    Engine::Signal<> RestartQuestionInfo;
    CONTRACT_INPUT("Show the damage label of the player (true) or of the opponent (false)")
    Engine::Signal<bool> ShowDamageInBarPanel;
};

} // namespace Vellum::HyperCasualTemplate::Managers
