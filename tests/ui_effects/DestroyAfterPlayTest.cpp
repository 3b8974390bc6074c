/*
 * Checks that an effect's object is destroyed once its particles have faded, whether it ends by
 * itself or is looping and gets stopped. MakeBurst builds the object and the driver advances time
 * in 0.02 s frames.
 */
#include "ui_effects/DestroyAfterPlay.h"

#include "engine/core/Engine.h"
#include "engine/platform/ParticleEffect.h"

#include <gtest/gtest.h>

using namespace Engine;
using Quillon::Common::UI::DestroyAfterPlay;

namespace {

class DestroyAfterPlayTest : public ::testing::Test {
protected:
    GameObject* MakeBurst(bool looping) {
        auto* burst = GameObject::Create("Burst");
        auto* effect = burst->AddComponent<ParticleEffect>();
        effect->SetDuration(0.5);
        effect->SetLifetime(0.3);
        effect->SetLooping(looping);
        burst->AddComponent<DestroyAfterPlay>();
        return burst;
    }

    Runtime rt;
    HeadlessDriver driver{rt, 0.02};
};

TEST_F(DestroyAfterPlayTest, DestroysItsObjectOnceTheEffectIsNoLongerAlive) {
    // The Ref turns false when its object is destroyed, so the test can ask about it afterwards
    // without touching a dead pointer. With 0.5 s of emission and 0.3 s of lifetime, that happens
    // between 0.76 s and 0.82 s.
    Ref<GameObject> burst(MakeBurst(false));
    driver.RunSeconds(0.76);
    EXPECT_TRUE(burst) << "particles still fading";
    driver.RunSeconds(0.06);
    EXPECT_FALSE(burst);
}

TEST_F(DestroyAfterPlayTest, ALoopingEffectLivesUntilStoppedAndFaded) {
    Ref<GameObject> burst(MakeBurst(true));
    driver.RunSeconds(3.0);
    ASSERT_TRUE(burst);
    burst->GetComponent<ParticleEffect>()->Stop();
    driver.RunSeconds(0.26);
    EXPECT_TRUE(burst);
    driver.RunSeconds(0.06);
    EXPECT_FALSE(burst);
}

} // namespace
