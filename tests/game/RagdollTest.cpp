/*
 * Plays levels with pooled fighters and checks how a beaten one passes from its animator to
 * physics and, at its next spawn, back again. The tests spawn through a game state, strike until
 * the death clip's event disables the animator, then let simulated time pass and measure the
 * body's parts by position, speed and sleep. A level is ended before the next one is spawned,
 * because the fixture, its pool and its systems stay the same within a test. The last two tests
 * leave the ragdoll aside and check hit effects and chair props, the chairs by hiding and showing
 * their objects again.
 */
#include "FightTestSupport.h"

#include "engine/data/Instantiate.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/fight/CameraController.h"
#include "game/fight/CameraShake.h"
#include "game/fight/ChairStarter.h"
#include "game/fight/CharacterEffects.h"
#include "game/fight/MigiChairController.h"
#include "game/fight/RagdollStarter.h"

#include <algorithm>

namespace FightTest {
namespace {

// The search result is dereferenced at once, so the fighter must carry an AnimationInfo on itself
// or below it.
Infos::AnimationInfo& BodyOf(CharactersInfo& fighter) {
    return *fighter.GetGameObject().GetComponentInChildren<Infos::AnimationInfo>(true);
}

// Plain mean of the part positions, with no weighting by mass: two parts at x 1 and 3 give 2. The
// body needs at least one part, as the sum is divided by their number.
glm::vec3 CentreOf(Infos::AnimationInfo& body) {
    glm::vec3 sum(0.0f);
    for (const auto& part : body.rb)
        sum += part->GetTransform().Position();
    return sum / static_cast<float>(body.rb.size());
}

// Counts linear speed only, so a part spinning on the spot reads as 0, and so does a body without
// parts.
float FastestPart(Infos::AnimationInfo& body) {
    float fastest = 0.0f;
    for (const auto& part : body.rb)
        fastest = std::max(fastest, glm::length(part->Velocity()));
    return fastest;
}

// Adds to the fighters' fixture the two waits these tests share, one for the handover to physics
// and one for a physics step, and a count of the camera shakes requested.
class RagdollTest : public FightersTest {
protected:
    // Strikes until the defender falls and the death clip's event has handed it to physics.
    void Beat(CharactersInfo& attacker, CharactersInfo& defender) {
        // With 1 health left the next strike that does damage is the last, whatever the attacker's
        // power. The animator being disabled is the sign that the death event has run; the limit
        // of 120 frames turns an event that never comes into a failure instead of an endless loop.
        defender.HP = 1;
        fighters->FightingSession(&attacker, &defender);
        auto* animator = BodyOf(defender).GetGameObject().GetComponent<Engine::Animator>();
        for (int i = 0; i < 120 && animator->Enabled(); ++i)
            driver.Frame();
        // A fatal assertion returns from this helper only, so the calling test still runs on after
        // the failure is recorded.
        ASSERT_FALSE(animator->Enabled()) << "the death clip's event never came";
    }

    // Runs the frame that holds the first physics step from now.
    void ToFirstPhysicsStep() {
        // A frame need not contain a physics step, so the world's step counter is watched instead
        // of a fixed number of frames being run. Ten frames without a step count as a failure.
        const long steps = Engine::PhysicsWorld::Current().StepCount();
        for (int i = 0; i < 10 && Engine::PhysicsWorld::Current().StepCount() == steps; ++i)
            driver.Frame();
        ASSERT_GT(Engine::PhysicsWorld::Current().StepCount(), steps);
    }

