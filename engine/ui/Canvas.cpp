/*
 * Answers sorting, scale and pointer questions for canvases and flattens the active object trees
 * into one draw list. CollectDrawList walks the scenes with Visit, which opens batches through
 * NewBatch and fills them with graphics, then sorts the batches and joins them. The walk's storage
 * is static and shared between calls, so one collection must finish before the next begins. Scale
 * questions go to the outermost canvas, whose CanvasScaler turns the screen size into a factor.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiScreen.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace Engine {

void Canvas::OnAttached(const ComponentTypeInfo&) {
    GetGameObject().UseTransform<RectTransform>();
}

void Canvas::SetRenderMode(CanvasRenderMode mode) {
    if (mode != CanvasRenderMode::ScreenSpaceOverlay) throw std::invalid_argument("mode");
    _renderMode = mode;
}

bool Canvas::IsRootCanvas() const {
    const GameObject* parent = GetGameObject().Parent();
    return !parent || !parent->GetComponentInParent<Canvas>();
}

Canvas* Canvas::RootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    // The walk goes on to the top instead of stopping at the first hit, so the last canvas found
    // is the outermost. Disabled canvases count too.
    for (GameObject* o = GetGameObject().Parent(); o; o = o->Parent())
        if (auto* c = o->GetComponent<Canvas>()) root = c;
    return root;
}

int Canvas::EffectiveSortingOrder() const {
    if (IsRootCanvas() || _overrideSorting) return _sortingOrder;
    // A canvas that isn't a root has a parent with a canvas at or above it, so neither pointer
    // needs a check. With a root of order 5, a nested canvas of order 9 that doesn't override
    // sorting yields 5.
    return GetGameObject().Parent()->GetComponentInParent<Canvas>()->EffectiveSortingOrder();
}

float Canvas::ScaleFactor() const {
    const Canvas* root = RootCanvas();
    // Only the root's object is searched, so a scaler on a nested canvas has no effect.
    const auto* scaler = root->GetComponent<CanvasScaler>();
    if (!scaler || !scaler->Enabled()) return 1.0f;
    return scaler->ComputeScaleFactor(UiScreenSize());
}

glm::vec2 Canvas::CanvasSize() const {
    return UiScreenSize() / ScaleFactor();
}

RectTransform& Canvas::GetRectTransform() const {
    return GetGameObject().UseTransform<RectTransform>();
}

bool Canvas::ReceivesPointerEvents() const {
    if (!IsActiveAndEnabled()) return false;
    for (auto* raycaster : GetGameObject().GetComponents<GraphicRaycaster>())
        if (raycaster->IsActiveAndEnabled()) return true;
    return false;
}

namespace {
struct Batch {
    Canvas* sortingCanvas = nullptr;
    int order = 0;
    std::vector<UiDrawEntry> entries;
};

// Reused from call to call, so a steady UI collects its draw list without allocating.
struct DrawListState {
    std::vector<Batch> batches;
    // Batches from this index on are leftovers of earlier calls, kept for the capacity of their
    // entries.
    std::size_t used = 0;
    std::vector<std::size_t> sorted;
};

// Hands out an index, not a reference, because a later emplace_back may move the batches.
std::size_t NewBatch(DrawListState& state, Canvas* canvas) {
    if (state.used == state.batches.size()) state.batches.emplace_back();
    Batch& batch = state.batches[state.used];
    batch.sortingCanvas = canvas;
    batch.order = canvas->SortingOrder();
    batch.entries.clear();
    return state.used++;
}

// A negative `batch` means no canvas has been met yet: graphics there are skipped, but the
// children are still searched.
void Visit(GameObject& object, std::ptrdiff_t batch, Canvas* nearest, DrawListState& state) {
    if (!object.ActiveInHierarchy()) return;
    if (auto* canvas = object.GetComponent<Canvas>()) {
        // Leaves before the children, so even an enabled canvas that overrides sorting further
        // down draws nothing.
        if (!canvas->Enabled()) return;
        if (batch < 0 || canvas->OverrideSorting() || canvas->IsRootCanvas())
            batch = static_cast<std::ptrdiff_t>(NewBatch(state, canvas));
        nearest = canvas;
    }
    if (batch >= 0) {
        // This reference must not be used after the recursion below, which can grow the vector and
        // leave it dangling.
        Batch& b = state.batches[static_cast<std::size_t>(batch)];
        for (const auto& component : object.Components())
            if (auto* graphic = dynamic_cast<Graphic*>(component.get());
                graphic && graphic->IsActiveAndEnabled())
                b.entries.push_back({graphic, nearest, b.sortingCanvas, b.order});
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        Visit(*object.Child(i), batch, nearest, state);
}

void VisitScene(const Scene* scene, DrawListState& state) {
    if (!scene) return;
    for (std::size_t i = 0; i < scene->RootCount(); ++i)
        if (GameObject* root = scene->RootAt(i); !root->IsDestroyed()) Visit(*root, -1, nullptr, state);
}
} // namespace

void Canvas::CollectDrawList(std::vector<UiDrawEntry>& out) {
    static DrawListState state;
    state.used = 0;
    Runtime& rt = Runtime::Current();
    for (const auto& scene : rt.Scenes())
        VisitScene(scene.get(), state);
    // Visited last, so at equal order its batches draw over those of the scenes above.
    VisitScene(rt.FindPersistentScene(), state);
    state.sorted.clear();
    for (std::size_t i = 0; i < state.used; ++i)
        state.sorted.push_back(i);
    // Ties keep hierarchy order through the index. std::stable_sort would do the same but gets
    // a fresh merge buffer from the heap on every call, that is every frame.
    std::sort(state.sorted.begin(), state.sorted.end(), [&](std::size_t a, std::size_t b) {
        const int orderA = state.batches[a].order, orderB = state.batches[b].order;
        // Orders 1, 0, 1 at indices 0, 1, 2 sort to 1, 0, 2.
        return orderA != orderB ? orderA < orderB : a < b;
    });
    out.clear();
    for (std::size_t index : state.sorted) {
        const auto& entries = state.batches[index].entries;
        out.insert(out.end(), entries.begin(), entries.end());
    }
}

std::vector<UiDrawEntry> Canvas::CollectDrawList() {
    std::vector<UiDrawEntry> out;
    CollectDrawList(out);
    return out;
}

// ---- CanvasScaler ---------------------------------------------------------------------------

void CanvasScaler::SetScaleFactor(float factor) {
    // Written as a negated comparison so that NaN is rejected as well.
    if (!(factor > 0.0f)) throw std::invalid_argument("scaleFactor");
    _scaleFactor = factor;
}

void CanvasScaler::SetReferenceResolution(glm::vec2 resolution) {
    if (!(resolution.x > 0.0f) || !(resolution.y > 0.0f)) throw std::invalid_argument("referenceResolution");
    _referenceResolution = resolution;
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
    _matchWidthOrHeight = std::isnan(match) ? 0.0f : std::clamp(match, 0.0f, 1.0f);
}

float CanvasScaler::ComputeScaleFactor(glm::vec2 screenSize) const {
    if (_scaleMode == ScaleMode::ConstantPixelSize) return _scaleFactor;
    // Blending in log space: halfway between a 2x and a 0.5x ratio is 1x, not 1.25x.
    const float logWidth = std::log2(screenSize.x / _referenceResolution.x);
    const float logHeight = std::log2(screenSize.y / _referenceResolution.y);
    // With a 750x1334 reference, a 1500x1334 screen gives logs 1 and 0; a match of 0.5 blends them
    // to 0.5, a factor of about 1.41.
    const float blended = logWidth + (logHeight - logWidth) * _matchWidthOrHeight;
    return std::exp2(blended);
}

} // namespace Engine
