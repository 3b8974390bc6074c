/*
 * Runs a GUI manager loaded from a scene through its display modes and checks what a player or a
 * listener would notice: stack order, sibling and sorting order, the blocker object, log lines and
 * events. A show or close changes the stack at once, while the object itself may fade for some
 * frames before it turns inactive, so many tests check right after the call and again after
 * running frames. The fixture records both event streams in vectors, which tests clear once their
 * preparation is over. The last tests drive the full-screen fade through the manager's contract
 * instead.
 */
#include "GuiTestSupport.h"

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "gui/BackButtonListener.h"
#include "gui/Canvases.h"
#include "gui/Modal.h"

using namespace GuiTest;
using Vellum::Gui::DisplayMode;
using Vellum::Gui::GuiControllerBase;
using Vellum::Gui::GuiStackChange;

namespace {

// Used as stacking order, where a larger index lies in front, so a comparison only means something
// between objects under the same parent.
int SiblingOf(const GuiControllerBase* c) {
    return c->GetGameObject().SiblingIndex();
}
// Reads only the active flag. This works after a close because the pool deactivates a GUI and
// keeps the object, so the pointer stays usable.
bool Out(const GuiControllerBase* c) {
    return !c->GetGameObject().ActiveSelf();
}

class GuiManagerTest : public GuiSceneTest {
protected:
    void SetUp() override {
        // The base set-up loads the scene and fills in `manager`, so it has to run before the
        // subscriptions below.
        GuiSceneTest::SetUp();
        _subs.Add(manager->TopChanged().Subscribe([this](GuiControllerBase* c) { tops.push_back(c); }));
        _subs.Add(manager->OnGuiStackChanged().Subscribe(
            [this](const GuiStackChange& c) { changes.push_back(c); }));
    }
    // Frames until the GUI has gone back to the pool.
    long FramesUntilOut(GuiControllerBase* c) {
        // Returns 0 if the GUI is already out. The cap of 120 frames, two seconds at 60 per
        // second, keeps a GUI that never leaves from hanging the run; the caller then gets 120 and
        // has to check Out() or the count itself.
        long frames = 0;
        while (!Out(c) && frames < 120) {
            driver.Frame();
            ++frames;
        }
        return frames;
    }
    // Holds a null entry when the event reports that no GUI is left on top.
    std::vector<GuiControllerBase*> tops;
    std::vector<GuiStackChange> changes;
    // Declared last, so it is destroyed before the two vectors that its callbacks write to.
    Engine::SubscriptionBag _subs;
};

TEST_F(GuiManagerTest, ContractIsPublishedInTheModulesContainer) {
    auto contract = Quillon::Common::Modules::All().Resolve<Vellum::Gui::CGUI>();
    ASSERT_NE(contract, nullptr);
    EXPECT_EQ(contract->GuiManager.Value(), manager);
}

TEST_F(GuiManagerTest, ScreenGoesBelowPersistentAndTopChangesOnlyWhenTheOldScreenHasFaded) {
    auto* top = manager->Show<ShopTestScreen>(DisplayMode::Persistent);
    auto* old = manager->Show<AlertTestDialog>(DisplayMode::Screen);
    ASSERT_NE(top, nullptr);
    ASSERT_NE(old, nullptr);
    // Half a second lets the opening animations end, and the clears after it leave only the events
    // of the next show to be counted.
    driver.RunFrames(30);
    tops.clear();
    changes.clear();

    auto* lobby = manager->Show<LobbyTestScreen>(DisplayMode::Screen);
    ASSERT_NE(lobby, nullptr);
    // The old screen has left the stack already, although its object is still fading. The new one
    // is put in below the persistent screen, not at the end.
    EXPECT_EQ(Stack(), (std::vector<GuiControllerBase*>{lobby, top}));
    EXPECT_LT(SiblingOf(lobby), SiblingOf(top));
    EXPECT_TRUE(tops.empty());
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].Controller, lobby);

    // The old screen cross-fades out at speed 4: a quarter second after a frame of delay.
    const long frames = FramesUntilOut(old);
    // At 60 frames per second a quarter second is 15 frames, and the frame of delay makes 16; the
    // bounds allow one frame either way.
    EXPECT_GE(frames, 15);
    EXPECT_LE(frames, 17);
    ASSERT_EQ(tops.size(), 1u);
    // The same persistent screen was on top before as well. The event is still raised once when
    // the old screen has gone, not when the new one is shown.
    EXPECT_EQ(tops[0], top);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[1].Controller, old);
    EXPECT_FALSE(changes[1].Shown);
}

