/*
 * Lays out pages side by side and shows one by sliding their content horizontally. Update lays
 * everything out each frame, then advances a running snap; while neither a drag nor a snap is
 * active, layout itself holds the content at the current page. Dragging and snapping exclude each
 * other, and whichever is active owns the content's position. A release or GoToPage settles the
 * page first and moves the content afterwards.
 */
#include "engine/ui/PageScroller.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Engine {

void PageScroller::OnAttached(const ComponentTypeInfo&) {
    GetGameObject().UseTransform<RectTransform>();
}

void PageScroller::Awake() {
    // Content set before Awake wins over the lookup by name or position.
    if (_content) return;
    GameObject& self = GetGameObject();
    GameObject* content = self.Find("Content");
    if (!content && self.ChildCount() > 0) content = self.Child(0);
    if (content) SetContent(content);
}

RectTransform* PageScroller::Content() const {
    GameObject* content = _content.Get();
    return content ? &content->UseTransform<RectTransform>() : nullptr;
}

void PageScroller::SetContent(GameObject* content) {
    // The viewport itself is refused because laying out the content would then resize and move the
    // viewport. Null is accepted and leaves the pager without pages.
    if (content && (content == &GetGameObject() || !content->IsChildOf(GetGameObject())))
        throw std::invalid_argument("content");
    _content = content;
    _dragging = false;
    _snapping = false;
    _currentPage = 0;
    LayoutPages();
}

void PageScroller::SetHorizontal(bool value) {
    _horizontal = value;
    // Turning scrolling off in mid-drag lets go of the content and eases it back to the current
    // page, as no release will be handled after this.
    if (!value && _dragging) {
        _dragging = false;
        StartSnap();
    }
}

void PageScroller::SetSnapDuration(float seconds) {
    // The negated comparison rejects NaN as well as negative values.
    if (!(seconds >= 0.0f)) throw std::invalid_argument("seconds");
    _snapDuration = seconds;
}

int PageScroller::PageCount() const {
    GameObject* content = _content.Get();
    if (!content) return 0;
    int count = 0;
    for (GameObject* page : content->Children())
        if (page->ActiveSelf()) ++count;
    return count;
}

float PageScroller::PageWidth() const {
    return GetGameObject().UseTransform<RectTransform>().Rect().width;
}

// Inactive children take up no slot, so the pages after them close the gap. The transform setters
// call Touch even for equal values, so each property is compared before it is written; otherwise
// every frame would touch every page.
void PageScroller::LayoutPages() {
    RectTransform* content = Content();
    if (!content) return;
    const float width = PageWidth();
    int index = 0;
    for (GameObject* page : _content->Children()) {
        if (!page->ActiveSelf()) continue;
        RectTransform& rt = page->UseTransform<RectTransform>();
        const glm::vec2 position{static_cast<float>(index) * width, 0.0f};
        // Anchored to the parent's left edge over its full height, with the pivot on the left: the
        // x position is then the page's left edge, and a sizeDelta height of 0 means as tall as
        // the content.
        if (rt.AnchorMin() != glm::vec2(0, 0) || rt.AnchorMax() != glm::vec2(0, 1))
            rt.SetAnchors({0, 0}, {0, 1});
        if (rt.Pivot() != glm::vec2(0, 0.5f)) rt.SetPivot({0, 0.5f});
        if (rt.SizeDelta() != glm::vec2(width, 0)) rt.SetSizeDelta({width, 0});
        if (rt.AnchoredPosition() != position) rt.SetAnchoredPosition(position);
        ++index;
    }
    if (content->AnchorMin() != glm::vec2(0, 0) || content->AnchorMax() != glm::vec2(0, 1))
        content->SetAnchors({0, 0}, {0, 1});
    if (content->Pivot() != glm::vec2(0, 0.5f)) content->SetPivot({0, 0.5f});
    const glm::vec2 size{static_cast<float>(index) * width, 0.0f};
    if (content->SizeDelta() != size) content->SetSizeDelta(size);
    // Pages removed under the current one: stay on the last that is left.
    _currentPage = std::clamp(_currentPage, 0, std::max(0, index - 1));
    // A drag or snap positions the content itself; resetting it here would undo that movement
    // every frame.
    if (!_dragging && !_snapping) {
        const glm::vec2 resting{RestingX(_currentPage), 0.0f};
        if (content->AnchoredPosition() != resting) content->SetAnchoredPosition(resting);
    }
}

