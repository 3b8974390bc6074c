/*
 * Checks a button that animates its scale on press and release and gives sound and vibration on a
 * click. Pointer events are injected at the button's centre and processed at once, and frames are
 * then run to let animations and the long-press timer advance. The sound and vibration services
 * reach the button through global registries, so a test without RegisterContracts sees a silent
 * button. Clicks, long presses, sounds and vibrations are recorded in the fixture by
 * subscriptions.
 */
#include "tests/engine/ui/UiTestScene.h"

#include "common/App.h"
#include "common/modules/CVibrationsManager.h"
#include "engine/display/QualitySettings.h"
#include "game/managers/CSound.h"
#include "ui_effects/PressAnimatedButton.h"

#include <glm/glm.hpp>

using namespace Engine;
using Quillon::Common::App;
using Quillon::Common::CVibrationsManager;
using Quillon::Common::Modules;
using Vellum::HyperCasualTemplate::Managers::CSound;
using Vellum::HyperCasualTemplate::Managers::SoundType;
using Vellum::UI::Tutorial::SpecialButton;

namespace {

class SpecialButtonTest : public UiScene {
protected:
    // Quality is global state and one test lowers it, so it is reset on both sides of each test.
    SpecialButtonTest() { QualitySettings::ResetToDefaults(); }
    ~SpecialButtonTest() override {
        // The registries outlive the fixture and the handlers capture this, so they are removed
        // while the recording members still exist.
        _registrations.Clear();
        QualitySettings::ResetToDefaults();
    }

    // Left to the tests to call, because one of them needs clicks that happen before the services
    // are registered.
    void RegisterContracts() {
        _registrations.Add(App::Common().Register(sound));
        _registrations.Add(Modules::All().Register(vibro));
        _registrations.Add(sound->PlaySound.Subscribe([this](SoundType t) { sounds.push_back(t); }));
        _registrations.Add(vibro->PlayVibration.Subscribe([this](int id) { vibrations.push_back(id); }));
    }

    // A 200x80 button centred at (270, 480) with its pivot in the middle.
    SpecialButton* MakeSpecialButton() {
        auto* object = CreateUiObject("Continue", canvasObject);
        auto& rect = RectTransformOf(*object);
        rect.SetSizeDelta({200, 80});
        object->AddComponent<Image>();
        auto* button = object->AddComponent<SpecialButton>();
        _subs.Add(button->OnClick().Subscribe([this] { ++clicks; }));
        _subs.Add(button->OnLongPress().Subscribe([this] { ++longPresses; }));
        return button;
    }

    // ProcessNow dispatches the event without running a frame, so checks right after it see the
    // immediate effect with no animation time passed.
    void Press(glm::vec2 at = {270, 480}) {
        events->InjectPointerDown(at);
        events->ProcessNow();
    }
    void Release(glm::vec2 at = {270, 480}) {
        events->InjectPointerUp(at);
        events->ProcessNow();
    }
    static float ScaleX(SpecialButton* b) { return b->ScaleTargetRect().LocalScale().x; }

