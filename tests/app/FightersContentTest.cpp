// The shipped fighters (assets/fighters/, their controllers in assets/animation/): each loads
// with the executable's content types and is a whole articulated figure, its clips hold every
// state the fight plays and the events it waits for, the strikes reach forward on their
// impact, the feet stay on the floor, and the ragdoll falls like a body and stays in one piece.

#include "app/ContentTypes.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"
#include "engine/display/MeshRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace Engine;

// Each body part, its parent part, and a piece of what it should look like from outside.
struct Part {
    const char* name;
    const char* parent;
};
constexpr Part kParts[] = {
    {"Hips", nullptr},          {"Torso", "Hips"},          {"Head", "Torso"},
    {"UpperArmL", "Torso"},     {"LowerArmL", "UpperArmL"}, {"HandL", "LowerArmL"},
    {"UpperArmR", "Torso"},     {"LowerArmR", "UpperArmR"}, {"HandR", "LowerArmR"},
    {"UpperLegL", "Hips"},      {"LowerLegL", "UpperLegL"}, {"FootL", "LowerLegL"},
    {"UpperLegR", "Hips"},      {"LowerLegR", "UpperLegR"}, {"FootR", "LowerLegR"},
};

const char* kStates[] = {"Stay1", "Stay2", "Idle", "IdleUp", "Walk", "Up",
                         "Kik1",  "Kik2",  "Damaged", "Dying", "Victory"};

std::vector<std::string> ShippedFighters() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(QB_SOURCE_DIR) / "assets/fighters"))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The object of a part, found by name anywhere under the figure.
GameObject* FindPart(GameObject& root, const std::string& name) {
    if (root.Name() == name) return &root;
    for (GameObject* child : root.Children())
        if (GameObject* found = FindPart(*child, name)) return found;
    return nullptr;
}

// The lowest point of everything drawn under `object` (mesh bounds through each transform).
float LowestDrawn(GameObject& object) {
    float lowest = 1e9f;
    for (MeshRenderer* r : object.GetComponentsInChildren<MeshRenderer>()) {
        const MeshBounds b = r->GetMesh()->Bounds();
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 corner((i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y,
                                   (i & 4) ? b.max.z : b.min.z);
            lowest = std::min(lowest, r->GetTransform().TransformPoint(corner).y);
        }
    }
    return lowest;
}

const AnimationClip* ClipOf(const Animator& animator, const std::string& state) {
    const AnimatorLayer& layer = animator.Controller()->Layers()[0];
    const int index = layer.FindState(state);
    return index < 0 ? nullptr : layer.States[static_cast<std::size_t>(index)].Clip.get();
}

double TimeOf(const AnimationClip& clip, const std::string& function) {
    for (const AnimationEvent& e : clip.Events())
        if (e.FunctionName == function) return e.Time;
    return -1;
}

class FightersContent : public ::testing::Test {
protected:
    static void SetUpTestSuite() { QuizBrawl::RegisterContentTypes(TypeRegistry::Global()); }
    void SetUp() override { Resources::SetRoot(fs::path(QB_SOURCE_DIR) / "assets"); }
    void TearDown() override { Resources::ClearCache(); }

    GameObject* Spawn(const std::string& name) {
        ContentIssues issues;
        GameObject* fighter = Instantiate("fighters/" + name + ".json", nullptr, &issues);
        for (const auto& issue : issues)
            ADD_FAILURE() << issue.ToString();
        return fighter;
    }
    static Animator* AnimatorOf(GameObject& fighter) {
        GameObject* body = fighter.Find("Body");
        return body ? body->GetComponent<Animator>() : nullptr;
    }
    // Shows the state's pose at `seconds` into it.
    void Pose(Animator& animator, const std::string& state, double seconds) {
        const double length = ClipOf(animator, state)->Length();
        animator.Play(state, 0, std::max(0.0, seconds - driver.Delta()) / length);
        driver.Frame();
    }

    Runtime runtime;
    HeadlessDriver driver{runtime, 1.0 / 60};
};

TEST_F(FightersContent, ThePoolHasAtLeastFourFightersOneOfThemCarryingAChair) {
    const auto names = ShippedFighters();
    EXPECT_GE(names.size(), 4u);
    int chairs = 0;
    for (const auto& name : names) {
        GameObject* fighter = Spawn(name);
        ASSERT_NE(fighter, nullptr) << name;
        if (GameObject* hand = FindPart(*fighter, "HandR"); hand && FindPart(*hand, "ChairHand")) ++chairs;
    }
    EXPECT_GE(chairs, 1);
}

