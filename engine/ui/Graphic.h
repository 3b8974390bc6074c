#pragma once

#include "engine/core/Component.h"
#include "engine/reactive/Disposable.h"
#include "engine/core/Color.h"
#include "engine/display/Material.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <string>

namespace Engine {

class Canvas;
class RectTransform;

// Base of everything a canvas draws. A graphic has an authored colour and material, whether
// pointer hits may land on it (raycastTarget), and a tint that selectables fade between
// state colours. It is drawn with DrawColor(): colour times tint, its alpha also multiplied
// by the canvas groups above. Adding one installs a RectTransform on its object.
// Only subclasses (Image, Text, ...) can be created.
class Graphic : public Component {
public:
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color);
    const Material& GetMaterial() const { return _material; }
    void SetMaterial(Material material);
    void SetMaterialFloat(const std::string& name, float value);
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool value) { _raycastTarget = value; }
    // A backdrop that senses the pointer everywhere (a gesture surface) but lets a 3D object
    // under the pointer take it first; every other graphic blocks what lies behind it.
    bool YieldsToWorld() const { return _yieldsToWorld; }
    void SetYieldsToWorld(bool value) { _yieldsToWorld = value; }

    // The transition tint (white unless a selectable set one).
    const Color& Tint() const { return _tint; }
    // Moves the tint to `target` over `duration` seconds of unscaled time (at once for 0).
    void CrossFadeTint(const Color& target, float duration);
    bool IsFading() const { return static_cast<bool>(_fade); }

    // Colour times tint, with alpha multiplied by the enclosing canvas groups.
    Color DrawColor() const;
    float EffectiveAlpha() const { return DrawColor().a; }

    RectTransform& GetRectTransform() const;
    // The nearest canvas on this object or above; nullptr when not under one.
    Canvas* GetCanvas() const;

    // Whether a pointer at this screen point lands on the graphic (inside its rectangle).
    virtual bool Raycast(glm::vec2 screenPoint) const;

    // Rises on every visual change, so a renderer can keep what it built until then.
    std::uint64_t VisualVersion() const { return _visualVersion; }

protected:
    Graphic() = default;
    void OnAttached(const ComponentTypeInfo& info) override;
    void SetVisualDirty() { ++_visualVersion; }
    virtual void OnColorChanged() {}

private:
    void StepFade();

    Color _color = Color::White();
    Material _material{"UI/Default"};
    bool _raycastTarget = true;
    bool _yieldsToWorld = false;

    Color _tint = Color::White();
    Color _fadeFrom, _fadeTo;
    double _fadeStart = 0;
    double _fadeDuration = 0;
    Subscription _fade;
    std::uint64_t _visualVersion = 0;
};

} // namespace Engine