    int shakes = 0;
    // Declared after the counter so that it is destroyed before it: members go in reverse order,
    // and the handler writes to shakes through this.
    Engine::Subscription shakeSub = Infos::CameraShake::Requested().Subscribe([this] { ++shakes; });
};

// Velocities are compared with exact zero, not a tolerance: a sleeping part that the animator
// merely carries along should hold no speed at all.
void ExpectAsleepAndStill(Infos::AnimationInfo& body) {
    for (const auto& part : body.rb) {
        SCOPED_TRACE(part->GetGameObject().Name());
        EXPECT_TRUE(part->IsSleeping());
        EXPECT_EQ(part->Velocity(), glm::vec3(0.0f));
        EXPECT_EQ(part->AngularVelocity(), glm::vec3(0.0f));
    }
}

// What a spawn leaves when physics first sees the fighter: every part in the simulation,
// dynamic, asleep and still.
void ExpectCalm(Infos::AnimationInfo& body) {
    for (const auto& part : body.rb) {
        SCOPED_TRACE(part->GetGameObject().Name());
        // These three flags are what this check adds to ExpectAsleepAndStill. A part must be ready
        // to collide and be pushed, yet asleep, or gravity would pull at it while the animator
        // still holds the pose.
        EXPECT_TRUE(part->InSimulation());
        EXPECT_FALSE(part->IsKinematic());
        EXPECT_TRUE(part->DetectCollisions());
        EXPECT_TRUE(part->IsSleeping());
        EXPECT_EQ(part->Velocity(), glm::vec3(0.0f));
        EXPECT_EQ(part->AngularVelocity(), glm::vec3(0.0f));
    }
}

// Where each part is drawn, seen from the fighter's root.
std::vector<glm::vec3> PoseOf(Infos::AnimationInfo& body, CharactersInfo& fighter) {
    // Taking positions relative to the root keeps the fighter's own walking or turning from
    // counting as a change of pose. The list follows the order of body.rb, which WorstDrift relies
    // on to pair the parts.
    std::vector<glm::vec3> pose;
    for (const auto& part : body.rb)
        pose.push_back(fighter.GetTransform().InverseTransformPoint(part->GetTransform().Position()));
    return pose;
}

// Pairs entries by index and keeps the largest distance, so one stray part is not averaged away:
// drifts of 0.01, 0.02 and 0.06 give 0.06. Entries beyond the shorter list are ignored, and empty
// lists give 0.
float WorstDrift(const std::vector<glm::vec3>& a, const std::vector<glm::vec3>& b) {
    float worst = 0.0f;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        worst = std::max(worst, glm::length(a[i] - b[i]));
    return worst;
}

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
        auto* rig = Engine::GameObject::Create("CameraRig");
        rig->GetTransform().SetLocalPosition({0, 3, -6});
        rig->AddComponent<CameraController>()->cameras = rig;
        // Read back from the transform because the return from the shake is later checked by exact
        // equality.
        const glm::vec3 rigAtRest = rig->GetTransform().LocalPosition();
        LevelInfo* level = MakeLevel({"BoxFighter"}, {"BoxFighter", "BoxFighterB"});
        State("SpawnPlayers");
        CharactersInfo* player = level->firstCharacterInfo.Get();
        CharactersInfo* enemy = level->secondCharacterInfo.Get();
        CharactersInfo& falling = c.playerFalls ? *player : *enemy;
        Infos::AnimationInfo& body = BodyOf(falling);
        // Loops over body.rb would pass on an empty list, so the number of parts is pinned before
        // them.
        ASSERT_EQ(body.rb.size(), 6u);
        ToFirstPhysicsStep();
        ExpectCalm(body);
        const std::vector<glm::vec3> standing = PoseOf(body, falling);

        // While the animator drives the body its parts follow, asleep, in their pose.
        Seconds(1.0);
        ExpectAsleepAndStill(body);
        EXPECT_LT(WorstDrift(PoseOf(body, falling), standing), 0.05f);
        EXPECT_EQ(shakes, 0);

