/*
 * Switches a fighter's hit effects on and off by activating their scene objects. Stars have a
 * matching hide call, while a splash is only ever activated here.
 */
#include "game/fight/CharacterEffects.h"

#include "common/extensions/RandomSource.h"
#include "engine/data/TypeRegistry.h"

namespace Vellum::HyperCasualTemplate::Infos {

void CharacterEffects::ShowStars() {
    if (auto* stars = starts.Get()) stars->SetActive(true);
}

void CharacterEffects::HideStars() {
    if (auto* stars = starts.Get()) stars->SetActive(false);
}

void CharacterEffects::ShowSplashes() {
    if (splashes.empty()) return;
    // The draw is used directly as an index, so the upper bound must be exclusive: three splashes
    // give 0, 1 or 2. The empty list has returned above.
    const int index =
        Quillon::Common::Extensions::SharedRandomSource().Range(0, static_cast<int>(splashes.size()));
    if (auto* splash = splashes[static_cast<std::size_t>(index)].Get()) splash->SetActive(true);
}

void CharacterEffects::Describe(Engine::TypeBuilder<CharacterEffects>& t) {
    t.Field("starts", &CharacterEffects::starts).Field("splashes", &CharacterEffects::splashes);
}

} // namespace Vellum::HyperCasualTemplate::Infos
