/*
 * Applies grey, desaturation and custom materials to whole trees of UI objects, and takes them off
 * again. Each walk visits an object and its children and hands the work to a GuiEffectState on
 * every graphic it treats, created on first use. Effects are recorded under an owner pointer, so
 * Reset must be given the same pointer that applied them. One scene instance supplies the shared
 * grey colour and material, with built-in defaults when there is none.
 */
#include "ui_effects/GuiEffect.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "ui_effects/SkipDesaturate.h"

#include <algorithm>

namespace Vellum::Utils::GuiEffect {

namespace {
Engine::Ref<GuiEffect>& InstanceRef() {
    static Engine::Ref<GuiEffect> instance;
    return instance;
}
bool& WarnedMissing() {
    static bool warned = false;
    return warned;
}
bool IsPlainText(const Engine::Graphic* graphic) {
    return dynamic_cast<const Engine::Text*>(graphic) && !dynamic_cast<const Engine::RichText*>(graphic);
}
void WarnMissingInstance() {
    // Missing-instance lookups can be frequent, so only the first one logs.
    if (WarnedMissing()) return;
    WarnedMissing() = true;
    Engine::Debug::LogWarning(
        "[GuiEffect] No GuiEffect in the scene; using the default grey and desaturation");
}
} // namespace

GuiEffect::GuiEffect() : desaturateMaterial(DefaultDesaturateMaterial()) {}

Engine::Material GuiEffect::DefaultDesaturateMaterial() {
    Engine::Material material("UI/Desaturate");
    material.SetFloat(kSaturationFloat, 0.0f);
    return material;
}

void GuiEffect::Describe(Engine::TypeBuilder<GuiEffect>& t) {
    t.Field("grayColor", &GuiEffect::grayColor);
}

GuiEffect* GuiEffect::Instance() {
    return InstanceRef().Get();
}

void GuiEffect::Awake() {
    // The first live instance wins; a later one destroys its whole object, not just the component.
    if (GuiEffect* existing = Instance(); existing && existing != this) {
        Engine::GameObject::Destroy(&GetGameObject());
        return;
    }
    InstanceRef() = this;
    // Re-arms the warning, so losing this instance later is reported again.
    WarnedMissing() = false;
}

void GuiEffect::OnDestroy() {
    // A rejected duplicate also gets here, and must not clear the reference to the real instance.
    if (Instance() == this) InstanceRef() = Engine::Ref<GuiEffect>();
}

Engine::Color GuiEffect::CurrentGrayColor() {
    if (GuiEffect* instance = Instance()) return instance->grayColor;
    WarnMissingInstance();
    return DefaultGrayColor();
}

Engine::Material GuiEffect::CurrentDesaturateMaterial() {
    if (GuiEffect* instance = Instance()) return instance->desaturateMaterial;
    WarnMissingInstance();
    return DefaultDesaturateMaterial();
}

GuiEffectState* GuiEffect::GetEffectState(Engine::GameObject* go, Engine::Graphic* graphic,
                                          bool createIfNotExists) {
    if (!go) throw std::invalid_argument("go");
    for (GuiEffectState* state : go->GetComponents<GuiEffectState>()) {
        // A destroyed state can still be listed, and an effect stored on it would be lost.
        if (state->Destroyed()) continue;
        // Covers a state that was added to the object without going through this method.
        if (!state->Initialized()) state->Init(graphic);
        return state;
    }
    if (!createIfNotExists) return nullptr;
    auto* state = go->AddComponent<GuiEffectState>();
    state->Init(graphic);
    return state;
}

void GuiEffect::GrayEffect(Engine::GameObject* go, const void* effectOwner) {
    if (!go) throw std::invalid_argument("go");
    if (!effectOwner) throw std::invalid_argument("effectOwner");
    // Read once before the walk, so every graphic in the tree gets the same grey.
    const Engine::Color gray = CurrentGrayColor();
    // The lambda receives itself as a parameter because a lambda held in an auto variable cannot
    // name itself in its own body.
    auto walk = [&](auto& self, Engine::GameObject* object) -> void {
        if (auto* graphic = object->GetComponent<Engine::Graphic>())
            GetEffectState(object, graphic, true)->GrayEffect(effectOwner, gray);
        for (Engine::GameObject* child : object->Children())
            self(self, child);
    };
    walk(walk, go);
}

void GuiEffect::Desaturate(Engine::GameObject* go, const void* effectOwner, bool desaturateTextColor,
                           const std::optional<Engine::Material>& customMaterial) {
    if (!go) throw std::invalid_argument("go");
    if (!effectOwner) throw std::invalid_argument("effectOwner");
    // Chosen once here, so the recursion passes one material down and the instance is not looked
    // up for every object.
    const Engine::Material material = customMaterial ? *customMaterial : CurrentDesaturateMaterial();
    DesaturateWalk(go, effectOwner, desaturateTextColor, material);
}

void GuiEffect::DesaturateWalk(Engine::GameObject* go, const void* owner, bool darkenText,
                               const Engine::Material& material) {
    // Returning before the children are visited exempts the whole branch, not only the marked
    // object.
    if (go->GetComponent<Vellum::Utils::Desaturate::SkipDesaturate>()) return;
    if (auto* graphic = go->GetComponent<Engine::Graphic>())
        GetEffectState(go, graphic, true)->Desaturate(owner, material, darkenText);
    for (Engine::GameObject* child : go->Children()) {
        if (child->GetComponent<Engine::RichTextSubMesh>()) continue; // drawn as part of its label
        DesaturateWalk(child, owner, darkenText, material);
    }
}

void GuiEffect::SetCustomMaterial(Engine::GameObject* go, const void* effectOwner,
                                  const Engine::Material& material, bool recursive) {
    if (!go) throw std::invalid_argument("go");
    if (!effectOwner) throw std::invalid_argument("effectOwner");
    auto walk = [&](auto& self, Engine::GameObject* object) -> void {
        // Plain text keeps its material, but its children are still visited; rich text does take
        // the material.
        if (auto* graphic = object->GetComponent<Engine::Graphic>(); graphic && !IsPlainText(graphic))
            GetEffectState(object, graphic, true)->SetCustomMaterial(effectOwner, material);
        if (!recursive) return;
        for (Engine::GameObject* child : object->Children())
            self(self, child);
    };
    walk(walk, go);
}

void GuiEffect::Reset(Engine::GameObject* go, const void* effectOwner) {
    if (!go) throw std::invalid_argument("go");
    if (!effectOwner) throw std::invalid_argument("effectOwner");
    auto walk = [&](auto& self, Engine::GameObject* object) -> void {
        if (auto* graphic = object->GetComponent<Engine::Graphic>()) {
            // Passing false keeps a reset from adding states to graphics that have none.
            GuiEffectState* state = GetEffectState(object, graphic, false);
            if (!state) return; // untouched graphic: nothing below was reached by this walk's effects
            state->Reset(effectOwner);
        }
        for (Engine::GameObject* child : object->Children())
            self(self, child);
    };
    walk(walk, go);
}

void GuiEffect::DesaturateEnable(bool enable, Engine::GameObject* go, const void* effectOwner,
                                 bool desaturateTextColor,
                                 const std::optional<Engine::Material>& customMaterial) {
    if (enable)
        Desaturate(go, effectOwner, desaturateTextColor, customMaterial);
    else
        Reset(go, effectOwner);
}

// Slides a panel to its target over several frames, then calls onFinish. The fraction of elapsed
// time is applied to the distance still left, not to the whole path, so the panel runs ahead of a
// linear slide: over 100 units in 1 s with 0.25 s frames it stands at 25, 62.5, about 90.6 and
// then 100.
Engine::Routine GuiEffect::AnimateSlide(Engine::RectTransform& panel, glm::vec2 targetPosition,
                                        float animationTime, std::function<void()> onFinish) {
    // The panel may be destroyed while the routine waits, so this reference is tested before rect
    // is used again; in that case onFinish is not called.
    Engine::Ref<Engine::GameObject> owner(&panel.GetGameObject());
    Engine::RectTransform* rect = &panel;
    float timePass = 0.0f;
    while (timePass <= animationTime) {
        if (!owner) co_return;
        timePass += static_cast<float>(Engine::Time::DeltaTime());
        // A zero duration would divide by zero, so it counts as already complete.
        const float fraction = animationTime > 0.0f ? std::min(timePass / animationTime, 1.0f) : 1.0f;
        const glm::vec2 now = rect->AnchoredPosition();
        rect->SetAnchoredPosition(now + (targetPosition - now) * fraction);
        co_await Engine::Wait::NextFrame{};
    }
    if (!owner) co_return;
    // Sets the exact target, which also covers a negative duration, where the loop never runs.
    rect->SetAnchoredPosition(targetPosition);
    if (onFinish) onFinish();
}

} // namespace Vellum::Utils::GuiEffect
