/*
 * Lets a UI test lay out objects by plain rectangles, act as the pointer and read the result at
 * once. The fixture builds the scene in its constructor, and its helpers add images and buttons
 * under the canvas or a given parent. Click and Drag queue events on the event system and process
 * them before returning, so no frame is needed. A logging component records which events reached
 * which object, in order of delivery.
 */
#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Log = std::vector<std::string>;

// Writes every pointer event it receives, as "name:Event", to a shared log.
class PointerLog : public Engine::Component,
                   public Engine::IPointerDownHandler,
                   public Engine::IPointerUpHandler,
                   public Engine::IPointerClickHandler,
                   public Engine::IPointerEnterHandler,
                   public Engine::IPointerExitHandler,
                   public Engine::IBeginDragHandler,
                   public Engine::IDragHandler,
                   public Engine::IEndDragHandler {
public:
    // The log is borrowed: it must not be null and must outlive the component, since each event
    // writes through the pointer.
    PointerLog(Log* log, std::string name) : _log(log), _name(std::move(name)) {}
    void OnPointerDown(const Engine::PointerEventData&) override { Add("Down"); }
    void OnPointerUp(const Engine::PointerEventData&) override { Add("Up"); }
    void OnPointerClick(const Engine::PointerEventData&) override { Add("Click"); }
    void OnPointerEnter(const Engine::PointerEventData&) override { Add("Enter"); }
    void OnPointerExit(const Engine::PointerEventData&) override { Add("Exit"); }
    void OnBeginDrag(const Engine::PointerEventData&) override { Add("BeginDrag"); }
    void OnDrag(const Engine::PointerEventData&) override { Add("Drag"); }
    void OnEndDrag(const Engine::PointerEventData&) override { Add("EndDrag"); }

private:
    // A press on an object named A is appended as A:Down.
    void Add(const char* what) { _log->push_back(_name + ":" + what); }
    Log* _log;
    std::string _name;
};

// A runtime, a 540x960 screen, one overlay canvas that receives pointer events, and an
// event system.
class UiScene : public ::testing::Test {
protected:
    // The members rt and driver are already built when this body runs, so the scene is created
    // with a runtime in place.
    UiScene() {
        Engine::UiScreen::SetSize(540, 960);
        canvasObject = Engine::CreateUiObject("Canvas");
        canvas = canvasObject->AddComponent<Engine::Canvas>();
        canvasObject->AddComponent<Engine::GraphicRaycaster>();
        events = Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
    }
    // The screen size is set through static calls, so it is put back here for the tests that
    // follow.
    ~UiScene() override { Engine::UiScreen::ResetSize(); }

    // An object placed by its lower-left corner and size in its parent's space.
    static Engine::RectTransform& Place(Engine::GameObject* object, Engine::UiRect at) {
        // This local rt is the object's transform, not the fixture's runtime of the same name.
        auto& rt = Engine::RectTransformOf(*object);
        // With both anchors and the pivot at the lower left, the anchored position is the corner
        // itself and the size delta is the full size. For example, {100, 100, 200, 80} covers 100
        // to 300 by 100 to 180.
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetPivot({0, 0});
        rt.SetAnchoredPosition({at.x, at.y});
        rt.SetSizeDelta({at.width, at.height});
        return rt;
    }
    // A raycast-target image at `at` under `parent` (the canvas by default).
    Engine::Image* Box(const std::string& name, Engine::UiRect at, Engine::GameObject* parent = nullptr) {
        auto* object = Engine::CreateUiObject(name, parent ? parent : canvasObject);
        Place(object, at);
        return object->AddComponent<Engine::Image>();
    }
    Engine::Button* MakeButton(const std::string& name, Engine::UiRect at,
                               Engine::GameObject* parent = nullptr) {
        // Box adds the image first, so the button finds a graphic on its own object to tint.
        return Box(name, at, parent)->GetGameObject().AddComponent<Engine::Button>();
    }
    Engine::Image* FullScreenOverlay(const std::string& name, Engine::GameObject* parent = nullptr) {
        auto* object = Engine::CreateUiObject(name, parent ? parent : canvasObject);
        // The rect follows its parent, so it fills the screen under the canvas but just the panel
        // when a panel is given.
        Engine::RectTransformOf(*object).Stretch();
        return object->AddComponent<Engine::Image>();
    }

    void Click(glm::vec2 at) {
        events->InjectPointerDown(at);
        events->InjectPointerUp(at);
        events->ProcessNow();
    }
    void Drag(glm::vec2 from, glm::vec2 to, int steps = 4) {
        events->InjectPointerDown(from);
        // With 4 steps from 0 to 100 the moves land on 25, 50, 75 and 100. The casts matter:
        // integer division would give 0 for each step but the last. A step count of zero queues no
        // move, leaving a press at one point and a release at the other.
        for (int i = 1; i <= steps; ++i)
            events->InjectPointerMove(from +
                                      (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        events->InjectPointerUp(to);
        events->ProcessNow();
    }

    // Must stay above driver, which is built from it. Members are destroyed in reverse order, so
    // the driver goes before its runtime.
    Engine::Runtime rt;
    Engine::HeadlessDriver driver{rt, 1.0 / 60.0};
    Engine::GameObject* canvasObject = nullptr;
    Engine::Canvas* canvas = nullptr;
    Engine::EventSystem* events = nullptr;
};

inline void ExpectRect(const Engine::UiRect& actual, const Engine::UiRect& expected, const std::string& what,
                       float tolerance = 1e-3f) {
    // The four values are checked one by one, so a failure shows which of them is off, and the
    // text tells which rectangle it was.
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.width, expected.width, tolerance) << what;
    EXPECT_NEAR(actual.height, expected.height, tolerance) << what;
}
