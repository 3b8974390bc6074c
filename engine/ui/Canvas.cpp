#include "engine/ui/Canvas.h"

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
    for (GameObject* o = GetGameObject().Parent(); o; o = o->Parent())
        if (auto* c = o->GetComponent<Canvas>()) root = c;
    return root;
}

int Canvas::EffectiveSortingOrder() const {
    if (IsRootCanvas() || _overrideSorting) return _sortingOrder;
    return GetGameObject().Parent()->GetComponentInParent<Canvas>()->EffectiveSortingOrder();
}

float Canvas::ScaleFactor() const {
    const Canvas* root = RootCanvas();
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
    Canvas* sortingCanvas;
    int order;
    std::vector<UiDrawEntry> entries;
};

void Visit(GameObject& object, Batch* batch, Canvas* nearest, std::vector<std::unique_ptr<Batch>>& batches) {
    if (!object.ActiveInHierarchy()) return;
    if (auto* canvas = object.GetComponent<Canvas>()) {
        if (!canvas->Enabled()) return;
        if (!batch || canvas->OverrideSorting() || canvas->IsRootCanvas()) {
            batches.push_back(std::make_unique<Batch>(Batch{canvas, canvas->SortingOrder(), {}}));
            batch = batches.back().get();
        }
        nearest = canvas;
    }
    if (batch)
        for (Graphic* graphic : object.GetComponents<Graphic>())
            if (graphic->IsActiveAndEnabled())
                batch->entries.push_back({graphic, nearest, batch->sortingCanvas, batch->order});
    for (GameObject* child : object.Children())
        Visit(*child, batch, nearest, batches);
}
} // namespace

std::vector<UiDrawEntry> Canvas::CollectDrawList() {
    std::vector<std::unique_ptr<Batch>> batches;
    for (GameObject* root : GameObject::AllRoots())
        Visit(*root, nullptr, nullptr, batches);
    std::stable_sort(batches.begin(), batches.end(),
                     [](const auto& a, const auto& b) { return a->order < b->order; });
    std::vector<UiDrawEntry> out;
    for (auto& batch : batches)
        out.insert(out.end(), batch->entries.begin(), batch->entries.end());
    return out;
}

// ---- CanvasScaler ---------------------------------------------------------------------------

void CanvasScaler::SetScaleFactor(float factor) {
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
    const float blended = logWidth + (logHeight - logWidth) * _matchWidthOrHeight;
    return std::exp2(blended);
}

} // namespace Engine
