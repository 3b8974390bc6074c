#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Engine {
template <class T>
class TypeBuilder;
}

namespace Vellum::HyperCasualTemplate::Infos {

// The marks of the player's and the opponent's pick on one answer button.
class ButtonArrows : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> playerArrow;
    Engine::Ref<Engine::GameObject> enemyArrow;

    static void Describe(Engine::TypeBuilder<ButtonArrows>& t);
};

} // namespace Vellum::HyperCasualTemplate::Infos
