/*
 * Turns screen sizes, rectangles, layer numbers, blend modes and clip positions into engine values
 * or calls, keeping nothing between calls. InputToVirtualCoords scales by UIScreenSize, so points
 * and screen size share one set of virtual units. The clip helpers all look up through
 * GetClipByIndex, whose null result is their range check. DestroyWithMaterials runs ClearMaterials
 * before it destroys the object.
 */
#include "common/extensions/EngineUtils.h"

#include "common/extensions/Utils.h"
#include "engine/animation/Animation.h"
#include "engine/display/Material.h"
#include "engine/display/MeshRenderer.h"
#include "engine/display/Screen.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <stdexcept>

namespace Quillon::Common::Misc::Utils::UI {

glm::ivec2 UIScreenSize() {
    const double w = Engine::Screen::Width();
    const double h = Engine::Screen::Height();
    const bool portrait = h > w;
    const double longSide = portrait ? h : w;
    const double shortSide = portrait ? w : h;
    const double r = longSide / shortSide;
    double virtualShort, virtualLong;
    // Works on long and short side, so both orientations share one formula and the last line swaps
    // them back. A 1080 x 2160 screen has r = 2 and gives 750 x 1500; a 1000 x 800 one has r =
    // 1.25 and gives 1334 x 1067, since 1334 / 1.25 = 1067.2.
    if (r >= 1.5) {
        virtualShort = 750;
        virtualLong = 750 * r;
    } else {
        virtualLong = 1334;
        virtualShort = 1334 / r;
    }
    const int s = static_cast<int>(std::lround(virtualShort));
    const int l = static_cast<int>(std::lround(virtualLong));
    return portrait ? glm::ivec2(s, l) : glm::ivec2(l, s);
}

glm::vec2 InputToVirtualCoords(glm::vec2 input) {
    // Each axis is scaled on its own by the rounded size, so the far corner of the screen lands
    // exactly on UIScreenSize. On a 1080 x 2160 screen, input (540, 1080) becomes (375, 750).
    const glm::ivec2 size = UIScreenSize();
    return {size.x * input.x / static_cast<float>(Engine::Screen::Width()),
            size.y * input.y / static_cast<float>(Engine::Screen::Height())};
}

glm::vec2 SwitchToRectTransform(const Engine::RectTransform& from, const Engine::RectTransform& to) {
    // Where `from`'s pivot is on the screen.
    const Engine::UiRect fromRect = from.Rect();
    // The matrix takes points measured from the rectangle's corner, so the pivot sits at size
    // times pivot; w = 1 lets the matrix's translation apply.
    const glm::vec4 pivotLocal(fromRect.width * from.Pivot().x, fromRect.height * from.Pivot().y, 0, 1);
    const glm::vec2 screenPoint = glm::vec2(from.LocalToScreenMatrix() * pivotLocal);
    // That point inside `to`, measured from `to`'s pivot.
    glm::vec2 local(0);
    to.ScreenPointToLocalPointInRectangle(screenPoint, local);
    const Engine::UiRect toRect = to.Rect();
    // With a 100 x 100 `to` pivoted at its centre, a local point (30, 40) becomes (-20, -10), the
    // shift to add to the anchored position. `to` itself is not moved; the caller assigns the
    // result.
    const glm::vec2 fromPivot = local - glm::vec2(toRect.width * to.Pivot().x, toRect.height * to.Pivot().y);
    return to.AnchoredPosition() + fromPivot;
}

} // namespace Quillon::Common::Misc::Utils::UI

