#pragma once

#include "engine/display/Material.h"
#include "engine/display/MeshRenderer.h"
#include "game/fight/ColorSchemeInfo.h"

#include <memory>
#include <vector>

namespace Engine {
template <class T>
class TypeBuilder;
}

namespace Vellum::HyperCasualTemplate::Infos {

// A mesh that takes the material of the current scheme: `materials` holds one per scheme id.
// Registers under ColorSchemeInfo.
class ColorSchemeMaterialInfo : public ColorSchemeInfo {
public:
    std::vector<std::shared_ptr<Engine::Material>> materials;

    Engine::Awaitable<> OnInfoEnable() override;
    void SetColorScheme(int schemeId) override;

    static void Describe(Engine::TypeBuilder<ColorSchemeMaterialInfo>& t);

private:
    Engine::Ref<Engine::MeshRenderer> _mesh;
};

} // namespace Vellum::HyperCasualTemplate::Infos
