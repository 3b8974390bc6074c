/*
 * Switches a mesh's material to match the level's colour scheme. Enabling looks up the renderer on
 * the same object, and SetColorScheme then uses the scheme id as an index into the authored
 * materials. Failures are logged with the object's name and change nothing.
 */
#include "game/fight/ColorSchemeMaterialInfo.h"

#include "engine/data/TypeRegistry.h"
#include "engine/display/DisplayFieldTraits.h"
#include "messaging/VellumLog.h"

namespace Vellum::HyperCasualTemplate::Infos {

using Vellum::Utils::VellumLog;

Engine::Awaitable<> ColorSchemeMaterialInfo::OnInfoEnable() {
    // SetColorScheme depends on this lookup: called earlier, it finds no renderer and logs an
    // error.
    _mesh = GetComponent<Engine::MeshRenderer>();
    co_return;
}

void ColorSchemeMaterialInfo::SetColorScheme(int schemeId) {
    auto* mesh = _mesh.Get();
    if (!mesh) {
        VellumLog::LogErrorFormat("[ColorSchemeMaterialInfo] \"{0}\" has no mesh renderer",
                                  GetGameObject().Name());
        return;
    }
    // Scheme ids index the array; one the content forgot leaves the mesh as it is.
    if (schemeId < 0 || schemeId >= static_cast<int>(materials.size())) {
        // With three materials, ids 0 to 2 pass; 3 or -1 ends here, before the array is read.
        VellumLog::LogErrorFormat(
            "[ColorSchemeMaterialInfo] \"{0}\" has no material for scheme {1} ({2} materials)",
            GetGameObject().Name(), schemeId, static_cast<int>(materials.size()));
        return;
    }
    mesh->SetMaterial(materials[static_cast<std::size_t>(schemeId)]);
}

void ColorSchemeMaterialInfo::Describe(Engine::TypeBuilder<ColorSchemeMaterialInfo>& t) {
    t.Field("materials", &ColorSchemeMaterialInfo::materials);
}

} // namespace Vellum::HyperCasualTemplate::Infos