        Beat(c.playerFalls ? *enemy : *player, falling);
        EXPECT_EQ(shakes, 1);
        EXPECT_FALSE(falling.isLive);
        EXPECT_TRUE(body.getImpulse);
        EXPECT_EQ(body.delta, c.playerFalls ? -1 : 1);
        // The starter is off once the body has been handed over; the pooling test below checks
        // that the next spawn turns it on again.
        EXPECT_FALSE(body.GetGameObject().GetComponentInChildren<Infos::RagdollStarter>(true)->Enabled());
        // Measured straight after the fall, while the shake still displaces the rig; a quarter of
        // a second later the rig must be exactly at rest again. The small addition to the limit of
        // 0.1 absorbs float rounding.
        const float offset = glm::length(rig->GetTransform().LocalPosition() - rigAtRest);
        EXPECT_GT(offset, 0.0f) << "the camera shakes";
        EXPECT_LE(offset, 0.1f + 1e-5f);
        // Taken after the handover, so any movement during the strike and the death clip does not
        // count toward the distance thrown.
        const glm::vec3 start = CentreOf(body);

        Seconds(0.25);
        // Driven at 3 units a second along x each step; contacts and joints add or take a little.
        for (const auto& part : body.rb) {
            // Multiplying by the direction lets one pair of limits serve both sides: a falling
            // player moves at about -3, and -3 times -1 is 3, inside 2 to 3.5.
            EXPECT_GT(part->Velocity().x * c.direction, 2.0f) << part->GetGameObject().Name();
            EXPECT_LT(part->Velocity().x * c.direction, 3.5f) << part->GetGameObject().Name();
        }
        EXPECT_EQ(rig->GetTransform().LocalPosition(), rigAtRest) << "and comes back";
        // By now 0.55 s have passed since the fall and the push must be over. The next 0.45 s
        // complete the one second that the distance check is named for.
        Seconds(0.3);
        EXPECT_FALSE(body.getImpulse);
        Seconds(0.45);
        const glm::vec3 afterOneSecond = CentreOf(body);
        EXPECT_GT((afterOneSecond.x - start.x) * c.direction, 1.0f);
        EXPECT_LT(afterOneSecond.y, start.y - 0.2f) << "down on the floor";

        Seconds(5.0);
        const glm::vec3 settled = CentreOf(body);
        EXPECT_LT(FastestPart(body), 0.05f);
        // The position check is stricter than the speed check before it: a body creeping steadily
        // at just under 0.05 units a second would cover almost 0.025 in this half second, well
        // over the 0.01 allowed.
        Seconds(0.5);
        EXPECT_LT(glm::length(CentreOf(body) - settled), 0.01f);
        for (const auto& part : body.rb)
            EXPECT_GT(part->GetTransform().Position().y, 0.0f) << "fell through the floor";
        // The joints held the parts together.
        for (const auto& part : body.rb)
            EXPECT_LT(glm::length(part->GetTransform().Position() - settled), 1.5f);
        // Still one request: neither the landing nor the settling may ask for another shake.
        EXPECT_EQ(shakes, 1);
        EndLevel(*level);
        // Restarts the systems between the two cases, which share one fixture. The rig is
        // destroyed at once because the next case creates its own.
        systems->SetActive(false);
        systems->SetActive(true);
        Engine::GameObject::DestroyImmediate(rig);
    }
}

