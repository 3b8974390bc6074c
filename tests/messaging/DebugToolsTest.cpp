/*
 * Drives an overlay component through its enable step and checks what it does with its panels when
 * errors and exceptions are logged. Overlay wires a root, a crash image, a console and an fps
 * object, then enables the root so the component reads its settings. Each test creates the Runtime
 * first and the LogCapture second, because the capture chooses development or shipped mode before
 * the overlay starts.
 */
#include "LogCapture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "messaging/DebugTools.h"

#include <gtest/gtest.h>

using namespace Engine;
using Vellum::Utils::DebugTools;

namespace {
struct Overlay {
    GameObject* root = GameObject::Create("DebugTools");
    GameObject* image = GameObject::Create("CrashSignal");
    GameObject* console = GameObject::Create("Console");
    GameObject* fps = GameObject::Create("Fps");
    DebugTools* tools;

    Overlay(bool force, bool withConsole, bool withFps, bool withImage) {
        // The root stays inactive while the component is added and its fields are filled, so
        // enabling it at the end starts the component with its final settings. The console starts
        // hidden, so a visible console proves that the component showed it.
        root->SetActive(false);
        console->SetActive(false);
        tools = root->AddComponent<DebugTools>();
        tools->_forceExecutionInNonDevEnvironment = force;
        tools->_console = withConsole;
        tools->_fps = withFps;
        if (withImage) tools->_crashSignalImage = image;
        tools->_consoleRootObj = console;
        tools->_fpsRootObj = fps;
        root->SetActive(true);
    }
};
} // namespace

TEST(DebugTools, StaysOffUnlessForcedOutsideDevelopment) {
    Runtime rt;
    LogCapture log(/*developmentOutput=*/false);
    Overlay off(false, true, true, true);
    EXPECT_FALSE(off.root->ActiveSelf());
    EXPECT_FALSE(off.console->ActiveSelf());
    EXPECT_TRUE(off.image->ActiveSelf()) << "left as it was";
    Debug::LogException(std::runtime_error("x"));
    EXPECT_TRUE(off.image->ActiveSelf());
    EXPECT_FALSE(off.console->ActiveSelf());
}

TEST(DebugTools, ForcedOverlaySetsItsPanelsAndSignalsExceptions) {
    Runtime rt;
    LogCapture log(false);
    Overlay on(true, true, false, true);
    EXPECT_TRUE(on.root->ActiveSelf());
    EXPECT_FALSE(on.image->ActiveSelf());
    EXPECT_TRUE(on.console->ActiveSelf());
    EXPECT_FALSE(on.fps->ActiveSelf());
    // A plain error must leave the crash image hidden; only the exception logged after it brings
    // the image up.
    Debug::LogError("not an exception");
    EXPECT_FALSE(on.image->ActiveSelf());
    Debug::LogException(std::runtime_error("x"));
    EXPECT_TRUE(on.image->ActiveSelf());
}

TEST(DebugTools, WithoutACrashImageAnExceptionShowsTheConsole) {
    Runtime rt;
    LogCapture log(/*developmentOutput=*/true); // the development configuration runs it unforced
    Overlay on(false, false, true, false);
    EXPECT_TRUE(on.root->ActiveSelf());
    EXPECT_FALSE(on.console->ActiveSelf());
    EXPECT_TRUE(on.fps->ActiveSelf());
    Debug::LogException(std::runtime_error("x"));
    EXPECT_TRUE(on.console->ActiveSelf());
    // The console is hidden by hand here, so the second exception would visibly reopen it if the
    // disabled component were still subscribed.
    on.root->SetActive(false);
    on.console->SetActive(false);
    Debug::LogException(std::runtime_error("y"));
    EXPECT_FALSE(on.console->ActiveSelf()) << "a disabled overlay no longer listens";
}
