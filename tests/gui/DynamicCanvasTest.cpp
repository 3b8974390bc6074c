/*
 * Checks a DynamicCanvas both when it is put together in code and when it is instantiated from a
 * JSON fixture. The first test covers the shared instance, the resolution taken from the scaler
 * and the switching of child canvases. The second checks that the containers named in the content
 * are connected.
 */
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "gui/Canvases.h"
#include "tests/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Vellum::Gui::Canvases::DynamicCanvas;

TEST(DynamicCanvasTest, SwitchesTheCanvasesOfItsActiveChildrenOnly) {
    Engine::Runtime rt;
    Engine::HeadlessDriver driver(rt, 1.0 / 60);
    auto* root = Engine::GameObject::Create("Dynamic");
    root->AddComponent<Engine::Canvas>();
    auto* scaler = root->AddComponent<Engine::CanvasScaler>();
    scaler->SetReferenceResolution({750, 1334});
    // Added after the scaler has its reference resolution, which Resolution reports below.
    auto* canvas = root->AddComponent<DynamicCanvas>();
    EXPECT_EQ(DynamicCanvas::Instance(), canvas);
    EXPECT_EQ(canvas->Resolution(), glm::vec2(750, 1334));

    auto* shown = Engine::GameObject::Create("Shown", root)->AddComponent<Engine::Canvas>();
    auto* hiddenObject = Engine::GameObject::Create("Hidden", root);
    auto* hidden = hiddenObject->AddComponent<Engine::Canvas>();
    hiddenObject->SetActive(false);
    // A child without a canvas, which the switching has to pass over.
    Engine::GameObject::Create("Plain", root);
    driver.Frame();

    canvas->SetCanvasesEnabled(false);
    EXPECT_FALSE(shown->Enabled());
    // The canvas on the inactive child keeps its own enabled flag.
    EXPECT_TRUE(hidden->Enabled());
    canvas->SetCanvasesEnabled(true);
    EXPECT_TRUE(shown->Enabled());

    // Destroying the root must clear the shared instance, or later code would hold a dangling
    // pointer.
    Engine::GameObject::DestroyImmediate(root);
    EXPECT_EQ(DynamicCanvas::Instance(), nullptr);
}

TEST(DynamicCanvasTest, ContainersComeFromContent) {
    GuiTest::RegisterTestTypes();
    Engine::Runtime rt;
    Engine::HeadlessDriver driver(rt, 1.0 / 60);
    Engine::Resources::SetRoot(std::filesystem::path(QB_SOURCE_DIR) / "tests/gui/fixtures");
    Engine::ContentIssues issues;
    auto* root = Engine::Instantiate("gui/DynamicCanvas.json", nullptr, &issues);
    // The root is global, so it is restored before the first assertion that could leave the test
    // early.
    Engine::Resources::SetRoot(Engine::Resources::DefaultRoot());
    // The message is only evaluated on failure, when the list has a first entry.
    ASSERT_TRUE(issues.empty()) << issues.front().ToString();
    auto* canvas = root->GetComponent<DynamicCanvas>();
    ASSERT_NE(canvas, nullptr);
    ASSERT_NE(canvas->PersistentContainer(), nullptr);
    EXPECT_EQ(canvas->PersistentContainer()->GetGameObject().Name(), "Persistent");
    EXPECT_EQ(canvas->TemporaryContainer()->GetGameObject().Name(), "Temporary");
}

} // namespace
