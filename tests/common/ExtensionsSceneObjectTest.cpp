/*
 * Checks the scene-object helpers against a live engine runtime: copying a template under a
 * parent, making empty children, walking and removing children, finding or adding components, and
 * building a path name. The copy and rectangle-offset steps are static hooks on
 * SceneObjectExtensions, so a test that needs one installs CopyForTest or a recording lambda
 * before calling the helper, and the fixture clears both afterwards. Each test builds a small tree
 * of GameObjects inside the fixture's Runtime and compares the helper's result with it.
 */
#include "ExtensionsTestSupport.h"

#include "common/extensions/SceneObjectExtensions.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace Quillon::Common::Extensions;
using Names = std::vector<std::string>;

namespace {
class Marker : public Component {
public:
    // A fresh Marker holds 0, so any other value on a copy shows that the component's data was
    // carried over.
    int value = 0;
};
// A type no object carries at the start, which gives EnsureComponent something to add.
class Other : public Component {};

// Copies names, active flags, local poses and Marker components: enough of a scene-object
// copy to watch what InstantiateInParent does around it.
GameObject* CopyForTest(GameObject& original, GameObject* parent) {
    GameObject* copy = GameObject::Create(original.Name(), parent);
    // Flag and pose are taken over unchanged on purpose: InstantiateInParent has to switch the
    // copy on and reset its pose itself for the first test to pass.
    copy->SetActive(original.ActiveSelf());
    copy->GetTransform().SetLocalPosition(original.GetTransform().LocalPosition());
    copy->GetTransform().SetLocalRotation(original.GetTransform().LocalRotation());
    copy->GetTransform().SetLocalScale(original.GetTransform().LocalScale());
    if (auto* marker = original.GetComponent<Marker>()) copy->AddComponent<Marker>()->value = marker->value;
    // Passing the new copy down as the parent rebuilds the same depth and child order below it.
    for (GameObject* child : original.Children())
        CopyForTest(*child, copy);
    return copy;
}

Names NamesOf(const GameObject& parent) {
    Names out;
    for (GameObject* child : parent.Children())
        out.push_back(child->Name());
    return out;
}

class SceneObjectTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Both hooks are static and outlive the Runtime. One left installed would leak into the
        // next test, and InstantiateWithoutAClonerIsAnError needs to find no cloner.
        SceneObjectExtensions::SetCloner(nullptr);
        SceneObjectExtensions::SetRectOffsetCopier(nullptr);
    }
    // Must stay above driver, which is constructed from it; members are built in this order and
    // destroyed in reverse.
    Runtime rt;
    HeadlessDriver driver{rt, 0.1};
};
} // namespace

TEST_F(SceneObjectTest, InstantiateInParentGivesAnActiveCopyAtTheParentsOrigin) {
    SceneObjectExtensions::SetCloner(CopyForTest);
    auto* parent = GameObject::Create("Layout");
    // With the parent here and a local position of zero, the copy's world position has to come out
    // as (10, 0, 0).
    parent->GetTransform().SetPosition({10, 0, 0});
    auto* templ = GameObject::Create("Notice");
    templ->AddComponent<Marker>()->value = 7;
    // Position, rotation and scale all differ from the values expected on the copy, so a copy that
    // kept one of them fails.
    templ->GetTransform().SetLocalPosition({3, 4, 5});
    templ->GetTransform().SetLocalEulerAngles({0, 90, 0});
    templ->GetTransform().SetLocalScale({2, 2, 2});
    // The cloner copies this flag, so an active result proves that InstantiateInParent turned the
    // copy on.
    templ->SetActive(false);

    GameObject* copy = SceneObjectExtensions::InstantiateInParent(*templ, parent);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, templ);
    EXPECT_TRUE(copy->ActiveInHierarchy());
    EXPECT_FALSE(templ->ActiveSelf()) << "the template is left alone";
    EXPECT_EQ(copy->Parent(), parent);
    EXPECT_EQ(copy->GetTransform().LocalPosition(), glm::vec3(0));
    EXPECT_EQ(copy->GetTransform().LocalScale(), glm::vec3(1));
    // glm::quat takes w first, so this is the identity rotation and not a turn about x.
    EXPECT_EQ(copy->GetTransform().LocalRotation(), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(copy->GetTransform().Position(), glm::vec3(10, 0, 0));

    // Given a component, the helper copies the whole object it sits on and returns the matching
    // component of the copy.
    Marker* typed = SceneObjectExtensions::InstantiateInParent(*templ->GetComponent<Marker>(), parent);
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->value, 7);
    EXPECT_EQ(typed->GetGameObject().Parent(), parent);
    // Two copies so far. The template was created without a parent, so it does not appear here.
    EXPECT_EQ(NamesOf(*parent), (Names{"Notice", "Notice"}));

    GameObject* viaTransform = SceneObjectExtensions::InstantiateInParent(*templ, &parent->GetTransform());
    EXPECT_EQ(viaTransform->Parent(), parent);
}

