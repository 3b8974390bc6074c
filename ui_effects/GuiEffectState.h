#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/display/Material.h"

#include <utility>
#include <vector>

namespace Engine {
class Graphic;
}

namespace Vellum::Utils::GuiEffect {

// The effects several owners hold on one graphic. It remembers the graphic's initial colour
// and material and shows the strongest effect held (among equals, the earliest); when the
// last owner resets, the initial look comes back and the state removes itself.
class GuiEffectState : public Engine::Component {
public:
    // A higher value wins.
    enum class EffectType { Custom = 0, Gray = 1, Desaturate = 2 };

    struct MaterialSettings {
        Engine::Material material;
        Engine::Color color;
    };
    struct EffectData : MaterialSettings {
        EffectType type = EffectType::Custom;
        const void* token = nullptr;
    };

    GuiEffectState() = default;

    // Remembers the graphic and its current colour and material as the initial ones.
    void Init(Engine::Graphic* graphic);

    void GrayEffect(const void* effectOwner, const Engine::Color& grayColor);
    // On a plain text label the material stays; with `desaturateTextColor` its colour is
    // darkened to a quarter instead (alpha kept).
    void Desaturate(const void* token, const Engine::Material& desaturateMaterial, bool desaturateTextColor);
    void SetCustomMaterial(const void* effectOwner, const Engine::Material& material);
    void Reset(const void* effectOwner);
    // Replaces the remembered initial colour.
    void SetOriginalColor(const Engine::Color& color);

    bool Initialized() const { return _initialized; }
    bool Destroyed() const { return _destroyed; }
    Engine::Graphic* GetGraphic() const { return _graphic.Get(); }
    const MaterialSettings& Original() const { return _original; }
    bool HasEffect(const void* owner) const;
    std::size_t EffectCount() const { return _effects.size(); }

private:
    void Add(EffectData data);
    void Apply(const MaterialSettings& settings);
    bool IsPlainText() const;

    Engine::Ref<Engine::Graphic> _graphic;
    MaterialSettings _original;
    std::vector<std::pair<const void*, EffectData>> _effects; // in the order added
    bool _initialized = false;
    bool _destroyed = false;
};

} // namespace Vellum::Utils::GuiEffect
