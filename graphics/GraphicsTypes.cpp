/*
 * Registers the graphics components under the names content uses and adds the quality table's
 * asset check. RegisterOnce and the check's own flag let the function run again without
 * registering twice.
 */
#include "graphics/GraphicsTypes.h"

#include "engine/data/TypeRegistry.h"
#include "graphics/ImageEffects.h"
#include "graphics/QualityConfig.h"
#include "graphics/QualityManager.h"
#include "graphics/ShadersWarmUp.h"

namespace Vellum::GameGraphics {

void RegisterGraphicsTypes(Engine::TypeRegistry& registry) {
    registry.RegisterOnce<QualityManager>("Vellum.GameGraphics.QualityManager");
    registry.RegisterOnce<QualityDependent>("QualityDependent");
    registry.RegisterOnce<MShadersWarmUpHelper>("Vellum.GameGraphics.MShadersWarmUpHelper");
    // These three classes live in the global namespace, so their names carry no prefix.
    registry.RegisterOnce<ImageEffects>("ImageEffects");
    registry.RegisterOnce<RenderToTexture>("RenderToTexture");
    registry.RegisterOnce<Screenshot>("Screenshot");
    QualityConfig::RegisterAssetCheck();
}

} // namespace Vellum::GameGraphics