TEST_F(SceneObjectTest, RectangleOffsetsAreCopiedOnlyWhenAsked) {
    SceneObjectExtensions::SetCloner(CopyForTest);
    std::vector<std::pair<const Transform*, const Transform*>> copies;
    // The lambda refers to the local vector, so it must not be called once this test body has
    // ended; TearDown drops it right after.
    SceneObjectExtensions::SetRectOffsetCopier(
        [&](const Transform& from, Transform& to) { copies.emplace_back(&from, &to); });
    auto* parent = GameObject::Create("P");
    auto* templ = GameObject::Create("T");
    // A copier is installed here, so an empty list shows that the false flag alone holds it back.
    SceneObjectExtensions::InstantiateInParent(*templ, parent, false);
    EXPECT_TRUE(copies.empty());
    GameObject* copy = SceneObjectExtensions::InstantiateInParent(*templ, parent, true);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].first, &templ->GetTransform());
    EXPECT_EQ(copies[0].second, &copy->GetTransform());
}

TEST_F(SceneObjectTest, InstantiateWithoutAClonerIsAnError) {
    auto* templ = GameObject::Create("T");
    // The cast selects the GameObject overload, since a bare nullptr would fit the Transform one
    // just as well.
    EXPECT_THROW(SceneObjectExtensions::InstantiateInParent(*templ, static_cast<GameObject*>(nullptr)),
                 std::logic_error);
}

TEST_F(SceneObjectTest, CreateEmptyChildSitsAtTheParentsOrigin) {
    auto* parent = GameObject::Create("P");
    // The parent is moved and scaled so that a child keeping its world pose would be caught: world
    // scale 1 under a parent of scale 2 would read as a local scale of 0.5.
    parent->GetTransform().SetPosition({1, 2, 3});
    parent->GetTransform().SetLocalScale({2, 2, 2});
    GameObject* child = SceneObjectExtensions::CreateEmptyChild(*parent, "Child");
    EXPECT_EQ(child->Name(), "Child");
    EXPECT_EQ(child->Parent(), parent);
    // The list is empty although the child has a Transform, so the Transform is not counted among
    // the components.
    EXPECT_TRUE(child->Components().empty());
    EXPECT_EQ(child->GetTransform().LocalPosition(), glm::vec3(0));
    EXPECT_EQ(child->GetTransform().LocalScale(), glm::vec3(1));
    EXPECT_EQ(SceneObjectExtensions::CreateEmptyChild(parent->GetTransform(), "Second")->Parent(), parent);
}

TEST_F(SceneObjectTest, GetChildrenWalksLastToFirstAndSurvivesRemovals) {
    auto* root = GameObject::Create("Root");
    for (const char* name : {"a", "b", "c", "d"})
        GameObject::Create(name, root);
    // b is switched off, so the filter on ActiveSelf leaves d, c and a.
    root->Child(1)->SetActive(false);
    root->Child(2)->AddComponent<Marker>();
    root->Child(3)->AddComponent<Marker>();
    Names seen;
    SceneObjectExtensions::GetChildren(
        &root->GetTransform(), [](GameObject& child) { return child.ActiveSelf(); },
        [&](GameObject& child) { seen.push_back(child.Name()); });
    EXPECT_EQ(seen, (Names{"d", "c", "a"}));

    seen.clear();
    // A null filter accepts each child. When b is destroyed during the visit to c, the list
    // shrinks to a, c, d and c slides from index 2 to 1, so a walk by bare index would visit c a
    // second time. The expected d, c, a rules that out.
    SceneObjectExtensions::GetChildren(&root->GetTransform(), nullptr, [&](GameObject& child) {
        seen.push_back(child.Name());
        if (child.Name() == "c") GameObject::DestroyImmediate(root->Child(1)); // b goes before it is reached
    });
    EXPECT_EQ(seen, (Names{"d", "c", "a"}));

    Names marked;
    // The typed form hands over the component instead of the object and passes by children without
    // one, here a.
    SceneObjectExtensions::GetChildren<Marker>(
        &root->GetTransform(), nullptr, [&](Marker& m) { marked.push_back(m.GetGameObject().Name()); });
    EXPECT_EQ(marked, (Names{"d", "c"}));
    SceneObjectExtensions::GetChildren(nullptr, nullptr,
                                       [&](GameObject&) { FAIL() << "no transform, no walk"; });
}

