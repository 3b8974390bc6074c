#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/reactive/Signal.h"
#include "engine/reactive/Stream.h"
#include "engine/ui/CanvasGroupChain.h"
#include "engine/ui/EventData.h"

namespace Engine {

class Graphic;

enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Disabled = 3 };
enum class SelectableTransition { None = 0, ColorTint = 1 };

// Base of controls the pointer can operate. It follows hover and press and shows its state by
// tinting its target graphic (the Graphic on its object unless another is set): the state's
// colour times colorMultiplier, reached over fadeDuration seconds of unscaled time.
//
// It is interactable when its own flag and the canvas groups above allow it; otherwise it
// shows the disabled colour and its subclasses react to nothing (pointer events still stop at
// it, so whatever lies below gets nothing either). Subclasses extend the pointer handlers and
// call the base versions.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    Selectable() = default;

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool value);
    // Own flag, canvas groups, and being active and enabled.
    bool IsInteractable() const;

    SelectableTransition Transition() const { return _transition; }
    void SetTransition(SelectableTransition transition);
    // The graphic set, or else the first Graphic on this object.
    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);

    const Color& NormalColor() const { return _normalColor; }
    void SetNormalColor(const Color& color);
    const Color& HighlightedColor() const { return _highlightedColor; }
    void SetHighlightedColor(const Color& color);
    const Color& PressedColor() const { return _pressedColor; }
    void SetPressedColor(const Color& color);
    const Color& DisabledColor() const { return _disabledColor; }
    void SetDisabledColor(const Color& color);
    float ColorMultiplier() const { return _colorMultiplier; }
    // Throws std::invalid_argument("colorMultiplier") when negative.
    void SetColorMultiplier(float multiplier);
    float FadeDuration() const { return _fadeDuration; }
    // Throws std::invalid_argument("fadeDuration") when negative.
    void SetFadeDuration(float seconds);

    SelectionState CurrentState() const { return _state; }
    bool IsPointerInside() const { return _pointerInside; }
    bool IsPointerDown() const { return _pointerDown; }

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;
    void OnPointerEnter(const PointerEventData& eventData) override;
    void OnPointerExit(const PointerEventData& eventData) override;

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

protected:
    void OnAttached(const ComponentTypeInfo& info) override;
    // Re-evaluates the state and starts the transition when it changed (or always, `force`).
    void RefreshState(bool instant, bool force = false);

private:
    SelectionState EvaluateState() const;
    Color StateColor(SelectionState state) const;

    bool _interactable = true;
    SelectableTransition _transition = SelectableTransition::ColorTint;
    Ref<Graphic> _targetGraphic;
    Color _normalColor = Color::White();
    Color _highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color _pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color _disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float _colorMultiplier = 1.0f;
    float _fadeDuration = 0.1f;

    // Asked every frame, so the canvas groups above are looked up once, not per frame.
    mutable CanvasGroupChain _groups;
    // What the groups and the hierarchy were when Update last worked out the state.
    std::uint64_t _seenGroups = 0;
    std::uint64_t _seenHierarchy = 0;
    bool _seenUpToDate = false;
    SelectionState _state = SelectionState::Normal;
    bool _pointerInside = false;
    bool _pointerDown = false;
};

// A push button: a click of the primary button while interactable raises OnClick.
class Button : public Selectable, public IPointerClickHandler {
public:
    Button() = default;

    Signal<>& OnClick() { return _onClick; }
    Stream<Unit> ClickStream() { return _onClick.AsStream(); }

    void OnPointerClick(const PointerEventData& eventData) override;

private:
    Signal<> _onClick;
};

} // namespace Engine
