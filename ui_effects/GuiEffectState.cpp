/*
 * Keeps one effect per owner and paints the strongest onto the graphic. Each effect method builds
 * a full colour and material pair, partly from the remembered originals, and passes it to Add,
 * which stores it and paints it only if it outranks those held. Reset takes an owner's effect out
 * and repaints from what is left. Init has to come first, because the pairs are built from the
 * look it records.
 */
#include "ui_effects/GuiEffectState.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <stdexcept>

namespace Vellum::Utils::GuiEffect {

// Must run while the graphic still has its own look: what it shows now is what the last Reset
// paints back.
void GuiEffectState::Init(Engine::Graphic* graphic) {
    if (!graphic) throw std::invalid_argument("graphic");
    _graphic = graphic;
    _original.color = graphic->GetColor();
    _original.material = graphic->GetMaterial();
    _initialized = true;
}

// An unset graphic gives false, since dynamic_cast of a null pointer yields null.
bool GuiEffectState::IsPlainText() const {
    Engine::Graphic* graphic = _graphic.Get();
    return dynamic_cast<Engine::Text*>(graphic) && !dynamic_cast<Engine::RichText*>(graphic);
}

bool GuiEffectState::HasEffect(const void* owner) const {
    return std::any_of(_effects.begin(), _effects.end(), [owner](const auto& e) { return e.first == owner; });
}

void GuiEffectState::GrayEffect(const void* effectOwner, const Engine::Color& grayColor) {
    EffectData data;
    data.type = EffectType::Gray;
    data.token = effectOwner;
    data.color = grayColor;
    data.material = _original.material;
    Add(std::move(data));
}

void GuiEffectState::Desaturate(const void* token, const Engine::Material& desaturateMaterial,
                                bool desaturateTextColor) {
    EffectData data;
    data.type = EffectType::Desaturate;
    data.token = token;
    data.color = _original.color;
    data.material = desaturateMaterial;
    if (IsPlainText()) {
        // Text keeps its own material; darkening stands in for the grey shader.
        data.material = _original.material;
        if (desaturateTextColor) {
            // White (1, 1, 1, 1) becomes (0.25, 0.25, 0.25, 1).
            const Engine::Color& c = _original.color;
            data.color = Engine::Color{c.r * 0.25f, c.g * 0.25f, c.b * 0.25f, c.a};
        }
    }
    Add(std::move(data));
}

void GuiEffectState::SetCustomMaterial(const void* effectOwner, const Engine::Material& material) {
    EffectData data;
    data.type = EffectType::Custom;
    data.token = effectOwner;
    data.color = _original.color;
    data.material = material;
    Add(std::move(data));
}

void GuiEffectState::Add(EffectData data) {
    // A second effect from the same owner is dropped, even of another type, until that owner
    // resets.
    if (HasEffect(data.token)) return;
    // An empty list passes, so a first effect shows at once. With Gray held, Desaturate is painted
    // over it, while Custom is only stored and shows if Gray's owner resets first.
    const bool strongest = std::all_of(_effects.begin(), _effects.end(),
                                       [&](const auto& e) { return e.second.type < data.type; });
    if (strongest) Apply(data);
    const void* owner = data.token;
    _effects.emplace_back(owner, std::move(data));
}

void GuiEffectState::Reset(const void* effectOwner) {
    auto it = std::find_if(_effects.begin(), _effects.end(),
                           [effectOwner](const auto& e) { return e.first == effectOwner; });
    if (it == _effects.end()) return;
    _effects.erase(it);
    if (!_effects.empty()) {
        // Only a strictly higher type replaces the candidate, so the earliest added wins among
        // equals, as in Add.
        const EffectData* shown = &_effects.front().second;
        for (const auto& [owner, effect] : _effects)
            if (effect.type > shown->type) shown = &effect;
        Apply(*shown);
        return;
    }
    Apply(_original);
    _destroyed = true;
    Engine::GameObject::Destroy(this);
}

// Nothing is repainted here, and effects already held keep the colour they copied when added.
void GuiEffectState::SetOriginalColor(const Engine::Color& color) {
    _original.color = color;
}

void GuiEffectState::Apply(const MaterialSettings& settings) {
    Engine::Graphic* graphic = _graphic.Get();
    if (!graphic) return;
    graphic->SetColor(settings.color);
    graphic->SetMaterial(settings.material);
}

} // namespace Vellum::Utils::GuiEffect
