#pragma once

#include "common/BaseSystem.h"
#include "engine/ui/Image.h"
#include "game/fight/BarPanelInfo.h"
#include "game/fight/LevelInfo.h"

#include <memory>

namespace Vellum::HyperCasualTemplate::Managers {
class CGame;
}

namespace Vellum::HyperCasualTemplate::Systems {

// Writes the fighters' names and full health into the health-bar panel when it is shown; the
// hits update it from then on.
class SBarPanel : public Quillon::Common::BaseSystem<Infos::BarPanelInfo, Infos::LevelInfo> {
public:
    Engine::Ref<Engine::Image> playerBarImage;
    Engine::Ref<Engine::Image> enemyBarImage;
    std::shared_ptr<Managers::CGame> _game;

    Engine::Awaitable<> OnSystemEnable() override;
    void OnInfoRegistered(Infos::BarPanelInfo* info) override;
    void OnInfoRegistered(Infos::LevelInfo* info) override;
};

} // namespace Vellum::HyperCasualTemplate::Systems
