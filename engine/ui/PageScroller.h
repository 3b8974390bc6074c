#pragma once

#include "engine/core/Component.h"
#include "engine/reactive/Signal.h"
#include "engine/ui/EventData.h"

#include <glm/vec2.hpp>

namespace Engine {

class RectTransform;

// A horizontal pager. Its object is the viewport; the active children of its content object
// (the child named "Content", else the first child, unless set) are the pages, laid out side
// by side, each as wide as the viewport and as tall as the content. Dragging moves the content
// with the pointer; on release it snaps to the page nearest to where it was left, so a drag
// past half a page turns one page. Snapping eases the content's anchoredPosition over
// snapDuration seconds of unscaled time. OnPageChanged is raised once per page change, when
// the change is decided (drag release or GoToPage). The viewport needs a raycast target (an
// Image, say) or pages that have one, or no drag can start on it.
class PageScroller : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    PageScroller() = default;

    RectTransform* Content() const;
    void SetContent(GameObject* content);
    bool Horizontal() const { return _horizontal; }
    // Off: drags are taken but move nothing (GoToPage still works).
    void SetHorizontal(bool value);
    float SnapDuration() const { return _snapDuration; }
    // Throws std::invalid_argument("seconds") when negative.
    void SetSnapDuration(float seconds);

    int CurrentPage() const { return _currentPage; }
    int PageCount() const;
    float PageWidth() const;
    bool IsDragging() const { return _dragging; }
    bool IsSnapping() const { return _snapping; }
    Signal<int>& OnPageChanged() { return _onPageChanged; }

    // Throws std::invalid_argument("page") unless 0 <= page < PageCount().
    void GoToPage(int page, bool animate = true);
    // Places content and pages for the current viewport size (done every frame anyway).
    void LayoutPages();

    void OnBeginDrag(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;
    void OnEndDrag(const PointerEventData& eventData) override;

    void Awake() override;
    void Update() override;

protected:
    void OnAttached(const ComponentTypeInfo& info) override;

private:
    float RestingX(int page) const { return -static_cast<float>(page) * PageWidth(); }
    void StartSnap();
    void FollowPointer(glm::vec2 screenPosition);

    Ref<GameObject> _content;
    bool _horizontal = true;
    float _snapDuration = 0.25f;
    int _currentPage = 0;

    bool _dragging = false;
    float _dragStartX = 0;
    glm::vec2 _dragStartLocal{0.0f};
    bool _snapping = false;
    float _snapFromX = 0;
    double _snapStart = 0;
    Signal<int> _onPageChanged;
};

} // namespace Engine