// The beaten opponent of one level comes back as the next level's player: it stands up
// straight, animated, in its pose, with nothing left of the throw.
TEST_F(RagdollTest, APooledFighterIsPutBackForTheNextLevel) {
    LevelInfo* level = MakeLevel({"BoxFighter"}, {"BoxFighter", "BoxFighterB"});
    State("SpawnPlayers");
    CharactersInfo* beaten = level->secondCharacterInfo.Get();
    Infos::AnimationInfo& body = BodyOf(*beaten);
    // Recorded before the frames below and before the throw, as the local places the parts must
    // return to.
    std::vector<glm::vec3> authored;
    for (const auto& part : body.rb)
        authored.push_back(part->GetTransform().LocalPosition());
    auto* starter = body.GetGameObject().GetComponentInChildren<Infos::RagdollStarter>(true);
    const glm::vec3 rootPlace = starter->GetTransform().LocalPosition();
    Frames(5);

    Beat(*level->firstCharacterInfo.Get(), *beaten);
    Seconds(1.0);
    // Proves that the throw really moved the body's root, without which the later check that it is
    // back in place would show nothing.
    ASSERT_GT(glm::length(starter->GetTransform().LocalPosition() - rootPlace), 0.5f);
    EXPECT_FALSE(starter->Enabled());
    EndLevel(*level);
    systems->SetActive(false);

    // Set before the next spawn, which must apply them: the reused fighter has to show 120 health,
    // not what Beat left it with.
    SetStats(30, 120);
    // The sides swap: the fighter beaten as the opponent is now the only one listed for the
    // player.
    level = MakeLevel({"BoxFighterB"}, {"BoxFighterB", "BoxFighter"});
    systems->SetActive(true);
    State("SpawnPlayers");
    CharactersInfo* again = level->firstCharacterInfo.Get();
    ASSERT_EQ(again, beaten) << "the pool hands the same fighter out again";
    EXPECT_EQ(again->GetGameObject().Tag(), "Player");
    // Yaw and mirrored scale depend on the side, as the opposite values on the new opponent below
    // show, so they must be set anew when a pooled fighter changes sides.
    EXPECT_TRUE(SameYaw(again->GetTransform(), 100.0f));
    EXPECT_EQ(again->anim->GetTransform().LocalScale(), glm::vec3(-1, 1, 1));
    EXPECT_EQ(again->hpBase, 120);
    EXPECT_EQ(again->HP, 120);
    EXPECT_TRUE(again->isLive);
    EXPECT_TRUE(again->isPlayer);
    EXPECT_TRUE(again->anim->Enabled());
    EXPECT_FALSE(body.getImpulse);
    EXPECT_FALSE(
        again->GetGameObject().GetComponentInChildren<Infos::CharacterEffects>(true)->starts->ActiveSelf());
    EXPECT_TRUE(starter->Enabled());
    EXPECT_EQ(starter->GetTransform().LocalPosition(), rootPlace);
    for (std::size_t i = 0; i < body.rb.size(); ++i) {
        const Engine::Transform& t = body.rb[i]->GetTransform();
        SCOPED_TRACE(t.GetGameObject().Name());
        EXPECT_LT(glm::length(t.LocalPosition() - authored[i]), 1e-5f);
        // The absolute value is needed because a quaternion and its negative are the same
        // rotation. The dot product is the cosine of half the angle, so 0.9999 allows a tilt of
        // about 1.6 degrees.
        EXPECT_GT(std::abs(glm::dot(t.LocalRotation(), glm::quat(1, 0, 0, 0))), 0.9999f) << "stands straight";
    }

    CharactersInfo* other = level->secondCharacterInfo.Get();
    EXPECT_EQ(other->GetGameObject().Tag(), "Enemy");
    EXPECT_TRUE(SameYaw(other->GetTransform(), -100.0f));
    EXPECT_EQ(other->anim->GetTransform().LocalScale(), glm::vec3(1, 1, 1));
    EXPECT_EQ(other->hpBase, 120);
    EXPECT_EQ(other->power, 30);

    ToFirstPhysicsStep();
    ExpectCalm(body);
    Frames(2);
    const auto state = again->anim->GetCurrentAnimatorStateInfo(0);
    const auto next = again->anim->GetNextAnimatorStateInfo(0);
    // Either standing clip will do, and the next state is looked at as well because the animator
    // may be in the middle of a blend.
    EXPECT_TRUE(state.IsName("Stay1") || state.IsName("Stay2") || next.IsName("Stay1") ||
                next.IsName("Stay2"));
    const std::vector<glm::vec3> standing = PoseOf(body, *again);
    Seconds(1.0);
    ExpectAsleepAndStill(body);
    EXPECT_LT(WorstDrift(PoseOf(body, *again), standing), 0.05f)
        << "the animator, not gravity, holds the body";
    // The one shake belongs to the first level's fall; spawning the fighter again requests none.
    EXPECT_EQ(shakes, 1);
}

