/*
 * Lists the stats panel's labels and upgrade effects for the type builder.
 */
#include "game/fight/PlayerPanelInfo.h"

#include "engine/data/TypeRegistry.h"
#include "engine/ui/UiFieldTraits.h"

namespace Vellum::HyperCasualTemplate::Infos {

void PlayerPanelInfo::Describe(Engine::TypeBuilder<PlayerPanelInfo>& t) {
    // The members are private; Describe can take their addresses because it belongs to the class.
    t.Field("money", &PlayerPanelInfo::money)
        .Field("attack", &PlayerPanelInfo::attack)
        .Field("health", &PlayerPanelInfo::health)
        .Field("effectUpgradeAttak", &PlayerPanelInfo::effectUpgradeAttak)
        .Field("effectUpgradeHealth", &PlayerPanelInfo::effectUpgradeHealth);
}

} // namespace Vellum::HyperCasualTemplate::Infos
