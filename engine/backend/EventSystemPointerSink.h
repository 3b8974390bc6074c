#pragma once

#include "engine/display/Input.h"

namespace Engine {

// Hands the platform's pointer to the UI: each event goes to EventSystem::Current() when
// there is one (and is dropped otherwise), so scenes may add and remove event systems freely.
// RunDesktop installs one as the Input pointer sink.
class EventSystemPointerSink : public IPointerSink {
public:
    void PointerDown(glm::vec2 position) override;
    void PointerMove(glm::vec2 position) override;
    void PointerUp(glm::vec2 position) override;
};

} // namespace Engine
