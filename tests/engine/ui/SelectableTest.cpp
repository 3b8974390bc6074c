/*
 * Drives buttons and toggles in the shared UI scene and checks their selection state, the tint it
 * puts on the target graphic and the value a toggle reports. Injected pointer input takes effect
 * once the event system processes it, through ProcessNow or a frame, while SetInteractable on the
 * control itself shows immediately. A lock that comes from a canvas group above is looked for
 * after a frame has run. With a fade duration of zero the tint lands at once, so it can be
 * compared exactly without running time.
 */
#include "UiTestScene.h"

#include <functional>

using namespace Engine;

class SelectableTest : public UiScene {};

TEST_F(SelectableTest, TintFollowsHoverPressAndInteractability) {
    auto* button = MakeButton("Play", {100, 100, 200, 80});
    button->SetFadeDuration(0);
    button->SetHighlightedColor({0.9f, 0.9f, 0.9f, 1});
    button->SetPressedColor({0.5f, 0.5f, 0.5f, 1});
    // The multiplier scales alpha as well as the colour channels: the 0.9 highlight becomes 1.8,
    // the 0.5 press becomes 1, and an alpha of 1 becomes 2.
    button->SetColorMultiplier(2);
    Graphic* target = button->TargetGraphic();
    ASSERT_EQ(target, button->GetComponent<Image>());

    struct Step {
        const char* action;
        SelectionState state;
        Color tint;
    };
    auto run = [&](const char* action) {
        const std::string a = action;
        if (a == "hover") events->InjectPointerMove({150, 150});
        if (a == "press") events->InjectPointerDown({150, 150});
        if (a == "leave") events->InjectPointerMove({10, 10});
        if (a == "return") events->InjectPointerMove({150, 150});
        if (a == "release") events->InjectPointerUp({150, 150});
        // The lock and unlock steps inject nothing and change the button after this call, so their
        // result is the direct effect of SetInteractable.
        events->ProcessNow();
        if (a == "lock") button->SetInteractable(false);
        if (a == "unlock") button->SetInteractable(true);
    };
    // The steps form one sequence and must keep their order. The pointer stays down from "press"
    // to "release", so leaving shows Normal and returning shows Pressed without a second press. It
    // still rests on the button at "unlock", which therefore gives Highlighted and not Normal.
    const Step steps[] = {
        {"hover", SelectionState::Highlighted, {1.8f, 1.8f, 1.8f, 2}},
        {"press", SelectionState::Pressed, {1, 1, 1, 2}},
        {"leave", SelectionState::Normal, {2, 2, 2, 2}},
        {"return", SelectionState::Pressed, {1, 1, 1, 2}},
        {"release", SelectionState::Highlighted, {1.8f, 1.8f, 1.8f, 2}},
        {"lock", SelectionState::Disabled, button->DisabledColor() * 2},
        {"unlock", SelectionState::Highlighted, {1.8f, 1.8f, 1.8f, 2}},
    };
    for (const Step& s : steps) {
        run(s.action);
        EXPECT_EQ(button->CurrentState(), s.state) << s.action;
        EXPECT_EQ(target->Tint(), s.tint) << s.action;
    }
}

TEST_F(SelectableTest, TintFadesOverFadeDurationEvenWhenTheGameIsPaused) {
    auto* button = MakeButton("Play", {100, 100, 200, 80});
    button->SetFadeDuration(0.2f);
    button->SetPressedColor({0, 0, 0, 1});
    // Game time stands still from here on, so the fade can only advance on unscaled time.
    Time::SetTimeScale(0);
    events->InjectPointerDown({150, 150});
    driver.Frame(); // the press arrives; the fade starts from the highlight
    const Color start = button->TargetGraphic()->Tint();
    // Half of the 0.2 s fade has passed; the red channel must lie strictly between its start and
    // black, whatever the curve.
    driver.RunSeconds(0.1);
    const Color mid = button->TargetGraphic()->Tint();
    EXPECT_LT(mid.r, start.r);
    EXPECT_GT(mid.r, 0.0f);
    // This brings the total to 0.25 s, past the 0.2 s fade, so the pressed colour must be reached
    // exactly.
    driver.RunSeconds(0.15);
    EXPECT_EQ(button->TargetGraphic()->Tint(), Color(0, 0, 0, 1));
}