    std::shared_ptr<CSound> sound = std::make_shared<CSound>();
    std::shared_ptr<CVibrationsManager> vibro = std::make_shared<CVibrationsManager>();
    std::vector<SoundType> sounds;
    std::vector<int> vibrations;
    int clicks = 0;
    int longPresses = 0;

private:
    SubscriptionBag _subs;
    SubscriptionBag _registrations;
};

// Press shrinks to 0.95. Release goes up past 1.0 towards 1.05 in about 0.05 s and back to 1.0 in
// about another 0.05 s. PointerPressed stays true until that rebound is over, not just while the
// pointer is down.
TEST_F(SpecialButtonTest, PressShrinksAndReleaseSpringsBackOnUnscaledTime) {
    RegisterContracts();
    auto* button = MakeSpecialButton();
    driver.Frame();
    Time::SetTimeScale(0.0); // a paused game still animates its buttons

    Press();
    EXPECT_TRUE(button->PointerPressed());
    EXPECT_EQ(button->NormalAnimationScale(), glm::vec3(1.0f));
    EXPECT_NEAR(button->MinAnimationScale().x, 0.95f, 1e-6f);
    EXPECT_NEAR(button->MaxAnimationScale().x, 1.05f, 1e-6f);
    driver.Frame();
    EXPECT_LT(ScaleX(button), 1.0f);
    EXPECT_GT(ScaleX(button), 0.95f) << "still on its way after one frame";
    driver.RunSeconds(0.1);
    EXPECT_NEAR(ScaleX(button), 0.95f, 1e-5f);

    Release();
    EXPECT_NEAR(ScaleX(button), 0.95f, 1e-5f);
    // One frame more than the half lasts, so the check does not hang on the exact frame where the
    // rebound turns.
    driver.RunSeconds(0.05 + 1.0 / 60);
    EXPECT_GT(ScaleX(button), 1.0f) << "rebounds past the resting scale";
    EXPECT_TRUE(button->PointerPressed());
    driver.RunSeconds(0.05 + 1.0 / 60);
    EXPECT_NEAR(ScaleX(button), 1.0f, 1e-5f);
    EXPECT_FALSE(button->PointerPressed());
    Time::SetTimeScale(1.0);
}

TEST_F(SpecialButtonTest, QuickTapJumpsToPressedScaleAndRestsAfterOneTenth) {
    auto* button = MakeSpecialButton();
    driver.Frame();
    // Both events are queued before a single ProcessNow, so no frame falls between them and the
    // shrinking animation never gets to run.
    events->InjectPointerDown({270, 480});
    events->InjectPointerUp({270, 480});
    events->ProcessNow();
    EXPECT_NEAR(ScaleX(button), 0.95f, 1e-5f) << "the release starts from the pressed scale at once";
    driver.RunSeconds(0.05);
    EXPECT_NE(ScaleX(button), 1.0f);
    EXPECT_TRUE(button->PointerPressed());
    driver.RunSeconds(0.05 + 2.0 / 60);
    EXPECT_NEAR(ScaleX(button), 1.0f, 1e-5f);
    EXPECT_FALSE(button->PointerPressed());
}

// At 0.95 the 200 wide button loses 10 units, 5 on each side of its centre. Holding the right edge
// in place therefore moves the centre 0.05 * 200 * 0.5 = 5 units to the right. The vertical pivot
// is the middle, so y does not change.
TEST_F(SpecialButtonTest, OffCentrePivotKeepsThatEdgeInPlace) {
    auto* button = MakeSpecialButton();
    button->AnimationPivot = {1.0f, 0.5f};
    driver.Frame();
    const glm::vec2 start = button->ScaleTargetRect().AnchoredPosition();
    const float rightEdge = button->ScaleTargetRect().WorldRect().XMax();
    Press();
    driver.RunSeconds(0.1);
    const glm::vec2 pressed = button->ScaleTargetRect().AnchoredPosition();
    EXPECT_NEAR(pressed.x - start.x, 0.05f * 200 * 0.5f, 1e-3f);
    EXPECT_NEAR(pressed.y, start.y, 1e-4f);
    EXPECT_NEAR(button->ScaleTargetRect().WorldRect().XMax(), rightEdge, 1e-3f);
    Release();
    driver.RunSeconds(0.2);
    EXPECT_NEAR(button->ScaleTargetRect().AnchoredPosition().x, start.x, 1e-3f);
}

// The scale of 2 is set before any press and becomes the resting scale. The later 3 is not picked
// up: the second press still ends at 2, so code that resizes the target after a press will see its
// scale overwritten.
TEST_F(SpecialButtonTest, NormalScaleIsCapturedOnTheFirstPress) {
    auto* button = MakeSpecialButton();
    driver.Frame();
    button->ScaleTargetRect().SetLocalScale(glm::vec3(2.0f));
    Press();
    Release();
    driver.RunSeconds(0.2);
    EXPECT_NEAR(ScaleX(button), 2.0f, 1e-5f);
    button->ScaleTargetRect().SetLocalScale(glm::vec3(3.0f));
    Press();
    Release();
    driver.RunSeconds(0.2);
    EXPECT_NEAR(ScaleX(button), 2.0f, 1e-5f);
}

TEST_F(SpecialButtonTest, EveryClickPlaysItsSoundAndVibrationThroughTheContracts) {
    struct Case {
        SoundType sound;
        int vibration;
    };
    RegisterContracts();
    // The first case leaves the button's fields alone and so checks their defaults. The second
    // sets both, which shows that the values are read from the button at click time.
    for (const Case c : {Case{SoundType::ButtonClick, SpecialButton::kDefaultVibroType},
                         Case{SoundType::LevelComplete, 0}}) {
        sounds.clear();
        vibrations.clear();
        auto* button = MakeSpecialButton();
        if (c.sound != SoundType::ButtonClick) {
            button->ClickSound = c.sound;
            button->VibroType = c.vibration;
        }
        driver.Frame();
        Click({270, 480});
        EXPECT_EQ(sounds, std::vector<SoundType>{c.sound});
        EXPECT_EQ(vibrations, std::vector<int>{c.vibration});
        // The next button is made in the same place, so this one has to be gone for the click to
        // reach the right one.
        GameObject::DestroyImmediate(&button->GetGameObject());
    }
}

// The before-click listener, the sound and the vibration run even though the click is refused.
// Code hooked to them must not assume that a click follows.
TEST_F(SpecialButtonTest, NonInteractableButtonStillSoundsButRaisesNoClick) {
    RegisterContracts();
    auto* button = MakeSpecialButton();
    int before = 0;
    button->AddBeforeClickListner([&] { ++before; });
    driver.Frame();
    button->SetInteractable(false);
    Click({270, 480});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(sounds.size(), 1u);
    EXPECT_EQ(vibrations.size(), 1u);
    EXPECT_EQ(ScaleX(button), 1.0f) << "a non-interactable button does not animate";
}

TEST_F(SpecialButtonTest, ClicksBeforeTheContractsArriveAreSilent) {
    auto* button = MakeSpecialButton();
    driver.Frame();
    Click({270, 480});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->FeedbackReady());
    // Registering late is enough, with no frame or new button needed. The earlier click is not
    // made up for: its sound stays unplayed.
    RegisterContracts();
    EXPECT_TRUE(button->FeedbackReady()) << "resolved as soon as both are registered";
    EXPECT_TRUE(sounds.empty());
    Click({270, 480});
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(sounds.size(), 1u);
    EXPECT_EQ(vibrations.size(), 1u);
}