// The game's own fighters: every state the fight names, a strike that lands on its impact,
// and a death that throws the body down, where it comes to rest in one piece.
TEST_F(RagdollTest, TheGamesFightersStrikeAndFall) {
    Engine::Resources::SetRoot(std::filesystem::path(QB_SOURCE_DIR) / "assets");
    const char* names[] = {"Bruiser", "Stretch", "Luchador", "Veteran"};
    for (const char* name : names) {
        auto tpl = Engine::TemplateRef::Load(std::string("fighters/") + name + ".json");
        ASSERT_TRUE(tpl) << name;
        pool->AddTemplate(tpl, 0);
    }
    for (int k = 0; k < 4; ++k) {
        // Wrapping round makes each of the four the player once and the opponent once; at k = 3
        // Veteran meets Bruiser. That is also why checking the states on the player alone covers
        // them all.
        const std::string mine = names[k], theirs = names[(k + 1) % 4];
        SCOPED_TRACE(mine + " against " + theirs);
        LevelInfo* level = MakeLevel({mine}, {theirs, mine});
        State("SpawnPlayers");
        CharactersInfo* player = level->firstCharacterInfo.Get();
        CharactersInfo* enemy = level->secondCharacterInfo.Get();
        ASSERT_TRUE(player && enemy);
        // The opponent's list also holds the player's own fighter, and the spawn is expected to
        // pick the other one.
        ASSERT_EQ(enemy->GetGameObject().Name(), theirs);
        for (const char* state : {"Stay1", "Stay2", "Idle", "IdleUp", "Walk", "Up", "Kik1", "Kik2", "Damaged",
                                  "Dying", "Victory"})
            EXPECT_TRUE(player->anim->HasState(0, state)) << state;
        Seconds(0.5);

        Round(*level, true, false);
        EXPECT_EQ(enemy->HP, 75) << "the impact event lands the strike";
        Infos::AnimationInfo& body = BodyOf(*enemy);
        // The centre while still standing, from which both the throw along x and the drop to the
        // floor are measured.
        const glm::vec3 start = CentreOf(body);
        Beat(*player, *enemy);
        Seconds(1.0);
        EXPECT_GT(CentreOf(body).x - start.x, 1.0f) << "thrown away from the ring's middle";
        Seconds(5.0);
        // A many-jointed figure keeps a little give in its joints once down (a few cm/s), so
        // at rest means it no longer travels: the body stays where it lies over a second.
        const glm::vec3 lying = CentreOf(body);
        Seconds(1.0);
        const glm::vec3 settled = CentreOf(body);
        EXPECT_LT(settled.y, start.y - 0.3f) << "down on the floor";
        EXPECT_LT(glm::length(settled - lying), 0.05f) << "still travelling";
        EXPECT_LT(FastestPart(body), 0.3f);
        for (const auto& part : body.rb) {
            EXPECT_GT(part->GetTransform().Position().y, 0.0f) << "fell through the floor";
            EXPECT_LT(glm::length(part->GetTransform().Position() - settled), 1.5f) << "came apart";
        }
        EndLevel(*level);
        systems->SetActive(false);
        systems->SetActive(true);
    }
}

