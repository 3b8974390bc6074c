#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/display/Material.h"
#include "ui_effects/GuiEffectState.h"

#include <glm/vec2.hpp>

#include <functional>
#include <optional>

namespace Engine {
class GameObject;
class Graphic;
class RectTransform;
template <class T>
class TypeBuilder;
} // namespace Engine

namespace Vellum::Utils::GuiEffect {

// Greys out, desaturates or re-materials a whole UI branch (an object and its descendants) on
// behalf of an owner, and undoes exactly that owner's effect later; see GuiEffectState for how
// several owners combine.
//
// Desaturation draws a graphic with the desaturation material: by default the shader
// "UI/Desaturate" with the float "_Saturation" = 0 (fully grey). One GuiEffect per process
// supplies the authored grey colour and material; while none exists, effects still work with
// the defaults (DefaultGrayColor, DefaultDesaturateMaterial) and a warning is logged once.
class GuiEffect : public Engine::Component {
public:
    static constexpr const char* kSaturationFloat = "_Saturation";

    GuiEffect();

    static GuiEffect* Instance();
    static Engine::Color DefaultGrayColor() { return Engine::Color{0.5f, 0.5f, 0.5f, 1.0f}; }
    static Engine::Material DefaultDesaturateMaterial();

    // Tints `go` and all its descendants with the grey colour.
    static void GrayEffect(Engine::GameObject* go, const void* effectOwner);
    // Draws `go` and its descendants with the desaturation material (`customMaterial` when
    // given); branches marked SkipDesaturate are left alone, and rich-text sub-meshes follow
    // their label.
    static void Desaturate(Engine::GameObject* go, const void* effectOwner, bool desaturateTextColor = false,
                           const std::optional<Engine::Material>& customMaterial = std::nullopt);
    // Gives `go` (and its descendants when `recursive`) another material; plain text keeps its own.
    static void SetCustomMaterial(Engine::GameObject* go, const void* effectOwner,
                                  const Engine::Material& material, bool recursive);
    // Removes that owner's effect from `go` and its descendants. A graphic that never had an
    // effect ends the walk down its branch.
    static void Reset(Engine::GameObject* go, const void* effectOwner);
    static void DesaturateEnable(bool enable, Engine::GameObject* go, const void* effectOwner,
                                 bool desaturateTextColor = false,
                                 const std::optional<Engine::Material>& customMaterial = std::nullopt);

    // The live state on `go` for `graphic` (initialised if needed); created when asked.
    static GuiEffectState* GetEffectState(Engine::GameObject* go, Engine::Graphic* graphic,
                                          bool createIfNotExists);

    // Moves the panel towards `targetPosition` each frame by the fraction of time passed (fast
    // first, then slower), ends exactly on it, then calls `onFinish`. The caller runs it.
    static Engine::Routine AnimateSlide(Engine::RectTransform& panel, glm::vec2 targetPosition,
                                        float animationTime, std::function<void()> onFinish);

    void Awake() override;
    void OnDestroy() override;

    static void Describe(Engine::TypeBuilder<GuiEffect>& t);

    // Editor-set.
    Engine::Material desaturateMaterial;
    Engine::Color grayColor = DefaultGrayColor();

private:
    static Engine::Color CurrentGrayColor();
    static Engine::Material CurrentDesaturateMaterial();
    static void DesaturateWalk(Engine::GameObject* go, const void* owner, bool darkenText,
                               const Engine::Material& material);
};

} // namespace Vellum::Utils::GuiEffect