TEST_F(GuiManagerTest, ScreenWithoutPersistentGoesOnTop) {
    auto* lobby = manager->Show<LobbyTestScreen>(DisplayMode::Screen);
    ASSERT_NE(lobby, nullptr);
    // With no old screen to wait for, the event comes within Show itself, before any frame has
    // run.
    ASSERT_EQ(tops.size(), 1u);
    EXPECT_EQ(tops[0], lobby);
    EXPECT_EQ(manager->GetStackLast(), lobby);
    EXPECT_EQ(manager->ModalObject(), nullptr);
}

TEST_F(GuiManagerTest, TwoDialogsStayVisibleWithTheBlockerUnderTheTopOne) {
    manager->Show<LobbyTestScreen>(DisplayMode::Screen);
    auto* first = manager->Show<AlertTestDialog>(DisplayMode::Dialog);
    auto* second = manager->Show<ConfirmTestDialog>(DisplayMode::Dialog);
    auto* modal = manager->ModalObject();
    ASSERT_NE(modal, nullptr);
    EXPECT_FALSE(first->IsHidden());
    EXPECT_EQ(modal->SiblingIndex() + 1, SiblingOf(second));
    // Dialog orders rise in steps of two, which leaves a free number under each dialog. With the
    // dialogs at 2 and 4, the blocker fits between them, one below the upper dialog's canvas.
    EXPECT_EQ(first->SortingOrder(), 2);
    EXPECT_EQ(second->SortingOrder(), 4);
    EXPECT_EQ(modal->GetComponent<Engine::Canvas>()->SortingOrder(), second->GetCanvas()->SortingOrder() - 1);
    EXPECT_EQ(modal->GetComponent<Vellum::Gui::Modal>()->DialogController(), second);

    manager->Close(second, true);
    FramesUntilOut(second);
    EXPECT_TRUE(Out(second));
    // The one blocker object is moved down to the remaining dialog and given that dialog as its
    // controller; no second blocker is made.
    EXPECT_EQ(manager->ModalObject(), modal);
    EXPECT_EQ(modal->SiblingIndex() + 1, SiblingOf(first));
    EXPECT_EQ(modal->GetComponent<Vellum::Gui::Modal>()->DialogController(), first);
    EXPECT_FALSE(first->IsHidden());

    // A click on the blocker closes the dialog it guards.
    modal->GetComponent<Vellum::Gui::Modal>()->OnClicked();
    FramesUntilOut(first);
    // With no dialog left the manager reports null, yet the blocker object is only switched off,
    // which is why `modal` can still be read on the next line.
    EXPECT_EQ(manager->ModalObject(), nullptr);
    EXPECT_FALSE(modal->ActiveSelf());
}

TEST_F(GuiManagerTest, AddFrontHidesTheOpenDialogAndClosingItReopensIt) {
    auto* first = manager->Show<AlertTestDialog>(DisplayMode::Dialog);
    driver.RunFrames(20);
    auto* front = manager->Show<ConfirmTestDialog>(DisplayMode::DialogAddFront);
    EXPECT_TRUE(first->IsHidden());
    // A GUI with its own canvas is hidden by switching that canvas off, so its game object stays
    // active and it keeps its place for the return.
    EXPECT_FALSE(first->GetCanvas()->Enabled());
    EXPECT_FALSE(front->IsHidden());

    manager->Close(front, true);
    FramesUntilOut(front);
    EXPECT_FALSE(first->IsHidden());
    EXPECT_TRUE(first->GetCanvas()->Enabled());
    // Shown again with its opening animation from transparent.
    EXPECT_LT(first->CanvasGroup()->Alpha(), 0.2f);
    // Twenty frames are a third of a second, enough for the opening animation to reach full alpha.
    driver.RunFrames(20);
    EXPECT_FLOAT_EQ(first->CanvasGroup()->Alpha(), 1.0f);
}

TEST_F(GuiManagerTest, HideScreenDialogHidesTheScreenUntilTheLastDialogCloses) {
    auto* lobby = manager->Show<LobbyTestScreen>(DisplayMode::Screen);
    auto* dialog = manager->Show<AlertTestDialog>(DisplayMode::DialogHideScreen);
    EXPECT_TRUE(lobby->IsHidden());
    // A screen without its own canvas is moved off screen.
    EXPECT_EQ(lobby->ThisRectTransform().AnchoredPosition(), glm::vec2(5000.0f, 0.0f));
    // This mode hides the screen in addition to placing the blocker; one does not replace the
    // other.
    ASSERT_NE(manager->ModalObject(), nullptr);

    manager->Close(dialog, true);
    FramesUntilOut(dialog);
    EXPECT_EQ(manager->ModalObject(), nullptr);
    EXPECT_FALSE(lobby->IsHidden());
    EXPECT_EQ(lobby->ThisRectTransform().AnchoredPosition(), glm::vec2(0.0f));
}

