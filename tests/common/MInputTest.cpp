/*
 * Feeds pointer events into the input module through the UI event system and checks the taps,
 * swipes, holds and joystick values its contract publishes. Build creates the surface and the
 * module for a given screen size and subscribes to the contract, writing event names to a shared
 * log that tests clear between cases. Down, Move and Up inject one event and run one frame each,
 * so speed and duration follow from the coordinates and the number of frames.
 */
#include "common/modules/MInput.h"
#include "common/App.h"
#include "tests/engine/ui/UiTestScene.h"

#include <gtest/gtest.h>

using namespace Engine;
using Quillon::Common::CInput;
using Quillon::Common::MInput;
using Quillon::Common::Modules;

namespace {

// A full-screen input surface with the module on it, and counters of what the contract said.
class MInputTest : public UiScene {
protected:
    // The screen size comes first because swipe and joystick distances depend on it. The module
    // stays inactive until its image and rect are set. A failed ASSERT_TRUE leaves only Build, not
    // the test that called it.
    void Build(int width, int height) {
        UiScreen::SetSize(width, height);
        surface = FullScreenOverlay("InputSurface");
        auto* go = GameObject::Create("Input");
        go->SetActive(false);
        input = go->AddComponent<MInput>();
        input->_inputImage = surface;
        input->_inputRectTransform = &surface->GetGameObject();
        go->SetActive(true);
        contract = Modules::All().Resolve<CInput>();
        ASSERT_TRUE(contract);
        subs.Add(contract->OnTap.Subscribe([this] { log.push_back("Tap"); }));
        subs.Add(contract->OnLeftTap.Subscribe([this] { log.push_back("Left"); }));
        subs.Add(contract->OnRightTap.Subscribe([this] { log.push_back("Right"); }));
        subs.Add(contract->OnTimedTap.Subscribe([this] { log.push_back("Timed"); }));
        subs.Add(contract->OnSwipeLeft.Subscribe([this] { log.push_back("SwipeLeft"); }));
        subs.Add(contract->OnSwipeRight.Subscribe([this] { log.push_back("SwipeRight"); }));
        subs.Add(contract->OnSwipeUp.Subscribe([this] { log.push_back("SwipeUp"); }));
        subs.Add(contract->OnSwipeDown.Subscribe([this] { log.push_back("SwipeDown"); }));
        subs.Add(contract->OnHoldStarted.Subscribe([this] { log.push_back("HoldStarted"); }));
        // A release stores its duration in held and adds nothing to the log.
        subs.Add(contract->OnHoldReleased.Subscribe([this](float s) { held = s; }));
    }
    // The callbacks capture this, so they are dropped before the contract is unregistered from the
    // process-wide set.
    void TearDown() override {
        subs.Clear();
        Modules::All().Unregister(typeid(CInput));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            driver.Frame();
    }
    void Down(glm::vec2 p) {
        events->InjectPointerDown(p);
        driver.Frame();
    }
    void Move(glm::vec2 p) {
        events->InjectPointerMove(p);
        driver.Frame();
    }
    void Up(glm::vec2 p) {
        events->InjectPointerUp(p);
        driver.Frame();
    }
    int Count(const std::string& what) const {
        return static_cast<int>(std::count(log.begin(), log.end(), what));
    }

