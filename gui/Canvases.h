#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include <glm/vec2.hpp>

#include <vector>

namespace Engine {
template <class T>
class TypeBuilder;
class Animator;
} // namespace Engine

namespace Vellum::Gui::Canvases {

// A root canvas of the GUI that survives scene loads and sizes its UI for the screen width
// (authored for 1080 pixels across).
class CanvasBase : public Engine::Component {
public:
    static constexpr float c_ReferenceWidth = 1080.0f;

    Engine::RectTransform* CanvasRectTransform() const { return _canvasTransform; }
    Engine::UiRect CanvasRect() const {
        return _canvasTransform ? _canvasTransform->Rect() : Engine::UiRect{};
    }
    Engine::Canvas* CanvasObject() const { return _canvas.Get(); }

    void Awake() override;
    void Start() override;

protected:
    // The set-up of a canvas, run from Awake by the concrete canvases.
    void SetUpCanvas();

    Engine::Ref<Engine::CanvasScaler> _canvasScaler;
    Engine::RectTransform* _canvasTransform = nullptr;
    Engine::Ref<Engine::Canvas> _canvas;
    bool _setUp = false;
};

// The one root canvas every screen, dialog and the modal blocker live under; it carries the
// full-screen fade layer.
class StaticCanvas : public CanvasBase {
public:
    static StaticCanvas* Instance() { return s_instance.Get(); }

    Engine::CanvasGroup* FadeCanvasGroup() const { return fadeCanvasGroup.Get(); }
    void SetInputBlock(bool blocked) { _inputBlocked = blocked; }
    bool InputBlocked() const { return _inputBlocked; }
    glm::vec2 ReferenceResolution();

    void Awake() override;
    void Update() override;

    static void Describe(Engine::TypeBuilder<StaticCanvas>& t);

    Engine::Ref<Engine::CanvasGroup> fadeCanvasGroup; // editor-set

    // The animators watched for one-shot "Open" / "Close" states.
    std::size_t WatchedAnimatorCount() const { return currentAnimators.size(); }

private:
    Engine::CanvasGroup* OwnCanvasGroup();
    void RefreshAnimators();
    bool AnyAnimatorOpeningOrClosing() const;

    static inline Engine::Ref<StaticCanvas> s_instance;
    bool _inputBlocked = false;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    int trackedStates[2];
    std::vector<Engine::Ref<Engine::Animator>> currentAnimators;
    std::size_t childCount = 0;

public:
    StaticCanvas();
};

// A second root canvas with two containers for GUI pieces created by other code.
class DynamicCanvas : public CanvasBase {
public:
    static DynamicCanvas* Instance() { return s_instance.Get(); }

    Engine::RectTransform* PersistentContainer() const;
    Engine::RectTransform* TemporaryContainer() const;
    glm::vec2 Resolution() const;

    // Enables or disables the canvas of every direct child that is active itself; children
    // without a canvas are left alone.
    void SetCanvasesEnabled(bool enabled);

    void Awake() override;
    void OnDestroy() override;

    static void Describe(Engine::TypeBuilder<DynamicCanvas>& t);

    Engine::Ref<Engine::GameObject> _persistentContainer; // editor-set
    Engine::Ref<Engine::GameObject> _temporaryContainer;  // editor-set

private:
    static inline Engine::Ref<DynamicCanvas> s_instance;
};

} // namespace Vellum::Gui::Canvases
