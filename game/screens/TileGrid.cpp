/*
 * Places tiles in centred rows and plays a short pop effect. TileGrid recomputes each active
 * child's rectangle from its index on every LateUpdate, so rows close up when a tile is hidden.
 * UnlockFx turns elapsed time into a 0 to 1 progress that drives scale and alpha together, and
 * removes its object at the end.
 */
#include "game/screens/TileGrid.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <vector>

namespace Vellum::HyperCasualTemplate::Gui {

void TileGrid::Layout() {
    // At least one column, as zero would divide by zero below.
    const int perRow = std::max(1, columns);
    std::vector<Engine::GameObject*> cells;
    for (auto* child : GetGameObject().Children())
        if (child->ActiveSelf()) cells.push_back(child);
    const int count = static_cast<int>(cells.size());
    for (int index = 0; index < count; ++index) {
        auto& rect = Engine::RectTransformOf(*cells[static_cast<std::size_t>(index)]);
        const int row = index / perRow, column = index % perRow;
        // Each row is centred on its own, so a short last row (or a few marks) sits in the middle.
        const int inRow = std::min(perRow, count - row * perRow);
        const float rowWidth =
            static_cast<float>(inRow) * cellSize.x + static_cast<float>(inRow - 1) * spacing.x;
        rect.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
        rect.SetPivot({0.5f, 0.5f});
        rect.SetSizeDelta(cellSize);
        // With 4 cells, 3 columns and the default sizes, the first row is 648 wide and its centres
        // lie at x -224, 0 and 224; the fourth cell is alone in a row 200 wide, so it sits at x 0,
        // y -324.
        rect.SetAnchoredPosition(
            {-rowWidth / 2 + cellSize.x / 2 + static_cast<float>(column) * (cellSize.x + spacing.x),
             -top - cellSize.y / 2 - static_cast<float>(row) * (cellSize.y + spacing.y)});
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
    // Halfway through the default 0.5 s, s is 0.5, the scale 1.05 and the alpha 0.5. A duration of
    // zero or less ends the effect on its first update.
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
