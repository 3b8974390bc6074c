/*
 * Runs the Animation component in a small scene and checks the poses it writes, its playing state
 * and the events it sends. Player sets up the runtime, a driver that advances 1/60 s per frame,
 * and an object with a child. The two shared clips move different objects, so their effects can be
 * told apart when both have played. Tests turn frames into clip time: 15 frames are 0.25 s, 30 are
 * 0.5 s and 75 are 1.25 s.
 */
#include "AnimationTestSupport.h"

#include <gmock/gmock.h>

#include <functional>

using namespace Engine;

namespace {

// x of the object goes 0 -> 10 over one second.
std::shared_ptr<AnimationClip> Wave(bool loop = false) {
    auto clip = std::make_shared<AnimationClip>("Wave", 1.0, loop);
    clip->AddCurve("", CurveProperty::LocalPosition, {{0.0, {0, 0, 0}}, {1.0, {10, 0, 0}}});
    return clip;
}

// y of the child "Arm" goes 0 -> 5 over half a second, with an event at its end.
std::shared_ptr<AnimationClip> Jump() {
    auto clip = std::make_shared<AnimationClip>("Jump", 0.5);
    clip->AddCurve("Arm", CurveProperty::LocalPosition, {{0.0, {0, 0, 0}}, {0.5, {0, 5, 0}}});
    // The event sits exactly at the clip's length, so a player that stops before it handles the
    // last instant would lose it.
    clip->AddEvent(0.5, "Step");
    return clip;
}

// The order of the members matters. The driver is built from rt, and the objects are created once
// the runtime exists.
struct Player {
    Runtime rt;
    HeadlessDriver driver{rt, 1.0 / 60};
    EventCalls calls;
    GameObject* go = GameObject::Create("Banner");
    GameObject* arm = GameObject::Create("Arm", go);
    Animation* animation = go->AddComponent<Animation>();

    // The probe sits on the same object as the Animation and writes into calls, so the events a
    // clip sends can be read back with their frame.
    Player() { go->AddComponent<EventProbe>(&calls, "probe"); }
    float X() const { return go->GetTransform().LocalPosition().x; }
    float ArmY() const { return arm->GetTransform().LocalPosition().y; }
};

} // namespace

TEST(LegacyAnimation, PlaysByNameAndByIndex) {
    Player p;
    p.animation->AddClip(Wave());
    p.animation->AddClip(Jump());
    EXPECT_EQ(p.animation->ClipCount(), 2u);
    EXPECT_EQ(p.animation->DefaultClip(), "Wave");
    EXPECT_FALSE(p.animation->IsPlaying());

    // Indices follow the order of adding, so 1 is Jump.
    p.animation->Play(1);
    EXPECT_TRUE(p.animation->IsPlaying("Jump"));
    EXPECT_FALSE(p.animation->IsPlaying("Wave"));
    // 15 frames are 0.25 s, half of Jump's 0.5 s, which puts the arm at half of 5.
    p.driver.RunFrames(15);
    EXPECT_NEAR(p.ArmY(), 2.5f, 1e-4);

    p.animation->Play("Wave"); // stops and rewinds Jump
    EXPECT_FALSE(p.animation->IsPlaying("Jump"));
    EXPECT_DOUBLE_EQ((*p.animation)["Jump"].Time(), 0.0);
    p.driver.RunFrames(30);
    EXPECT_NEAR(p.X(), 5.0f, 1e-4);
    EXPECT_NEAR(p.ArmY(), 2.5f, 1e-4); // Jump's pose stays where it was left

    p.animation->Stop();
    EXPECT_FALSE(p.animation->IsPlaying());
    p.driver.RunFrames(10);
    EXPECT_NEAR(p.X(), 5.0f, 1e-4);
    // With no name given, Play takes the default clip, here the first one added.
    p.animation->Play();
    EXPECT_TRUE(p.animation->IsPlaying("Wave"));
}

TEST(LegacyAnimation, OnceShowsTheLastPoseThenStopsAndRewinds) {
    Player p;
    p.animation->AddClip(Jump());
    p.animation->Play("Jump");
    // After 29 frames the time is about 0.483 s, just short of the end. The next frame reaches 0.5
    // s, and in that one frame the last pose is applied, the event is sent, and the state stops
    // and rewinds.
    p.driver.RunFrames(29);
    EXPECT_TRUE(p.animation->IsPlaying());
    p.driver.RunFrames(1);
    EXPECT_FALSE(p.animation->IsPlaying());
    EXPECT_FLOAT_EQ(p.ArmY(), 5.0f);
    EXPECT_DOUBLE_EQ(p.animation->GetState("Jump")->Time(), 0.0);
    // The whole list is compared, so a second call of the event would fail as well as a late one.
    EXPECT_EQ(FramesOf(p.calls, "Step"), std::vector<long>{30});
}

