/*
 * Checks curve evaluation, clip construction, event collection, wrapping of time and JSON loading
 * by calling the animation classes directly, with no scene and no frame loop. The tables of cases
 * run one call per row and attach the row's inputs to the failure output, so a broken row can be
 * found without a debugger. Clips and curves are built inside the tests that use them, so no state
 * passes from one test to the next.
 */
#include "AnimationTestSupport.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>

using namespace Engine;

TEST(AnimationCurve, EvaluatesBetweenAndBeyondKeys) {
    AnimationCurve linear{"",
                          CurveProperty::LocalPosition,
                          CurveInterpolation::Linear,
                          {{0.0, {0, 0, 0}}, {1.0, {10, -2, 4}}, {2.0, {10, 0, 0}}}};
    // The copy keeps the same keys, so a difference between the two curves' results comes from the
    // interpolation alone.
    AnimationCurve step = linear;
    step.Interpolation = CurveInterpolation::Step;
    struct Case {
        const AnimationCurve* curve;
        double time;
        glm::vec3 expected;
    };
    // A linear curve mixes the two neighbouring keys: at 0.25 x is 10 * 0.25 = 2.5, and at 1.5 y
    // is halfway from -2 to 0, so -1. Times before the first key or after the last hold that key's
    // value. A step curve keeps the earlier key until the next key's exact time, so 0.99 still
    // gives the first key and 1.0 gives the second.
    const Case cases[] = {
        {&linear, -1.0, {0, 0, 0}},  {&linear, 0.25, {2.5f, -0.5f, 1}}, {&linear, 1.0, {10, -2, 4}},
        {&linear, 1.5, {10, -1, 2}}, {&linear, 9.0, {10, 0, 0}},        {&step, 0.99, {0, 0, 0}},
        {&step, 1.0, {10, -2, 4}},   {&step, 1.99, {10, -2, 4}},        {&step, 2.0, {10, 0, 0}},
    };
    for (const Case& c : cases) {
        const glm::vec3 v = c.curve->Evaluate(c.time);
        SCOPED_TRACE(testing::Message() << (c.curve == &step ? "step" : "linear") << " at " << c.time);
        EXPECT_NEAR(v.x, c.expected.x, 1e-5);
        EXPECT_NEAR(v.y, c.expected.y, 1e-5);
        EXPECT_NEAR(v.z, c.expected.z, 1e-5);
    }
}

