#include "ecs/Singleton.h"

#include "engine/core/Application.h"

namespace RxECS::Utilities::Detail {

namespace {
// Counts engine shutdowns; a flag set in an earlier count belongs to an engine that is gone.
long& Generation() {
    static long generation = 0;
    static Engine::Subscription counter =
        Engine::Application::Quitting().Subscribe([](const Engine::Unit&) { ++generation; });
    return generation;
}
} // namespace

void ShutdownFlag::Set() {
    // During a shutdown the quitting state itself keeps the flag up; recording it would
    // leak into the next engine instance.
    if (Engine::Application::IsQuitting()) return;
    _set = true;
    _generation = Generation();
}

bool ShutdownFlag::IsSet() const {
    const long now = Generation();
    return Engine::Application::IsQuitting() || (_set && _generation == now);
}

std::string ShortName(const std::string& qualified) {
    // Template arguments may hold '::' too; cut at the last separator before any '<'.
    const auto angle = qualified.find('<');
    const auto head = qualified.substr(0, angle);
    const auto sep = head.rfind("::");
    return sep == std::string::npos ? qualified : qualified.substr(sep + 2);
}

} // namespace RxECS::Utilities::Detail