TEST_F(GuiManagerTest, CloseOthersClosesEveryOtherDialogAndResetsItsSortingOrder) {
    auto* a = manager->Show<AlertTestDialog>(DisplayMode::Dialog);
    auto* b = manager->Show<ConfirmTestDialog>(DisplayMode::Dialog);
    auto* c = manager->Show<AlertTestDialog>(DisplayMode::DialogCloseOthers);
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c, a); // the pool made a second instance
    EXPECT_TRUE(a->IsHidden());
    EXPECT_TRUE(b->IsHidden());
    // Both older dialogs leave the stack within the call, while their objects take further frames
    // to fade out.
    EXPECT_EQ(Stack(), (std::vector<GuiControllerBase*>{c}));
    const int base = Vellum::Gui::Canvases::StaticCanvas::Instance()->CanvasObject()->SortingOrder();
    // Numbering starts again from the static canvas's own order: the new dialog gets +2, the place
    // of a first dialog, and not one above the 2 and 4 that `a` and `b` had.
    EXPECT_EQ(c->GetCanvas()->SortingOrder(), base + 2);
    FramesUntilOut(a);
    FramesUntilOut(b);
    EXPECT_TRUE(Out(a));
    EXPECT_TRUE(Out(b));
    EXPECT_NE(manager->ModalObject(), nullptr);
}

TEST_F(GuiManagerTest, ClosingWhatIsNotInTheStackOnlyWarns) {
    // Created before the first show, because the "Show GUI" line checked at the end is logged
    // there.
    LogCapture log;
    auto* lobby = manager->Show<LobbyTestScreen>(DisplayMode::Screen);
    // Without an animation the first Close finishes inside the call, so the second one meets a
    // controller that is no longer in the stack.
    lobby->DisableAnimation();
    manager->Close(lobby, true);
    changes.clear();
    manager->Close(lobby, true);
    // The warning carries the registered type name with its namespace, while the show and close
    // lines use the short name. Has() compares whole lines, so the difference matters.
    EXPECT_TRUE(log.Has("Cannot close screen GuiTest.LobbyTestScreen. It's not in the GUI stack"));
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(log.Has("Show GUI: LobbyTestScreen with mode Screen"));
    EXPECT_TRUE(log.Has("Close GUI: LobbyTestScreen"));
}

TEST_F(GuiManagerTest, DisabledAnimationReturnsTheObjectBeforeCloseReturns) {
    auto* dialog = manager->Show<AlertTestDialog>(DisplayMode::Dialog);
    dialog->DisableAnimation();
    changes.clear();
    manager->Close(dialog, true);
    // No frame runs between Close and these checks: deactivating the object, removing the blocker
    // and raising the event all happen inside the call.
    EXPECT_TRUE(Out(dialog));
    EXPECT_EQ(manager->ModalObject(), nullptr);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_FALSE(changes[0].Shown);
}

TEST_F(GuiManagerTest, OpenedGuiKeepsTheTenNewestNames) {
    // Before the first show the list itself is null, not empty, so a reader has to check the
    // pointer.
    EXPECT_EQ(manager->OpenedGui(), nullptr);
    EXPECT_EQ(manager->LastOpenedGui(), "");
    // Ten alerts and one lobby make eleven names for ten places. The oldest alert drops out,
    // leaving the lobby in front and nine equal names behind it, so repeated names are not merged.
    for (int i = 0; i < 10; ++i)
        manager->Show<AlertTestDialog>(DisplayMode::Dialog)->DisableAnimation();
    manager->Show<LobbyTestScreen>(DisplayMode::Screen);
    ASSERT_NE(manager->OpenedGui(), nullptr);
    ASSERT_EQ(manager->OpenedGui()->size(), 10u);
    EXPECT_EQ(manager->OpenedGui()->front(), "LobbyTestScreen");
    EXPECT_EQ(manager->OpenedGui()->back(), "AlertTestDialog");
    EXPECT_EQ(manager->LastOpenedGui(), "LobbyTestScreen");
}