void PageScroller::GoToPage(int page, bool animate) {
    if (page < 0 || page >= PageCount()) throw std::invalid_argument("page");
    const bool changed = page != _currentPage;
    _currentPage = page;
    _dragging = false;
    if (animate && _snapDuration > 0.0f) {
        StartSnap();
    } else {
        // Layout moves the content only when no snap is running, so the flag must be cleared
        // before the jump.
        _snapping = false;
        LayoutPages();
    }
    if (changed) _onPageChanged.Execute(page);
}

void PageScroller::StartSnap() {
    RectTransform* content = Content();
    if (!content) return;
    // Starting from where the content is now lets a snap follow a drag or replace another snap
    // without a jump.
    _snapFromX = content->AnchoredPosition().x;
    _snapStart = Time::UnscaledTime();
    _snapping = true;
}

void PageScroller::Update() {
    LayoutPages();
    if (!_snapping) return;
    RectTransform* content = Content();
    if (!content) {
        _snapping = false;
        return;
    }
    // A zero duration counts as finished, which avoids dividing by zero and lands on the page in
    // one step.
    const double t = _snapDuration > 0.0f
                         ? std::clamp((Time::UnscaledTime() - _snapStart) / _snapDuration, 0.0, 1.0)
                         : 1.0;
    // Halfway through, t = 0.5 gives 1 - 0.125 = 0.875, so a move from 0 to -400 is already at
    // -350.
    const float eased = 1.0f - static_cast<float>(std::pow(1.0 - t, 3.0)); // ease out
    // Worked out anew each frame, so a viewport resized during the snap still ends exactly on the
    // page.
    const float target = RestingX(_currentPage);
    content->SetAnchoredPosition({_snapFromX + (target - _snapFromX) * eased, 0.0f});
    if (t >= 1.0) _snapping = false;
}

void PageScroller::OnBeginDrag(const PointerEventData& eventData) {
    if (!_horizontal || !Content() || PageCount() == 0) return;
    RectTransform& viewport = GetGameObject().UseTransform<RectTransform>();
    // Measured from the press rather than the current position, so the distance covered before the
    // drag was recognised is not lost.
    if (!viewport.ScreenPointToLocalPointInRectangle(eventData.PressPosition, _dragStartLocal)) return;
    // Runs before the flags change: a resting content is put in place, while a snapping one stays
    // where the pointer caught it.
    LayoutPages();
    _dragging = true;
    _snapping = false;
    _dragStartX = Content()->AnchoredPosition().x;
    FollowPointer(eventData.Position);
}

void PageScroller::OnDrag(const PointerEventData& eventData) {
    if (_dragging) FollowPointer(eventData.Position);
}

void PageScroller::FollowPointer(glm::vec2 screenPosition) {
    RectTransform* content = Content();
    glm::vec2 local;
    // The point is taken in the viewport's space, which stands still; the content's own space
    // would shift along with the drag.
    if (!content || !GetGameObject().UseTransform<RectTransform>().ScreenPointToLocalPointInRectangle(
                        screenPosition, local))
        return;
    // Three pages 400 wide allow x from -800 to 0, so the content cannot be pulled beyond the
    // first or last page.
    const float lowest = RestingX(std::max(0, PageCount() - 1));
    const float x = std::clamp(_dragStartX + (local.x - _dragStartLocal.x), lowest, 0.0f);
    content->SetAnchoredPosition({x, 0.0f});
}

void PageScroller::OnEndDrag(const PointerEventData& eventData) {
    if (!_dragging) return;
    FollowPointer(eventData.Position);
    _dragging = false;
    const float width = PageWidth();
    int target = _currentPage;
    if (width > 0.0f) {
        // Pages moved past the current one; a page turns only once more than half of it went by.
        const float moved = -Content()->AnchoredPosition().x / width - static_cast<float>(_currentPage);
        // On page 1 with width 400, x = -640 gives moved 0.6 and one step, to page 2; x = -600
        // gives exactly 0.5 and no step.
        const int steps = static_cast<int>(std::ceil(std::abs(moved) - 0.5f));
        target = std::clamp(_currentPage + (moved < 0 ? -steps : steps), 0, PageCount() - 1);
    }
    const bool changed = target != _currentPage;
    _currentPage = target;
    // Needed even when the page stays the same, to bring the content back from where it was
    // released.
    StartSnap();
    // Raised last, so a handler finds the new page and the started snap already in place.
    if (changed) _onPageChanged.Execute(target);
}

} // namespace Engine
