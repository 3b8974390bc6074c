/*
 * Checks how an Animator moves between states and what pose it writes. Controllers are given as
 * JSON, and Rig loads one onto an object with a child "Body" whose position shows the blended
 * result. Tests change parameters or call Play and CrossFade, run a known number of frames at 60
 * per second and compare state names, normalised times and positions with values worked out by
 * hand. Normalised time counts clip lengths, so 1.5 means halfway through the second pass.
 * Transitions are evaluated when frames run, while Play and a zero-length CrossFade change the
 * state at once.
 */
#include "AnimationTestSupport.h"

#include <gmock/gmock.h>

#include <functional>

using namespace Engine;

namespace {

// Clip JSON that holds the child "Body" at x = `x` for `length` seconds.
std::string HoldX(double x, double length, bool loop = true) {
    // A single key makes the curve constant, so any other x seen on "Body" must come from
    // blending.
    return R"({"length": )" + std::to_string(length) + R"(, "loop": )" + (loop ? "true" : "false") +
           R"(, "curves": [{"path": "Body", "property": "localPosition", "keys": [{"time": 0, "value": [)" +
           std::to_string(x) + R"(, 0, 0]}]}]})";
}

// Member order matters: the Runtime must exist before the driver and the objects are made, and it
// is destroyed after every other member.
struct Rig {
    Runtime rt;
    HeadlessDriver driver{rt, 1.0 / 60};
    EventCalls calls;
    GameObject* root = GameObject::Create("Fighter");
    // The curves find this object by its name, relative to the Animator's object.
    GameObject* body = GameObject::Create("Body", root);
    Animator* animator = nullptr;

    explicit Rig(const std::string& controllerJson) {
        root->AddComponent<EventProbe>(&calls, "probe");
        animator = root->AddComponent<Animator>(AnimatorController::FromJson(controllerJson, "test.json"));
    }
    float BodyX() const { return body->GetTransform().LocalPosition().x; }
    // During a cross fade this is still the state being left, and the target is reported as the
    // next state.
    std::string State() const { return animator->GetCurrentAnimatorStateInfo(0).Name; }
};

} // namespace

TEST(AnimatorCrossFade, BlendsLinearlyAndEndsInTheTarget) {
    Rig rig(R"({"layers": [{"states": [{"name": "A", "clip": )" + HoldX(0, 1) + R"(},
                                       {"name": "B", "clip": )" +
            HoldX(10, 2) + R"(}]}]})");
    rig.animator->CrossFade("B", 0.5); // half of B's 2 s: one second
    EXPECT_TRUE(rig.animator->IsInTransition(0));
    // 15 of the 60 frames give B a weight of 0.25: 0.75 * 0 + 0.25 * 10 = 2.5.
    rig.driver.RunFrames(15);
    EXPECT_NEAR(rig.BodyX(), 2.5f, 1e-4);
    rig.driver.RunFrames(15);
    EXPECT_NEAR(rig.BodyX(), 5.0f, 1e-4);
    EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("A"));
    EXPECT_TRUE(rig.animator->GetNextAnimatorStateInfo(0).IsName("B"));
    // B plays from the start of the fade: half a second of its 2 s clip is 0.25.
    EXPECT_NEAR(rig.animator->GetNextAnimatorStateInfo(0).NormalizedTime, 0.25, 1e-9); // started at 0
    // Frame 59 of the fade, the last one on which it may still be running.
    rig.driver.RunFrames(29);
    EXPECT_TRUE(rig.animator->IsInTransition(0));
    rig.driver.RunFrames(1); // one second in
    EXPECT_FALSE(rig.animator->IsInTransition(0));
    EXPECT_EQ(rig.State(), "B");
    // The time B gained while fading in is kept: one second of 2 s. A restart at the end of the
    // fade would give 0.
    EXPECT_NEAR(rig.animator->GetCurrentAnimatorStateInfo(0).NormalizedTime, 0.5, 1e-9);
    EXPECT_EQ(rig.animator->GetNextAnimatorStateInfo(0).Name, "");
    EXPECT_FLOAT_EQ(rig.BodyX(), 10.0f);
}

