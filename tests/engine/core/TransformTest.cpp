/*
 * Checks that a transform's separate position, rotation and signed scale agree with its world
 * matrix, and that its version number changes exactly when something moves it. The first test
 * builds a chain of objects with mirrored or scaled parents, compares both descriptions, then
 * writes world rotations back. The second applies a list of moves in order to one small hierarchy
 * and watches a single leaf.
 */
#include "engine/core/Engine.h"

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

using namespace Engine;

namespace {

// The distance between two points or vectors, so one tolerance covers all three axes.
float Mismatch(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(a - b);
}

class TransformTest : public ::testing::Test {
protected:
    Runtime rt;
};

struct MirrorCase {
    glm::vec3 parentScale;
};

// What is drawn (the world matrix) and what physics reads (position, rotation, signed scale)
// must describe the same frame under every parent scale the game uses.
TEST_F(TransformTest, RotationAndSignedScaleDescribeTheDrawnFrame) {
    // In each case the three factors have the same size and differ only in sign. Rotated children
    // below them therefore get no shear, and one rotation with a signed scale can describe the
    // matrix exactly.
    const MirrorCase cases[] = {{{-1, 1, 1}},   {{1, -1, 1}}, {{1, 1, -1}}, {{-1, -1, 1}},
                                {{-1, -1, -1}}, {{2, 2, 2}},  {{-2, 2, 2}}, {{1, 1, 1}}};
    for (const MirrorCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.parentScale.x << "," << c.parentScale.y << "," << c.parentScale.z);
        GameObject* root = GameObject::Create("Root");
        root->GetTransform().SetLocalEulerAngles({0, 100, 0});
        root->GetTransform().SetLocalPosition({3, 0, -2});
        GameObject* body = GameObject::Create("Body", root);
        // The scale sits between a rotated root and a rotated arm, so a mirror has to be carried
        // through rotations on both sides.
        body->GetTransform().SetLocalScale(c.parentScale);
        GameObject* arm = GameObject::Create("Arm", body);
        arm->GetTransform().SetLocalPosition({0.4f, 1.3f, 0.1f});
        arm->GetTransform().SetLocalEulerAngles({20, -35, 70});
        GameObject* hand = GameObject::Create("Hand", arm);
        hand->GetTransform().SetLocalPosition({0, -0.3f, 0});
        hand->GetTransform().SetLocalEulerAngles({-40, 10, 5});

        for (GameObject* go : {arm, hand}) {
            const Transform& t = go->GetTransform();
            const glm::mat4 drawn = t.LocalToWorldMatrix();
            const glm::quat rotation = t.Rotation();
            const glm::vec3 scale = t.LossyScale();
            EXPECT_NEAR(glm::length(rotation), 1.0f, 1e-5f);
            for (const glm::vec3 v : {glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)}) {
                // The w of 0 leaves out the translation, so only the rotated and scaled axis is
                // compared.
                const glm::vec3 expected = glm::vec3(drawn * glm::vec4(v, 0.0f));
                EXPECT_LT(Mismatch(rotation * (scale * v), expected), 1e-4f) << go->Name();
            }
            // glm matrices are stored by column, and column 3 holds the translation.
            EXPECT_LT(Mismatch(t.Position(), glm::vec3(drawn[3])), 1e-5f);
        }

        // Setting a world rotation gives it back, and the world's own rotation round-trips.
        Transform& t = hand->GetTransform();
        const glm::quat local = t.LocalRotation();
        t.SetRotation(t.Rotation());
        // q and -q are the same rotation, so the size of the dot product is compared: it is 1 for
        // equal rotations whichever sign comes back.
        EXPECT_GT(std::abs(glm::dot(t.LocalRotation(), local)), 1.0f - 1e-5f);
        const glm::quat wanted = glm::normalize(glm::quat(glm::radians(glm::vec3(15, 80, -30))));
        t.SetRotation(wanted);
        EXPECT_GT(std::abs(glm::dot(t.Rotation(), wanted)), 1.0f - 1e-5f);
        // No frame is run in this loop, so the hierarchy is removed at once before the next case
        // builds its own Root.
        GameObject::DestroyImmediate(root);
    }
}

TEST_F(TransformTest, VersionChangesWithEveryMoveThatPlacesTheObject) {
    GameObject* root = GameObject::Create("Root");
    GameObject* middle = GameObject::Create("Middle", root);
    GameObject* leaf = GameObject::Create("Leaf", middle);
    GameObject* other = GameObject::Create("Other");
    const Transform& t = leaf->GetTransform();

    struct Move {
        const char* what;
        std::function<void()> apply;
        bool changes;
    };
    // The moves build on one another and must keep this order: setting the scale again is no
    // change only because the move before it set that value, and the old and new parent cases need
    // the reparenting first.
    const Move moves[] = {
        {"own position",
         [&] {
             leaf->GetTransform().SetLocalPosition({1, 0, 0});
         },
         true},
        {"parent rotation",
         [&] {
             middle->GetTransform().SetLocalEulerAngles({0, 100, 0});
         },
         true},
        {"grandparent position",
         [&] {
             root->GetTransform().Translate({0, 0, 2});
         },
         true},
        {"grandparent scale",
         [&] {
             root->GetTransform().SetLocalScale({-1, 1, 1});
         },
         true},
        {"the same value again",
         [&] {
             root->GetTransform().SetLocalScale({-1, 1, 1});
         },
         false},
        {"an unrelated object",
         [&] {
             other->GetTransform().Translate({5, 0, 0});
         },
         false},
        {"a new parent", [&] { leaf->SetParent(other, false); }, true},
        {"the old parent",
         [&] {
             root->GetTransform().Translate({0, 0, 2});
         },
         false},
        {"the new parent",
         [&] {
             other->GetTransform().Translate({0, 1, 0});
         },
         true},
    };
    for (const Move& m : moves) {
        // Read again before each move, so a case sees only its own effect. Only a difference is
        // checked, not by how much the number changes.
        const std::uint64_t before = t.Version();
        m.apply();
        EXPECT_EQ(t.Version() != before, m.changes) << m.what;
    }
}

} // namespace
