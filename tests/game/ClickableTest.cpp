// A pointer click reaches a 3D object through the camera's ray into the physics world; any UI
// element that takes raycasts in front of it keeps the click for itself. Developer shortcuts
// answer only in developer mode.

#include "engine/core/Engine.h"
#include "engine/display/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Ui.h"
#include "game/DeveloperMode.h"
#include "game/fight/Clickable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Vellum::HyperCasualTemplate::DeveloperMode;
using Vellum::HyperCasualTemplate::Infos::Clickable;

// A camera looking along +z at two boxes: one straight ahead (the screen's centre), one to the
// right. Each box's collider sits on a child of the object that carries the Clickable.
class ClickableTest : public ::testing::Test {
protected:
    ClickableTest() {
        auto* cameraObject = Engine::GameObject::Create("Main Camera");
        cameraObject->SetTag(Engine::Camera::kMainCameraTag);
        cameraObject->GetTransform().SetPosition({0, 0, -10});
        cameraObject->AddComponent<Engine::Camera>();
        centre = MakeBox("Centre", {0, 0, 0});
        right = MakeBox("Right", {3, 0, 0});
        events = Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
        canvasObject = Engine::CreateUiObject("Canvas");
        canvasObject->AddComponent<Engine::Canvas>();
        canvasObject->AddComponent<Engine::GraphicRaycaster>();
        subs.Add(centre->OnClick.Subscribe([this] { ++centreClicks; }));
        subs.Add(right->OnClick.Subscribe([this] { ++rightClicks; }));
    }
    ~ClickableTest() override { DeveloperMode::SetEnabled(false); }

    Clickable* MakeBox(const char* name, glm::vec3 at) {
        auto* object = Engine::GameObject::Create(name);
        object->GetTransform().SetPosition(at);
        Engine::GameObject::Create("Body", object)->AddComponent<Engine::BoxCollider>();
        return object->AddComponent<Clickable>();
    }

    // A full-screen image on the canvas, in front of everything 3D.
    Engine::Image* Overlay() {
        auto* object = Engine::CreateUiObject("Overlay", canvasObject);
        Engine::RectTransformOf(*object).Stretch();
        return object->AddComponent<Engine::Image>();
    }

    glm::vec2 ScreenPointOf(const Clickable& target) const {
        const glm::vec3 p = Engine::Camera::Main()->WorldToScreenPoint(target.GetTransform().Position());
        return {p.x, p.y};
    }

    void Click(glm::vec2 at) {
        events->InjectPointerDown(at);
        events->InjectPointerUp(at);
        driver.Frame();
    }

    Engine::Runtime rt;
    Engine::HeadlessDriver driver{rt, 1.0 / 60};
    Clickable* centre = nullptr;
    Clickable* right = nullptr;
    Engine::EventSystem* events = nullptr;
    Engine::GameObject* canvasObject = nullptr;
    Engine::SubscriptionBag subs;
    int centreClicks = 0;
    int rightClicks = 0;
};

TEST_F(ClickableTest, AClickRaisesTheSignalOfTheObjectUnderThePointerOnly) {
    driver.Frame();
    Click(ScreenPointOf(*centre));
    EXPECT_EQ(centreClicks, 1);
    EXPECT_EQ(rightClicks, 0);
    Click(ScreenPointOf(*right));
    EXPECT_EQ(centreClicks, 1);
    EXPECT_EQ(rightClicks, 1);
    // Between the two boxes the ray meets nothing.
    Click((ScreenPointOf(*centre) + ScreenPointOf(*right)) * 0.5f);
    EXPECT_EQ(centreClicks + rightClicks, 2);
    // A box moved away by code is found where it now is, before any physics step.
    right->GetTransform().SetPosition({-3, 0, 0});
    Click(ScreenPointOf(*right));
    EXPECT_EQ(rightClicks, 2);
}

TEST_F(ClickableTest, AUiElementThatTakesRaycastsKeepsTheClickFromTheObjectBehindIt) {
    enum class Over { RaycastImage, NonTargetImage, GroupNotBlocking, HiddenImage, GestureSurface };
    struct Case {
        const char* name;
        Over over;
        int expected;
    };
    const Case cases[] = {
        {"an image that takes raycasts", Over::RaycastImage, 0},
        {"an image that is no raycast target", Over::NonTargetImage, 1},
        {"an image whose canvas group lets raycasts through", Over::GroupNotBlocking, 1},
        {"an inactive image", Over::HiddenImage, 1},
        // The game's full-screen gesture surface senses every pointer but yields to 3D objects.
        {"a surface that yields to the world", Over::GestureSurface, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Image* image = Overlay();
        switch (c.over) {
        case Over::RaycastImage: break;
        case Over::NonTargetImage: image->SetRaycastTarget(false); break;
        case Over::GroupNotBlocking:
            image->GetGameObject().AddComponent<Engine::CanvasGroup>()->SetBlocksRaycasts(false);
            break;
        case Over::HiddenImage: image->GetGameObject().SetActive(false); break;
        case Over::GestureSurface: image->SetYieldsToWorld(true); break;
        }
        driver.Frame();
        centreClicks = 0;
        Click(ScreenPointOf(*centre));
        EXPECT_EQ(centreClicks, c.expected);
        if (c.over == Over::GestureSurface) {
            // Where no 3D object is under the pointer, the surface still gets it.
            const glm::vec2 between = (ScreenPointOf(*centre) + ScreenPointOf(*right)) * 0.5f;
            EXPECT_EQ(events->Raycast(between).Target.Get(), &image->GetGameObject());
        }
        Engine::GameObject::DestroyImmediate(&image->GetGameObject());
    }
}

TEST_F(ClickableTest, DeveloperShortcutsAnswerOnlyInDeveloperMode) {
    struct Case {
        bool devOnly;
        bool developerMode;
        int expected;
    };
    const Case cases[] = {{false, false, 1}, {false, true, 1}, {true, false, 0}, {true, true, 1}};
    driver.Frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("devOnly ") + (c.devOnly ? "yes" : "no") + ", developer mode " +
                     (c.developerMode ? "on" : "off"));
        centre->devOnly = c.devOnly;
        DeveloperMode::SetEnabled(c.developerMode);
        centreClicks = 0;
        Click(ScreenPointOf(*centre));
        EXPECT_EQ(centreClicks, c.expected);
    }
}

TEST_F(ClickableTest, ADisabledClickableTakesNoClicks) {
    driver.Frame();
    centre->SetEnabled(false);
    Click(ScreenPointOf(*centre));
    EXPECT_EQ(centreClicks, 0);
    centre->SetEnabled(true);
    Click(ScreenPointOf(*centre));
    EXPECT_EQ(centreClicks, 1);
}

} // namespace