// The game's first level: its wrestlers walk in from their zones to their marks, and the
// beaten one lands on the ring's floors and stays there.
TEST_F(RagdollTest, TheFirstLevelsFightersWalkInAndFallOnItsFloor) {
    Engine::Resources::SetRoot(std::filesystem::path(QB_SOURCE_DIR) / "assets");
    for (const char* name : {"Bruiser", "Stretch", "Luchador", "Veteran"})
        pool->AddTemplate(Engine::TemplateRef::Load(std::string("fighters/") + name + ".json"), 0);
    Engine::GameObject* root = Engine::Instantiate("levels/Level01.json");
    ASSERT_TRUE(root);
    auto* level = root->GetComponent<LevelInfo>();
    ASSERT_TRUE(level);
    // This level comes from its own file instead of MakeLevel, so the test makes it the current
    // one itself, before the spawn state needs it.
    game->CurrentLevel.SetValue(level);
    State("SpawnPlayers");
    CharactersInfo* player = level->firstCharacterInfo.Get();
    CharactersInfo* enemy = level->secondCharacterInfo.Get();
    ASSERT_TRUE(player && enemy);
    EXPECT_NE(player->GetGameObject().Name(), enemy->GetGameObject().Name());
    Seconds(0.5);
    State("EnterPlayersOnScene");
    Seconds(5.0);
    EXPECT_NEAR(player->GetTransform().Position().x, level->pointPosition1->GetTransform().Position().x,
                1e-3f);
    EXPECT_NEAR(enemy->GetTransform().Position().x, level->pointPosition2->GetTransform().Position().x,
                1e-3f);

    // Standing at its mark, animated, the player's body stays asleep, still and in its pose.
    Infos::AnimationInfo& mine = BodyOf(*player);
    const std::vector<glm::vec3> pose = PoseOf(mine, *player);
    // Ten seconds, against one in the other tests, give a slow sag or creep time to add up past
    // the 0.05 limit.
    Seconds(10.0);
    ExpectAsleepAndStill(mine);
    EXPECT_LT(WorstDrift(PoseOf(mine, *player), pose), 0.05f);

    // Here both sides strike, so both lose health; the earlier test passes false for the second
    // flag and checks only the opponent's loss.
    Round(*level, true, true);
    EXPECT_EQ(enemy->HP, 75);
    EXPECT_EQ(player->HP, 75);
    Infos::AnimationInfo& body = BodyOf(*enemy);
    Beat(*player, *enemy);
    Seconds(6.0);
    const glm::vec3 settled = CentreOf(body);
    EXPECT_GT(settled.x, enemy->GetTransform().Position().x + 1.0f) << "thrown away from the ring's middle";
    EXPECT_LT(FastestPart(body), 0.1f) << "at rest";
    for (const auto& part : body.rb)
        EXPECT_GT(part->GetTransform().Position().y, -1.0f)
            << part->GetGameObject().Name() << " fell through";
}

// The clips' events on the fighter's body: the impact and idle marks, walking that keeps the
// body on the floor, the mirror flag of the player's side.
TEST_F(RagdollTest, EventReceiversActOnTheFighter) {
    LevelInfo* level = MakeLevel({"BoxFighter"}, {"BoxFighter", "BoxFighterB"});
    State("SpawnPlayers");
    CharactersInfo* player = level->firstCharacterInfo.Get();
    CharactersInfo* enemy = level->secondCharacterInfo.Get();
    Infos::AnimationInfo& body = BodyOf(*player);

    // The receivers are called directly, so their effect is checked without waiting for a clip to
    // reach its event.
    body.AttackEvent();
    EXPECT_EQ(game->AnimationStay.Value(), "Attack");
    body.IdleEvent();
    EXPECT_EQ(game->AnimationStay.Value(), "Idle");

    for (CharactersInfo* fighter : {player, enemy}) {
        Infos::AnimationInfo& b = BodyOf(*fighter);
        // Called for its effect, in spite of the name: it sets the animator's "mirror" flag from
        // the fighter's side. Running it on both fighters covers true and false.
        b.IsMirrored();
        EXPECT_EQ(fighter->anim->GetBool("mirror"), fighter->isPlayer) << fighter->GetGameObject().Tag();
    }

    Engine::Transform& root = body.tPos->GetTransform();
    body.IsWalkingTrue();
    // Lifted after walking is switched on; by the first physics step only the height is put back
    // to 0, while x and z stay as set. The same lift with walking off must be left alone.
    root.SetLocalPosition({0.2f, 0.4f, -0.1f});
    ToFirstPhysicsStep();
    EXPECT_EQ(root.LocalPosition(), glm::vec3(0.2f, 0.0f, -0.1f)) << "kept on the floor while walking";
    body.IsWalkingFalse();
    root.SetLocalPosition({0.2f, 0.4f, -0.1f});
    ToFirstPhysicsStep();
    EXPECT_EQ(root.LocalPosition(), glm::vec3(0.2f, 0.4f, -0.1f));
}

