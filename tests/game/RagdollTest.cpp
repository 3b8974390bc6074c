#include "FightTestSupport.h"

#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "game/fight/CameraShake.h"
#include "game/fight/CharacterEffects.h"
#include "game/fight/ChairStarter.h"
#include "game/fight/MigiChairController.h"
#include "game/fight/RagdollStarter.h"

#include <algorithm>

namespace FightTest {
namespace {

Infos::AnimationInfo& BodyOf(CharactersInfo& fighter) {
    return *fighter.GetGameObject().GetComponentInChildren<Infos::AnimationInfo>(true);
}

glm::vec3 CentreOf(Infos::AnimationInfo& body) {
    glm::vec3 sum(0.0f);
    for (const auto& part : body.rb)
        sum += part->GetTransform().Position();
    return sum / static_cast<float>(body.rb.size());
}

float FastestPart(Infos::AnimationInfo& body) {
    float fastest = 0.0f;
    for (const auto& part : body.rb)
        fastest = std::max(fastest, glm::length(part->Velocity()));
    return fastest;
}

class RagdollTest : public FightersTest {
protected:
    // Strikes until the defender falls and the death clip's event has handed it to physics.
    void Beat(CharactersInfo& attacker, CharactersInfo& defender) {
        defender.HP = 1;
        fighters->FightingSession(&attacker, &defender);
        auto* animator = BodyOf(defender).GetGameObject().GetComponent<Engine::Animator>();
        for (int i = 0; i < 120 && animator->Enabled(); ++i)
            driver.Frame();
        ASSERT_FALSE(animator->Enabled()) << "the death clip's event never came";
    }

