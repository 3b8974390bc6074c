/*
 * Checks when animation events fire, on which components and with which arguments. Most tests put
 * an EventProbe and an Animator on one object, step a HeadlessDriver with a fixed frame time and
 * compare the recorded calls with frame numbers worked out by hand. Each test makes its own
 * Runtime, so frame counts start afresh. The later tests cover what must hold events back: a
 * disabled animator, a state that is fading out and an object destroyed by an earlier event.
 */
#include "AnimationTestSupport.h"

#include <gmock/gmock.h>

using namespace Engine;

namespace {

// One looping one-second state "Loop" whose clip carries `events` (a JSON array).
std::shared_ptr<const AnimatorController> LoopController(const std::string& events, double length = 1.0) {
    // The events text is pasted in unescaped, so it must be valid JSON by itself.
    return AnimatorController::FromJson(R"({"name": "Events", "layers": [{"states": [
        {"name": "Loop", "clip": {"name": "Beat", "loop": true, "length": )" +
                                            std::to_string(length) + R"(, "events": )" + events + R"(}}]}]})",
                                        "events.json");
}

} // namespace

TEST(AnimatorEvents, FireOncePerPassOnTheFrameThatReachesThem) {
    struct Case {
        int fps;
        std::vector<long> frames;
    };
    // The event time times the frame rate gives the first frame, and each further pass adds one
    // second of frames: 0.5 * 60 = 30, then 90 and 150; 0.5 * 20 = 10, then 30 and 50.
    for (const Case& c : {Case{60, {30, 90, 150}}, Case{20, {10, 30, 50}}}) {
        SCOPED_TRACE(testing::Message() << c.fps << " fps");
        Runtime rt;
        HeadlessDriver driver(rt, 1.0 / c.fps);
        EventCalls calls;
        auto* go = GameObject::Create("Fighter");
        go->AddComponent<EventProbe>(&calls, "probe");
        go->AddComponent<Animator>(LoopController(R"([{"time": 0.5, "function": "Step"}])"));
        driver.RunFrames(3L * c.fps);
        EXPECT_EQ(FramesOf(calls, "Step"), c.frames);
    }
}

TEST(AnimatorEvents, OneFrameCanPassSeveralEventsAndPasses) {
    // A 0.2 s loop with events at 0.05 and 0.15 (and at its start), played at 0.3 s per frame.
    Runtime rt;
    HeadlessDriver driver(rt, 0.3);
    EventCalls calls;
    auto* go = GameObject::Create("Fighter");
    go->AddComponent<EventProbe>(&calls, "probe");
    // The events are listed out of time order on purpose: Shake comes first here but must fire
    // after Hit.
    go->AddComponent<Animator>(LoopController(R"([
        {"time": 0.15, "function": "Shake", "float": 0.25},
        {"time": 0.05, "function": "Hit", "int": 7},
        {"time": 0, "function": "Say", "string": "start"}])",
                                              0.2));
    driver.RunFrames(2);
    // Frame 1 covers 0..0.3: 0 (start), 0.05, 0.15, 0.2 (second pass starts), 0.25.
    // Frame 2 covers 0.3..0.6: 0.35, 0.4, 0.45, 0.55, 0.6.
    std::vector<std::string> order;
    for (const EventCall& call : calls)
        order.push_back(std::to_string(call.Frame) + ":" + call.Function);
    // The end of a frame's span belongs to that frame: the pass that starts at 0.6 still gives
    // 2:Say. The start does not, apart from the very first moment of play.
    EXPECT_EQ(order, (std::vector<std::string>{"1:Say", "1:Hit", "1:Shake", "1:Say", "1:Hit", "2:Shake",
                                               "2:Say", "2:Hit", "2:Shake", "2:Say"}));
    EXPECT_EQ(calls[1].Arg, MethodArg(7));
    EXPECT_EQ(calls[2].Arg, MethodArg(0.25f));
    EXPECT_EQ(calls[0].Arg, MethodArg(std::string("start")));
}

// The probes stand on either side of the Animator, so the expected order comes from the component
// list and not from their position relative to the Animator.
TEST(AnimatorEvents, CallEveryComponentWithTheMethodInComponentOrder) {
    Runtime rt;
    HeadlessDriver driver(rt, 1.0 / 60);
    EventCalls calls;
    auto* go = GameObject::Create("Fighter");
    go->AddComponent<EventProbe>(&calls, "first");
    go->AddComponent<Animator>(LoopController(R"([{"time": 0.5, "function": "Step"}])"));
    go->AddComponent<EventProbe>(&calls, "second");
    auto* child = GameObject::Create("Child", go);
    child->AddComponent<EventProbe>(&calls, "child"); // not the animator's own object
    // Exactly enough to reach 0.5 s once, so two calls mean one for each probe on the object.
    driver.RunFrames(30);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].Who, "first");
    EXPECT_EQ(calls[1].Who, "second");
}

