// Where a GUI root lands in its canvas: it fills the canvas whatever anchors its template was
// authored with, unless the template keeps its own placement.
#include "GuiTestSupport.h"

#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "gui/Canvases.h"
#include "gui/GuiPlacement.h"
#include "gui/Modal.h"

using namespace GuiTest;
using Vellum::Gui::DisplayMode;
using Vellum::Gui::GuiControllerBase;

namespace GuiTest {
// Has its own template, added by each test that needs it, because the rectangle under test is part
// of the template.
class PlacedTestDialog : public CountingController {};
} // namespace GuiTest

namespace {

// Anchors are fractions of the parent's size, while `sizeDelta` is added to the span between them.
// Between anchors 0 and 1, a delta of -40 on a parent 1000 wide gives 960.
struct AuthoredRect {
    const char* name;
    glm::vec2 anchorMin, anchorMax, sizeDelta, anchoredPosition;
};
// GoogleTest finds this by argument-dependent lookup and prints the name in place of raw bytes, so
// it has to stay in the same namespace as the struct.
void PrintTo(const AuthoredRect& r, std::ostream* os) {
    *os << r.name;
}

const AuthoredRect kRects[] = {
    {"Centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {0, 0}},
    {"CentredMoved", {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 200}, {40, -60}},
    {"LowerLeftCorner", {0, 0}, {0, 0}, {50, 80}, {25, 40}},
    {"TopBand", {0, 1}, {1, 1}, {0, 120}, {0, -60}},
    {"AlreadyStretchedWithMargins", {0, 0}, {1, 1}, {-40, -40}, {0, 0}},
};

class GuiPlacementTest : public GuiSceneTest {
protected:
    Engine::UiRect CanvasRect() const {
        return Vellum::Gui::Canvases::StaticCanvas::Instance()->CanvasRectTransform()->WorldRect();
    }
    // A dialog template whose root rectangle is authored as `r`.
    void AddTemplate(const AuthoredRect& r, bool keepAuthored) {
        // The rectangle is captured by value because the pool keeps the factory and may run it
        // after the reference `r` has ended.
        Pool()->AddTemplate("PlacedTestDialog", [r, keepAuthored](Engine::GameObject* parent) {
            auto* object = Engine::CreateUiObject("PlacedTestDialog", parent);
            auto& rect = Engine::RectTransformOf(*object);
            rect.SetAnchors(r.anchorMin, r.anchorMax);
            rect.SetSizeDelta(r.sizeDelta);
            rect.SetAnchoredPosition(r.anchoredPosition);
            // This marker component is the only difference between the two kinds of template: with
            // it the authored rectangle stays, without it the root is stretched over the canvas.
            if (keepAuthored) object->AddComponent<Vellum::Gui::AuthoredPlacement>();
            object->AddComponent<Engine::CanvasGroup>();
            object->AddComponent<PlacedTestDialog>();
            return object;
        });
    }
};

// The tolerance absorbs float rounding in the computed world rectangles.
void ExpectSameRect(const Engine::UiRect& a, const Engine::UiRect& b) {
    EXPECT_NEAR(a.x, b.x, 0.01f);
    EXPECT_NEAR(a.y, b.y, 0.01f);
    EXPECT_NEAR(a.width, b.width, 0.01f);
    EXPECT_NEAR(a.height, b.height, 0.01f);
}

class AuthoredAnchors : public GuiPlacementTest, public ::testing::WithParamInterface<AuthoredRect> {};

TEST_P(AuthoredAnchors, GuiRootFillsItsCanvas) {
    AddTemplate(GetParam(), false);
    auto* dialog = manager->Show<PlacedTestDialog>(DisplayMode::Dialog);
    ASSERT_NE(dialog, nullptr);
    ExpectSameRect(dialog->ThisRectTransform().WorldRect(), CanvasRect());
}

TEST_P(AuthoredAnchors, KeepsItsRectangleWhenTheTemplateAsks) {
    const auto r = GetParam();
    AddTemplate(r, true);
    auto* dialog = manager->Show<PlacedTestDialog>(DisplayMode::Dialog);
    ASSERT_NE(dialog, nullptr);
    const auto& rect = dialog->ThisRectTransform();
    // Compared exactly, unlike the world rectangles, because the authored values should come
    // through untouched.
    EXPECT_EQ(rect.AnchorMin(), r.anchorMin);
    EXPECT_EQ(rect.AnchorMax(), r.anchorMax);
    EXPECT_EQ(rect.SizeDelta(), r.sizeDelta);
    EXPECT_EQ(rect.AnchoredPosition(), r.anchoredPosition);
}

// The rectangle's name becomes part of the test name, so each must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Rects, AuthoredAnchors, ::testing::ValuesIn(kRects),
                         [](const auto& info) { return std::string(info.param.name); });

// The blocker's template is authored without a rectangle (centred anchors by default).
TEST_F(GuiPlacementTest, ModalBlockerCoversTheCanvasAndATapOnItClosesItsDialog) {
    auto* events = Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
    auto* screen = manager->Show<LobbyTestScreen>(DisplayMode::Screen);
    auto* dialog = manager->Show<AlertTestDialog>(DisplayMode::Dialog);
    // Lets the opening animation finish before rectangles and hits are measured.
    driver.RunFrames(20);
    auto* modal = manager->ModalObject();
    ASSERT_NE(modal, nullptr);
    ExpectSameRect(Engine::RectTransformOf(*modal).WorldRect(), CanvasRect());

    // A tap near a corner, where the dialog has nothing of its own: the blocker takes it.
    const Engine::UiRect canvas = CanvasRect();
    const glm::vec2 corner(canvas.x + 5, canvas.y + 5);
    EXPECT_EQ(Engine::EventSystem::Raycast(corner).Target.Get(), modal);
    // Press and release are both queued before one frame, which must be enough for a whole tap.
    events->InjectPointerDown(corner);
    events->InjectPointerUp(corner);
    driver.Frame();
    // The dialog has left the stack in that same frame and the screen below stays. Only the
    // object's fade is still to come, and the loop below gives it up to a second.
    EXPECT_EQ(Stack(), (std::vector<GuiControllerBase*>{screen}));
    for (int i = 0; i < 60 && dialog->GetGameObject().ActiveSelf(); ++i)
        driver.Frame();
    EXPECT_FALSE(dialog->GetGameObject().ActiveSelf());
    EXPECT_EQ(manager->ModalObject(), nullptr);
}

} // namespace
