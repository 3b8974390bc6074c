/*
 * Start swaps the image's material for a desaturated copy and OnDestroy swaps it back; with no
 * image set, neither touches a material.
 */
#include "ui_effects/SaturatedSprite.h"

#include "engine/data/TypeRegistry.h"
#include "engine/ui/Image.h"

void SaturatedSprite::Start() {
    auto* image = saturatedImage.Get();
    if (!image) return;
    _original = image->GetMaterial();
    Engine::Material copy = *_original;
    copy.SetFloat(c_DesaturateFloat, 1.0f);
    image->SetMaterial(copy);
    // Filled only after _original, so OnDestroy can dereference _original whenever _copy holds a
    // value.
    _copy = std::move(copy);
}

void SaturatedSprite::OnDestroy() {
    auto* image = saturatedImage.Get();
    // Someone else may have given the image another material since; that one stays.
    if (image && _copy && image->GetMaterial() == *_copy) image->SetMaterial(*_original);
    _copy.reset();
    _original.reset();
}

void SaturatedSprite::Describe(Engine::TypeBuilder<SaturatedSprite>& t) {
    t.Field("saturatedImage", &SaturatedSprite::saturatedImage);
}