// Every part is there, drawn, and a rigid body with a collider; each part but the hips is
// jointed to its parent's body, so the bodies form one tree rooted at the hips.
TEST_F(FightersContent, EachFighterIsAWholeFigureWithOneBodyTree) {
    for (const auto& name : ShippedFighters()) {
        SCOPED_TRACE(name);
        GameObject* fighter = Spawn(name);
        ASSERT_NE(fighter, nullptr);
        std::map<std::string, Rigidbody*> bodies;
        for (const Part& part : kParts) {
            SCOPED_TRACE(part.name);
            GameObject* object = FindPart(*fighter, part.name);
            ASSERT_NE(object, nullptr);
            if (part.parent) EXPECT_EQ(object->Parent()->Name(), part.parent);
            bool drawn = false;
            for (GameObject* child : object->Children())
                drawn = drawn || child->GetComponent<MeshRenderer>() != nullptr;
            EXPECT_TRUE(drawn);
            bodies[part.name] = object->GetComponent<Rigidbody>();
            ASSERT_NE(bodies[part.name], nullptr);
            EXPECT_NE(object->GetComponent<Collider>(), nullptr);
        }
        for (const Part& part : kParts) {
            SCOPED_TRACE(part.name);
            const auto joints = bodies[part.name]->GetGameObject().GetComponents<Joint>();
            if (!part.parent) {
                EXPECT_TRUE(joints.empty());
                continue;
            }
            ASSERT_EQ(joints.size(), 1u);
            EXPECT_EQ(joints[0]->ConnectedBody(), bodies[part.parent]);
        }
        EXPECT_EQ(fighter->GetComponentsInChildren<Rigidbody>(true).size(),
                  std::size(kParts) + (FindPart(*fighter, "ChairHand") ? 1u : 0u));
    }
}

// Every state the fight plays, each with a clip that keys every part; the events the fight
// waits for, in the order it needs them.
TEST_F(FightersContent, ControllersHoldEveryStateAndTheFightsEvents) {
    for (const auto& name : ShippedFighters()) {
        SCOPED_TRACE(name);
        GameObject* fighter = Spawn(name);
        ASSERT_NE(fighter, nullptr);
        Animator* animator = AnimatorOf(*fighter);
        ASSERT_NE(animator, nullptr);
        ASSERT_NE(animator->Controller(), nullptr);
        GameObject* body = fighter->Find("Body");
        for (const char* state : kStates) {
            SCOPED_TRACE(state);
            const AnimationClip* clip = ClipOf(*animator, state);
            ASSERT_NE(clip, nullptr);
            std::vector<std::string> rotated;
            for (const AnimationCurve& curve : clip->Curves()) {
                EXPECT_NE(body->Find(curve.Path), nullptr) << curve.Path;
                if (curve.Property == CurveProperty::LocalRotation) rotated.push_back(curve.Path);
            }
            for (const Part& part : kParts)
                EXPECT_TRUE(std::any_of(rotated.begin(), rotated.end(), [&](const std::string& p) {
                    return p == part.name || p.size() > std::strlen(part.name) &&
                                                 p.compare(p.size() - std::strlen(part.name) - 1, std::string::npos,
                                                           "/" + std::string(part.name)) == 0;
                })) << part.name;
        }
        const bool chair = FindPart(*fighter, "ChairHand") != nullptr;
        for (const char* strike : {"Kik1", "Kik2"}) {
            SCOPED_TRACE(strike);
            const AnimationClip& clip = *ClipOf(*animator, strike);
            const double impact = TimeOf(clip, "AttackEvent");
            const double idle = TimeOf(clip, "IdleEvent");
            // A wind-up before the blow, and the value set back before the clip ends so the
            // next strike waits for its own impact.
            EXPECT_GE(impact, 0.15);
            EXPECT_GT(idle, impact);
            EXPECT_LT(idle, clip.Length());
            if (chair) {
                const double take = TimeOf(clip, "ChairOnHand"), drop = TimeOf(clip, "HideColliderChairHand"),
                             hide = TimeOf(clip, "ChairHide");
                EXPECT_GE(take, 0.0);
                EXPECT_LT(take, impact);
                EXPECT_GT(drop, impact);
                EXPECT_GT(hide, drop);
                EXPECT_LE(hide, clip.Length());
            }
        }
        const double ragdoll = TimeOf(*ClipOf(*animator, "Dying"), "RagdollEvent");
        EXPECT_GT(ragdoll, 0.0);
        EXPECT_LT(ragdoll, 0.5) << "the body falls under physics, not the clip";
        EXPECT_EQ(TimeOf(*ClipOf(*animator, "Walk"), "IsWalkingTrue"), 0.0);
        EXPECT_EQ(TimeOf(*ClipOf(*animator, chair ? "IdleUp" : "Idle"), "IsWalkingFalse"), 0.0);
        EXPECT_EQ(TimeOf(*ClipOf(*animator, "Damaged"), "ShowSplashes"), 0.0);
        EXPECT_TRUE(ClipOf(*animator, "Walk")->Loop());
        EXPECT_TRUE(ClipOf(*animator, "Idle")->Loop());
        EXPECT_FALSE(ClipOf(*animator, "Dying")->Loop());
    }
}