namespace Quillon::Common::Misc::Utils {

std::uint32_t GetPhysicsLayerMask(int currentLayer) {
    if (currentLayer < 0 || currentLayer > 31) throw std::invalid_argument("currentLayer");
    std::uint32_t mask = 0;
    // The engine reports ignored pairs, so the test is inverted. A layer that ignores only layer 2
    // gives 0xFFFFFFFB. The unsigned 1u keeps the shift to bit 31 well defined.
    for (int i = 0; i < 32; ++i)
        if (!Engine::Physics::GetIgnoreLayerCollision(currentLayer, i)) mask |= 1u << i;
    return mask;
}

void ChangeRenderMode(Engine::Material& material, BlendMode blendMode) {
    struct Settings {
        float src, dst, zwrite;
        const char* on;
        int queue;
    };
    Settings s{};
    switch (blendMode) {
    case BlendMode::Opaque:
        s = {1, 0, 1, nullptr, -1};
        break;
    case BlendMode::Cutout:
        s = {1, 0, 1, "_ALPHATEST_ON", 2450};
        break;
    case BlendMode::Fade:
        s = {5, 10, 0, "_ALPHABLEND_ON", 3000};
        break;
    case BlendMode::Transparent:
        s = {1, 10, 0, "_ALPHAPREMULTIPLY_ON", 3000};
        break;
    default:
        // Leaves before the first write, so an unknown mode cannot leave the material half
        // changed.
        return;
    }
    material.SetFloat("_SrcBlend", s.src);
    material.SetFloat("_DstBlend", s.dst);
    material.SetFloat("_ZWrite", s.zwrite);
    // Every keyword is written, on or off, so one enabled by an earlier mode does not linger.
    // Opaque has no keyword of its own, so all three are disabled.
    for (const char* keyword : {"_ALPHATEST_ON", "_ALPHABLEND_ON", "_ALPHAPREMULTIPLY_ON"}) {
        if (s.on && std::string(keyword) == s.on)
            material.EnableKeyword(keyword);
        else
            material.DisableKeyword(keyword);
    }
    material.SetRenderQueue(s.queue);
}

} // namespace Quillon::Common::Misc::Utils

namespace Quillon::Common::Extensions {

Engine::AnimationState* AnimationExtensions::GetClipByIndex(Engine::Animation& animation, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= animation.ClipCount()) return nullptr;
    return &animation.StateAt(static_cast<std::size_t>(index));
}

bool AnimationExtensions::PlayClipByIndex(Engine::Animation& animation, int index) {
    Engine::AnimationState* state = GetClipByIndex(animation, index);
    if (!state) return false;
    // The result of Play is not looked at: true means the clip was found and asked to play.
    animation.Play(state->Name());
    return true;
}

bool AnimationExtensions::IsPlayingByIndex(const Engine::Animation& animation, int index) {
    // The cast only satisfies GetClipByIndex's signature; nothing but the state's name is read
    // through it.
    auto& mutableAnimation = const_cast<Engine::Animation&>(animation);
    Engine::AnimationState* state = GetClipByIndex(mutableAnimation, index);
    return state && animation.IsPlaying(state->Name());
}

void MaterialExtensions::ClearMaterials(Engine::GameObject& object) {
    for (Engine::MeshRenderer* renderer : object.GetComponentsInChildren<Engine::MeshRenderer>(true)) {
        const auto& material = renderer->GetMaterial();
        if (!material) continue;
        const std::string& name = material->Name();
        // The marker may stand anywhere in the name: "Metal (Instance)" is dropped, "Metal" stays.
        // A renderer whose material is dropped is left with none, so assign a new one before
        // showing it again.
        if (name.find("(Clone)") != std::string::npos || name.find("(Instance)") != std::string::npos)
            renderer->SetMaterial(nullptr);
    }
}

void MaterialExtensions::ClearSharedMaterials(Engine::GameObject& object) {
    ClearMaterials(object);
}

void MaterialExtensions::DestroyWithMaterials(Engine::GameObject& object) {
    // Must come first, while the object's renderers can still be reached.
    ClearMaterials(object);
    Engine::GameObject::Destroy(&object);
}

Engine::RectTransform* RectTransformExtensions::RectTransform(Engine::GameObject& object) {
    return dynamic_cast<Engine::RectTransform*>(&object.GetTransform());
}

Engine::RectTransform* RectTransformExtensions::RectTransform(Engine::Component& component) {
    return RectTransform(component.GetGameObject());
}

} // namespace Quillon::Common::Extensions
