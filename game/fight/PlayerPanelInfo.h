#pragma once

#include "common/BaseInfo.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace Engine {
template <class T>
class TypeBuilder;
}

namespace Vellum::HyperCasualTemplate::Infos {

// The fight's stats panel: the player's attack and health, and an effect per stat that plays
// when that stat was just upgraded. The money label is the screen's to fill.
class PlayerPanelInfo : public Quillon::Common::BaseInfo<PlayerPanelInfo> {
public:
    Engine::Ref<Engine::Text>& Money() { return money; }
    Engine::Ref<Engine::Text>& Attack() { return attack; }
    Engine::Ref<Engine::Text>& Health() { return health; }
    Engine::Ref<Engine::GameObject>& EffectUpgradeAttak() { return effectUpgradeAttak; }
    Engine::Ref<Engine::GameObject>& EffectUpgradeHealth() { return effectUpgradeHealth; }

    static void Describe(Engine::TypeBuilder<PlayerPanelInfo>& t);

private:
    Engine::Ref<Engine::Text> money;
    Engine::Ref<Engine::Text> attack;
    Engine::Ref<Engine::Text> health;
    Engine::Ref<Engine::GameObject> effectUpgradeAttak;
    Engine::Ref<Engine::GameObject> effectUpgradeHealth;
};

} // namespace Vellum::HyperCasualTemplate::Infos
