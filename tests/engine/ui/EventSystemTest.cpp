/*
 * Sends pointer input through the event system and checks which object receives which events.
 * Receivers are either buttons, whose clicks the fixture counts, or logging components that append
 * entries such as "a:Down" to a shared log, so tests can compare whole event sequences. The cases
 * cover blocking overlays and groups, dragging, hit order across canvases, queued input, several
 * pointers, repeated clicks and handlers that throw.
 */
#include "UiTestScene.h"

using namespace Engine;

class EventSystemTest : public UiScene {
protected:
    // Starts counting a button's clicks and returns a handle for Count. The callback and the
    // vector share ownership of the counter, so growth of the vector does not disturb the
    // callback.
    int Clicks(Button* button) {
        auto counter = std::make_shared<int>(0);
        _subs.Add(button->OnClick().Subscribe([counter] { ++*counter; }));
        _counters.push_back(counter);
        return static_cast<int>(_counters.size()) - 1;
    }
    // The handle must come from Clicks, as it is used unchecked as an index.
    int Count(int handle) const { return *_counters[static_cast<std::size_t>(handle)]; }

    Log log;

private:
    SubscriptionBag _subs;
    std::vector<std::shared_ptr<int>> _counters;
};

TEST_F(EventSystemTest, ButtonUnderAModalOverlayGetsNoClick) {
    auto* button = MakeButton("Play", {100, 100, 200, 80});
    const int clicks = Clicks(button);
    Click({200, 140});
    ASSERT_EQ(Count(clicks), 1) << "the button works on its own";

    auto* overlay = FullScreenOverlay("Modal");
    Click({200, 140});
    EXPECT_EQ(Count(clicks), 1);
    // The overlay itself is the hit, so the click is absorbed by it and does not merely get lost.
    EXPECT_EQ(EventSystem::Raycast({200, 140}).Target.Get(), &overlay->GetGameObject());

    overlay->SetRaycastTarget(false);
    Click({200, 140});
    EXPECT_EQ(Count(clicks), 2) << "an overlay that is no raycast target lets clicks through";

    overlay->SetRaycastTarget(true);
    overlay->GetGameObject().AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    Click({200, 140});
    EXPECT_EQ(Count(clicks), 3) << "so does one in a group that does not block raycasts";
}

TEST_F(EventSystemTest, NonInteractableGroupAbsorbsClicksOnItsButtons) {
    auto* background = FullScreenOverlay("Background");
    background->GetGameObject().AddComponent<PointerLog>(&log, "background");
    auto* panel = CreateUiObject("Panel", canvasObject);
    RectTransformOf(*panel).Stretch();
    auto* group = panel->AddComponent<CanvasGroup>();
    auto* button = MakeButton("Buy", {100, 100, 200, 80}, panel);
    const int clicks = Clicks(button);

    group->SetInteractable(false);
    EXPECT_FALSE(button->IsInteractable());
    Click({200, 140});
    EXPECT_EQ(Count(clicks), 0);
    // The button still catches the click while its group is locked; otherwise the background would
    // have logged it.
    EXPECT_TRUE(log.empty()) << "nothing below the button hears of it either";

    group->SetInteractable(true);
    Click({200, 140});
    EXPECT_EQ(Count(clicks), 1);
    EXPECT_TRUE(log.empty());
}

TEST_F(EventSystemTest, DisabledButtonRaisesNothing) {
    auto* background = FullScreenOverlay("Background");
    background->GetGameObject().AddComponent<PointerLog>(&log, "background");
    auto* button = MakeButton("Locked", {100, 100, 200, 80});
    const int clicks = Clicks(button);
    int streamed = 0;
    auto sub = button->ClickStream().Subscribe([&] { ++streamed; });
    // Without a fade the tint reaches the disabled colour at once, so it can be compared below.
    button->SetFadeDuration(0);
    button->SetInteractable(false);
    Click({200, 140});
    EXPECT_EQ(Count(clicks), 0);
    // The click stream must stay silent just like OnClick; both count again once the button is
    // enabled.
    EXPECT_EQ(streamed, 0);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(button->CurrentState(), SelectionState::Disabled);
    EXPECT_EQ(button->TargetGraphic()->Tint(), button->DisabledColor());

    button->SetInteractable(true);
    Click({200, 140});
    EXPECT_EQ(Count(clicks), 1);
    EXPECT_EQ(streamed, 1);
}