TEST_F(SceneObjectTest, RemoveAllChildrenRemovesEveryAcceptedChild) {
    auto* root = GameObject::Create("Root");
    for (const char* name : {"a", "b", "c"})
        GameObject::Create(name, root);
    SceneObjectExtensions::RemoveAllChildren(&root->GetTransform());
    EXPECT_EQ(root->ChildCount(), 0u) << "detached at once";
    // The lookups come after a frame, which leaves room for destruction that is completed with the
    // frame.
    driver.Frame();
    EXPECT_EQ(GameObject::FindInScenes("a"), nullptr);
    EXPECT_EQ(GameObject::FindInScenes("c"), nullptr);

    // Kept and dropped names alternate, so children are removed both in the middle and at the end
    // of the list, and skipping a neighbour after a removal would show.
    for (const char* name : {"keep", "drop", "keep2", "drop2"})
        GameObject::Create(name, root);
    SceneObjectExtensions::RemoveAllChildren(&root->GetTransform(),
                                             [](GameObject& c) { return c.Name().starts_with("drop"); });
    EXPECT_EQ(NamesOf(*root), (Names{"keep", "keep2"}));
}

TEST_F(SceneObjectTest, ComponentSearchesAndEnsure) {
    auto* root = GameObject::Create("Root");
    auto* first = GameObject::Create("First", root);
    auto* deep = GameObject::Create("Deep", first);
    auto* second = GameObject::Create("Second", root);
    auto* rootMarker = root->AddComponent<Marker>();
    auto* deepMarker = deep->AddComponent<Marker>();
    auto* secondMarker = second->AddComponent<Marker>();
    // This makes Deep inactive in the hierarchy while its own flag stays on, a difference that the
    // searches and GetActive below depend on.
    first->SetActive(false);
    // Deep lies under First, so its marker comes before the one on Second although it is a level
    // further down.
    EXPECT_EQ(SceneObjectExtensions::GetComponentsInChildHierarchy<Marker>(root),
              (std::vector<Marker*>{rootMarker, deepMarker, secondMarker}))
        << "depth first, inactive ones included";
    EXPECT_TRUE(SceneObjectExtensions::GetComponentsInChildHierarchy<Marker>(nullptr).empty());

    // The last argument says whether inactive objects count; Deep is inactive through First, so it
    // is found only with true.
    EXPECT_EQ(SceneObjectExtensions::GetComponentInChildren<Marker>(first, false), nullptr);
    EXPECT_EQ(SceneObjectExtensions::GetComponentInChildren<Marker>(first, true), deepMarker);
    EXPECT_EQ(SceneObjectExtensions::GetComponentInChildren<Marker>(nullptr, true), nullptr);

    EXPECT_EQ(SceneObjectExtensions::EnsureComponent<Marker>(*root), rootMarker);
    // The first call adds the component and the next one returns the same pointer, so repeated
    // calls never pile up duplicates.
    Other* added = SceneObjectExtensions::EnsureComponent<Other>(*root);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(SceneObjectExtensions::EnsureComponent<Other>(*root), added);

    EXPECT_TRUE(SceneObjectExtensions::GetActive(root));
    EXPECT_FALSE(SceneObjectExtensions::GetActive(deep)) << "active in hierarchy, not by its own flag";
    EXPECT_FALSE(SceneObjectExtensions::GetActive(nullptr));
}

TEST_F(SceneObjectTest, FullHierarchyNameRunsFromTheRoot) {
    RecordedLog log;
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B", a);
    auto* c = GameObject::Create("C", b);
    EXPECT_EQ(SceneObjectExtensions::GetFullHierarchyName(&c->GetTransform(), "/"), "A/B/C");
    EXPECT_EQ(SceneObjectExtensions::GetFullHierarchyName(&c->GetTransform(), " > "), "A > B > C");
    // A root by itself gets no separator.
    EXPECT_EQ(SceneObjectExtensions::GetFullHierarchyName(&a->GetTransform(), "/"), "A");
    EXPECT_EQ(SceneObjectExtensions::GetFullHierarchyName(nullptr, "/"), "");
    // One entry only: the null transform is reported and yields an empty name, while the valid
    // calls before it log no error.
    EXPECT_EQ(log.Texts(LogType::Error), (Names{"Target transrom is null"}));
    EXPECT_EQ(SceneObjectExtensions::FixLocalShaders(std::string("unchanged")), "unchanged");
}