TEST_F(SelectableTest, CanvasGroupChangesShowWithoutAnyEvent) {
    auto* panel = CreateUiObject("Panel", canvasObject);
    auto* group = panel->AddComponent<CanvasGroup>();
    auto* button = MakeButton("Play", {0, 0, 50, 50}, panel);
    button->SetFadeDuration(0);
    group->SetInteractable(false);
    driver.Frame();
    EXPECT_EQ(button->CurrentState(), SelectionState::Disabled);
    group->SetInteractable(true);
    driver.Frame();
    EXPECT_EQ(button->CurrentState(), SelectionState::Normal);

    // Every way a group above can start or stop counting shows on the next frame.
    auto* locked = CreateUiObject("Locked", canvasObject);
    auto* lock = locked->AddComponent<CanvasGroup>();
    lock->SetInteractable(false);
    driver.Frame();
    ASSERT_EQ(button->CurrentState(), SelectionState::Normal) << "a lock elsewhere";
    // Each step starts from the hierarchy the one before it left behind. The expected states
    // alternate, beginning from Normal, so a step without effect fails. The last one puts a second
    // group on the panel, next to the one that still allows interaction: one locking group is
    // enough.
    const struct {
        const char* name;
        std::function<void()> change;
        SelectionState state;
    } steps[] = {
        {"moved under a locked group", [&] { panel->SetParent(locked); }, SelectionState::Disabled},
        {"the lock disabled", [&] { lock->SetEnabled(false); }, SelectionState::Normal},
        {"the lock enabled", [&] { lock->SetEnabled(true); }, SelectionState::Disabled},
        {"the panel ignores the groups above", [&] { group->SetIgnoreParentGroups(true); },
         SelectionState::Normal},
        {"it no longer does", [&] { group->SetIgnoreParentGroups(false); }, SelectionState::Disabled},
        {"the lock destroyed", [&] { GameObject::Destroy(lock); }, SelectionState::Normal},
        {"a new lock on the panel", [&] { panel->AddComponent<CanvasGroup>()->SetInteractable(false); },
         SelectionState::Disabled},
    };
    for (const auto& step : steps) {
        step.change();
        driver.Frame();
        driver.Frame(); // a destroyed group is gone only after the frame that destroys it
        EXPECT_EQ(button->CurrentState(), step.state) << step.name;
    }
}

TEST_F(SelectableTest, TargetGraphicDefaultsToTheGraphicOnItsObject) {
    auto* object = CreateUiObject("Late", canvasObject);
    auto* button = object->AddComponent<Button>();
    // The default target is not settled when the button is added: it is null while the object has
    // no graphic, and an Image added later is found.
    EXPECT_EQ(button->TargetGraphic(), nullptr);
    auto* image = object->AddComponent<Image>(); // added after the button
    EXPECT_EQ(button->TargetGraphic(), image);
    auto* other = Box("Other", {0, 0, 10, 10});
    // An explicit target replaces the default, so the disabled tint goes to the other graphic and
    // the button's own image stays white.
    button->SetTargetGraphic(other);
    button->SetFadeDuration(0);
    button->SetInteractable(false);
    EXPECT_EQ(other->Tint(), button->DisabledColor());
    EXPECT_EQ(image->Tint(), Color::White());
}

// Negative settings are rejected with an exception instead of being clamped. Zero is a valid fade
// duration, which other tests here rely on.
TEST_F(SelectableTest, SettingsAreChecked) {
    auto* button = MakeButton("Play", {0, 0, 50, 50});
    EXPECT_THROW(button->SetColorMultiplier(-1), std::invalid_argument);
    EXPECT_THROW(button->SetFadeDuration(-0.1f), std::invalid_argument);
}

TEST_F(SelectableTest, ToggleFlipsOnClickAndStreamsItsValue) {
    auto* toggle = Box("Sound", {100, 100, 80, 80})->GetGameObject().AddComponent<Toggle>();
    auto* check = Box("Check", {10, 10, 60, 60}, &toggle->GetGameObject());
    // The checkmark lies over the middle of the toggle's box, where the clicks land; as a raycast
    // target it would be hit in place of the box.
    check->SetRaycastTarget(false);
    toggle->SetCheckmark(check);
    EXPECT_FALSE(check->Enabled());

    std::vector<bool> streamed, changed;
    // ValueStream delivers the current value on subscribing and OnValueChanged does not, so the
    // first list ends up one entry longer.
    auto a = toggle->ValueStream().Subscribe([&](bool v) { streamed.push_back(v); });
    auto b = toggle->OnValueChanged().Subscribe([&](bool v) { changed.push_back(v); });
    EXPECT_EQ(streamed, (std::vector<bool>{false})) << "the current value on subscribe";

    Click({140, 140});
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(check->Enabled());
    Click({140, 140});
    EXPECT_FALSE(toggle->IsOn());
    // Sets the value without telling either subscriber, so this true appears in neither list.
    toggle->SetIsOnWithoutNotify(true);
    toggle->SetInteractable(false);
    Click({140, 140});
    EXPECT_TRUE(toggle->IsOn()) << "a locked toggle stays";
    // Interactability blocks clicks only; setting the value from code still works on a locked
    // toggle and notifies.
    toggle->SetIsOn(false);

    // The entries are the value on subscribing, the two clicks and the final SetIsOn(false). The
    // two falses in a row come from the silent true between them.
    EXPECT_EQ(streamed, (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(changed, (std::vector<bool>{true, false, false}));
}
