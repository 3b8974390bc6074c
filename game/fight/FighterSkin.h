#pragma once

#include "engine/core/Component.h"
#include "engine/display/Material.h"
#include "engine/display/MeshRenderer.h"
#include "game/configs/SkinLook.h"

#include <memory>
#include <vector>

namespace Engine {
template <class T>
class TypeBuilder;
}

namespace Vellum::HyperCasualTemplate::Infos {

// On a fighter's root: dresses the fighter in a skin's look and takes it off again, so a
// pooled fighter that fights as the opponent next time shows its own colours.
class FighterSkin : public Engine::Component {
public:
    // Takes off what was worn, then recolours the parts the look names (on a copy of each
    // material, shared ones stay untouched) and shows the pieces it lists.
    void Wear(const Configs::SkinLook& look);
    // Back to the fighter's own look.
    void TakeOff();
    bool Dressed() const { return !_recoloured.empty() || !_shown.empty(); }

    // The look of the selected skin on the player's fighter; the own look on any other.
    static void DressFor(Engine::GameObject& fighter, bool isPlayer);

    static void Describe(Engine::TypeBuilder<FighterSkin>& t);

private:
    struct Recoloured {
        Engine::Ref<Engine::MeshRenderer> renderer;
        std::shared_ptr<Engine::Material> own;
    };
    std::vector<Recoloured> _recoloured;
    std::vector<Engine::Ref<Engine::GameObject>> _shown;
};

} // namespace Vellum::HyperCasualTemplate::Infos