TEST(AnimatorCrossFade, ZeroDurationSwitchesAtOnce) {
    Rig rig(R"({"layers": [{"states": [{"name": "A", "clip": )" + HoldX(0, 1) + R"(},
                                       {"name": "B", "clip": )" +
            HoldX(10, 2) + R"(}]}]})");
    rig.driver.RunFrames(10);
    rig.animator->CrossFade("B", 0);
    // Checked before any frame runs, because the switch happens inside the call. Only the pose has
    // to wait for the next frame.
    EXPECT_FALSE(rig.animator->IsInTransition(0));
    EXPECT_EQ(rig.State(), "B");
    rig.driver.RunFrames(1);
    EXPECT_FLOAT_EQ(rig.BodyX(), 10.0f);
}

TEST(AnimatorTriggers, ATriggerIsConsumedByExactlyOneTransition) {
    // Both the Any transition and Idle's own could take "Hit"; Any ones are tried first, and
    // since it may restart Flinch, an unconsumed trigger would re-enter Flinch every frame.
    Rig rig(R"({"parameters": [{"name": "Hit", "type": "trigger"}, {"name": "Recover", "type": "trigger"}],
        "layers": [{"states": [
            {"name": "Idle", "clip": {"length": 1, "loop": true}},
            {"name": "Flinch", "clip": {"length": 1, "events": [{"time": 0, "function": "Step"}]}},
            {"name": "Stagger", "clip": {"length": 1}}],
          "transitions": [
            {"from": "Any", "to": "Flinch", "conditions": [{"parameter": "Hit"}]},
            {"from": "Idle", "to": "Stagger", "conditions": [{"parameter": "Hit"}]},
            {"from": "Flinch", "to": "Idle", "conditions": [{"parameter": "Recover"}]}]}]})");
    rig.animator->SetTrigger("Recover"); // nothing from Idle takes it: it waits
    rig.driver.RunFrames(10);
    EXPECT_TRUE(rig.animator->GetBool("Recover"));
    EXPECT_EQ(rig.State(), "Idle");

    rig.animator->SetTrigger("Hit");
    EXPECT_TRUE(rig.animator->GetBool("Hit"));
    // Frame 11. The state changes at the end of the step, so Flinch has not played yet and its
    // start event is still to come.
    rig.driver.RunFrames(1);
    EXPECT_EQ(rig.State(), "Flinch");
    EXPECT_FALSE(rig.animator->GetBool("Hit"));
    // Taking Hit must leave other waiting triggers alone. Recover was set while Idle was current
    // and is needed on the next frame.
    EXPECT_TRUE(rig.animator->GetBool("Recover"));

    rig.driver.RunFrames(1); // Flinch's first step fires its start event, then Recover is taken
    EXPECT_EQ(rig.State(), "Idle");
    EXPECT_FALSE(rig.animator->GetBool("Recover"));
    // Long enough to show that Hit is really gone. If it were still set, the Any transition would
    // enter Flinch again and add more Step calls.
    rig.driver.RunFrames(30);
    EXPECT_EQ(rig.State(), "Idle");
    EXPECT_EQ(FramesOf(rig.calls, "Step"), std::vector<long>{12}); // Flinch entered once

    // Set and reset before a frame runs, so no transition ever sees the trigger.
    rig.animator->SetTrigger("Hit");
    rig.animator->ResetTrigger("Hit");
    rig.driver.RunFrames(5);
    EXPECT_EQ(rig.State(), "Idle");
}

