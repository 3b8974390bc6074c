#pragma once

#include "engine/reactive/Signal.h"

namespace Engine {

// Process-level state: whether the game is quitting, and the quit notification.
class Application {
public:
    // Asks the main loop to stop after the current frame.
    static void Quit();
    static bool IsQuitRequested();
    // True from the start of shutdown on.
    static bool IsQuitting();
    // Raised once when shutdown begins, before objects are torn down.
    static Signal<Unit>& Quitting();
    static bool IsHeadless();
    static void SetHeadless(bool headless);
};

} // namespace Engine
