/*
 * Checks that a pooled particle effect goes back to its pool once it has finished and its
 * particles have faded. A template builds the effect, the pool spawns it, and the headless driver
 * steps game time in 0.02 s frames while the tests ask whether the pool still counts it as
 * spawned.
 */
#include "ui_effects/DespawnAfterPlay.h"

#include "EffectsTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/platform/ParticleEffect.h"
#include "engine/services/ObjectPool.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// The effect emits for 0.5 s and a particle lives 0.3 s, so the last one fades at about 0.8 s. The
// tests look just before and just after that, at 0.76 s and 0.82 s.
GameObject* MakeSpark(GameObject* parent) {
    auto* spark = GameObject::Create("Spark", parent);
    auto* effect = spark->AddComponent<ParticleEffect>();
    effect->SetDuration(0.5);
    effect->SetLifetime(0.3);
    spark->AddComponent<DespawnAfterPlay>();
    return spark;
}

class DespawnAfterPlayTest : public ::testing::Test {
protected:
    Runtime rt;
    HeadlessDriver driver{rt, 0.02};
};

TEST_F(DespawnAfterPlayTest, ReturnsToThePoolOnceTheLastParticleHasFaded) {
    auto& pool = SpawnPool::Create(DespawnAfterPlay::c_GamePoolName);
    pool.AddTemplate("Spark", MakeSpark, 1);
    for (int round = 0; round < 2; ++round) { // the reused instance plays and returns again
        auto* spark = pool.Spawn("Spark");
        ASSERT_NE(spark, nullptr);
        driver.RunSeconds(0.76);
        EXPECT_TRUE(pool.IsSpawned(spark)) << "particles still fading, round " << round;
        driver.RunSeconds(0.06);
        EXPECT_FALSE(pool.IsSpawned(spark)) << round;
        EXPECT_FALSE(spark->ActiveSelf()) << round;
    }
}

TEST_F(DespawnAfterPlayTest, AStoppedEffectGoesBackAfterItsParticlesFade) {
    auto& pool = SpawnPool::Create(DespawnAfterPlay::c_GamePoolName);
    pool.AddTemplate("Spark", [](GameObject* parent) {
        auto* spark = MakeSpark(parent);
        spark->GetComponent<ParticleEffect>()->SetLooping(true);
        return spark;
    });
    auto* spark = pool.Spawn("Spark");
    driver.RunSeconds(3.0);
    EXPECT_TRUE(pool.IsSpawned(spark)) << "a looping effect stays alive";
    // After Stop only the 0.3 s particle lifetime is left, so the effect is still out at 0.26 s
    // and back at 0.32 s.
    spark->GetComponent<ParticleEffect>()->Stop();
    driver.RunSeconds(0.26);
    EXPECT_TRUE(pool.IsSpawned(spark));
    driver.RunSeconds(0.06);
    EXPECT_FALSE(pool.IsSpawned(spark));
}

TEST_F(DespawnAfterPlayTest, WithoutThePoolTheSpentEffectIsSwitchedOff) {
    EffectsTest::LogCapture log;
    // No pool is created here. The component must still deal with its spent effect, so it switches
    // the object off and logs one error.
    auto* spark = MakeSpark(nullptr);
    driver.RunSeconds(0.9);
    EXPECT_FALSE(spark->ActiveSelf());
    EXPECT_EQ(log.Count("DespawnAfterPlay: no object pool named GamePool", LogType::Error), 1);
}

} // namespace
