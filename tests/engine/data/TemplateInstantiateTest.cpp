/*
 * Builds object hierarchies from JSON fixtures and from live objects, then checks field values,
 * reference targets, active state and the moment Awake runs. A fixture goes through Instantiate or
 * a scene builder, objects are looked up by path, and their components are compared with the
 * expected values; several tests then pass the result to Clone and compare both hierarchies. The
 * rule behind most checks is that a reference inside a nested or copied hierarchy points into that
 * same instance, while one leading out keeps its target. SceneManager is reached through static
 * calls, so scene tests register a builder, load, then clear the build list.
 */
#include "DataTestSupport.h"

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

namespace Engine::Testing {
namespace {

bool Near(const glm::quat& a, const glm::quat& b) {
    // A quaternion and its negation describe the same rotation, so the sign of the dot product is
    // dropped. For unit quaternions the dot is the cosine of half the angle between them: the
    // limit of 1 - 1e-5 lets through a difference of about 0.5 degrees.
    return std::abs(glm::dot(a, b)) > 1.0f - 1e-5f;
}

class TemplateInstantiate : public DataTest {};

TEST_F(TemplateInstantiate, EveryFieldKindIsSetBeforeAwakeAndCloneMatchesWithRemappedReferences) {
    ContentIssues issues;
    GameObject* hero = Instantiate("everything.json", nullptr, &issues);
    // Fatal, because the lines below dereference hero; on failure the collected issues are printed
    // as the reason.
    ASSERT_NE(hero, nullptr) << ToString(issues);
    EXPECT_TRUE(issues.empty());

    EXPECT_EQ(hero->Name(), "Hero");
    EXPECT_EQ(hero->Tag(), "Player");
    EXPECT_EQ(hero->Layer(), 3);
    EXPECT_TRUE(hero->ActiveInHierarchy());
    EXPECT_EQ(hero->GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_TRUE(Near(hero->GetTransform().LocalRotation(), glm::quat(glm::radians(glm::vec3(0, 90, 0)))));
    EXPECT_EQ(hero->GetTransform().LocalScale(), glm::vec3(2, 2, 2));

    auto* e = hero->GetComponent<Everything>();
    ASSERT_NE(e, nullptr);
    GameObject* play = hero->Find("Buttons/Play");
    GameObject* side = hero->Find("Side");
    ASSERT_TRUE(play && side);
    auto* playTarget = play->GetComponent<Target>();
    auto* sideTarget = side->GetComponent<BonusTarget>();
    ASSERT_TRUE(playTarget && sideTarget);

    EXPECT_EQ(e->_count, 7);
    EXPECT_FLOAT_EQ(e->_speed, 2.5f);
    EXPECT_DOUBLE_EQ(e->_ratio, 0.125);
    EXPECT_TRUE(e->_flag);
    EXPECT_EQ(e->_label, "hello");
    EXPECT_EQ(e->_v2, glm::vec2(1, 2));
    EXPECT_EQ(e->_v3, glm::vec3(1, 2, 3));
    EXPECT_EQ(e->_v4, glm::vec4(1, 2, 3, 4));
    EXPECT_TRUE(Near(e->_rot, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1))));
    // The comparison is exact, so a channel of 128 has to become 128 / 255 in float, about
    // 0.50196, and not 0.5.
    EXPECT_EQ(e->_tint, Color(1.0f, 128 / 255.0f, 0.0f, 1.0f));
    EXPECT_EQ(e->_mood, Mood::Angry);
    EXPECT_EQ(e->_numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(e->_words, (std::vector<std::string>{"a", "b"}));
    // The first entry's alpha of 128 / 255 and the 0.5 channels of the others are distinct values,
    // so a loader that rounded one form to the other would fail here.
    EXPECT_EQ(e->_palette, (std::vector<Color>{Color(0, 0, 0, 128 / 255.0f), Color(0.5f, 0.5f, 0.5f, 1.0f),
                                               Color(1, 0, 0, 0.5f)}));
    EXPECT_EQ(e->_moods, (std::vector<Mood>{Mood::Sleepy, Mood::Calm}));
    EXPECT_EQ(e->_self.Get(), hero);
    EXPECT_EQ(e->_buddy.Get(), play);
    EXPECT_EQ(e->_target.Get(), playTarget);
    // The size is asserted before indexing. The null third entry still counts, so an empty
    // reference holds its place in the list.
    ASSERT_EQ(e->_chain.size(), 3u);
    EXPECT_EQ(e->_chain[0].Get(), hero->Find("Buttons"));
    EXPECT_EQ(e->_chain[1].Get(), hero);
    EXPECT_EQ(e->_chain[2].Get(), nullptr);
    ASSERT_EQ(e->_targets.size(), 2u);
    EXPECT_EQ(e->_targets[0].Get(), playTarget);
    EXPECT_EQ(e->_targets[1].Get(), sideTarget); // named by its base type
    EXPECT_EQ(e->_note.Path(), "notes/hello.txt");
    ASSERT_NE(e->_note.Get(), nullptr);
    EXPECT_EQ(e->_note.Get()->Text, "hello from a text asset\n");
    ASSERT_TRUE(e->_prefab);
    // Compares pointers: loading the same name again has to yield the template object that the
    // field already holds.
    EXPECT_EQ(e->_prefab.Get(), Resources::LoadTemplate("button.json"));
    EXPECT_EQ(playTarget->_hits, 3);
    EXPECT_EQ(sideTarget->_hits, 9);
    EXPECT_EQ(sideTarget->_bonus, 2);

    // Awake ran once, after every field (and the other components' fields) was set.
    EXPECT_EQ(e->_awakeCalls, 1);
    // The text is a snapshot taken during Awake. Its "Play/3" carries the value of playTarget's
    // _hits, and "chain=3" counts the null entry too.
    EXPECT_EQ(
        e->_seenInAwake,
        "count=7 label=hello target=Hero/Buttons/Play/3 chain=3 note=notes/hello.txt prefab=button.json");
    EXPECT_TRUE(e->_targetSetInOnEnable);
    // The inactive child and the disabled component kept their authored state.
    EXPECT_FALSE(side->ActiveSelf());
    EXPECT_FALSE(sideTarget->Enabled());
    EXPECT_FALSE(sideTarget->HasAwoken());

    // Created apart from hero, so cloning hero makes no counterpart for it. That sets up the check
    // that an outside reference is kept.
    GameObject* elsewhere = GameObject::Create("Elsewhere");
    e->_outside = Ref<GameObject>(elsewhere);
    e->_count = 8; // live values are copied, not the file's

    // Clone fills the map with an entry from each original component to its counterpart; the loop
    // below looks them up there.
    ObjectMap map;
    GameObject* copy = Clone(*hero, nullptr, &map);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, hero);
    auto* c = copy->GetComponent<Everything>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(copy->Tag(), "Player");
    EXPECT_EQ(copy->Layer(), 3);
    EXPECT_EQ(copy->GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_FALSE(copy->Find("Side")->ActiveSelf());
    EXPECT_FALSE(copy->Find("Side")->GetComponent<BonusTarget>()->Enabled());

    for (auto* original : hero->GetComponentsInChildren<Component>(true)) {
        auto it = map.find(original);
        ASSERT_NE(it, map.end());
        // The cast is to a reference, so a map entry that leads to something other than a
        // Component throws std::bad_cast instead of giving null.
        const auto& counterpart = dynamic_cast<const Component&>(*it->second);
        // The map lets a reference to an original and a reference to its copy count as equal.
        // Without it _self would differ, since it is hero on one side and copy on the other.
        EXPECT_TRUE(DifferingFields(*original, counterpart, &map).empty()) << original->TypeInfo().Name;
    }
    EXPECT_EQ(c->_count, 8);
    EXPECT_EQ(c->_self.Get(), copy);
    EXPECT_EQ(c->_buddy.Get(), copy->Find("Buttons/Play"));
    EXPECT_EQ(c->_target.Get(), copy->Find("Buttons/Play")->GetComponent<Target>());
    EXPECT_EQ(c->_targets[1].Get(), copy->Find("Side")->GetComponent<BonusTarget>());
    EXPECT_EQ(c->_chain[2].Get(), nullptr);
    EXPECT_EQ(c->_outside.Get(), elsewhere); // outside the copied hierarchy: kept
    EXPECT_EQ(c->_prefab, e->_prefab);
    // "count=8" shows that the live value was in place before the copy's own Awake ran. The path
    // still starts with Hero because the copy keeps the name.
    EXPECT_EQ(
        c->_seenInAwake,
        "count=8 label=hello target=Hero/Buttons/Play/3 chain=3 note=notes/hello.txt prefab=button.json");

    // The comparison does see differences, in values and in where references point.
    c->_label = "changed";
    // Both _buddy fields now hold the very same pointer, yet this must be reported: with the map,
    // the copy is expected to point at its own Play button.
    c->_buddy = Ref<GameObject>(play);
    EXPECT_EQ(DifferingFields(*e, *c, &map), (std::vector<std::string>{"label", "buddy"}));
}

TEST_F(TemplateInstantiate, NestedTemplatesExpandWithOverridesAndTheirOwnReferences) {
    GameObject* menu = Instantiate("menu.json");
    ASSERT_NE(menu, nullptr);
    GameObject* play = menu->Find("PlayButton");
    GameObject* quit = menu->Find("QuitButton");
    ASSERT_TRUE(play && quit);
    // The instance root got the outer file's name and transform; its own children come
    // first, then those the outer file adds.
    EXPECT_EQ(play->GetTransform().LocalPosition(), glm::vec3(0, 5, 0));
    ASSERT_EQ(play->ChildCount(), 3u);
    EXPECT_EQ(play->Child(0)->Name(), "Label");
    EXPECT_EQ(play->Child(1)->Name(), "Icon");
    EXPECT_EQ(play->Child(2)->Name(), "Extra");
    // The Icon is inactive in one instance and active in the other, so an override touches its own
    // instance and leaves the shared template as it was.
    EXPECT_FALSE(play->Find("Icon")->ActiveSelf());
    EXPECT_TRUE(quit->Find("Icon")->ActiveSelf());

    auto* playLabel = play->Find("Label")->GetComponent<Everything>();
    auto* quitLabel = quit->Find("Label")->GetComponent<Everything>();
    // Overridden fields; references of the outer file resolve from the outer root.
    EXPECT_EQ(playLabel->_label, "Play");
    EXPECT_EQ(playLabel->_buddy.Get(), menu->Find("Title"));
    // References of the nested file point into its own instance.
    EXPECT_EQ(playLabel->_self.Get(), play->Find("Label"));
    // The second instance has no such override: its label keeps the nested file's text, and _buddy
    // leads to its own root instead of the Title object.
    EXPECT_EQ(quitLabel->_label, "Button");
    EXPECT_EQ(quitLabel->_self.Get(), quit->Find("Label"));
    EXPECT_EQ(quitLabel->_buddy.Get(), quit);

    EXPECT_EQ(menu->GetComponent<LobbyScreen>()->_playBtn.Get(), play->GetComponent<Target>());
    EXPECT_EQ(play->GetComponent<Target>()->_hits, 1);
}

TEST_F(TemplateInstantiate, BuildsUnderAParentAndWaitsForAnInactiveOne) {
    GameObject* parent = GameObject::Create("Parent");
    auto tpl = Resources::LoadTemplate("button.json");
    ASSERT_NE(tpl, nullptr);
    // One loaded template is built twice. The differing _self targets show that references are
    // resolved anew for each instance rather than stored in the template.
    GameObject* a = Instantiate(*tpl, parent);
    GameObject* b = Instantiate(*tpl, parent);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->Parent(), parent);
    EXPECT_NE(a, b);
    EXPECT_NE(a->Find("Label")->GetComponent<Everything>()->_self.Get(),
              b->Find("Label")->GetComponent<Everything>()->_self.Get());