// Uses a bool because, unlike a trigger, it is not consumed: the condition holds on every frame
// and only canTransitionToSelf can stop the restarts.
TEST(AnimatorTransitions, AnyStateMayBeBarredFromRestartingItsTarget) {
    for (bool toSelf : {true, false}) {
        SCOPED_TRACE(toSelf);
        Rig rig(R"({"parameters": [{"name": "Hurt", "type": "bool"}], "layers": [{"states": [
                {"name": "Idle", "clip": {"length": 1}},
                {"name": "Hit", "clip": {"length": 1, "events": [{"time": 0, "function": "Step"}]}}],
              "transitions": [{"from": "Any", "to": "Hit", "conditions": [{"parameter": "Hurt"}],
                               "canTransitionToSelf": )" +
                std::string(toSelf ? "true" : "false") + "}]}]}");
        rig.animator->SetBool("Hurt", true);
        // The state entered on frame 1 fires its start event on frame 2. Where restarting is
        // allowed, each frame plays that first step and then enters Hit again, giving 2, 3 and 4.
        rig.driver.RunFrames(4);
        // Entered on frame 1; allowed to restart itself, it does so on every later frame too.
        const std::vector<long> expected = toSelf ? std::vector<long>{2, 3, 4} : std::vector<long>{2};
        EXPECT_EQ(FramesOf(rig.calls, "Step"), expected);
    }
}

// An exit time of 1 lets a one-shot state leave when its clip ends. In a looping state the exit
// time comes round once per pass, and the conditions must hold at that moment.
TEST(AnimatorTransitions, ExitTimesOfOneShotAndLoopingStates) {
    Rig rig(
        R"({"parameters": [{"name": "Stop", "type": "bool"}], "layers": [{"defaultState": "Punch", "states": [
            {"name": "Punch", "clip": {"length": 0.5}},
            {"name": "Walk", "clip": {"length": 1, "loop": true}},
            {"name": "Idle"}],
          "transitions": [
            {"from": "Punch", "to": "Walk", "hasExitTime": true, "exitTime": 1},
            {"from": "Walk", "to": "Idle", "hasExitTime": true, "exitTime": 0.5,
             "conditions": [{"parameter": "Stop", "equals": true}]}]}]})");
    EXPECT_TRUE(rig.driver.RunUntil([&] { return rig.State() == "Walk"; }, 100));
    EXPECT_EQ(Time::FrameCount(), 30); // Punch's half second
    // The exit time at 0.5 was passed while Stop was false, so that chance is lost.
    rig.driver.RunFrames(36);          // Walk at 0.6: past this pass's exit time
    rig.animator->SetBool("Stop", true);
    // The next chance is the next pass's exit time, Walk at 1.5, 54 frames on.
    EXPECT_TRUE(rig.driver.RunUntil([&] { return rig.State() == "Idle"; }, 200));
    // Walk began on frame 30 and needs 1.5 s, or 90 frames, to reach the exit time of its second
    // pass.
    EXPECT_EQ(Time::FrameCount(), 30 + 90);
}

// All conditions of a transition must hold together, and a bool condition without an operator
// means true. Combo starts at 1 and Grounded at true, so with the defaults no transition applies.
TEST(AnimatorTransitions, ConditionsCompareParameters) {
    const std::string controller = R"({"parameters": [
            {"name": "Speed", "type": "float"}, {"name": "Combo", "type": "int", "default": 1},
            {"name": "Grounded", "type": "bool", "default": true}],
        "layers": [{"states": [{"name": "Idle"}, {"name": "Run"}, {"name": "Finisher"}, {"name": "Fall"},
                               {"name": "Crawl"}],
          "transitions": [
            {"from": "Idle", "to": "Run", "conditions": [{"parameter": "Speed", "greater": 0.5}]},
            {"from": "Idle", "to": "Crawl", "conditions": [{"parameter": "Speed", "less": -0.5}]},
            {"from": "Idle", "to": "Finisher", "conditions": [{"parameter": "Combo", "equals": 3},
                                                              {"parameter": "Grounded"}]},
            {"from": "Idle", "to": "Fall", "conditions": [{"parameter": "Grounded", "equals": false},
                                                          {"parameter": "Combo", "notEquals": 0}]}]}]})";
    struct Case {
        const char* what;
        // Changes parameters on a fresh animator before its first frame, so a case starts from the
        // defaults and not from the previous case.
        std::function<void(Animator&)> set;
        const char* expected;
    };
    const Case cases[] = {
        {"defaults", [](Animator&) {}, "Idle"},
        {"speed at the threshold", [](Animator& a) { a.SetFloat("Speed", 0.5f); }, "Idle"},
        {"speed above", [](Animator& a) { a.SetFloat("Speed", 0.75f); }, "Run"},
        {"speed below", [](Animator& a) { a.SetFloat("Speed", -1.0f); }, "Crawl"},
        {"combo 3 grounded", [](Animator& a) { a.SetInteger("Combo", 3); }, "Finisher"},
        {"combo 3 in the air",
         [](Animator& a) {
             // Finisher is tried first and its Combo condition holds, but Grounded fails, so the
             // choice falls through to Fall.
             a.SetInteger("Combo", 3);
             a.SetBool("Grounded", false);
         },
         "Fall"},
        {"in the air, combo 0",
         [](Animator& a) {
             // Grounded = false alone is not enough for Fall, which also needs Combo to differ
             // from 0.
             a.SetInteger("Combo", 0);
             a.SetBool("Grounded", false);
         },
         "Idle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig(controller);
        c.set(*rig.animator);
        rig.driver.RunFrames(1);
        EXPECT_EQ(rig.State(), c.expected);
    }
}