// On the impact event the striking hand or foot is well ahead of where it was in the idle
// pose, at a height that meets the other fighter's body.
TEST_F(FightersContent, StrikesReachForwardOnTheirImpact) {
    for (const auto& name : ShippedFighters()) {
        SCOPED_TRACE(name);
        GameObject* fighter = Spawn(name);
        ASSERT_NE(fighter, nullptr);
        Animator& animator = *AnimatorOf(*fighter);
        Transform& body = fighter->Find("Body")->GetTransform();
        auto front = [&] {
            float best = -1e9f, height = 0;
            for (const char* limb : {"HandL", "HandR", "FootL", "FootR"}) {
                const glm::vec3 p = body.InverseTransformPoint(FindPart(*fighter, limb)->GetTransform().Position());
                if (p.z > best) best = p.z, height = p.y;
            }
            return std::pair{best, height};
        };
        Pose(animator, "Idle", 0.0);
        const float idle = front().first;
        for (const char* strike : {"Kik1", "Kik2"}) {
            SCOPED_TRACE(strike);
            Pose(animator, strike, TimeOf(*ClipOf(animator, strike), "AttackEvent"));
            const auto [reach, height] = front();
            EXPECT_GT(reach - idle, 0.35f);
            EXPECT_GT(reach, 0.75f);
            EXPECT_GT(height, 0.5f);
            EXPECT_LT(height, 2.3f);
        }
    }
}

// Standing, walking, warming up and striking, the lower foot is on the mat: nothing sinks
// into it and nothing hovers over it (the dropkick and the fall leave it on purpose).
TEST_F(FightersContent, FeetStayOnTheFloor) {
    for (const auto& name : ShippedFighters()) {
        SCOPED_TRACE(name);
        GameObject* fighter = Spawn(name);
        ASSERT_NE(fighter, nullptr);
        Animator& animator = *AnimatorOf(*fighter);
        for (const char* state : {"Stay1", "Stay2", "Idle", "IdleUp", "Walk", "Up", "Kik1", "Damaged", "Victory"}) {
            SCOPED_TRACE(state);
            const double length = ClipOf(animator, state)->Length();
            for (int i = 0; i <= 12; ++i) {
                Pose(animator, state, length * i / 12.0);
                const float feet = std::min(LowestDrawn(*FindPart(*fighter, "FootL")),
                                            LowestDrawn(*FindPart(*fighter, "FootR")));
                EXPECT_NEAR(feet, 0.0f, 0.07f) << "at " << length * i / 12.0 << " s";
                EXPECT_GT(LowestDrawn(*fighter), -0.07f) << "at " << length * i / 12.0 << " s";
            }
        }
    }
}

// The walk-in moves a fighter by one frame's time per physics step (50 steps a second at 60
// frames a second): the foot on the mat travels back at that speed, so it does not slide.
TEST_F(FightersContent, TheWalkCycleKeepsPaceWithTheWalkIn) {
    constexpr float kWalkInSpeed = 50.0f / 60.0f;
    for (const auto& name : ShippedFighters()) {
        SCOPED_TRACE(name);
        GameObject* fighter = Spawn(name);
        ASSERT_NE(fighter, nullptr);
        Animator& animator = *AnimatorOf(*fighter);
        Transform& body = fighter->Find("Body")->GetTransform();
        const double half = ClipOf(animator, "Walk")->Length() / 2;
        auto ankle = [&](const char* foot) { return body.InverseTransformPoint(FindPart(*fighter, foot)->GetTransform().Position()); };
        Pose(animator, "Walk", 0.0);
        const glm::vec3 leftStart = ankle("FootL"), rightStart = ankle("FootR");
        Pose(animator, "Walk", half);
        const glm::vec3 leftEnd = ankle("FootL"), rightEnd = ankle("FootR");
        // The left foot leads at the start and plants: it goes back; the right swings through.
        EXPECT_NEAR((leftStart.z - leftEnd.z) / half, kWalkInSpeed, 0.15f);
        EXPECT_GT(rightEnd.z - rightStart.z, 0.1f);
    }
}