    // Under an inactive parent the new object is built but Awake is held back; activating the
    // parent then runs it exactly once.
    parent->SetActive(false);
    GameObject* hidden = Instantiate(*tpl, parent);
    EXPECT_FALSE(hidden->Find("Label")->GetComponent<Everything>()->HasAwoken());
    parent->SetActive(true);
    EXPECT_EQ(hidden->Find("Label")->GetComponent<Everything>()->_awakeCalls, 1);
}

TEST_F(TemplateInstantiate, SceneFileBuildsItsRootsThroughTheSceneManager) {
    SceneManager::AddToBuild("Arena", FromSceneFile("arena.json"));
    Scene& scene = SceneManager::LoadScene("Arena");
    // The build list is static state, so it is emptied before the assertions, where an early exit
    // could otherwise leave the entry for later tests.
    SceneManager::ClearBuild();
    ASSERT_EQ(scene.RootCount(), 3u);
    GameObject* board = scene.FindRoot("Board");
    GameObject* fire = scene.FindRoot("Controls")->Find("Fire");
    ASSERT_TRUE(board && fire);
    // Board refers to an object below Controls, a different root, so paths in a scene file have to
    // resolve across all its roots.
    EXPECT_EQ(board->GetComponent<LobbyScreen>()->_playBtn.Get(), fire->GetComponent<Target>());
    EXPECT_EQ(fire->Find("Label")->GetComponent<Everything>()->_awakeCalls, 1);
    EXPECT_FALSE(scene.FindRoot("Hidden")->ActiveSelf());
    EXPECT_FALSE(scene.FindRoot("Hidden")->GetComponent<Target>()->HasAwoken());
}

TEST_F(TemplateInstantiate, BrokenSceneFileLeavesTheSceneEmptyAndLogsWhy) {
    Resources::SetRoot(FixturesDir() / "broken");
    std::vector<std::string> errors;
    // Declared after errors and thus destroyed before it, because the handler held through this
    // bag writes to that vector by reference.
    SubscriptionBag subscriptions;
    subscriptions.Add(Debug::MessageReceived().Subscribe([&](const LogMessage& m) {
        if (m.Type == LogType::Error) errors.push_back(m.Text);
    }));
    SceneManager::AddToBuild("S", FromSceneFile("scene_bad_root_ref.json"));
    Scene& scene = SceneManager::LoadScene("S");
    SceneManager::ClearBuild();
    EXPECT_EQ(scene.RootCount(), 0u);
    const std::string expected =
        (FixturesDir() / "broken/scene_bad_root_ref.json").generic_string() +
        ": A.components[0].buddy: no object at path \"B/C\" (looked up from the scene's roots)";
    // Searches the list instead of comparing it whole, so other error messages logged during the
    // load do not matter.
    EXPECT_NE(std::find(errors.begin(), errors.end(), expected), errors.end());
}

TEST_F(TemplateInstantiate, RegisteredTransformKindsAndPreparedObjectsSurviveCloning) {
    GameObject* window = Instantiate("box.json");
    ASSERT_NE(window, nullptr);
    auto* box = dynamic_cast<BoxTransform*>(&window->GetTransform());
    // Casting a pointer gives null when the transform is of another kind, which is the failure
    // this check looks for.
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->_size, glm::vec2(300, 200));
    EXPECT_NE(dynamic_cast<BoxTransform*>(&window->Find("Body")->GetTransform()),
              nullptr); // Panel prepared it

