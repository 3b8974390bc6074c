#pragma once

#include "engine/core/Component.h"
#include "engine/reactive/Signal.h"
#include "engine/ui/EventData.h"

namespace Engine {
template <class T>
class TypeBuilder;
}

namespace Vellum::HyperCasualTemplate::Infos {

// Turns a pointer click on a 3D object into a signal. The pointer reaches the object through
// a ray from the main camera into the physics world, and only when no UI element that takes
// raycasts lies over it; the collider may sit on the object or on one of its children.
class Clickable : public Engine::Component, public Engine::IPointerClickHandler {
public:
    Engine::Signal<> OnClick;
    // A developer shortcut: it answers clicks only when the game runs in developer mode.
    bool devOnly = false;

    void OnPointerClick(const Engine::PointerEventData& eventData) override;
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(Engine::TypeBuilder<Clickable>& t);
};

} // namespace Vellum::HyperCasualTemplate::Infos
