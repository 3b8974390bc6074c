/*
 * Holds one process-wide set of ambient light and fog values behind static getters and setters.
 * Setters check their input before storing it and raise no signal, so readers see a change only by
 * asking again.
 */
#include "engine/display/RenderSettings.h"

#include <cmath>
#include <stdexcept>

namespace Engine {

namespace {

struct State {
    glm::vec3 ambient{0.2f};
    bool fog = false;
    glm::vec3 fogColor{0.5f};
    float fogStart = 20.0f;
    float fogEnd = 100.0f;
};

State& Current() {
    static State state;
    return state;
}

void CheckColor(const glm::vec3& c) {
    // NaN compares false with `< 0`, hence the finite tests. There is no upper limit, so
    // components above 1 pass.
    if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z) || c.x < 0 || c.y < 0 || c.z < 0)
        throw std::invalid_argument("rgb");
}

} // namespace

glm::vec3 RenderSettings::AmbientColor() {
    return Current().ambient;
}
void RenderSettings::SetAmbientColor(const glm::vec3& rgb) {
    CheckColor(rgb);
    Current().ambient = rgb;
}
bool RenderSettings::FogEnabled() {
    return Current().fog;
}
void RenderSettings::SetFogEnabled(bool enabled) {
    Current().fog = enabled;
}
glm::vec3 RenderSettings::FogColor() {
    return Current().fogColor;
}
void RenderSettings::SetFogColor(const glm::vec3& rgb) {
    CheckColor(rgb);
    Current().fogColor = rgb;
}
float RenderSettings::FogStart() {
    return Current().fogStart;
}
float RenderSettings::FogEnd() {
    return Current().fogEnd;
}
void RenderSettings::SetFogRange(float start, float end) {
    // The negated comparisons also reject NaN. Both ends are checked before either is stored, so a
    // throw keeps the old range; 20 to 20 fails because `end` must be strictly greater.
    if (!(start >= 0.0f) || !std::isfinite(start)) throw std::invalid_argument("start");
    if (!(end > start) || !std::isfinite(end)) throw std::invalid_argument("end");
    Current().fogStart = start;
    Current().fogEnd = end;
}
void RenderSettings::ResetToDefaults() {
    // The defaults come from the member initialisers of State.
    Current() = State{};
}

} // namespace Engine
