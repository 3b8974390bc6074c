#pragma once

#include "engine/core/Component.h"

#include <glm/vec2.hpp>

namespace Engine {
template <class T>
class TypeBuilder;
}

namespace Vellum::HyperCasualTemplate::Gui {

// Lays the active children of its object out in rows of `columns` cells, left to right and
// top to bottom, the block centred horizontally and hung from the top edge.
class TileGrid : public Engine::Component {
public:
    void LateUpdate() override { Layout(); }
    void Layout();

    static void Describe(Engine::TypeBuilder<TileGrid>& t);

    // Editor-set.
    int columns = 3;
    glm::vec2 cellSize{200.0f, 200.0f};
    glm::vec2 spacing{24.0f, 24.0f};
    float top = 0; // gap above the first row
};

// A one-shot pop on its object (grows and fades out on unscaled time), then destroys it.
class UnlockFx : public Engine::Component {
public:
    void Update() override;

    static void Describe(Engine::TypeBuilder<UnlockFx>& t);

    // Editor-set.
    float duration = 0.5f;
    float startScale = 0.6f;
    float endScale = 1.5f;

private:
    float _time = 0;
};

} // namespace Vellum::HyperCasualTemplate::Gui