// Locks are kept per owner, and the addresses serve as keys. After ownerA's unlock the lock of
// ownerB still holds, and ownerA's second unlock must not remove it in ownerB's place.
TEST_F(SpecialButtonTest, LocksByTwoOwnersNeedBothToUnlock) {
    RegisterContracts();
    auto* button = MakeSpecialButton();
    driver.Frame();
    int ownerA = 0, ownerB = 0;
    button->Lock(true, &ownerA);
    button->Lock(true, &ownerB);
    button->Lock(true, &ownerA);
    button->Lock(false, &ownerA);
    EXPECT_FALSE(button->Enabled());
    Click({270, 480});
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(sounds.empty()) << "a locked button receives no pointer input";
    button->Lock(false, &ownerA);
    EXPECT_FALSE(button->Enabled()) << "unlocking by an owner without a lock changes nothing";
    button->Lock(false, &ownerB);
    EXPECT_TRUE(button->Enabled());
    Click({270, 480});
    EXPECT_EQ(clicks, 1);
    // A lock without an owner could not be matched by a later unlock, so null is refused with an
    // exception.
    EXPECT_THROW(button->Lock(true, nullptr), std::invalid_argument);
}

// The off-centre pivot has shifted the button by 5 units when the lock arrives, so position as
// well as scale must go back. Both are checked before another frame runs, and the scale again
// after 0.2 s in case an animation is still alive.
TEST_F(SpecialButtonTest, DisablingMidPressRestsTheTargetAtOnce) {
    auto* button = MakeSpecialButton();
    button->AnimationPivot = {1.0f, 0.5f};
    driver.Frame();
    const glm::vec2 start = button->ScaleTargetRect().AnchoredPosition();
    Press();
    driver.RunSeconds(0.1);
    int owner = 0;
    button->Lock(true, &owner);
    EXPECT_EQ(ScaleX(button), 1.0f);
    EXPECT_NEAR(button->ScaleTargetRect().AnchoredPosition().x, start.x, 1e-3f);
    driver.RunSeconds(0.2);
    EXPECT_EQ(ScaleX(button), 1.0f) << "nothing goes on animating it";
}

// The timer is 0.5 s: nothing has fired at 0.4 s, and the long press has come by 0.6 s, while the
// pointer is still down. The release after it raises neither the click nor the before-click
// listener.
TEST_F(SpecialButtonTest, LongPressReplacesTheClickButNotItsFeedback) {
    RegisterContracts();
    auto* button = MakeSpecialButton();
    button->HandlesLongPress = true;
    button->LongPressTimeout = 0.5f;
    int before = 0;
    const auto id = button->AddBeforeClickListner([&] { ++before; });
    driver.Frame();

    Press();
    driver.RunSeconds(0.4);
    EXPECT_EQ(longPresses, 0);
    driver.RunSeconds(0.2);
    EXPECT_EQ(longPresses, 1);
    EXPECT_TRUE(button->Held());
    Release();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(before, 0);
    EXPECT_EQ(sounds.size(), 1u) << "the click sound still plays";
    EXPECT_EQ(vibrations.size(), 1u);

    // Press and release come well within the timeout, so this counts as a plain click again.
    Click({270, 480});
    EXPECT_FALSE(button->Held()) << "the next press clears it";
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(before, 1);
    driver.RunSeconds(1.0);
    EXPECT_EQ(longPresses, 1) << "a release cancels the pending long press";

    button->RemoveBeforeClickListner(id);
    Click({270, 480});
    EXPECT_EQ(before, 1);
    EXPECT_EQ(clicks, 2);
}

TEST_F(SpecialButtonTest, LowestQualityNeverAnimatesButClicksAsUsual) {
    RegisterContracts();
    // Set before the button is made, since the button turns its EnableAnimation off by itself at
    // this level.
    QualitySettings::SetQualityLevel(0);
    auto* button = MakeSpecialButton();
    button->HandlesLongPress = true;
    button->LongPressTimeout = 0.2f;
    driver.Frame();
    EXPECT_FALSE(button->EnableAnimation);
    Press();
    driver.RunSeconds(0.3);
    EXPECT_EQ(ScaleX(button), 1.0f);
    // With animation off the pressed flag is not raised even while the pointer is down, yet the
    // long-press timer still runs and fires after 0.2 s.
    EXPECT_FALSE(button->PointerPressed());
    EXPECT_EQ(longPresses, 1);
    Release();
    Click({270, 480});
    EXPECT_EQ(clicks, 1);
    // One sound comes from the release after the long press and one from the click.
    EXPECT_EQ(sounds.size(), 2u);
}

} // namespace