TEST(LegacyAnimation, SamplingAtANormalisedTimeAppliesThePose) {
    Player p;
    p.animation->AddClip(Wave());
    AnimationState& wave = (*p.animation)["Wave"];
    // Normalised time is a share of the length. Wave lasts 1 s, so 0.25 is also 0.25 s and x is
    // 2.5. The state is enabled by hand, without Play, and Sample still applies it.
    wave.SetNormalizedTime(0.25);
    wave.SetEnabled(true);
    p.animation->Sample();
    EXPECT_FLOAT_EQ(p.X(), 2.5f);
    EXPECT_DOUBLE_EQ(wave.Time(), 0.25); // sampling does not advance
    wave.SetNormalizedTime(0.8);
    p.animation->Sample();
    EXPECT_FLOAT_EQ(p.X(), 8.0f);
    EXPECT_TRUE(p.calls.empty());
}

TEST(LegacyAnimation, EnabledStatesBlendByNormalisedWeight) {
    Player p;
    auto low = std::make_shared<AnimationClip>("Low", 1.0);
    low->AddCurve("", CurveProperty::LocalPosition, {{0.0, {0, 0, 0}}});
    auto high = std::make_shared<AnimationClip>("High", 1.0);
    // A curve with a single key gives the same value at every time, so the blend does not depend
    // on timing.
    high->AddCurve("", CurveProperty::LocalPosition, {{0.0, {10, 0, 4}}});
    p.animation->AddClip(low).SetEnabled(true);
    AnimationState& h = p.animation->AddClip(high);
    h.SetEnabled(true);
    h.SetWeight(3);
    // Low keeps its initial weight, which counts as 1 against 3 for High. The sum is divided by
    // the total weight: x is (0 * 1 + 10 * 3) / 4 = 7.5 and z is 4 * 3 / 4 = 3.
    p.animation->Sample();
    EXPECT_FLOAT_EQ(p.X(), 7.5f);
    EXPECT_FLOAT_EQ(p.go->GetTransform().LocalPosition().z, 3.0f);
}

TEST(LegacyAnimation, WrapModesDecideWhatFollowsTheEnd) {
    struct Case {
        WrapMode mode;
        float x;
        bool playing;
    };
    // At 1.25 s Loop has wrapped to 0.25, so x is 2.5, and PingPong is on its way back at 0.75, so
    // x is 7.5. Once and ClampForever both show 10, but ClampForever still counts as playing.
    // Default behaves like Once here because the clip does not loop.
    const Case cases[] = {
        {WrapMode::Default, 10.0f, false},     {WrapMode::Once, 10.0f, false},
        {WrapMode::Loop, 2.5f, true},          {WrapMode::PingPong, 7.5f, true},
        {WrapMode::ClampForever, 10.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Player p;
        p.animation->AddClip(Wave()).SetWrapMode(c.mode);
        p.animation->Play();
        p.driver.RunFrames(75); // 1.25 s
        EXPECT_NEAR(p.X(), c.x, 1e-4);
        EXPECT_EQ(p.animation->IsPlaying(), c.playing);
    }
    // A looping clip loops by default.
    Player p;
    // The wrap mode is left unset, so the clip's own loop flag decides.
    p.animation->AddClip(Wave(true));
    p.animation->Play();
    p.driver.RunFrames(75);
    EXPECT_NEAR(p.X(), 2.5f, 1e-4);
}

TEST(LegacyAnimation, PlaysAutomaticallyWhenItStarts) {
    for (bool automatic : {true, false}) {
        Player p;
        p.animation->SetPlayAutomatically(automatic);
        p.animation->AddClip(Jump());
        p.animation->AddClip(Wave());
        // Jump was added first and would be the default, so this proves that the named default is
        // what starts.
        p.animation->SetDefaultClip("Wave");
        p.driver.RunFrames(1);
        EXPECT_EQ(p.animation->IsPlaying("Wave"), automatic);
        EXPECT_FALSE(p.animation->IsPlaying("Jump"));
    }
}

TEST(LegacyAnimation, MisuseRaises) {
    Player p;
    // This has to run before a clip is added, since Play without a name fails here for lack of a
    // default clip.
    EXPECT_THROW(p.animation->Play(), std::logic_error);
    p.animation->AddClip(Wave());
    struct Case {
        const char* parameter;
        std::function<void()> call;
    };
    // Wave is the one clip present, so adding it again repeats a name, and index 1 is one past the
    // end.
    const Case cases[] = {
        {"name", [&] { p.animation->Play("Swim"); }},
        {"name", [&] { (*p.animation)["Swim"]; }},
        {"name", [&] { p.animation->AddClip(Wave()); }},
        {"clip", [&] { p.animation->AddClip(nullptr, "Empty"); }},
        {"index", [&] { p.animation->Play(1); }},
        {"index", [&] { p.animation->Play(-1); }},
        {"seconds", [&] { (*p.animation)["Wave"].SetTime(-1); }},
        {"speed", [&] { (*p.animation)["Wave"].SetSpeed(-2); }},
        {"weight", [&] { (*p.animation)["Wave"].SetWeight(-0.5f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameter);
        try {
            c.call();
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& e) {
            EXPECT_THAT(e.what(), testing::StartsWith(std::string(c.parameter) + ":"));
        }
    }
    // GetState answers an unknown name with null, where the index operator in the cases above
    // throws.
    EXPECT_EQ(p.animation->GetState("Swim"), nullptr);
}