TEST_F(EventSystemTest, DragEventsStayWithTheRectangleWhereTheDragBegan) {
    Box("A", {50, 50, 100, 100})->GetGameObject().AddComponent<PointerLog>(&log, "a");
    Box("B", {350, 50, 100, 100})->GetGameObject().AddComponent<PointerLog>(&log, "b");
    Drag({100, 100}, {400, 100}); // moves to x = 175, 250, 325, 400
    // A spans x 50 to 150, so the first move leaves it and begins the drag. Each of the four moves
    // gives a Drag to A. B, reached at x = 400, gets only Enter, while Up and EndDrag still go to
    // A.
    EXPECT_EQ(log, (Log{"a:Enter", "a:Down", "a:Exit", "a:BeginDrag", "a:Drag", "a:Drag", "a:Drag", "b:Enter",
                        "a:Drag", "a:Up", "a:EndDrag"}));
}

TEST_F(EventSystemTest, ClickNeedsTheSameReceiverAndNoDrag) {
    Box("A", {50, 50, 100, 100})->GetGameObject().AddComponent<PointerLog>(&log, "a");
    Box("B", {350, 50, 100, 100})->GetGameObject().AddComponent<PointerLog>(&log, "b");
    // Empties the log on each call, so each check sees only the clicks since the previous one.
    auto clicks = [&] {
        Log out;
        for (const auto& e : log)
            if (e.ends_with("Click")) out.push_back(e);
        log.clear();
        return out;
    };

    Drag({100, 100}, {105, 100}); // under the drag threshold
    EXPECT_EQ(clicks(), (Log{"a:Click"}));
    // The same 5 pixel move now exceeds the threshold, which turns the click into a drag.
    events->SetDragThreshold(3);
    Drag({100, 100}, {105, 100});
    EXPECT_EQ(clicks(), Log{}) << "a drag began";
    Drag({100, 100}, {400, 100});
    EXPECT_EQ(clicks(), Log{}) << "released over another object";

    // A button has no drag receiver, so moving within it still clicks.
    auto* button = MakeButton("Wide", {50, 300, 400, 100});
    const int count = Clicks(button);
    // Moves 200 pixels, far beyond the threshold of 3 set above.
    Drag({100, 350}, {300, 350});
    EXPECT_EQ(Count(count), 1);
}

TEST_F(EventSystemTest, ReceiversAreFoundByWalkingUpFromTheHit) {
    auto* outer = CreateUiObject("Outer", canvasObject);
    RectTransformOf(*outer).Stretch();
    outer->AddComponent<PointerLog>(&log, "outer");
    auto* inner = CreateUiObject("Inner", outer);
    RectTransformOf(*inner).Stretch();
    auto* innerLog = inner->AddComponent<PointerLog>(&log, "inner");
    auto* icon = Box("Icon", {10, 10, 50, 50}, inner);

    Click({20, 20});
    // Enter goes to each receiver up the chain, while Down, Up and Click stop at the first one
    // found.
    EXPECT_EQ(log, (Log{"inner:Enter", "outer:Enter", "inner:Down", "inner:Up", "inner:Click"}));
    log.clear();

    innerLog->SetEnabled(false);
    Click({25, 25});
    // There is no second Enter, because the pointer never left outer between the clicks.
    EXPECT_EQ(log, (Log{"outer:Down", "outer:Up", "outer:Click"})) << "disabled receivers are passed over";
    log.clear();

    icon->SetRaycastTarget(false);
    Click({25, 25});
    EXPECT_EQ(log, (Log{"outer:Exit"})) << "nothing hit: the pointer left everything";
}

TEST_F(EventSystemTest, HitsFollowCanvasSortingThenHierarchy) {
    // Builds a separate root canvas with its own raycaster, so only the sorting order decides
    // between two of them.
    auto makeCanvas = [&](const char* name, int order) {
        auto* object = CreateUiObject(name);
        auto* c = object->AddComponent<Canvas>();
        object->AddComponent<GraphicRaycaster>();
        c->SetSortingOrder(order);
        return c;
    };
    auto* low = makeCanvas("Low", 1);
    auto* high = makeCanvas("High", 2);
    auto* lowImage = FullScreenOverlay("LowImage", &low->GetGameObject());
    auto* highImage = FullScreenOverlay("HighImage", &high->GetGameObject());
    auto hit = [] { return EventSystem::Raycast({270, 480}).Target.Get(); };

    EXPECT_EQ(hit(), &highImage->GetGameObject());
    low->SetSortingOrder(3);
    EXPECT_EQ(hit(), &lowImage->GetGameObject());

    // A nested canvas that overrides sorting is hit by its own order.
    auto* popupObject = CreateUiObject("Popup", &high->GetGameObject());
    RectTransformOf(*popupObject).Stretch();
    auto* popup = popupObject->AddComponent<Canvas>();
    popupObject->AddComponent<GraphicRaycaster>();
    auto* popupImage = FullScreenOverlay("PopupImage", popupObject);
    // The popup takes order 2 from High, which is below the 3 that Low now has.
    EXPECT_EQ(hit(), &lowImage->GetGameObject()) << "inherits order 2";
    popup->SetOverrideSorting(true);
    popup->SetSortingOrder(4);
    EXPECT_EQ(hit(), &popupImage->GetGameObject());

    // Without a raycaster a canvas neither receives nor blocks.
    popupObject->GetComponent<GraphicRaycaster>()->SetEnabled(false);
    // The popup is still drawn at order 4, but without its raycaster the hit falls to Low at order
    // 3.
    EXPECT_EQ(hit(), &lowImage->GetGameObject());
    low->SetEnabled(false);
    EXPECT_EQ(hit(), &highImage->GetGameObject()) << "a disabled canvas receives nothing";

    // Same canvas: the later sibling is on top.
    auto* a = FullScreenOverlay("A", &high->GetGameObject());
    EXPECT_EQ(hit(), &a->GetGameObject());
    highImage->GetRectTransform().SetAsLastSibling();
    EXPECT_EQ(hit(), &highImage->GetGameObject());
}

