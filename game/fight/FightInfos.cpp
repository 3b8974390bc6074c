#include "engine/data/TypeRegistry.h"
#include "engine/ui/UiFieldTraits.h"
#include "game/fight/BarPanelInfo.h"
#include "game/fight/ButtonArrows.h"
#include "game/fight/Informer.h"
#include "game/fight/LevelInfo.h"
#include "game/fight/QuestionInfo.h"

namespace Vellum::HyperCasualTemplate::Infos {

void ButtonArrows::Describe(Engine::TypeBuilder<ButtonArrows>& t) {
    t.Field("playerArrow", &ButtonArrows::playerArrow).Field("enemyArrow", &ButtonArrows::enemyArrow);
}

void LevelInfo::Describe(Engine::TypeBuilder<LevelInfo>& t) {
    t.Field("showTutorial", &LevelInfo::showTutorial)
        .Field("tutorFingerPos", &LevelInfo::tutorFingerPos)
        .Field("spawnPoint1", &LevelInfo::spawnPoint1)
        .Field("spawnPoint2", &LevelInfo::spawnPoint2)
        .Field("pointPosition1", &LevelInfo::pointPosition1)
        .Field("pointPosition2", &LevelInfo::pointPosition2)
        .Field("chair1", &LevelInfo::chair1)
        .Field("chair2", &LevelInfo::chair2)
        .Field("topPanel", &LevelInfo::topPanel)
        .Field("CanvasConfetti", &LevelInfo::CanvasConfetti);
}

void QuestionInfo::Describe(Engine::TypeBuilder<QuestionInfo>& t) {
    t.Field("questionText", &QuestionInfo::questionText)
        .Field("button1Text", &QuestionInfo::button1Text)
        .Field("button2Text", &QuestionInfo::button2Text)
        .Field("button3Text", &QuestionInfo::button3Text)
        .Field("button4Text", &QuestionInfo::button4Text)
        .Field("button1", &QuestionInfo::button1)
        .Field("button2", &QuestionInfo::button2)
        .Field("button3", &QuestionInfo::button3)
        .Field("button4", &QuestionInfo::button4)
        .Field("timeText", &QuestionInfo::timeText);
}

void BarPanelInfo::Describe(Engine::TypeBuilder<BarPanelInfo>& t) {
    t.Field("playerBarImage", &BarPanelInfo::playerBarImage)
        .Field("enemyBarImage", &BarPanelInfo::enemyBarImage)
        .Field("playerName", &BarPanelInfo::playerName)
        .Field("enemyName", &BarPanelInfo::enemyName)
        .Field("playerDamage", &BarPanelInfo::playerDamage)
        .Field("enemyDamage", &BarPanelInfo::enemyDamage)
        .Field("hpNumsPlayer", &BarPanelInfo::hpNumsPlayer)
        .Field("hpNumsEnemy", &BarPanelInfo::hpNumsEnemy);
}

} // namespace Vellum::HyperCasualTemplate::Infos

namespace Vellum::HyperCasualTemplate::Systems {

void Informer::Describe(Engine::TypeBuilder<Informer>& t) {
    t.Field("textNum", &Informer::textNum);
}

} // namespace Vellum::HyperCasualTemplate::Systems
