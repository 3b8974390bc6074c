/*
 * Forwards quit requests and queries to the current Runtime, and does nothing or answers false
 * when none exists; the headless flag and the quit signal live here instead, independent of it.
 */
#include "engine/core/Application.h"

#include "engine/core/Runtime.h"

namespace Engine {

namespace {
bool g_headless = true;
}

void Application::Quit() {
    if (Runtime::Exists()) Runtime::Current().RequestQuit();
}

bool Application::IsQuitRequested() {
    return Runtime::Exists() && Runtime::Current().QuitRequested();
}

bool Application::IsQuitting() {
    return Runtime::Exists() && Runtime::Current().IsShuttingDown();
}

Signal<Unit>& Application::Quitting() {
    static Signal<Unit> signal;
    return signal;
}

bool Application::IsHeadless() {
    return g_headless;
}
void Application::SetHeadless(bool headless) {
    g_headless = headless;
}

} // namespace Engine