TEST_F(EventSystemTest, InjectedEventsWaitForTheInputStepOfTheNextFrame) {
    EXPECT_EQ(EventSystem::Current(), events);
    auto* button = MakeButton("Play", {100, 100, 200, 80});
    const int clicks = Clicks(button);
    events->InjectPointerDown({150, 150});
    events->InjectPointerUp({150, 150});
    EXPECT_EQ(events->PendingEvents(), 2u);
    EXPECT_EQ(Count(clicks), 0);
    // One frame handles both queued events, so press and release make a full click.
    driver.Frame();
    EXPECT_EQ(Count(clicks), 1);
    EXPECT_EQ(events->PendingEvents(), 0u);

    events->InjectPointerDown({150, 150});
    // The queued press must not survive: deactivating the object also clears the current event
    // system.
    events->GetGameObject().SetActive(false);
    EXPECT_EQ(EventSystem::Current(), nullptr);
    driver.Frame();
    EXPECT_EQ(Count(clicks), 1) << "a disabled event system drops what was queued";
}

TEST_F(EventSystemTest, FollowsOnePointerAtATime) {
    Box("A", {50, 50, 100, 100})->GetGameObject().AddComponent<PointerLog>(&log, "a");
    Box("B", {350, 50, 100, 100})->GetGameObject().AddComponent<PointerLog>(&log, "b");
    // Pointer 0 is already down when pointer 1 presses over B, so all of pointer 1's events are
    // ignored and no "b:" entry appears.
    events->InjectPointerDown({100, 100}, 0);
    events->InjectPointerDown({400, 100}, 1);
    events->InjectPointerMove({410, 100}, 1);
    events->InjectPointerUp({400, 100}, 1);
    events->InjectPointerUp({100, 100}, 0);
    // Handles the queue at once, without running a frame.
    events->ProcessNow();
    EXPECT_EQ(log, (Log{"a:Enter", "a:Down", "a:Up", "a:Click", "a:Exit"}))
        << "a lifted finger hovers nothing";
}

TEST_F(EventSystemTest, RepeatedClicksCount) {
    auto* box = Box("A", {50, 50, 100, 100});
    box->GetGameObject().AddComponent<PointerLog>(&log, "a");
    Click({100, 100});
    Click({100, 100});
    EXPECT_EQ(events->Pointer().ClickCount, 2);
    // Half a second is long enough for the next click to start a new count at 1.
    driver.RunSeconds(0.5);
    Click({100, 100});
    EXPECT_EQ(events->Pointer().ClickCount, 1);
    // Details of the press stay readable after the release.
    EXPECT_EQ(events->Pointer().PointerPressRaycast.Target.Get(), &box->GetGameObject());
    EXPECT_EQ(events->Pointer().PressPosition, glm::vec2(100, 100));
}

TEST_F(EventSystemTest, AFailingHandlerIsLoggedAndTheOthersStillRun) {
    // Added to the box before the logging receiver, so its exception comes first and must not keep
    // the click from the other receiver.
    struct Thrower : Component, IPointerClickHandler {
        void OnPointerClick(const PointerEventData&) override { throw std::runtime_error("handler failed"); }
    };
    auto* box = Box("A", {50, 50, 100, 100});
    box->GetGameObject().AddComponent<Thrower>();
    box->GetGameObject().AddComponent<PointerLog>(&log, "a");
    Log errors;
    auto sub = Debug::MessageReceived().Subscribe([&](const LogMessage& m) {
        if (m.Type == LogType::Exception) errors.push_back(m.Text);
    });
    const bool output = Debug::OutputEnabled();
    // Keeps the expected exception out of the test output; subscribers still receive the message.
    // The earlier setting is put back right after the click.
    Debug::SetOutputEnabled(false);
    Click({100, 100});
    Debug::SetOutputEnabled(output);
    // The exception is reported exactly once and does not escape from Click.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("handler failed"), std::string::npos);
    EXPECT_EQ(log.back(), "a:Click");
}
