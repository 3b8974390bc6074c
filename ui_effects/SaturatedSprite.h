#pragma once

#include "engine/core/Component.h"
#include "engine/display/Material.h"

#include <optional>

namespace Engine {
class Image;
template <class T>
class TypeBuilder;
} // namespace Engine

// Draws its image without colour: from its first frame the image uses a private copy of its
// material with "_Desaturate" = 1. When this component goes, the copy goes with it and the
// image gets its own material back.
class SaturatedSprite : public Engine::Component {
public:
    static constexpr const char* c_DesaturateFloat = "_Desaturate";

    Engine::Ref<Engine::Image> saturatedImage; // editor-set

    void Start() override;
    void OnDestroy() override;

    static void Describe(Engine::TypeBuilder<SaturatedSprite>& t);

private:
    std::optional<Engine::Material> _original;
    std::optional<Engine::Material> _copy;
};