TEST(AnimationClip, RejectsBadArgumentsNamingThem) {
    struct Case {
        const char* parameter;
        std::function<void()> call;
    };
    // Each call breaks one rule and keeps the other arguments valid, so the name at the start of
    // the message shows which check fired.
    const Case cases[] = {
        {"length", [] { AnimationClip("c", 0.0); }},
        {"frameRate", [] { AnimationClip("c", 1.0, false, 0.0); }},
        {"keys", [] { AnimationClip("c", 1.0).AddCurve("", CurveProperty::LocalScale, {}); }},
        {"keys",
         [] {
             // The second key is earlier than the first, although both lie inside the clip.
             AnimationClip("c", 1.0).AddCurve("", CurveProperty::LocalScale, {{0.5, {}}, {0.25, {}}});
         }},
        {"keys",
         [] {
             // A key at 1.5 lies past the clip's length of 1.0.
             AnimationClip("c", 1.0).AddCurve("", CurveProperty::LocalScale, {{1.5, {}}});
         }},
        {"property",
         [] {
             // The first AddCurve has to succeed. The second repeats both the path and the
             // property, and that pair may occur once per clip.
             AnimationClip clip("c", 1.0);
             clip.AddCurve("A", CurveProperty::LocalScale, {{0, {}}});
             clip.AddCurve("A", CurveProperty::LocalScale, {{0, {}}});
         }},
        {"time", [] { AnimationClip("c", 1.0).AddEvent(1.01, "Step"); }},
        {"functionName", [] { AnimationClip("c", 1.0).AddEvent(0.5, ""); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameter);
        try {
            c.call();
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& e) {
            // The colon is part of the comparison, so a longer parameter name with the same
            // beginning does not match.
            EXPECT_THAT(e.what(), testing::StartsWith(std::string(c.parameter) + ":"));
        }
    }
}

TEST(AnimationPlayback, CollectsEventsPassedOncePerPass) {
    AnimationClip clip("c", 1.0);
    // Added out of time order on purpose: the expected lists are in the order playback passes the
    // events, a at 0, b at 0.5 and c at 1.
    clip.AddEvent(1.0, "c");
    clip.AddEvent(0.0, "a");
    clip.AddEvent(0.5, "b");
    using V = std::vector<std::string>;
    struct Case {
        WrapMode mode;
        double from, to;
        bool includeFrom;
        V expected;
    };
    // The start of an interval is left out unless includeFrom is set, and its end is included.
    // Loop from 0.6 to 2.1 passes c and a at 1.0, b at 1.5, then c and a again at 2.0. PingPong
    // from 0.4 to 1.6 meets b at 0.5, c once at the turn, and b on the way back at 1.5.
    // ClampForever from 1.0 gives nothing because the end was already passed.
    const Case cases[] = {
        {WrapMode::Once, 0.0, 0.5, true, {"a", "b"}},
        {WrapMode::Once, 0.0, 0.5, false, {"b"}},
        {WrapMode::Once, 0.5, 0.9, false, {}},
        {WrapMode::ClampForever, 1.0, 5.0, false, {}},
        {WrapMode::Loop, 0.6, 2.1, false, {"c", "a", "b", "c", "a"}},
        {WrapMode::Loop, 0.5 - 1e-9, 1.4, false, {"c", "a"}}, // rounding below 0.5 already counted as 0.5
        {WrapMode::PingPong, 0.4, 1.6, false, {"b", "c", "b"}},
        {WrapMode::PingPong, 1.6, 2.1, false, {"a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.mode) << " " << c.from << ".." << c.to);
        std::vector<const AnimationEvent*> out;
        AnimationPlayback::CollectEvents(clip, c.mode, c.from, c.to, c.includeFrom, out);
        V names;
        for (const AnimationEvent* e : out)
            names.push_back(e->FunctionName);
        EXPECT_EQ(names, c.expected);
    }
}

TEST(AnimationPlayback, ClipTimeFollowsTheWrapMode) {
    struct Case {
        WrapMode mode;
        double time, expected;
    };
    // The length is 2. Loop takes the remainder, so 2.5 gives 0.5 and 4.0 gives 0. PingPong
    // repeats after 4: 2.5 is on the way back and gives 4 - 2.5 = 1.5, while 4.5 has turned again
    // and gives 0.5. The other two modes stop at 2.
    const Case cases[] = {
        {WrapMode::Once, 2.5, 2.0},     {WrapMode::ClampForever, 2.5, 2.0}, {WrapMode::Loop, 2.5, 0.5},
        {WrapMode::Loop, 4.0, 0.0},     {WrapMode::PingPong, 2.5, 1.5},     {WrapMode::PingPong, 4.5, 0.5},
        {WrapMode::PingPong, 1.0, 1.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(AnimationPlayback::ClipTime(c.time, 2.0, c.mode), c.expected, 1e-12)
            << static_cast<int>(c.mode) << " at " << c.time;
}

TEST(AnimationClip, LoadsFromJsonWithEventParameters) {
    // The events are written as Say, Hit, Shake but take place as Hit, Shake, Say, so the index
    // checks below depend on the loader's sorting.
    auto clip = AnimationClip::FromJson(R"({
        "name": "Wave", "length": 0.8, "loop": true, "frameRate": 30,
        "curves": [{"path": "Arm", "property": "localRotation", "interpolation": "step",
                    "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.4, "value": [0, 0, 45]}]}],
        "events": [{"time": 0.6, "function": "Say", "string": "hi"},
                   {"time": 0.2, "function": "Hit", "int": 3},
                   {"time": 0.4, "function": "Shake", "float": 0.5}]
    })",
                                        "wave.json");
    EXPECT_EQ(clip->Name(), "Wave");
    EXPECT_DOUBLE_EQ(clip->Length(), 0.8);
    EXPECT_TRUE(clip->Loop());
    EXPECT_DOUBLE_EQ(clip->FrameRate(), 30);
    ASSERT_EQ(clip->Curves().size(), 1u);
    EXPECT_EQ(clip->Curves()[0].Path, "Arm");
    EXPECT_EQ(clip->Curves()[0].Property, CurveProperty::LocalRotation);
    EXPECT_EQ(clip->Curves()[0].Interpolation, CurveInterpolation::Step);
    ASSERT_EQ(clip->Events().size(), 3u); // sorted by time
    // The JSON key that carries the value decides the argument's type: "int" gives an int, "float"
    // a float and "string" a string.
    EXPECT_EQ(clip->Events()[0].Parameter, MethodArg(3));
    EXPECT_EQ(clip->Events()[1].Parameter, MethodArg(0.5f));
    EXPECT_EQ(clip->Events()[2].Parameter, MethodArg(std::string("hi")));
}
