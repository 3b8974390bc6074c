/*
 * Checks when ScreenShots takes a picture of an opened screen and how it numbers the files. The
 * fixture publishes a fake GUI manager through the CGUI contract, which ScreenShots has to find by
 * itself, and replaces saving with a lambda that records the path or fails on request. Time is
 * passed in by hand: each Frame calls Look and then AfterDraw.
 */
#include "tests/app/autoplay/AutoplayTestSupport.h"

#include "app/autoplay/ScreenShots.h"
#include "engine/ui/CanvasGroup.h"

namespace AutoplayTest {
namespace {

class ScreenShotsTest : public UiScene {
protected:
    ScreenShotsTest() {
        contract = std::make_shared<Vellum::Gui::CGUI>();
        contract->GuiManager.SetValue(&gui);
        registration = Quillon::Common::Modules::All().Register(contract);
    }
    template <class T>
    T* Make(const std::string& name, Vellum::Gui::DisplayMode mode = Vellum::Gui::DisplayMode::Screen) {
        auto* object = Engine::CreateUiObject(name, canvasObject);
        object->SetActive(false);
        T* screen = object->AddComponent<T>();
        screen->Setup(mode);
        return screen;
    }
    // Looks at `now` and "draws" the frame.
    void Frame(double now) {
        shots.Look(now);
        shots.AfterDraw();
    }

    FakeGui gui;
    std::shared_ptr<Vellum::Gui::CGUI> contract;
    Engine::Subscription registration;
    std::vector<std::string> written;
    bool failNext = false;
    // Declared last because the lambda uses written and failNext, which thus exist before it and
    // outlive it. A failure clears its own flag, so only one save fails per request.
    Autoplay::ScreenShots shots{"pics", [this](const std::string& path, std::string& error) {
                                    if (failNext) {
                                        failNext = false;
                                        error = "disk full";
                                        return false;
                                    }
                                    written.push_back(path);
                                    return true;
                                }};
};

TEST_F(ScreenShotsTest, EachOpeningIsPicturedOnceItHasFinishedOpening) {
    auto* lobby = Make<TestLobby>("Lobby");
    auto* group = lobby->GetGameObject().AddComponent<Engine::CanvasGroup>();
    group->SetAlpha(0.5f);
    auto* bar = Make<TestTopPanel>("Bar", Vellum::Gui::DisplayMode::Persistent); // no canvas group
    gui.Push(lobby);
    // These looks span nearly three seconds, well over the settling time, so only the half
    // transparent group holds the picture back.
    for (double t = 0; t < 3; t += 0.1)
        Frame(t);
    EXPECT_TRUE(written.empty()) << "still fading in";
    group->SetAlpha(1.0f);
    // The first look at full opacity starts a one second wait: 3.9 is too early, 4.0 is enough.
    Frame(3.0);
    Frame(3.9);
    EXPECT_TRUE(written.empty()) << "not settled yet";
    Frame(4.0);
    ASSERT_EQ(written, (std::vector<std::string>{"pics/1-TestLobby.png"}));
    Frame(10.0);
    EXPECT_EQ(written.size(), 1u) << "one picture per opening";

    gui.Push(bar);
    Frame(10.5);
    Frame(11.5);
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[1], "pics/2-TestTopPanel.png");

    // Closed and opened again: a new opening, a new picture; the numbers go on across a
    // picture that could not be saved.
    gui.Remove(lobby);
    // This look sees the lobby gone; the bar still open has its picture already, so the count
    // stays at 2.
    Frame(12.0);
    gui.Push(lobby);
    failNext = true;
    Frame(12.1);
    Frame(13.1);
    // The failed save used up number 3, so the next picture is number 4.
    EXPECT_EQ(shots.Failures(), (std::vector<std::string>{"pics/3-TestLobby.png"}));
    gui.Remove(lobby);
    Frame(14.0);
    gui.Push(lobby);
    lobby->Hide(true);
    Frame(14.1);
    Frame(16.0);
    EXPECT_EQ(written.size(), 2u) << "a hidden screen is not pictured";
    lobby->Hide(false);
    Frame(16.1);
    Frame(17.1);
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[2], "pics/4-TestLobby.png");
    EXPECT_EQ(shots.Saved(), written);
}

} // namespace
} // namespace AutoplayTest
