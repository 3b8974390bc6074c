// The back key as the player presses it: the platform's key event reaches the back-button
// listener through the engine's input, and the manager closes the top dialog.
#include "GuiTestSupport.h"

#include "engine/backend/SdlInput.h"
#include "gui/BackButtonListener.h"

#include <SDL.h>

#include <functional>

using namespace GuiTest;
using Vellum::Gui::DisplayMode;
using Vellum::Gui::GuiControllerBase;

namespace {

SDL_Event KeyEvent(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    return e;
}

struct BackSource {
    const char* name;
    std::function<void()> press;
};
void PrintTo(const BackSource& s, std::ostream* os) {
    *os << s.name;
}

// One press as each source makes it, between frames.
const BackSource kSources[] = {
    {"DesktopEscape",
     [] {
         Engine::SdlInputTranslator translator;
         translator.Handle(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE));
         translator.Handle(KeyEvent(SDL_KEYUP, SDLK_ESCAPE));
     }},
    {"AndroidBack",
     [] {
         Engine::SdlInputTranslator translator;
         translator.Handle(KeyEvent(SDL_KEYDOWN, SDLK_AC_BACK));
         translator.Handle(KeyEvent(SDL_KEYUP, SDLK_AC_BACK));
     }},
    {"InjectedKey", [] { PressBackKey(); }},
    {"BackPressedSignal", [] { Engine::Input::BackPressed().Execute(); }},
};

class BackKeyTest : public GuiSceneTest, public ::testing::WithParamInterface<BackSource> {
protected:
    bool Out(const GuiControllerBase* c) const { return !c->GetGameObject().ActiveSelf(); }
};

TEST_P(BackKeyTest, ClosesTheTopDialogOnly) {
    auto* lobby = manager->Show<LobbyTestScreen>(DisplayMode::Screen);
    auto* first = manager->Show<AlertTestDialog>(DisplayMode::Dialog);
    auto* second = manager->Show<ConfirmTestDialog>(DisplayMode::Dialog);
    driver.RunFrames(20);

    GetParam().press();
    driver.Frame();
    EXPECT_EQ(Stack(), (std::vector<GuiControllerBase*>{lobby, first}));
    driver.RunFrames(30);
    EXPECT_TRUE(Out(second));
    EXPECT_FALSE(Out(first));

    // One press closes one dialog: the press is not seen again on later frames.
    driver.RunFrames(5);
    EXPECT_EQ(Stack().size(), 2u);

    GetParam().press();
    driver.Frame();
    EXPECT_EQ(Stack(), (std::vector<GuiControllerBase*>{lobby}));

    // With only a screen left the key passes on.
    driver.RunFrames(30);
    GetParam().press();
    driver.RunFrames(3);
    EXPECT_EQ(Stack(), (std::vector<GuiControllerBase*>{lobby}));
}

TEST_P(BackKeyTest, IgnoredWhileProcessingIsDisabled) {
    manager->Show<AlertTestDialog>(DisplayMode::Dialog);
    int raised = 0;
    auto sub = manager->OnBackButton([&] { ++raised; });
    manager->DisableBackButtonProcessing(true);
    GetParam().press();
    // Switched back on before the listener's frame: a press made while off stays dropped.
    manager->DisableBackButtonProcessing(false);
    driver.RunFrames(2);
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(Stack().size(), 1u);

    GetParam().press();
    driver.RunFrames(2);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(Stack().empty());
}

INSTANTIATE_TEST_SUITE_P(Sources, BackKeyTest, ::testing::ValuesIn(kSources),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