    GameObject* copy = Clone(*window);
    auto* copyBox = dynamic_cast<BoxTransform*>(&copy->GetTransform());
    ASSERT_NE(copyBox, nullptr);
    EXPECT_EQ(copyBox->_size, glm::vec2(300, 200));
    EXPECT_NE(dynamic_cast<BoxTransform*>(&copy->Find("Body")->GetTransform()), nullptr);
}

// Has no registration here, which is what makes Clone throw std::logic_error in the test below.
class Unregistered : public Component {};

TEST_F(TemplateInstantiate, CloningAnUnregisteredComponentIsRefusedBeforeBuilding) {
    GameObject* root = GameObject::Create("Root");
    // The offending component sits on a child, not on the root. A clone that checked objects while
    // building would already have created a new root by then, and the root count would show it.
    GameObject::Create("Child", root)->AddComponent<Unregistered>();
    Scene* scene = root->GetScene();
    const auto before = scene->RootCount();
    EXPECT_THROW(Clone(*root), std::logic_error);
    EXPECT_EQ(scene->RootCount(), before);
}

TEST_F(TemplateInstantiate, CloneIntoTheOriginalCopiesTheOriginalShapeOnly) {
    GameObject* root = Instantiate("button.json");
    // The copy becomes a child of the object being copied. If children were read while the copy
    // was attached, it could contain itself; the expected count of two is just Label and Icon.
    GameObject* copy = Clone(*root, root);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Parent(), root);
    EXPECT_EQ(copy->ChildCount(), 2u);
    EXPECT_EQ(copy->Find("Label")->GetComponent<Everything>()->_buddy.Get(), copy);
}

} // namespace
} // namespace Engine::Testing
