/*
 * Checks how grey and desaturation effects are laid over a tree of UI graphics and taken off
 * again. Effects are applied through static calls that name a root object and an owner, and the
 * tests read the resulting colours and materials from a red panel and its child icon. Each owner's
 * effect is held separately, the strongest one is shown, and a reset by that owner brings back
 * whatever remains underneath. The last tests cover the single shared instance, the defaults used
 * without it, and the slide routine.
 */
#include "ui_effects/GuiEffect.h"
#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"
#include "ui_effects/SkipDesaturate.h"

#include <gtest/gtest.h>

using namespace Engine;
using Vellum::Utils::Desaturate::SkipDesaturate;
using Vellum::Utils::GuiEffect::GuiEffect;
using Vellum::Utils::GuiEffect::GuiEffectState;

namespace {

const Color kRed{1.0f, 0.2f, 0.2f, 0.8f};

// The panel keeps the default material while the icon gets its own, so a restore that put the
// default on everything would be noticed on the icon.
class GuiEffectTest : public ::testing::Test {
protected:
    GuiEffectTest() {
        auto* canvas = CreateUiObject("Canvas");
        canvas->AddComponent<Canvas>();
        panel = Graphic(CreateUiObject("Panel", canvas), kRed);
        child = Graphic(CreateUiObject("Icon", &panel->GetGameObject()), Color::White());
        Material own("UI/Icon");
        child->SetMaterial(own);
    }

    static Image* Graphic(GameObject* object, const Color& color) {
        auto* image = object->AddComponent<Image>();
        image->SetColor(color);
        return image;
    }
    // Optional for a test: the static effect calls also work with no instance, but then they use
    // built-in defaults. The colour and material set here differ from those, so the checks show
    // that the instance's settings were used.
    GuiEffect* MakeEffects() {
        auto* effects = GameObject::Create("GuiEffect")->AddComponent<GuiEffect>();
        effects->grayColor = Color{0.3f, 0.3f, 0.3f, 1.0f};
        Material grey("Custom/Grey");
        grey.SetFloat(GuiEffect::kSaturationFloat, 0.0f);
        effects->desaturateMaterial = grey;
        return effects;
    }
    // Engine:: is needed because the fixture's own Graphic function hides the class name in this
    // scope.
    static bool HasState(Engine::Graphic* g) {
        return g->GetGameObject().GetComponent<GuiEffectState>() != nullptr;
    }

