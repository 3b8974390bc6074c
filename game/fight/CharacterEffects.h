#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <vector>

namespace Engine {
template <class T>
class TypeBuilder;
}

namespace Vellum::HyperCasualTemplate::Infos {

// A fighter's hit effects: the dizzy stars of a beaten fighter and the splashes of a hit.
class CharacterEffects : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> starts;
    std::vector<Engine::Ref<Engine::GameObject>> splashes;

    void ShowStars();
    void HideStars();
    // Shows one of the splashes, drawn uniformly.
    void ShowSplashes();

    static void Describe(Engine::TypeBuilder<CharacterEffects>& t);
};

} // namespace Vellum::HyperCasualTemplate::Infos
