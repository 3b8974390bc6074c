#pragma once

#include "common/BaseInfo.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <memory>

namespace Engine {
template <class T>
class TypeBuilder;
}

namespace Vellum::HyperCasualTemplate::Managers {
class CGame;
}

namespace Vellum::HyperCasualTemplate::Infos {

// The info of the health-bar panel: the two bars and their labels.
class BarPanelInfo : public Quillon::Common::BaseInfo<BarPanelInfo> {
public:
    Engine::Ref<Engine::Image> playerBarImage;
    Engine::Ref<Engine::Image> enemyBarImage;
    Engine::Ref<Engine::Text> playerName;
    Engine::Ref<Engine::Text> enemyName;
    // Each sits on its own scene object, shown on a hit.
    Engine::Ref<Engine::Text> playerDamage;
    Engine::Ref<Engine::Text> enemyDamage;
    Engine::Ref<Engine::Text> hpNumsPlayer;
    Engine::Ref<Engine::Text> hpNumsEnemy;
    std::shared_ptr<Managers::CGame> _game;

    Engine::Awaitable<> OnInfoEnable() override;
    // An empty bar, its label at zero over full health (for editor bindings).
    void ResetBarPlayer();
    void ResetBarEnemy();

    static void Describe(Engine::TypeBuilder<BarPanelInfo>& t);
};

} // namespace Vellum::HyperCasualTemplate::Infos
