#pragma once

#include "common/BaseSystem.h"
#include "game/fight/ColorSchemeInfo.h"

#include <memory>

namespace Vellum::HyperCasualTemplate::Managers {
class CGame;
}

namespace Vellum::HyperCasualTemplate::Systems {

// Switches every colour-scheme info it is handed to the level's scheme: those alive when the
// systems are enabled at a level's start, and those that register while the level runs.
class SColorScheme : public Quillon::Common::BaseSystem<Infos::ColorSchemeInfo> {
public:
    Engine::Awaitable<> OnSystemEnable() override;
    void OnInfoRegistered(Infos::ColorSchemeInfo* info) override;

private:
    Engine::Awaitable<> SwitchWhenReady(Engine::Ref<Infos::ColorSchemeInfo> info);

    std::shared_ptr<Managers::CGame> _game;
};

} // namespace Vellum::HyperCasualTemplate::Systems
