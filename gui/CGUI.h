#pragma once

#include "common/Contract.h"
#include "engine/reactive/ObservableValue.h"
#include "engine/reactive/Signal.h"

#include <functional>

namespace Vellum::Gui {

class IGuiManager;

// A fade of the full-screen cover: its duration in seconds and what to run when it is done.
struct FadeRequest {
    float Duration = 0.0f;
    std::function<void()> Callback;
};

// The GUI manager's contract, registered in the framework modules' container.
class CGUI : public Quillon::Common::Contract<CGUI> {
public:
    CONTRACT_INPUT("while true a fade-in also makes the cover block input")
    Engine::ObservableValue<bool> IsFadeEffectBlocking{false};
    CONTRACT_INPUT("fade the cover in (to opaque), then run the callback")
    Engine::Signal<FadeRequest> DoFadeIn;
    CONTRACT_INPUT("fade the cover out (to transparent), then run the callback")
    Engine::Signal<FadeRequest> DoFadeOut;
    CONTRACT_OUTPUT("the manager once it is enabled")
    Engine::ObservableValue<IGuiManager*> GuiManager{nullptr};
};

} // namespace Vellum::Gui
