/*
 * Makes the graphics components available to content files under fixed names and sets up the asset
 * check of the quality table. Each type is looked up before it is registered, so a repeated call
 * leaves existing entries alone.
 */
#include "graphics/GraphicsTypes.h"

#include "engine/data/TypeRegistry.h"
#include "graphics/ImageEffects.h"
#include "graphics/QualityConfig.h"
#include "graphics/QualityManager.h"
#include "graphics/ShadersWarmUp.h"

namespace Vellum::GameGraphics {

void RegisterGraphicsTypes(Engine::TypeRegistry& registry) {
    if (!registry.Find<QualityManager>())
        registry.Register<QualityManager>("Vellum.GameGraphics.QualityManager");
    if (!registry.Find<QualityDependent>()) registry.Register<QualityDependent>("QualityDependent");
    if (!registry.Find<MShadersWarmUpHelper>())
        registry.Register<MShadersWarmUpHelper>("Vellum.GameGraphics.MShadersWarmUpHelper");
    if (!registry.Find<ImageEffects>()) registry.Register<ImageEffects>("ImageEffects");
    if (!registry.Find<RenderToTexture>()) registry.Register<RenderToTexture>("RenderToTexture");
    if (!registry.Find<Screenshot>()) registry.Register<Screenshot>("Screenshot");
    // Not tied to the registry and not guarded here, so it runs on every call.
    QualityConfig::RegisterAssetCheck();
}

} // namespace Vellum::GameGraphics
