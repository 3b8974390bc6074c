#include "engine/platform/ParticleEffect.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Engine::Testing {
namespace {

// Frames of 0.25 s (exact in binary, so frame boundaries land exactly on the effect's times);
// the effect plays 1 s and its particles live 0.5 s.
class ParticleEffectTest : public ::testing::Test {
protected:
    Runtime rt;
    HeadlessDriver driver{rt, 0.25};
    ParticleEffect* effect = Make();

    // Configured before its object goes live, as a prefab would be, so it does not play on its own.
    static ParticleEffect* Make() {
        auto* object = GameObject::Create("Sparks");
        object->SetActive(false);
        auto* e = object->AddComponent<ParticleEffect>();
        e->SetPlayOnAwake(false);
        e->SetDuration(1.0);
        e->SetLifetime(0.5);
        object->SetActive(true);
        return e;
    }
    // Frames until the given game time (whole frames).
    void RunTo(double time) { driver.RunFrames(std::lround((time - Time::GameTime()) / 0.25)); }
};

TEST_F(ParticleEffectTest, AliveUntilDurationPlusLifetime) {
    EXPECT_FALSE(effect->HasLiveParticles()); // never played
    effect->Play();
    const struct {
        double time;
        bool playing, alive;
    } timeline[] = {{0.5, true, true},   {0.75, true, true},  {1.0, false, true},
                    {1.25, false, true}, {1.5, false, false}, {3.0, false, false}};
    for (const auto& t : timeline) {
        RunTo(t.time);
        SCOPED_TRACE(t.time);
        EXPECT_EQ(effect->IsPlaying(), t.playing);
        EXPECT_EQ(effect->HasLiveParticles(), t.alive);
    }
}

TEST_F(ParticleEffectTest, StopLetsParticlesFadeButNeverExtendsTheEffect) {
    const struct {
        bool looping;
        double stopAt;
        double lastAlive; // alive strictly before this time
    } cases[] = {
        {false, 0.25, 0.75}, // stopped while emitting: lifetime after the stop
        {false, 1.25, 1.5},  // stopped while fading: the natural end stands
        {false, 2.0, 0.0},   // already over: stopping revives nothing
        {true, 3.0, 3.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.stopAt) + (c.looping ? " looping" : ""));
        ParticleEffect* e = Make();
        e->SetLooping(c.looping);
        const double start = Time::GameTime();
        e->Play();
        RunTo(start + c.stopAt);
        e->Stop();
        EXPECT_FALSE(e->IsPlaying());
        const double last = c.lastAlive > 0 ? start + c.lastAlive : start + c.stopAt;
        if (c.lastAlive > 0) {
            RunTo(last - 0.25);
            EXPECT_TRUE(e->HasLiveParticles());
        }
        RunTo(last);
        EXPECT_FALSE(e->HasLiveParticles());
        GameObject::DestroyImmediate(&e->GetGameObject());
    }
}

TEST_F(ParticleEffectTest, LoopingStaysAliveAndPauseFreezesTheFade) {
    effect->SetLooping(true);
    effect->Play();
    RunTo(10.0);
    EXPECT_TRUE(effect->IsPlaying());
    EXPECT_TRUE(effect->HasLiveParticles());

    effect->Stop();
    RunTo(10.25);
    Time::SetTimeScale(0);
    driver.RunFrames(50); // paused: game time stands still
    EXPECT_TRUE(effect->HasLiveParticles());
    Time::SetTimeScale(1);
    RunTo(10.5);
    EXPECT_FALSE(effect->HasLiveParticles());
}

TEST_F(ParticleEffectTest, PlayOnAwakePlaysWhenEnabledAndDisablingClears) {
    auto* holder = GameObject::Create("Burst");
    holder->SetActive(false);
    auto* burst = holder->AddComponent<ParticleEffect>();
    EXPECT_FALSE(burst->HasLiveParticles());
    driver.RunFrames(5);
    holder->SetActive(true); // playOnAwake is on by default
    EXPECT_TRUE(burst->IsPlaying());
    driver.RunFrames(3);
    EXPECT_TRUE(burst->HasLiveParticles());
    holder->SetActive(false);
    EXPECT_FALSE(burst->HasLiveParticles());

    effect->Play();
    RunTo(Time::GameTime() + 0.5);
    effect->Play(); // already emitting: keeps its start
    RunTo(Time::GameTime() + 1.0);
    EXPECT_FALSE(effect->HasLiveParticles());
    effect->Play(); // over: starts anew
    EXPECT_TRUE(effect->IsPlaying());
}

TEST_F(ParticleEffectTest, RejectsNegativeTimes) {
    ParticleEffect& e = *effect;
    const struct {
        std::function<void()> set;
        const char* parameter;
    } cases[] = {
        {[&] { e.SetDuration(-0.1); }, "duration"},
        {[&] { e.SetDuration(std::nan("")); }, "duration"},
        {[&] { e.SetLifetime(-1.0); }, "lifetime"},
        {[&] { e.SetLifetime(INFINITY); }, "lifetime"},
    };
    for (const auto& c : cases) {
        try {
            c.set();
            ADD_FAILURE() << "accepted a bad " << c.parameter;
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(c.parameter), std::string::npos);
        }
    }
    EXPECT_EQ(effect->Duration(), 1.0);
    EXPECT_EQ(effect->Lifetime(), 0.5);
}

} // namespace
} // namespace Engine::Testing