// A hit shows one splash of the fighter's set at a time, each of them in turn over many hits;
// the stars come with a beaten fighter and go with its next spawn.
TEST_F(FightersTest, EffectsShowOneSplashAtATimeAndTheStars) {
    auto* object = Engine::GameObject::Create("Effects");
    auto* effects = object->AddComponent<Infos::CharacterEffects>();
    std::vector<Engine::GameObject*> splashes;
    for (const char* name : {"SplashA", "SplashB", "SplashC"}) {
        auto* splash = Engine::GameObject::Create(name, object);
        splash->SetActive(false);
        effects->splashes.push_back(splash);
        splashes.push_back(splash);
    }
    std::vector<int> shown(splashes.size(), 0);
    for (int i = 0; i < 300; ++i) {
        effects->ShowSplashes();
        int active = 0;
        for (std::size_t k = 0; k < splashes.size(); ++k)
            if (splashes[k]->ActiveSelf()) {
                ++active;
                ++shown[k];
                // The test hides the splash itself, so the next call starts with none showing and
                // the count of active ones stays meaningful.
                splashes[k]->SetActive(false);
            }
        ASSERT_EQ(active, 1);
    }
    // An even share of 300 hits is 100 for each of the three. Asking for more than 50 leaves room
    // for an uneven order but fails if one splash is hardly picked.
    for (int count : shown)
        EXPECT_GT(count, 50);

    LevelInfo* level = MakeLevel({"BoxFighter"}, {"BoxFighter", "BoxFighterB"});
    State("SpawnPlayers");
    CharactersInfo* enemy = level->secondCharacterInfo.Get();
    // Low enough for this round's single strike to beat the fighter, which is what brings the
    // stars.
    enemy->HP = 25;
    Round(*level, true, false);
    auto* stars = enemy->GetGameObject().GetComponentInChildren<Infos::CharacterEffects>(true)->starts.Get();
    EXPECT_TRUE(stars->ActiveSelf());
    EndLevel(*level);
    level = MakeLevel({"BoxFighter"}, {"BoxFighter", "BoxFighterB"});
    State("SpawnPlayers");
    // The stars pointer was taken from the earlier spawn, so the check after this one means
    // something only if the pool returned the same fighter.
    EXPECT_EQ(level->secondCharacterInfo.Get(), enemy);
    EXPECT_FALSE(stars->ActiveSelf());
}

// Props of the chair-carrying fighters come back in place and at rest each time they are shown.
TEST_F(FightersTest, ChairsReturnToTheirPlace) {
    auto* fighter = Engine::GameObject::Create("Migi");
    // Built while inactive, so that both chairs are already assigned when the controller is first
    // shown.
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
    // Upsets the prop further, so that showing the fighter again has a collider to restore as well
    // as a body that has been left dynamic.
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
    // The place to return to is given here, whereas the yaw of 30 is not, yet both must hold after
    // the chair is shown again.
    starter->BasePos = {3, 0.5f, 1};
    ringChair->SetActive(true);
    // A kinematic body would not be carried by its velocity, so this comes first. At 5 units a
    // second, half a second allows up to about 2.5 units, comfortably past the 0.5 that shows the
    // chair was displaced.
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
