#pragma once

#include "common/BaseSystem.h"
#include "engine/ui/Text.h"
#include "game/fight/LevelInfo.h"

#include <memory>

namespace Engine {
template <class T>
class TypeBuilder;
}

namespace Vellum::HyperCasualTemplate::Managers {
class CConfig;
class CGame;
} // namespace Vellum::HyperCasualTemplate::Managers

namespace Vellum::HyperCasualTemplate::Systems {

// The round banner: the number of the round being played and the banner's label.
class Informer : public Quillon::Common::BaseSystem<Infos::LevelInfo> {
public:
    int roundNumber = 0;
    Engine::Ref<Engine::Text> textNum;
    std::shared_ptr<Managers::CGame> _game;
    std::shared_ptr<Managers::CConfig> _config;

    static void Describe(Engine::TypeBuilder<Informer>& t);
};

} // namespace Vellum::HyperCasualTemplate::Systems