TEST(AnimatorPlayback, StateInfoCountsPassesAndSpeeds) {
    Rig rig(R"({"layers": [{"states": [{"name": "Walk", "speed": 0.5, "clip": )" + HoldX(1, 0.5) +
            R"(}]}]})");
    rig.driver.RunFrames(90); // 1.5 s at half speed: 0.75 s of a 0.5 s clip
    AnimatorStateInfo info = rig.animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Walk"));
    EXPECT_FALSE(info.IsName("Run"));
    EXPECT_EQ(info.NameHash, Animator::StringToHash("Walk"));
    // 0.75 s / 0.5 s = 1.5: the value keeps growing past 1 instead of wrapping at each loop.
    EXPECT_NEAR(info.NormalizedTime, 1.5, 1e-9);
    EXPECT_DOUBLE_EQ(info.Length, 0.5);
    EXPECT_TRUE(info.Loop);
    EXPECT_DOUBLE_EQ(info.Speed, 0.5);

    // The animator's speed multiplies the state's own: 0.5 s * 2 * 0.5 plays 0.5 s of clip,
    // exactly one more pass, so 1.5 becomes 2.5.
    rig.animator->SetSpeed(2);
    rig.driver.RunFrames(30); // 0.5 s at double speed
    EXPECT_NEAR(rig.animator->GetCurrentAnimatorStateInfo(0).NormalizedTime, 2.5, 1e-9);
    // Playing the current state again moves it to the given time and drops the passes counted so
    // far.
    rig.animator->Play("Walk", 0, 0.25);
    EXPECT_NEAR(rig.animator->GetCurrentAnimatorStateInfo(0).NormalizedTime, 0.25, 1e-12);
}

TEST(AnimatorPlayback, UnscaledAnimatorsIgnoreTheTimeScale) {
    const std::string json =
        R"({"layers": [{"states": [{"name": "Pulse", "clip": {"length": 1, "loop": true}}]}]})";
    Runtime rt;
    HeadlessDriver driver(rt, 0.1);
    auto* game =
        GameObject::Create("Game")->AddComponent<Animator>(AnimatorController::FromJson(json, "a.json"));
    auto* menu =
        GameObject::Create("Menu")->AddComponent<Animator>(AnimatorController::FromJson(json, "a.json"));
    menu->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    // Scaled time now stands still, while unscaled time still advances by 0.1 s per frame,
    // reaching 0.5 after five frames.
    Time::SetTimeScale(0);
    driver.RunFrames(5);
    EXPECT_DOUBLE_EQ(game->GetCurrentAnimatorStateInfo(0).NormalizedTime, 0.0);
    EXPECT_NEAR(menu->GetCurrentAnimatorStateInfo(0).NormalizedTime, 0.5, 1e-9);
}