    int shakes = 0;
    Engine::Subscription shakeSub =
        Infos::CameraShake::Requested().Subscribe([this] { ++shakes; });
};

// The beaten side is thrown away from the ring's middle: the player's toward -x, the
// opponent's toward +x; its parts move under physics for a while and then lie still.
TEST_F(RagdollTest, DeathThrowsTheBodyAndItComesToRest) {
    struct Case {
        bool playerFalls;
        float direction;
    };
    for (const Case c : {Case{false, 1.0f}, Case{true, -1.0f}}) {
        SCOPED_TRACE(c.playerFalls ? "player falls" : "opponent falls");
        shakes = 0;
        LevelInfo* level = MakeLevel({"BoxFighter"}, {"BoxFighter", "BoxFighterB"});
        State("SpawnPlayers");
        Frames(5);
        CharactersInfo* player = level->firstCharacterInfo.Get();
        CharactersInfo* enemy = level->secondCharacterInfo.Get();
        CharactersInfo& falling = c.playerFalls ? *player : *enemy;
        Infos::AnimationInfo& body = BodyOf(falling);
        for (const auto& part : body.rb)
            EXPECT_TRUE(part->IsKinematic()) << "animated parts are driven by the animator";

        Beat(c.playerFalls ? *enemy : *player, falling);
        EXPECT_EQ(shakes, 1);
        EXPECT_FALSE(falling.isLive);
        EXPECT_TRUE(body.getImpulse);
        const glm::vec3 start = CentreOf(body);
        for (const auto& part : body.rb)
            EXPECT_FALSE(part->IsKinematic());

        Seconds(0.25);
        for (const auto& part : body.rb)
            EXPECT_NEAR(part->Velocity().x, 3.0f * c.direction, 0.2f) << part->GetGameObject().Name();
        Seconds(0.3);
        EXPECT_FALSE(body.getImpulse);
        Seconds(0.45);
        const glm::vec3 afterOneSecond = CentreOf(body);
        EXPECT_GT((afterOneSecond.x - start.x) * c.direction, 1.0f);
        EXPECT_LT(afterOneSecond.y, start.y);

        for (int k = 0; k < 10; ++k) {
            Seconds(0.5);
            const glm::vec3 cc = CentreOf(body);
            std::printf("t+%.1f centre %.3f %.3f %.3f fastest %.3f\n", 1.0 + 0.5 * (k + 1), cc.x, cc.y, cc.z, FastestPart(body));
            for (const auto& part : body.rb) { auto p = part->GetTransform().Position(); auto v = part->Velocity(); std::printf("   %s p %.2f %.2f %.2f v %.2f %.2f %.2f sleep %d\n", part->GetGameObject().Name().c_str(), p.x,p.y,p.z,v.x,v.y,v.z, part->IsSleeping()); }
        }
        const glm::vec3 settled = CentreOf(body);
        EXPECT_LT(FastestPart(body), 0.05f);
        Seconds(0.5);
        EXPECT_LT(glm::length(CentreOf(body) - settled), 0.01f);
        for (const auto& part : body.rb)
            EXPECT_GT(part->GetTransform().Position().y, 0.0f) << "fell through the floor";
        // The joints held the parts together.
        for (const auto& part : body.rb)
            EXPECT_LT(glm::length(part->GetTransform().Position() - settled), 1.5f);
        EXPECT_EQ(shakes, 1);
        EndLevel(*level);
        systems->SetActive(false);
        systems->SetActive(true);
    }
}

// The beaten opponent of one level comes back as the next level's player: it stands up
// straight, animated, in its pose, with nothing left of the throw.
TEST_F(RagdollTest, APooledFighterIsPutBackForTheNextLevel) {
    LevelInfo* level = MakeLevel({"BoxFighter"}, {"BoxFighter", "BoxFighterB"});
    State("SpawnPlayers");
    Frames(5);
    CharactersInfo* beaten = level->secondCharacterInfo.Get();
    Infos::AnimationInfo& body = BodyOf(*beaten);
    std::vector<glm::vec3> authored;
    for (const auto& part : body.rb)
        authored.push_back(part->GetTransform().LocalPosition());
    auto* starter = body.GetGameObject().GetComponentInChildren<Infos::RagdollStarter>(true);
    const glm::vec3 rootPlace = starter->GetTransform().LocalPosition();

    Beat(*level->firstCharacterInfo.Get(), *beaten);
    Seconds(1.0);
    ASSERT_GT(glm::length(starter->GetTransform().LocalPosition() - rootPlace), 0.5f);
    EXPECT_FALSE(starter->Enabled());
    EndLevel(*level);
    systems->SetActive(false);

    SetStats(30, 120);
    level = MakeLevel({"BoxFighterB"}, {"BoxFighterB", "BoxFighter"});
    systems->SetActive(true);
    State("SpawnPlayers");
    CharactersInfo* again = level->firstCharacterInfo.Get();
    ASSERT_EQ(again, beaten) << "the pool hands the same fighter out again";
    EXPECT_EQ(again->GetGameObject().Tag(), "Player");
    EXPECT_TRUE(SameYaw(again->GetTransform(), 100.0f));
    EXPECT_EQ(again->anim->GetTransform().LocalScale(), glm::vec3(-1, 1, 1));
    EXPECT_EQ(again->hpBase, 120);
    EXPECT_EQ(again->HP, 120);
    EXPECT_TRUE(again->isLive);
    EXPECT_TRUE(again->isPlayer);
    EXPECT_TRUE(again->anim->Enabled());
    EXPECT_FALSE(again->GetGameObject().GetComponentInChildren<Infos::CharacterEffects>(true)->starts->ActiveSelf());
    EXPECT_TRUE(starter->Enabled());
    EXPECT_EQ(starter->GetTransform().LocalPosition(), rootPlace);

    CharactersInfo* other = level->secondCharacterInfo.Get();
    EXPECT_EQ(other->GetGameObject().Tag(), "Enemy");
    EXPECT_TRUE(SameYaw(other->GetTransform(), -100.0f));
    EXPECT_EQ(other->anim->GetTransform().LocalScale(), glm::vec3(1, 1, 1));
    EXPECT_EQ(other->hpBase, 120);
    EXPECT_EQ(other->power, 30);

    Frames(2);
    const auto state = again->anim->GetCurrentAnimatorStateInfo(0);
    const auto next = again->anim->GetNextAnimatorStateInfo(0);
    EXPECT_TRUE(state.IsName("Stay1") || state.IsName("Stay2") || next.IsName("Stay1") || next.IsName("Stay2"));
    std::vector<glm::vec3> standing;
    for (std::size_t i = 0; i < body.rb.size(); ++i) {
        const auto& part = body.rb[i];
        EXPECT_TRUE(part->IsKinematic());
        EXPECT_EQ(part->Velocity(), glm::vec3(0.0f));
        EXPECT_EQ(part->AngularVelocity(), glm::vec3(0.0f));
        EXPECT_NEAR(glm::length(part->GetTransform().LocalPosition() - authored[i]), 0.0f, 0.03f)
            << part->GetGameObject().Name();
        EXPECT_GT(std::abs(glm::dot(part->GetTransform().LocalRotation(), glm::quat(1, 0, 0, 0))), 0.999f)
            << part->GetGameObject().Name() << " stands straight";
        standing.push_back(part->GetTransform().Position() - again->GetTransform().Position());
    }
    Seconds(1.0);
    for (std::size_t i = 0; i < body.rb.size(); ++i)
        EXPECT_LT(glm::length(body.rb[i]->GetTransform().Position() - again->GetTransform().Position() - standing[i]),
                  0.05f)
            << "the animator, not gravity, holds " << body.rb[i]->GetGameObject().Name();
    EXPECT_FALSE(body.getImpulse);
}

// Props of the chair-carrying fighters come back in place and at rest each time they are shown.
TEST_F(FightersTest, ChairsReturnToTheirPlace) {
    auto* fighter = Engine::GameObject::Create("Migi");
    fighter->SetActive(false);
    auto* back = Engine::GameObject::Create("ChairBack", fighter);
    auto* hand = Engine::GameObject::Create("ChairHand", fighter);
    hand->GetTransform().SetLocalPosition({0, 2, 0});
    auto* handBody = hand->AddComponent<Engine::Rigidbody>();
    auto* handCollider = hand->AddComponent<Engine::BoxCollider>();
    auto* chairs = fighter->AddComponent<Infos::MigiChairController>();
    chairs->chairBack = back;
    chairs->chairHand = hand;
    fighter->SetActive(true);
    EXPECT_TRUE(back->ActiveSelf());
    EXPECT_FALSE(hand->ActiveSelf());
    EXPECT_TRUE(handBody->IsKinematic());

    chairs->ChairOnHand();
    EXPECT_FALSE(back->ActiveSelf());
    EXPECT_TRUE(hand->ActiveSelf());
    chairs->HideColliderChairHand();
    EXPECT_FALSE(handBody->IsKinematic());
    handCollider->SetEnabled(false);
    Seconds(0.5);
    fighter->SetActive(false);
    fighter->SetActive(true);
    EXPECT_TRUE(back->ActiveSelf());
    EXPECT_FALSE(hand->ActiveSelf());
    EXPECT_TRUE(handBody->IsKinematic());
    EXPECT_TRUE(handCollider->Enabled());

    auto* ringChair = Engine::GameObject::Create("RingChair");
    ringChair->SetActive(false);
    ringChair->GetTransform().SetLocalPosition({3, 0.5f, 1});
    ringChair->GetTransform().SetLocalEulerAngles({0, 30, 0});
    auto* chairBody = ringChair->AddComponent<Engine::Rigidbody>();
    ringChair->AddComponent<Engine::BoxCollider>()->SetSize({0.5f, 1, 0.5f});
    auto* starter = ringChair->AddComponent<Infos::ChairStarter>();
    starter->BasePos = {3, 0.5f, 1};
    ringChair->SetActive(true);
    chairBody->SetKinematic(false);
    chairBody->SetVelocity({0, 0, 5});
    Seconds(0.5);
    ASSERT_GT(glm::length(ringChair->GetTransform().LocalPosition() - starter->BasePos), 0.5f);
    ringChair->SetActive(false);
    ringChair->SetActive(true);
    EXPECT_EQ(ringChair->GetTransform().LocalPosition(), starter->BasePos);
    EXPECT_TRUE(SameYaw(ringChair->GetTransform(), 30.0f));
    EXPECT_TRUE(chairBody->IsKinematic());
    EXPECT_EQ(chairBody->Velocity(), glm::vec3(0.0f));
}

} // namespace
} // namespace FightTest