    Image* surface = nullptr;
    MInput* input = nullptr;
    std::shared_ptr<CInput> contract;
    SubscriptionBag subs;
    std::vector<std::string> log;
    // Negative until a release has been reported.
    float held = -1;
};

TEST_F(MInputTest, TapsSplitByScreenHalfWithTheMiddleColumnOnTheLeft) {
    Build(541, 960); // odd width: the middle column is x = 270
    struct Case {
        float x;
        const char* half;
    };
    for (const Case c : {Case{270, "Left"}, Case{270.5f, "Right"}, Case{10, "Left"}, Case{530, "Right"}}) {
        log.clear();
        Down({c.x, 500});
        Up({c.x, 500});
        // At least three entries, since a release this quick also logs Timed.
        ASSERT_GE(log.size(), 3u) << c.x;
        EXPECT_EQ(log[0], "HoldStarted") << "hold binds before tap";
        EXPECT_EQ(log[1], "Tap");
        EXPECT_EQ(log[2], c.half) << c.x;
    }
}

TEST_F(MInputTest, QuickTapNeedsAShortCloseRelease) {
    Build(540, 960);
    struct Case {
        int framesHeld; // at 60 fps
        float moved;
        bool timed;
    };
    // 18 frames = 0.30 s; 19 frames = 0.317 s. 40 px of movement still counts; 41 does not.
    for (const Case c : {Case{18, 0, true}, Case{19, 0, false}, Case{5, 40, true}, Case{5, 41, false}}) {
        log.clear();
        // Injected directly rather than through Down, which would run a frame of its own and make
        // the press one frame longer than the case says.
        events->InjectPointerDown({100, 100});
        Frames(c.framesHeld);
        events->InjectPointerUp({100 + c.moved, 100});
        driver.Frame();
        EXPECT_EQ(Count("Timed"), c.timed ? 1 : 0) << c.framesHeld << " frames, " << c.moved << " px";
    }
}

TEST_F(MInputTest, HoldReportsItsDurationAndPressedState) {
    Build(540, 960);
    Down({200, 200});
    EXPECT_TRUE(contract->IsPressed.Value());
    // Down has already run one frame, so 59 more make 60, which is one second.
    Frames(59); // one second after the down frame
    Up({200, 200});
    EXPECT_FALSE(contract->IsPressed.Value());
    EXPECT_NEAR(held, 1.0f, 1.0f / 60.0f + 1e-4f);
}

TEST_F(MInputTest, LongHorizontalDragGivesOneSwipeAt576AndAnotherAt864More) {
    Build(1920, 1080);
    Down({10, 500});
    float x = 10;
    std::vector<float> swipesAt;
    // The callback reads x by reference, and x is advanced before each Move, so it records the
    // position that triggered the swipe.
    subs.Add(contract->OnSwipeRight.Subscribe([&] { swipesAt.push_back(x); }));
    // 40 px per frame: fast enough that the rest check never resets the measuring.
    while (x < 1900) {
        x += 40;
        Move({x, 500});
    }
    Up({x, 500});
    ASSERT_EQ(swipesAt.size(), 2u);
    // Fourteen steps cover 560 px and fall short of 576; the fifteenth reaches 600. The second
    // swipe needs 22 steps, as 21 give only 840 of the 864 px. A third would start from 1490 and
    // lie far beyond the end of the drag.
    EXPECT_FLOAT_EQ(swipesAt[0], 10 + 600);  // first position at or past 576 px of travel
    EXPECT_FLOAT_EQ(swipesAt[1], 610 + 880); // then 864 px more (in 40 px steps: 880)
    EXPECT_EQ(Count("SwipeLeft"), 0);
}

TEST_F(MInputTest, SwipeDirectionsOnAPortraitScreen) {
    Build(540, 960);
    // Vertical travel is measured against the screen width too: (1 - 0.7) * 540 = 162 px.
    struct Case {
        glm::vec2 from, to;
        const char* swipe;
    };
    for (const Case c :
         {Case{{400, 500}, {200, 500}, "SwipeLeft"}, Case{{100, 500}, {300, 500}, "SwipeRight"},
          Case{{270, 300}, {270, 500}, "SwipeUp"}, Case{{270, 700}, {270, 500}, "SwipeDown"}}) {
        log.clear();
        Down(c.from);
        // Each drag is 200 px in steps of 40, so four steps give 160 px, just under 162, and the
        // fifth triggers the swipe. Too little travel is left for a second one. The y axis points
        // up, so going from 300 to 500 is SwipeUp.
        for (int i = 1; i <= 5; ++i)
            Move(c.from + (c.to - c.from) * (static_cast<float>(i) / 5.0f));
        Up(c.to);
        int swipes = Count("SwipeLeft") + Count("SwipeRight") + Count("SwipeUp") + Count("SwipeDown");
        EXPECT_EQ(swipes, 1) << c.swipe;
        EXPECT_EQ(Count(c.swipe), 1) << c.swipe;
    }
}

TEST_F(MInputTest, APauseWithinAPressRestartsTheSwipeMeasuring) {
    Build(1920, 1080);
    Down({100, 500});
    Move({400, 500}); // 300 px: not yet a swipe
    Frames(40);       // rest for about 0.67 s: the look-back catches up, measuring restarts at 400
    Move({700, 500}); // 600 px from the first down, but only 300 from the restart
    // Measured from the first down this would be 600 px, past the 576 px a swipe takes here, so a
    // swipe at this point would mean the restart was lost.
    EXPECT_EQ(Count("SwipeRight"), 0);
    Move({1000, 500}); // 600 from the restart
    EXPECT_EQ(Count("SwipeRight"), 1);
    Up({1000, 500});
}

TEST_F(MInputTest, JoystickDistancesScaleWithScreenArea) {
    struct Case {
        int width, height;
    };
    for (const Case c : {Case{1920, 1080}, Case{1080, 2340}}) {
        Build(c.width, c.height);
        // 2073600 is 1920 * 1080, so the first screen has scale 1. The second has 1080 * 2340 =
        // 2527200 pixels and scale 1.21875, which turns 150 into 182.8, 10 into 12.2 and 180 into
        // 219.4.
        const double scale = static_cast<double>(c.width) * c.height / 2073600.0;
        EXPECT_NEAR(input->_sJoystickMaxInputDistanceFromAnchor, 150 * scale, 1e-3) << c.width;
        EXPECT_NEAR(input->_dJoystickMinInputDistanceFromAnchor, 10 * scale, 1e-3) << c.width;
        EXPECT_NEAR(input->_anchorPointMaxDistance, 180 * scale, 1e-3) << c.width;
        // Half-way between the dead zone and the full distance: half output, in the drag's direction.
        const float half = static_cast<float>((10 + (150 - 10) / 2.0) * scale);
        Down({500, 500});
        // 20 px is already outside the dead zone on both screens (10 and about 12.2 px), so the
        // stick is active before the measured move. At scale 1 that move ends 80 px out: (80 - 10)
        // / 140 = 0.5.
        Move({500 + 20, 500});
        Move({500 + half, 500});
        EXPECT_TRUE(contract->StaticJoystickInputActive.Value());
        EXPECT_NEAR(contract->CurrentStaticJoystickInput.Value().x, 0.5f, 1e-3f) << c.width;
        EXPECT_NEAR(contract->CurrentStaticJoystickInput.Value().y, 0.0f, 1e-4f);
        // Beyond the full distance the output stays at length 1.
        Move({500, 500 + 400 * static_cast<float>(scale)});
        EXPECT_NEAR(glm::length(contract->CurrentStaticJoystickInput.Value()), 1.0f, 1e-4f);
        Up({500, 900});
        EXPECT_FALSE(contract->StaticJoystickInputActive.Value());
        EXPECT_FALSE(contract->DynamicJoystickInputActive.Value());
        EXPECT_EQ(contract->CurrentDynamicJoystickInput.Value(), glm::vec2(0.0f));
        // Build runs again for the second size, so the first module, its surface and its key have
        // to go now. Otherwise the old contract would still hold the key that the second Build
        // resolves.
        subs.Clear();
        GameObject::DestroyImmediate(&input->GetGameObject());
        GameObject::DestroyImmediate(&surface->GetGameObject());
        Modules::All().Unregister(typeid(CInput));
    }
}

TEST_F(MInputTest, DynamicAnchorGlidesTowardAFarPointer) {
    Build(1920, 1080); // scale 1
    Down({500, 500});
    Move({520, 500});
    Move({900, 500}); // 400 px: beyond the 180 px anchor distance
    const float before = contract->DynamicJoystickInputStartPoint.Value().x;
    // The anchor would have to travel 220 px to come within 180 px of the pointer. Five frames
    // move it about 35 px, so it is still gliding at full speed when measured.
    Frames(5);
    const float after = contract->DynamicJoystickInputStartPoint.Value().x;
    EXPECT_NEAR(after - before, 5 * 7.0f, 7.0f + 1e-3f); // 7 px per frame
    Up({900, 500});
}

TEST_F(MInputTest, PointerMovementFallsToZeroAtRestAndTheContractOutlivesDisable) {
    Build(540, 960);
    Down({100, 100});
    Move({130, 100});
    EXPECT_EQ(contract->CurrentPointerMovement.Value(), glm::vec2(30, 0));
    // Two frames are about 33 ms, well over the 10 ms limit.
    Frames(2); // more than 10 ms without a drag
    EXPECT_EQ(contract->CurrentPointerMovement.Value(), glm::vec2(0.0f));
    Up({130, 100});
    input->SetEnabled(false);
    EXPECT_EQ(Modules::All().Resolve<CInput>(), contract) << "start-up waits for it once; it stays";
    // The subscriptions are still in place, so an empty log after this press means the module
    // itself stayed silent.
    log.clear();
    Down({100, 100});
    EXPECT_TRUE(log.empty()) << "a disabled module publishes nothing";
}

} // namespace
