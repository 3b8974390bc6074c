/*
 * Lists the fields of two fight components, the pair of arrows and the question with its four
 * answers, for the type builder, pairing each name with a member pointer.
 */
#include "engine/data/TypeRegistry.h"
#include "engine/ui/UiFieldTraits.h"
#include "game/fight/ButtonArrows.h"
#include "game/fight/QuestionInfo.h"

namespace Vellum::HyperCasualTemplate::Infos {

void ButtonArrows::Describe(Engine::TypeBuilder<ButtonArrows>& t) {
    t.Field("playerArrow", &ButtonArrows::playerArrow).Field("enemyArrow", &ButtonArrows::enemyArrow);
}

void QuestionInfo::Describe(Engine::TypeBuilder<QuestionInfo>& t) {
    // Name and pointer have to be kept in step by hand: a mix-up between members of the same type
    // would still compile.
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

} // namespace Vellum::HyperCasualTemplate::Infos
