#pragma once

#include "engine/core/Component.h"

namespace Engine {

// The ears of the scene, normally on the main camera. Sound is not positional yet, so the
// listener's pose does not change what is heard; it marks which object a positional mixer
// would listen from, and a scene with more than one enabled listener is reported.
class AudioListener : public Component {
public:
    ~AudioListener() override;

    // The enabled listener that was enabled first; nullptr when there is none.
    static AudioListener* Current();

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Engine
