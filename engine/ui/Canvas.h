#pragma once

#include "engine/core/Component.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

namespace Engine {

class Canvas;
class Graphic;
class RectTransform;

// How a canvas is put on screen. Only the screen-space overlay exists: drawn over everything,
// covering the screen, one canvas pixel per screen pixel times the scale factor.
enum class CanvasRenderMode { ScreenSpaceOverlay = 0 };

// Extra vertex data the canvas's shaders want besides position, colour and first UV set.
enum class ShaderChannels : std::uint32_t {
    None = 0,
    TexCoord1 = 1u << 0,
    TexCoord2 = 1u << 1,
    TexCoord3 = 1u << 2,
    Normal = 1u << 3,
    Tangent = 1u << 4,
};
constexpr ShaderChannels operator|(ShaderChannels a, ShaderChannels b) {
    return static_cast<ShaderChannels>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr ShaderChannels operator&(ShaderChannels a, ShaderChannels b) {
    return static_cast<ShaderChannels>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
constexpr ShaderChannels operator~(ShaderChannels a) {
    return static_cast<ShaderChannels>(~static_cast<std::uint32_t>(a) & 0x1Fu);
}
constexpr bool HasChannel(ShaderChannels set, ShaderChannels channel) {
    return (set & channel) == channel && channel != ShaderChannels::None;
}

// A graphic to draw, in draw order, with the canvases that decide where and in which batch.
struct UiDrawEntry {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;        // nearest canvas of the graphic
    Canvas* sortingCanvas = nullptr; // root or override-sorting canvas whose order applies
    int sortingOrder = 0;
};

// The root of a UI tree. Its object's RectTransform covers the screen (in canvas units, that is
// screen pixels divided by the scale factor of a CanvasScaler on the same object).
//
// Draw order: root canvases, and nested canvases that override sorting, each form a batch
// sorted by sortingOrder (ties: hierarchy order); inside a batch graphics draw depth-first in
// sibling order, parents before children. Nested canvases without override sorting draw
// inside their parent's batch. A disabled canvas draws nothing and receives no pointer
// events, nor does anything under it.
class Canvas : public Component {
public:
    Canvas() = default;

    CanvasRenderMode RenderMode() const { return _renderMode; }
    void SetRenderMode(CanvasRenderMode mode);
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    // Only for nested canvases: draw in an own batch sorted by this canvas's sortingOrder.
    bool OverrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool value) { _overrideSorting = value; }
    ShaderChannels AdditionalShaderChannels() const { return _additionalShaderChannels; }
    void SetAdditionalShaderChannels(ShaderChannels channels) { _additionalShaderChannels = channels; }

    bool IsRootCanvas() const;
    // The outermost canvas above (or this one).
    Canvas* RootCanvas() const;
    // The sorting order that applies to this canvas's batch.
    int EffectiveSortingOrder() const;
    // Canvas units to screen pixels (from the root canvas's scaler; 1 without one).
    float ScaleFactor() const;
    // The root canvas's size in canvas units (the screen divided by the scale factor).
    glm::vec2 CanvasSize() const;
    // This canvas's rectangle in screen pixels.
    RectTransform& GetRectTransform() const;
    bool ReceivesPointerEvents() const;

    // Every graphic of every enabled canvas in the loaded scenes, in draw order (last on top).
    static std::vector<UiDrawEntry> CollectDrawList();
    // The same into `out`, reusing its storage (and the walk's own), for per-frame drawing.
    static void CollectDrawList(std::vector<UiDrawEntry>& out);

protected:
    void OnAttached(const ComponentTypeInfo& info) override;

private:
    CanvasRenderMode _renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    int _sortingOrder = 0;
    bool _overrideSorting = false;
    ShaderChannels _additionalShaderChannels = ShaderChannels::None;
};

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

// Sets the scale factor of the root canvas on its object. Constant pixel size: a fixed factor.
// Scale with screen size: the factor that maps the reference resolution to the screen,
// blending the width ratio and the height ratio logarithmically by matchWidthOrHeight
// (0: match width, 1: match height), so that halfway keeps the geometric mean.
class CanvasScaler : public Component {
public:
    CanvasScaler() = default;

    ScaleMode UiScaleMode() const { return _scaleMode; }
    void SetUiScaleMode(ScaleMode mode) { _scaleMode = mode; }
    float ScaleFactor() const { return _scaleFactor; }
    // Throws std::invalid_argument("scaleFactor") unless positive.
    void SetScaleFactor(float factor);
    glm::vec2 ReferenceResolution() const { return _referenceResolution; }
    // Throws std::invalid_argument("referenceResolution") unless both sides are positive.
    void SetReferenceResolution(glm::vec2 resolution);
    float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float match); // clamped to 0..1

    // The canvas scale factor for a screen of the given pixel size.
    float ComputeScaleFactor(glm::vec2 screenSize) const;

private:
    ScaleMode _scaleMode = ScaleMode::ConstantPixelSize;
    float _scaleFactor = 1.0f;
    glm::vec2 _referenceResolution{750.0f, 1334.0f};
    float _matchWidthOrHeight = 0.0f;
};

// A canvas receives pointer events only with an enabled GraphicRaycaster on its object
// (nested canvases included: each needs its own).
class GraphicRaycaster : public Component {
public:
    GraphicRaycaster() = default;
};

} // namespace Engine
