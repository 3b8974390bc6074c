#pragma once

#include <glm/glm.hpp>

namespace Engine {

// Scene-wide lighting and fog the renderer applies to every lit surface. Fog is linear:
// none at FogStart metres from the camera, full FogColor at FogEnd and beyond.
class RenderSettings {
public:
    // RGB, each >= 0 and finite; added to every lit surface before the lights.
    static glm::vec3 AmbientColor();
    static void SetAmbientColor(const glm::vec3& rgb);

    static bool FogEnabled();
    static void SetFogEnabled(bool enabled);
    static glm::vec3 FogColor();
    static void SetFogColor(const glm::vec3& rgb);
    static float FogStart();
    static float FogEnd();
    // 0 <= start < end, both finite.
    static void SetFogRange(float start, float end);

    // Ambient 0.2 grey, fog off, grey fog from 20 to 100 m.
    static void ResetToDefaults();
};

} // namespace Engine