TEST(AnimatorEvents, AMethodNoComponentHasIsLoggedOnce) {
    Runtime rt;
    HeadlessDriver driver(rt, 1.0 / 60);
    LogCapture errors(LogType::Error);
    EventCalls calls;
    auto* go = GameObject::Create("Fighter");
    go->AddComponent<EventProbe>(&calls, "probe");
    go->AddComponent<Animator>(LoopController(R"([{"time": 0.25, "function": "NoSuchMethod"},
                                                  {"time": 0.5, "function": "Step"}])"));
    // Three passes reach the unknown method at 0.25, 1.25 and 2.25 s, yet only one error may
    // appear.
    driver.RunFrames(180);
    ASSERT_EQ(errors.Messages.size(), 1u);
    EXPECT_THAT(errors.Messages[0], testing::HasSubstr("\"NoSuchMethod\""));
    EXPECT_THAT(errors.Messages[0], testing::HasSubstr("\"Beat\""));
    EXPECT_EQ(FramesOf(calls, "Step").size(), 3u); // the other events still run
}

TEST(AnimatorEvents, ADisabledAnimatorNeitherAdvancesNorFires) {
    Runtime rt;
    HeadlessDriver driver(rt, 1.0 / 60);
    EventCalls calls;
    auto* go = GameObject::Create("Fighter");
    go->AddComponent<EventProbe>(&calls, "probe");
    auto* animator = go->AddComponent<Animator>(LoopController(R"([{"time": 0.75, "function": "Step"}])"));
    // Without this, disabling would rewind the state and the second half of the test would start
    // from 0.
    animator->SetKeepStateOnDisable(true);
    driver.RunFrames(30);
    animator->SetEnabled(false);
    driver.RunFrames(60);
    EXPECT_TRUE(calls.empty());
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).NormalizedTime, 0.5, 1e-9);
    animator->SetEnabled(true);
    // Play resumes at 0.5 and needs 15 more frames to reach 0.75. The frame counter also ran while
    // the animator was off, so the event lands on frame 30 + 60 + 15 = 105.
    driver.RunFrames(15);
    EXPECT_EQ(FramesOf(calls, "Step"), std::vector<long>{105});

    // Without KeepStateOnDisable, being turned off returns to the start.
    animator->SetKeepStateOnDisable(false);
    animator->SetEnabled(false);
    EXPECT_DOUBLE_EQ(animator->GetCurrentAnimatorStateInfo(0).NormalizedTime, 0.0);
}

TEST(AnimatorEvents, OnlyTheTargetOfACrossFadeFires) {
    Runtime rt;
    HeadlessDriver driver(rt, 1.0 / 60);
    EventCalls calls;
    auto* go = GameObject::Create("Fighter");
    go->AddComponent<EventProbe>(&calls, "probe");
    auto* animator = go->AddComponent<Animator>(AnimatorController::FromJson(R"({"layers": [{"states": [
        {"name": "A", "clip": {"length": 1, "loop": true, "events": [{"time": 0.5, "function": "Step"}]}},
        {"name": "B", "clip": {"length": 1, "events": [{"time": 0.1, "function": "Hit"}]}}]}]})",
                                                                             "fade.json"));
    driver.RunFrames(24); // A at 0.4
    // The duration is a fraction of B's one-second clip: 0.5 s or 30 frames, so the fade is still
    // running when the checks are made.
    animator->CrossFade("B", 0.5);
    driver.RunFrames(20); // A passes 0.5 while fading out; B passes 0.1 at its 6th frame
    EXPECT_TRUE(FramesOf(calls, "Step").empty());
    // A reaches 0.5 and B reaches 0.1 on the same frame, 24 + 6 = 30, so both events were due and
    // only the target's was delivered.
    EXPECT_EQ(FramesOf(calls, "Hit"), std::vector<long>{30});
}

TEST(AnimatorEvents, AnEventCanDestroyItsObject) {
    struct Destroyer : Component {
        // Destroys the object at once, while its own Animator is still working through the events
        // of the frame.
        void Vanish() { GameObject::DestroyImmediate(&GetGameObject()); }
    };
    Methods::Register<Destroyer>("Vanish", &Destroyer::Vanish);
    Runtime rt;
    // One frame of 0.3 s passes both events, at 0.1 and 0.2, so Step is already due when Vanish
    // runs.
    HeadlessDriver driver(rt, 0.3);
    EventCalls calls;
    auto* go = GameObject::Create("Fighter");
    go->AddComponent<Destroyer>();
    go->AddComponent<EventProbe>(&calls, "probe");
    // Taken beforehand because go dangles once the event has run, while the Ref turns false.
    Ref<GameObject> ref(go);
    go->AddComponent<Animator>(LoopController(R"([{"time": 0.1, "function": "Vanish"},
                                                  {"time": 0.2, "function": "Step"}])"));
    // The two further frames check that nothing keeps updating the destroyed Animator.
    driver.RunFrames(3);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(calls.empty()); // the later event of the same frame was not delivered to the dead
}