    Runtime rt;
    HeadlessDriver driver{rt, 1.0 / 60};
    Image* panel = nullptr;
    Image* child = nullptr;
    // The values are never read. Only the addresses matter, as keys that tell one owner from
    // another.
    int ownerA = 0;
    int ownerB = 0;
};

TEST_F(GuiEffectTest, OwnersStackAndEachUndoesOnlyItsOwn) {
    auto* effects = MakeEffects();
    GuiEffect::GrayEffect(&panel->GetGameObject(), &ownerA);
    EXPECT_EQ(panel->GetColor(), effects->grayColor);
    EXPECT_EQ(child->GetColor(), effects->grayColor);
    EXPECT_EQ(child->GetMaterial().Name(), "UI/Icon") << "grey keeps the material";

    // Both effects are now held on the panel and the icon. Showing the stronger one also takes the
    // grey tint off, so the panel is red again under the new material.
    GuiEffect::Desaturate(&panel->GetGameObject(), &ownerB);
    EXPECT_EQ(panel->GetMaterial(), effects->desaturateMaterial) << "desaturation outranks grey";
    EXPECT_EQ(panel->GetColor(), kRed);
    EXPECT_EQ(child->GetMaterial(), effects->desaturateMaterial);

    // Only ownerB's effect goes. The grey from ownerA was never removed, so it comes back without
    // another GrayEffect call.
    GuiEffect::Reset(&panel->GetGameObject(), &ownerB);
    EXPECT_EQ(panel->GetColor(), effects->grayColor) << "the grey tint shows again";
    EXPECT_EQ(panel->GetMaterial().Name(), "UI/Default");
    EXPECT_EQ(child->GetMaterial().Name(), "UI/Icon");

    GuiEffect::Reset(&panel->GetGameObject(), &ownerA);
    EXPECT_EQ(panel->GetColor(), kRed);
    EXPECT_EQ(child->GetColor(), Color::White());
    EXPECT_EQ(child->GetMaterial().Name(), "UI/Icon");
    // With no effect left the lookup gives null straight away, while the component itself is
    // checked only after a frame has run.
    EXPECT_EQ(GuiEffect::GetEffectState(&panel->GetGameObject(), panel, false), nullptr);
    driver.Frame();
    EXPECT_FALSE(HasState(panel));
    EXPECT_FALSE(HasState(child));
}

// The reverse order of the test above: rank decides what is shown, not which effect came last. The
// grey appears only when the desaturation over it is reset.
TEST_F(GuiEffectTest, WeakerEffectAddedLaterIsHeldButNotShown) {
    auto* effects = MakeEffects();
    GuiEffect::Desaturate(&panel->GetGameObject(), &ownerA);
    GuiEffect::GrayEffect(&panel->GetGameObject(), &ownerB);
    EXPECT_EQ(panel->GetMaterial(), effects->desaturateMaterial);
    EXPECT_EQ(panel->GetColor(), kRed);
    GuiEffect::Reset(&panel->GetGameObject(), &ownerA);
    EXPECT_EQ(panel->GetColor(), effects->grayColor);
}

TEST_F(GuiEffectTest, RepeatedEffectOfOneOwnerIsUndoneByOneReset) {
    MakeEffects();
    Material other("Custom/Other");
    GuiEffect::Desaturate(&panel->GetGameObject(), &ownerA);
    // The same owner already holds this effect, so neither a second entry nor the other material
    // is taken, and a single reset is enough to undo both calls.
    GuiEffect::Desaturate(&panel->GetGameObject(), &ownerA, false, other);
    EXPECT_EQ(panel->GetMaterial().Name(), "Custom/Grey") << "the second call changes nothing";
    EXPECT_EQ(GuiEffect::GetEffectState(&panel->GetGameObject(), panel, false)->EffectCount(), 1u);
    GuiEffect::Reset(&panel->GetGameObject(), &ownerA);
    EXPECT_EQ(panel->GetMaterial().Name(), "UI/Default");
}

// The icon turned grey through ownerA's call on the panel, so a reset by ownerB must fail on the
// icon itself as well as on the root.
TEST_F(GuiEffectTest, ResetByAStrangerChangesNothing) {
    auto* effects = MakeEffects();
    GuiEffect::GrayEffect(&panel->GetGameObject(), &ownerA);
    GuiEffect::Reset(&panel->GetGameObject(), &ownerB);
    EXPECT_EQ(panel->GetColor(), effects->grayColor);
    EXPECT_TRUE(HasState(panel));
    GuiEffect::Reset(&child->GetGameObject(), &ownerB);
    EXPECT_EQ(child->GetColor(), effects->grayColor);
}

// The marker sits on the icon, and the badge below it is spared too, although it carries no
// marker. Neither gets a state component, so the desaturation is not merely hidden there but never
// recorded.
TEST_F(GuiEffectTest, SkipDesaturateKeepsItsBranchOutOfDesaturationOnly) {
    auto* effects = MakeEffects();
    child->GetGameObject().AddComponent<SkipDesaturate>();
    auto* grandChild = Graphic(CreateUiObject("Badge", &child->GetGameObject()), Color::White());

    GuiEffect::Desaturate(&panel->GetGameObject(), &ownerA);
    EXPECT_EQ(panel->GetMaterial(), effects->desaturateMaterial);
    EXPECT_EQ(child->GetMaterial().Name(), "UI/Icon");
    EXPECT_EQ(grandChild->GetMaterial().Name(), "UI/Default");
    EXPECT_FALSE(HasState(child));
    EXPECT_FALSE(HasState(grandChild));

    GuiEffect::GrayEffect(&panel->GetGameObject(), &ownerB);
    EXPECT_EQ(child->GetColor(), effects->grayColor) << "grey still reaches the branch";
    EXPECT_EQ(grandChild->GetColor(), effects->grayColor);
}

// Text keeps its material in both cases. With the third argument true its colour channels drop to
// a quarter and alpha stays: 0.8, 0.4, 1.0 become 0.2, 0.1, 0.25 at alpha 0.6.
TEST_F(GuiEffectTest, TextIsDarkenedInsteadOfRematerialised) {
    MakeEffects();
    auto* label = CreateUiObject("Label", &panel->GetGameObject())->AddComponent<Text>();
    const Color ink{0.8f, 0.4f, 1.0f, 0.6f};
    label->SetColor(ink);
    auto* plain = CreateUiObject("Plain", &panel->GetGameObject())->AddComponent<Text>();
    plain->SetColor(ink);

    // Each text is passed as its own root, so the two can use different darkening flags.
    GuiEffect::Desaturate(&label->GetGameObject(), &ownerA, true);
    GuiEffect::Desaturate(&plain->GetGameObject(), &ownerA, false);
    EXPECT_EQ(label->GetMaterial().Name(), "UI/Default");
    EXPECT_NEAR(label->GetColor().r, 0.2f, 1e-6f);
    EXPECT_NEAR(label->GetColor().g, 0.1f, 1e-6f);
    EXPECT_NEAR(label->GetColor().b, 0.25f, 1e-6f);
    EXPECT_EQ(label->GetColor().a, 0.6f);
    EXPECT_EQ(plain->GetColor(), ink) << "without darkening plain text keeps its look";
    EXPECT_EQ(plain->GetMaterial().Name(), "UI/Default");
}

// The icon is reached by both calls: grey through the panel from ownerA and desaturation directly
// from ownerB. The stronger one shows, so its material can be checked here.
TEST_F(GuiEffectTest, WithoutAnInstanceTheDefaultsServe) {
    GuiEffect::GrayEffect(&panel->GetGameObject(), &ownerA);
    GuiEffect::Desaturate(&child->GetGameObject(), &ownerB);
    EXPECT_EQ(panel->GetColor(), GuiEffect::DefaultGrayColor());
    EXPECT_EQ(child->GetMaterial().Name(), "UI/Desaturate");
    EXPECT_EQ(child->GetMaterial().GetFloat(GuiEffect::kSaturationFloat), 0.0f);
}

TEST_F(GuiEffectTest, ASecondInstanceRemovesItself) {
    auto* first = MakeEffects();
    auto* second = GameObject::Create("Another")->AddComponent<GuiEffect>();
    // The Ref turns false once its object is destroyed, so it can be tested after the frame, when
    // the raw pointer must no longer be used.
    Ref<GameObject> secondObject(&second->GetGameObject());
    EXPECT_EQ(GuiEffect::Instance(), first);
    driver.Frame();
    EXPECT_FALSE(secondObject);
    // Destroying the first instance has to clear the shared pointer, or later static calls would
    // reach a dead component.
    GameObject::DestroyImmediate(&first->GetGameObject());
    EXPECT_EQ(GuiEffect::Instance(), nullptr);
}

TEST_F(GuiEffectTest, SlideEndsExactlyOnTheTarget) {
    auto& rect = panel->GetRectTransform();
    rect.SetAnchoredPosition({0, 0});
    bool finished = false;
    // The slide is a routine that needs a component to run on, and any live one would do as host.
    auto* host = GameObject::Create("Host")->AddComponent<GuiEffect>();
    host->StartRoutine(GuiEffect::AnimateSlide(rect, {100, 0}, 0.5f, [&] { finished = true; }));
    driver.Frame();
    const float first = rect.AnchoredPosition().x;
    driver.Frame();
    // The distance covered in the second frame alone, so the check below proves that the panel
    // keeps moving.
    const float second = rect.AnchoredPosition().x - first;
    EXPECT_GT(first, 0.0f);
    EXPECT_GT(second, 0.0f);
    EXPECT_LT(rect.AnchoredPosition().x, 100.0f);
    EXPECT_FALSE(finished);
    // Longer than the 0.5 s slide. The end position is then compared exactly, so stopping a
    // rounding error short of the target would fail.
    driver.RunSeconds(0.6);
    EXPECT_TRUE(finished);
    EXPECT_EQ(rect.AnchoredPosition(), glm::vec2(100, 0));
}

} // namespace