TEST(AnimatorPlayback, StopPlaybackHoldsThePose) {
    Rig rig(R"({"layers": [{"states": [{"name": "Slide", "clip": {"length": 1, "events": [
                  {"time": 0.75, "function": "Step"}],
                "curves": [{"path": "Body", "property": "localPosition",
                            "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [10, 0, 0]}]}]}}]}]})");
    rig.driver.RunFrames(30);
    EXPECT_NEAR(rig.BodyX(), 5.0f, 1e-4);
    // Halfway through the slide and before the event at 0.75, so a clip that secretly kept running
    // would show in the position, the time and the event list.
    rig.animator->StopPlayback();
    EXPECT_TRUE(rig.animator->IsPlaybackStopped());
    rig.driver.RunFrames(30);
    EXPECT_NEAR(rig.BodyX(), 5.0f, 1e-4);
    EXPECT_NEAR(rig.animator->GetCurrentAnimatorStateInfo(0).NormalizedTime, 0.5, 1e-9);
    EXPECT_TRUE(rig.calls.empty());
    // Held means left alone: a pose set by other code stays.
    rig.body->GetTransform().SetLocalPosition({-3, 0, 0});
    // An animator that merely froze its time but went on writing the pose would put the body back
    // to 5.
    rig.driver.RunFrames(3);
    EXPECT_FLOAT_EQ(rig.BodyX(), -3.0f);

    rig.animator->Play("Slide", 0, 0.5); // resumes
    // From 0.5, 15 frames reach 0.75, which is x = 7.5 and the moment of the event. The frame
    // number includes the held frames: 30 + 30 + 3 + 15 = 78.
    rig.driver.RunFrames(15);
    EXPECT_NEAR(rig.BodyX(), 7.5f, 1e-4);
    EXPECT_EQ(FramesOf(rig.calls, "Step"), std::vector<long>{78});
}

TEST(AnimatorPlayback, LaterLayersBlendOverEarlierOnesByWeight) {
    Rig rig(R"({"layers": [{"states": [{"name": "Base", "clip": )" + HoldX(2, 1) + R"(}]},
                           {"weight": 0.25, "states": [{"name": "Aim", "clip": )" +
            HoldX(10, 1) + R"(}]}]})");
    rig.driver.RunFrames(1);
    // The second layer takes a quarter of the result: 2 * 0.75 + 10 * 0.25 = 4.
    EXPECT_FLOAT_EQ(rig.BodyX(), 4.0f);
    // At full weight the later layer hides the earlier one completely.
    rig.animator->SetLayerWeight(1, 1);
    rig.driver.RunFrames(1);
    EXPECT_FLOAT_EQ(rig.BodyX(), 10.0f);
    EXPECT_EQ(rig.animator->LayerCount(), 2);
}

// The two keys, 0 and 360 degrees, are the same orientation. Only interpolating the angles gives a
// spin with 180 degrees at half time; interpolating quaternions would leave the body still.
TEST(AnimatorPlayback, RotationCurvesSpinThroughEulerAngles) {
    Rig rig(R"({"layers": [{"states": [{"name": "Spin", "clip": {"length": 1, "loop": true,
              "curves": [{"path": "Body", "property": "localRotation",
                          "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 360, 0]}]}]}}]}]})");
    rig.driver.RunFrames(30);
    const glm::quat expected(glm::radians(glm::vec3(0, 180, 0)));
    // A quaternion and its negative describe the same rotation, so the sign of the dot product is
    // ignored. A magnitude near 1 means the rotations match.
    EXPECT_NEAR(std::abs(glm::dot(rig.body->GetTransform().LocalRotation(), expected)), 1.0f, 1e-4);
}

TEST(AnimatorPlayback, AMissingPathIsLoggedOnceAndSkipped) {
    // Created before the Rig so that it also catches a warning logged while the animator is being
    // set up.
    LogCapture warnings(LogType::Warning);
    Rig rig(R"({"layers": [{"states": [{"name": "Idle", "clip": {"length": 1, "loop": true, "curves": [
                 {"path": "Ghost/Arm", "property": "localScale", "keys": [{"time": 0, "value": [2, 2, 2]}]},
                 {"path": "Ghost/Arm", "property": "localPosition", "keys": [{"time": 0, "value": [2, 2, 2]}]},
                 {"path": "Body", "property": "localScale", "keys": [{"time": 0, "value": [3, 3, 3]}]}]}}]}]})");
    // Two curves share the missing path and the clip runs for two passes, yet one warning is
    // expected. The curve for "Body" must still be applied.
    rig.driver.RunFrames(120);
    ASSERT_EQ(warnings.Messages.size(), 1u);
    EXPECT_THAT(warnings.Messages[0], testing::HasSubstr("\"Ghost/Arm\""));
    EXPECT_FLOAT_EQ(rig.body->GetTransform().LocalScale().y, 3.0f);
}