TEST_F(GuiManagerTest, BackKeyClosesTheTopDialogButLeavesScreensAlone) {
    auto* top = manager->Show<ShopTestScreen>(DisplayMode::Persistent);
    auto* lobby = manager->Show<LobbyTestScreen>(DisplayMode::Screen);
    PressBackKey();
    // Long enough for a wrongly started close to finish fading, so the checks below would catch
    // it.
    driver.RunFrames(30);
    EXPECT_EQ(Stack().size(), 2u);
    EXPECT_FALSE(Out(top));
    EXPECT_FALSE(Out(lobby));

    auto* dialog = manager->Show<AlertTestDialog>(DisplayMode::Dialog);
    PressBackKey();
    driver.Frame();
    // One frame is enough to take the dialog out of the stack and out of lookups; its object is
    // still fading and goes out later.
    EXPECT_EQ(manager->TryGet<AlertTestDialog>(), nullptr);
    FramesUntilOut(dialog);
    EXPECT_TRUE(Out(dialog));
    EXPECT_EQ(Stack().size(), 2u);
}

TEST_F(GuiManagerTest, BackKeyProcessingFollowsPriority) {
    struct Step {
        bool value;
        int priority;
        bool disabledAfter;
    };
    // A request counts if its priority is at least that of the last accepted one. After (true, 5),
    // (false, 3) is ignored and (false, 5) accepted; (true, 4) then fails against the remembered
    // 5, and (true, 6) gets through.
    const Step steps[] = {
        {true, 5, true}, {false, 3, true}, {false, 5, false}, {true, 4, false}, {true, 6, true}};
    auto* listener = root->GetComponentInChildren<Vellum::Gui::BackButtonListener>(true);
    ASSERT_NE(listener, nullptr);
    for (const auto& s : steps) {
        manager->DisableBackButtonProcessing(s.value, s.priority);
        EXPECT_EQ(listener->DisableProcessing, s.disabledAfter) << s.value << " " << s.priority;
    }
    int presses = 0;
    auto sub = manager->OnBackButton([&] { ++presses; });
    PressBackKey();
    driver.Frame();
    EXPECT_EQ(presses, 0);
    // Called without a priority, this gets through even though the last accepted request had
    // priority 6. The count then ends at 1, not 2, so the press made while processing was off is
    // dropped and not saved up.
    manager->DisableBackButtonProcessing(false);
    PressBackKey();
    driver.Frame();
    EXPECT_EQ(presses, 1);
}

TEST_F(GuiManagerTest, CloseAllExceptNothingEmptiesTheStackWithEvents) {
    auto* lobby = manager->Show<LobbyTestScreen>(DisplayMode::Screen);
    auto* dialog = manager->Show<AlertTestDialog>(DisplayMode::Dialog);
    tops.clear();
    changes.clear();
    manager->CloseAllExcept({});
    EXPECT_TRUE(Stack().empty());
    EXPECT_EQ(manager->ModalObject(), nullptr);
    // One event for each GUI, from the bottom of the stack to its top, but a single top change
    // with null for the whole call.
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].Controller, lobby);
    EXPECT_EQ(changes[1].Controller, dialog);
    EXPECT_FALSE(changes[0].Shown || changes[1].Shown);
    ASSERT_EQ(tops.size(), 1u);
    EXPECT_EQ(tops[0], nullptr);
    FramesUntilOut(lobby);
    FramesUntilOut(dialog);
    EXPECT_TRUE(Out(lobby) && Out(dialog));
    EXPECT_EQ(tops.size(), 1u); // no follow-up step
}

TEST_F(GuiManagerTest, MissingTemplateIsLoggedAndNothingIsShown) {
    LogCapture log;
    EXPECT_EQ(manager->Show<MissingTestScreen>(DisplayMode::Screen), nullptr);
    EXPECT_TRUE(log.Has("No such gui in GuiPool: GuiTest.MissingTestScreen"));
    EXPECT_TRUE(Stack().empty());
}

TEST_F(GuiManagerTest, InitRunsOnEverySpawnAfterTheFirstEnable) {
    auto* lobby = manager->Show<LobbyTestScreen>(DisplayMode::Screen);
    EXPECT_EQ(lobby->inits, 1); // made ahead of use, so the first enable was not a show
    // Sends the object back to the pool inside Close, so that the next show can be given this same
    // instance. Init then counts uses of the object, not constructions.
    lobby->DisableAnimation();
    manager->Close(lobby, true);
    auto* again = manager->Show<LobbyTestScreen>(DisplayMode::Screen);
    EXPECT_EQ(again, lobby);
    EXPECT_EQ(again->inits, 2);
}

