#pragma once

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/reactive/Disposable.h"

namespace Vellum::Utils {

// An optional debug overlay placed in a scene by hand: switches a device console and a
// frame-rate display on or off and shows a crash signal on the first exception. Outside the
// development configuration it stays off unless forced.
class DebugTools final : public Engine::Component {
public:
    // Editor-set fields.
    bool _forceExecutionInNonDevEnvironment = false;
    bool _console = false;
    bool _fps = false;
    // The scene object of the crash-signal image; shown by activating it.
    Engine::Ref<Engine::GameObject> _crashSignalImage;
    Engine::Ref<Engine::GameObject> _consoleRootObj;
    Engine::Ref<Engine::GameObject> _fpsRootObj;

    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleLog(const Engine::LogMessage& message);

    Engine::SubscriptionBag _subscriptions;
};

} // namespace Vellum::Utils
