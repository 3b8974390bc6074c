/*
 * Derives a UI rectangle from its anchors, pivot, position and size, and maps it between local
 * space and screen pixels. Rect asks for the parent's size, which in turn asks its own parent, up
 * to a root canvas or the screen; results are computed on each call and not stored. The matrices
 * build on Rect, and the corner, bounds and hit tests build on the matrices. Setters that change
 * placement end in Touch.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiScreen.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace Engine {

void RectTransform::SetAnchorMin(glm::vec2 value) {
    _anchorMin = value;
    Touch();
}
void RectTransform::SetAnchorMax(glm::vec2 value) {
    _anchorMax = value;
    Touch();
}
void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    _anchorMin = min;
    _anchorMax = max;
    Touch();
}
void RectTransform::SetPivot(glm::vec2 value) {
    _pivot = value;
    Touch();
}
void RectTransform::SetAnchoredPosition(glm::vec2 value) {
    _anchoredPosition = value;
    Touch();
}
void RectTransform::SetSizeDelta(glm::vec2 value) {
    _sizeDelta = value;
    Touch();
}

void RectTransform::SetOffsetMin(glm::vec2 value) {
    // Read before sizeDelta changes, because the upper offset is derived from it. With pivot 0.5
    // and offsets -50 to 50, a new minimum of -30 gives size 80 and position -30 + 40 = 10, so the
    // maximum is still 50.
    const glm::vec2 max = OffsetMax();
    _sizeDelta = max - value;
    _anchoredPosition = value + _sizeDelta * _pivot;
    Touch();
}

void RectTransform::SetOffsetMax(glm::vec2 value) {
    // The lower offset depends on sizeDelta too, so it is saved before the size is overwritten.
    const glm::vec2 min = OffsetMin();
    _sizeDelta = value - min;
    _anchoredPosition = min + _sizeDelta * _pivot;
    Touch();
}

void RectTransform::Stretch(glm::vec2 offsetMin, glm::vec2 offsetMax) {
    _anchorMin = glm::vec2(0.0f);
    _anchorMax = glm::vec2(1.0f);
    _sizeDelta = offsetMax - offsetMin;
    // Uses the pivot as it is; placing the pivot inside the new area makes both offsets come out
    // as given.
    _anchoredPosition = offsetMin + _sizeDelta * _pivot;
    Touch();
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    const int i = static_cast<int>(axis);
    const float parent = ParentRect().Size()[i];
    // sizeDelta counts only what goes beyond the anchor area: anchors 0 to 1 in a parent 800 wide
    // need 600 - 800 = -200 for a width of 600.
    _sizeDelta[i] = size - (_anchorMax[i] - _anchorMin[i]) * parent;
    Touch();
}

RectTransform* RectTransform::ParentRectTransform() const {
    for (GameObject* o = GetGameObject().Parent(); o; o = o->Parent())
        if (auto* rt = dynamic_cast<RectTransform*>(&o->GetTransform())) return rt;
    return nullptr;
}

bool RectTransform::IsCanvasRoot() const {
    const Canvas* canvas = GetGameObject().GetComponent<Canvas>();
    return canvas && canvas->IsRootCanvas();
}

UiRect RectTransform::ParentRect() const {
    if (const RectTransform* parent = ParentRectTransform()) {
        const UiRect r = parent->Rect();
        // The parent's own x and y are dropped, since children are placed from its lower-left
        // corner.
        return {0, 0, r.width, r.height};
    }
    const glm::vec2 screen = UiScreenSize();
    return {0, 0, screen.x, screen.y};
}

UiRect RectTransform::Rect() const {
    // The canvas dictates the size here, so this object's anchors and offsets are ignored.
    if (IsCanvasRoot()) {
        const glm::vec2 size = GetGameObject().GetComponent<Canvas>()->CanvasSize();
        return {0, 0, size.x, size.y};
    }
    const glm::vec2 parent = ParentRect().Size();
    // In an 800x600 parent, the default anchors, pivot and size give offsets -50 and 50, so the
    // corners are (350, 250) and (450, 350).
    const glm::vec2 lower = _anchorMin * parent + OffsetMin();
    const glm::vec2 upper = _anchorMax * parent + OffsetMax();
    return {lower.x, lower.y, upper.x - lower.x, upper.y - lower.y};
}

glm::mat4 RectTransform::RectToParentMatrix() const {
    if (IsCanvasRoot()) {
        // An overlay canvas covers the screen; its own rotation and scale do not apply.
        const float s = GetGameObject().GetComponent<Canvas>()->ScaleFactor();
        return glm::scale(glm::mat4(1.0f), glm::vec3(s, s, 1.0f));
    }
    const UiRect r = Rect();
    const glm::vec2 pivotOffset = r.Size() * _pivot;
    // Applied to a point from the last factor to the first: move the pivot to the origin, scale,
    // rotate, then move the pivot to its place in the parent. Another order would turn or scale
    // around the corner instead.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(r.Min() + pivotOffset, 0.0f));
    m *= glm::mat4_cast(LocalRotation());
    m = glm::scale(m, LocalScale());
    return glm::translate(m, glm::vec3(-pivotOffset, 0.0f));
}

glm::mat4 RectTransform::LocalToScreenMatrix() const {
    glm::mat4 m = RectToParentMatrix();
    if (IsCanvasRoot()) return m;
    for (const RectTransform* p = ParentRectTransform(); p; p = p->ParentRectTransform()) {
        // Each ancestor's matrix goes on the left because it acts after those nearer to the
        // rectangle.
        m = p->RectToParentMatrix() * m;
        // A root canvas already maps to screen pixels, so whatever lies above it must not be
        // applied.
        if (p->IsCanvasRoot()) break;
    }
    return m;
}

std::array<glm::vec2, 4> RectTransform::ScreenCorners() const {
    const glm::mat4 m = LocalToScreenMatrix();
    const glm::vec2 size = Rect().Size();
    auto map = [&](float x, float y) {
        const glm::vec4 p = m * glm::vec4(x, y, 0.0f, 1.0f);
        return glm::vec2(p.x, p.y);
    };
    return {map(0, 0), map(0, size.y), map(size.x, size.y), map(size.x, 0)};
}

UiRect RectTransform::WorldRect() const {
    const auto corners = ScreenCorners();
    // Seeded from a real corner, not zero, so the origin is not drawn into the bounds.
    glm::vec2 lo = corners[0], hi = corners[0];
    for (const auto& c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool RectTransform::ScreenPointToLocalPointInRectangle(glm::vec2 screenPoint, glm::vec2& local) const {
    // The overlay is seen straight on: a screen point is the line along z through it, which
    // meets the rectangle's plane (local z = 0) where the mapping's x and y match.
    const glm::mat4 m = LocalToScreenMatrix();
    // glm indexes columns first, so screen x is a * x + b * y and screen y is c * x + d * y, plus
    // the translation in column 3.
    const float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
    const float det = a * d - b * c;
    // Seen edge-on (or squashed to nothing) when the projected axes are parallel or vanish,
    // measured against the axes' full lengths.
    const float axes = glm::length(glm::vec3(m[0])) * glm::length(glm::vec3(m[1]));
    // The limit scales with the axes, so a tiny but undistorted rectangle still passes: at scale
    // 0.001 both det and axes are about 1e-6. On failure local is left unwritten.
    if (!(axes > 0.0f) || std::abs(det) < 1e-5f * axes) return false;
    const float sx = screenPoint.x - m[3][0];
    const float sy = screenPoint.y - m[3][1];
    // The inverse of the 2x2 part, applied after the translation has been taken off.
    local = {(d * sx - b * sy) / det, (a * sy - c * sx) / det};
    return true;
}

bool RectTransform::RectangleContainsScreenPoint(glm::vec2 screenPoint) const {
    glm::vec2 local;
    if (!ScreenPointToLocalPointInRectangle(screenPoint, local)) return false;
    const UiRect r = Rect();
    // The local point is relative to this rectangle's own corner, so the position from Rect, which
    // is in parent space, is replaced by zero.
    return UiRect{0, 0, r.width, r.height}.Contains(local);
}

int RectTransform::SiblingIndex() const {
    return GetGameObject().SiblingIndex();
}

void RectTransform::SetSiblingIndex(int index) {
    GetGameObject().SetSiblingIndex(index);
    Touch();
}

GameObject* CreateUiObject(std::string name, GameObject* parent) {
    GameObject* object = GameObject::Create(std::move(name), parent);
    // Installs the RectTransform at once, so callers get an object that can already be laid out.
    object->UseTransform<RectTransform>();
    return object;
}

RectTransform& RectTransformOf(GameObject& object) {
    return object.UseTransform<RectTransform>();
}

} // namespace Engine
