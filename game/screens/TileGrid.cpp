#include "game/screens/TileGrid.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Vellum::HyperCasualTemplate::Gui {

void TileGrid::Layout() {
    const int perRow = std::max(1, columns);
    int index = 0;
    for (auto* child : GetGameObject().Children()) {
        if (!child->ActiveSelf()) continue;
        auto& rect = Engine::RectTransformOf(*child);
        const int row = index / perRow, column = index % perRow;
        const float rowWidth =
            static_cast<float>(perRow) * cellSize.x + static_cast<float>(perRow - 1) * spacing.x;
        rect.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
        rect.SetPivot({0.5f, 0.5f});
        rect.SetSizeDelta(cellSize);
        rect.SetAnchoredPosition(
            {-rowWidth / 2 + cellSize.x / 2 + static_cast<float>(column) * (cellSize.x + spacing.x),
             -top - cellSize.y / 2 - static_cast<float>(row) * (cellSize.y + spacing.y)});
        ++index;
    }
}

void TileGrid::Describe(Engine::TypeBuilder<TileGrid>& t) {
    t.Field("columns", &TileGrid::columns)
        .Field("cellSize", &TileGrid::cellSize)
        .Field("spacing", &TileGrid::spacing)
        .Field("top", &TileGrid::top);
}

void UnlockFx::Update() {
    _time += static_cast<float>(Engine::Time::UnscaledDeltaTime());
    const float s = duration > 0 ? std::min(1.0f, _time / duration) : 1.0f;
    const float scale = startScale + (endScale - startScale) * s;
    Engine::RectTransformOf(GetGameObject()).SetLocalScale({scale, scale, 1.0f});
    if (auto* group = GetGameObject().GetComponent<Engine::CanvasGroup>()) group->SetAlpha(1.0f - s);
    if (s >= 1.0f) Engine::GameObject::Destroy(&GetGameObject());
}

void UnlockFx::Describe(Engine::TypeBuilder<UnlockFx>& t) {
    t.Field("duration", &UnlockFx::duration)
        .Field("startScale", &UnlockFx::startScale)
        .Field("endScale", &UnlockFx::endScale);
}

} // namespace Vellum::HyperCasualTemplate::Gui