// What the death event starts, done by hand: the animator stops, the parts become dynamic and
// are driven sideways for half a second, then fall freely onto a floor. Mirrored as the
// player's fighter is, too. The parts stay joined at their joints, knees and elbows bend the
// way knees and elbows do, and the body ends lying still on the floor.
TEST_F(FightersContent, TheRagdollFallsInOnePieceAndComesToRest) {
    for (const auto& name : ShippedFighters()) {
        for (const float mirror : {1.0f, -1.0f}) {
            SCOPED_TRACE(name + (mirror < 0 ? " mirrored" : ""));
            GameObject* floor = GameObject::Create("Floor");
            floor->GetTransform().SetPosition({0, -0.5f, 0});
            floor->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
            GameObject* fighter = Spawn(name);
            ASSERT_NE(fighter, nullptr);
            fighter->Find("Body")->GetTransform().SetLocalScale({mirror, 1, 1});
            std::map<std::string, glm::vec3> offsets;
            for (const Part& part : kParts)
                offsets[part.name] = FindPart(*fighter, part.name)->GetTransform().LocalPosition();
            Animator& animator = *AnimatorOf(*fighter);
            Pose(animator, "Dying", TimeOf(*ClipOf(animator, "Dying"), "RagdollEvent"));
            animator.SetEnabled(false);
            std::vector<Rigidbody*> bodies;
            for (const Part& part : kParts)
                bodies.push_back(FindPart(*fighter, part.name)->GetComponent<Rigidbody>());
            for (Rigidbody* b : bodies) {
                b->SetKinematic(false);
                b->WakeUp();
            }
            float worstGap = 0;
            std::string worstPart;
            auto gaps = [&] {
                for (const Part& part : kParts) {
                    if (!part.parent) continue;
                    const Transform& parent = FindPart(*fighter, part.parent)->GetTransform();
                    const glm::vec3 want = parent.TransformPoint(offsets[part.name]);
                    const float gap = glm::length(FindPart(*fighter, part.name)->GetTransform().Position() - want);
                    if (gap > worstGap) {
                        worstGap = gap;
                        worstPart = std::string(part.name) + " at " + std::to_string(runtime.GetClock().time) + " s";
                    }
                }
            };
            const double throwEnd = runtime.GetClock().time + 0.5;
            while (runtime.GetClock().time < throwEnd) {
                for (Rigidbody* b : bodies) {
                    const glm::vec3 v = b->Velocity();
                    b->SetVelocity({3.0f, std::clamp(v.y, -1.0f, 1.0f), std::clamp(v.z, -2.0f, 2.0f)});
                }
                driver.Frame();
                gaps();
            }
            for (int i = 0; i < 60 * 5; ++i) {
                driver.Frame();
                gaps();
            }
            // Joints give a little on the hardest landing, less under the body's weight at rest:
            // no more than the joint balls (knees, elbows, ankles) cover.
            EXPECT_LT(worstGap, 0.15f) << "a part came away from its joint: " << worstPart;
            worstGap = 0;
            gaps();
            EXPECT_LT(worstGap, 0.07f) << "a joint holds apart at rest: " << worstPart;
            float fastest = 0;
            std::string fastestPart;
            for (Rigidbody* b : bodies) {
                const glm::vec3 p = b->GetTransform().Position();
                ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
                EXPECT_GT(p.y, -0.05f) << b->GetGameObject().Name() << " under the floor";
                if (glm::length(b->Velocity()) > fastest) {
                    fastest = glm::length(b->Velocity());
                    fastestPart = b->GetGameObject().Name();
                }
            }
            EXPECT_LT(fastest, 0.25f) << "still moving after five seconds: " << fastestPart;
            const glm::vec3 hips = FindPart(*fighter, "Hips")->GetTransform().Position();
            EXPECT_LT(hips.y, 0.5f) << "lying down";
            EXPECT_LT(FindPart(*fighter, "Head")->GetTransform().Position().y, 0.6f);
            EXPECT_GT(hips.x, 0.6f) << "thrown sideways";
            for (const char* side : {"L", "R"}) {
                // Below its parent a shin points down and back, a forearm down and forward.
                const glm::vec3 shin = FindPart(*fighter, std::string("LowerLeg") + side)->GetTransform().LocalRotation() *
                                       glm::vec3(0, -1, 0);
                const glm::vec3 forearm =
                    FindPart(*fighter, std::string("LowerArm") + side)->GetTransform().LocalRotation() * glm::vec3(0, -1, 0);
                EXPECT_LT(shin.z, 0.2f) << "knee " << side;
                EXPECT_GT(forearm.z, -0.2f) << "elbow " << side;
            }
            GameObject::DestroyImmediate(fighter);
            GameObject::DestroyImmediate(floor);
        }
    }
}

// The committed files are what the generator writes from the fighters' descriptions.
TEST_F(FightersContent, TheGeneratorsOutputIsCommitted) {
    const std::string command = "python3 " + std::string(QB_SOURCE_DIR) + "/tools/make_fighters/make_fighters.py --check 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    EXPECT_EQ(::pclose(pipe), 0) << output;
}

} // namespace
