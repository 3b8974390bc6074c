#pragma once

#include "engine/core/Transform.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include <array>
#include <string>

namespace Engine {

class GameObject;

// An axis-aligned rectangle: lower-left corner and size (y grows upwards).
struct UiRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    float XMin() const { return x; }
    float YMin() const { return y; }
    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    glm::vec2 Min() const { return {x, y}; }
    glm::vec2 Max() const { return {x + width, y + height}; }
    glm::vec2 Size() const { return {width, height}; }
    glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges included.
    bool Contains(glm::vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    friend bool operator==(const UiRect&, const UiRect&) = default;
};

enum class RectAxis { Horizontal = 0, Vertical = 1 };

// The transform of UI objects: a rectangle placed relative to its parent's rectangle.
//
// Spaces. Every rectangle has a local space with its origin at the rectangle's lower-left
// corner, in canvas units, y up. Rect() is expressed in the parent rectangle's local space
// (for the object carrying a root Canvas: the canvas itself, {0, 0, screen / scale factor}).
// The parent rectangle is the nearest ancestor with a RectTransform; plain transforms in
// between do not move or resize anything. Without any, the parent is the screen in pixels.
// Screen points are pixels with the origin at the lower-left corner of the screen (see
// UiScreen for converting window coordinates).
//
// Placement. The anchors (fractions of the parent rectangle, 0..1) give a reference area;
// offsetMin/offsetMax move its lower-left and upper-right edges. Equivalently, anchoredPosition
// is where the pivot sits relative to the pivot-weighted point between the anchors, and
// sizeDelta is how much larger than the anchor area the rectangle is. Both views are kept
// consistent: offsetMin = anchoredPosition - sizeDelta * pivot and
// offsetMax = anchoredPosition + sizeDelta * (1 - pivot).
//
// The Transform's local rotation and scale apply around the pivot (they do not change Rect(),
// only where it ends up on screen). The Transform's local position is not used: anchors and
// offsets place the rectangle. Draw and hit order follow the object's sibling index.
class RectTransform : public Transform {
public:
    explicit RectTransform(GameObject& owner) : Transform(owner) {}

    const glm::vec2& AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(glm::vec2 value);
    const glm::vec2& AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(glm::vec2 value);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    const glm::vec2& Pivot() const { return _pivot; }
    void SetPivot(glm::vec2 value);
    const glm::vec2& AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(glm::vec2 value);
    const glm::vec2& SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(glm::vec2 value);

    glm::vec2 OffsetMin() const { return _anchoredPosition - _sizeDelta * _pivot; }
    // Moves the lower-left edges, keeping the upper-right ones.
    void SetOffsetMin(glm::vec2 value);
    glm::vec2 OffsetMax() const { return _anchoredPosition + _sizeDelta * (glm::vec2(1.0f) - _pivot); }
    // Moves the upper-right edges, keeping the lower-left ones.
    void SetOffsetMax(glm::vec2 value);
    // Anchors to the parent's full rectangle with the given edge offsets (zero: fill it).
    void Stretch(glm::vec2 offsetMin = glm::vec2(0.0f), glm::vec2 offsetMax = glm::vec2(0.0f));
    // Sets the size along one axis without touching the anchors.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);

    // The rectangle in the parent rectangle's local space.
    UiRect Rect() const;
    glm::vec2 Size() const { return Rect().Size(); }
    // The parent rectangle in its own local space: {0, 0, width, height}.
    UiRect ParentRect() const;
    RectTransform* ParentRectTransform() const;
    // True on the object of a root canvas, whose rectangle is the screen.
    bool IsCanvasRoot() const;

    // From this rectangle's local space to its parent's (screen pixels for a root canvas).
    glm::mat4 RectToParentMatrix() const;
    // From this rectangle's local space to screen pixels.
    glm::mat4 LocalToScreenMatrix() const;
    // Corners in screen pixels: lower-left, upper-left, upper-right, lower-right.
    std::array<glm::vec2, 4> ScreenCorners() const;
    // The screen-pixel bounds of the rectangle (its corners' bounding box).
    UiRect WorldRect() const;

    // The screen point in this rectangle's local space; false when the rectangle is seen edge-on.
    bool ScreenPointToLocalPointInRectangle(glm::vec2 screenPoint, glm::vec2& local) const;
    bool RectangleContainsScreenPoint(glm::vec2 screenPoint) const;

    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(-1); }

private:
    glm::vec2 _anchorMin{0.5f, 0.5f};
    glm::vec2 _anchorMax{0.5f, 0.5f};
    glm::vec2 _pivot{0.5f, 0.5f};
    glm::vec2 _anchoredPosition{0.0f, 0.0f};
    glm::vec2 _sizeDelta{100.0f, 100.0f};
};

// A scene object with a RectTransform, under `parent` (or a root of the active scene).
GameObject* CreateUiObject(std::string name, GameObject* parent = nullptr);
// The object's RectTransform, installed if it still has a plain transform.
RectTransform& RectTransformOf(GameObject& object);

} // namespace Engine