TEST(AnimatorQueries, ClipListAndStates) {
    auto controller = AnimatorController::FromFile(FixturePath("fighter.json"));
    Runtime rt;
    auto* animator = GameObject::Create("Fighter")->AddComponent<Animator>(controller);
    std::vector<std::pair<std::string, double>> clips;
    for (const AnimatorClipInfo& c : animator->AnimationClips())
        clips.emplace_back(c.Name, c.Length);
    EXPECT_EQ(clips,
              (std::vector<std::pair<std::string, double>>{{"Idle", 1.0}, {"Walk", 0.8}, {"Punch", 0.4}}));
    EXPECT_TRUE(animator->HasState(0, "Punch"));
    EXPECT_TRUE(animator->HasState(0, "Idle"));
    EXPECT_FALSE(animator->HasState(0, "Kick"));
    EXPECT_TRUE(animator->HasState(0, Animator::StringToHash("Walk")));
    EXPECT_FALSE(animator->HasState(0, Animator::StringToHash("Kick")));
    // No frame has run yet: the default state is current as soon as the component is added.
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).Name, "Idle");
    // Plays by hash, without a layer or a time, and the new state can be read back at once.
    animator->Play(Animator::StringToHash("Punch"));
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).Name, "Punch");
}

TEST(AnimatorQueries, MisuseRaisesNamingTheArgument) {
    Runtime rt;
    auto* go = GameObject::Create("Fighter");
    auto* animator = go->AddComponent<Animator>(AnimatorController::FromFile(FixturePath("fighter.json")));
    // A second Animator on the same object, without a controller, for the last two cases.
    auto* bare = go->AddComponent<Animator>();
    struct Case {
        const char* what;
        std::function<void()> call;
        // The argument name that the message must begin with.
        const char* parameter; // nullptr: std::logic_error expected
    };
    const Case cases[] = {
        {"unknown state", [&] { animator->Play("Kick"); }, "stateName"},
        {"unknown hash", [&] { animator->CrossFade(12345, 0.1f); }, "stateNameHash"},
        {"layer out of range", [&] { animator->HasState(1, "Idle"); }, "layer"},
        {"negative layer", [&] { animator->GetCurrentAnimatorStateInfo(-1); }, "layer"},
        {"unknown parameter", [&] { animator->SetBool("Flying", true); }, "name"},
        {"wrong parameter type", [&] { animator->SetBool("Attack", true); }, "name"},
        {"trigger read as float", [&] { animator->GetFloat("Attack"); }, "name"},
        {"negative speed", [&] { animator->SetSpeed(-1); }, "speed"},
        {"negative normalised time", [&] { animator->Play("Idle", 0, -0.5); }, "normalizedTime"},
        {"negative fade", [&] { animator->CrossFade("Idle", -1); }, "normalizedDuration"},
        {"no controller", [&] { bare->Play("Idle"); }, nullptr},
        {"no controller, parameter", [&] { bare->SetTrigger("Attack"); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.parameter) {
            try {
                c.call();
                // Reached only when the call returned normally, which would otherwise pass
                // unnoticed.
                ADD_FAILURE() << "no exception";
            } catch (const std::invalid_argument& e) {
                // The colon makes the match exact: without it, "stateName" would also accept a
                // message about "stateNameHash".
                EXPECT_THAT(e.what(), testing::StartsWith(std::string(c.parameter) + ":"));
            }
        } else {
            EXPECT_THROW(c.call(), std::logic_error);
        }
    }
    // Without a controller these two queries give empty results, while Play and SetTrigger throw.
    EXPECT_EQ(bare->LayerCount(), 0);
    EXPECT_TRUE(bare->AnimationClips().empty());
}