TEST_F(GuiManagerTest, WaitingLookupFindsAControllerShownLater) {
    LobbyTestScreen* found = nullptr;
    // Registered before any lobby exists. The final `true` makes the lookup wait, and the callback
    // has run by the end of the frame after the show.
    manager->TryGet<LobbyTestScreen>([&](LobbyTestScreen& c) { found = &c; }, true);
    driver.RunFrames(3);
    EXPECT_EQ(found, nullptr);
    auto* lobby = manager->Show<LobbyTestScreen>(DisplayMode::Screen);
    driver.Frame();
    EXPECT_EQ(found, lobby);
}

// ---- fades ----

TEST_F(GuiManagerTest, FadeOutDuringFadeInStopsItWhereItIs) {
    auto contract = manager->Contract();
    auto* fade = Vellum::Gui::Canvases::StaticCanvas::Instance()->FadeCanvasGroup();
    ASSERT_NE(fade, nullptr);
    fade->SetAlpha(0.0f);
    bool fadedIn = false, fadedOut = false;
    Engine::Time::SetTimeScale(0.0); // the cover runs on unscaled time
    contract->DoFadeIn.Execute({1.0f, [&] { fadedIn = true; }});
    // Half of a one-second fade should give an alpha near 0.5; the tolerance of 0.05 equals three
    // frames.
    driver.RunSeconds(0.5);
    const float middle = fade->Alpha();
    EXPECT_NEAR(middle, 0.5f, 0.05f);
    contract->DoFadeOut.Execute({1.0f, [&] { fadedOut = true; }});
    // A single frame shows that the fade-out starts from the alpha reached so far: had it started
    // from 1, the value would now lie above `middle`.
    driver.Frame();
    EXPECT_LT(fade->Alpha(), middle);
    driver.RunSeconds(1.1);
    Engine::Time::SetTimeScale(1.0);
    // The interrupted fade-in never reports completion, so code waiting on that callback must not
    // count on it once a fade-out may cut in.
    EXPECT_FALSE(fadedIn);
    EXPECT_TRUE(fadedOut);
    EXPECT_FLOAT_EQ(fade->Alpha(), 0.0f);
}

TEST_F(GuiManagerTest, FadeInCompletesAndBlocksWhenAsked) {
    auto contract = manager->Contract();
    auto* fade = Vellum::Gui::Canvases::StaticCanvas::Instance()->FadeCanvasGroup();
    fade->SetAlpha(0.0f);
    // Cleared first, so that the flag found set below can only come from this fade.
    fade->SetBlocksRaycasts(false);
    contract->IsFadeEffectBlocking.SetValue(true);
    int done = 0;
    contract->DoFadeIn.Execute({0.5f, [&] { ++done; }});
    // Checked before any frame runs: input is blocked and the cover is moved to the last sibling
    // place as soon as the fade starts, not when it ends.
    EXPECT_TRUE(fade->BlocksRaycasts());
    EXPECT_EQ(fade->GetGameObject().SiblingIndex(),
              static_cast<int>(fade->GetGameObject().Parent()->ChildCount()) - 1);
    driver.RunSeconds(0.6);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(fade->Alpha(), 1.0f);
    // A fade accepts a null callback, and fading out gives the input back.
    contract->DoFadeOut.Execute({0.5f, nullptr});
    driver.RunSeconds(0.6);
    EXPECT_FALSE(fade->BlocksRaycasts());
}

class GuiWithoutFadeTest : public GuiSceneTest {
protected:
    // Replaces the base set-up instead of extending it, since Load already does all the
    // preparation and the base version would load the other scene.
    void SetUp() override { Load("gui/GuiSceneWithoutFade.json"); }
};

TEST_F(GuiWithoutFadeTest, FadeWithoutGroupLogsAndSkipsTheCallback) {
    std::vector<std::string> errors;
    auto sub = Engine::Debug::MessageReceived().Subscribe([&](const Engine::LogMessage& m) {
        if (m.Type == Engine::LogType::Error) errors.push_back(m.Text);
    });
    bool called = false;
    manager->Contract()->DoFadeIn.Execute({0.1f, [&] { called = true; }});
    manager->Contract()->DoFadeOut.Execute({0.1f, [&] { called = true; }});
    // The fades asked for 0.1 s, about six frames, so twenty would reveal a callback that came
    // late.
    driver.RunFrames(20);
    EXPECT_FALSE(called);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "No fade canvas group attached");
    EXPECT_EQ(errors[1], "No fade canvas group attached");
}

} // namespace
