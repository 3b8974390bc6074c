#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <vector>

namespace Engine {

enum class LightType { Directional };

// A light on its object. A directional light shines along its transform's forward (+Z) from
// infinitely far away; colour times intensity is what a surface facing it receives.
class Light : public Component {
public:
    Light() = default;
    explicit Light(const glm::vec3& color, float intensity = 1.0f);
    ~Light() override;

    LightType Type() const { return _type; }
    void SetType(LightType type) { _type = type; }
    // RGB, each >= 0 and finite.
    const glm::vec3& Color() const { return _color; }
    void SetColor(const glm::vec3& rgb);
    // >= 0 and finite.
    float Intensity() const { return _intensity; }
    void SetIntensity(float intensity);
    // World direction the light travels (unit length).
    glm::vec3 Direction() const;

    // Lights between OnEnable and OnDisable, in the order they became live.
    static const std::vector<Light*>& Live();

    void OnEnable() override;
    void OnDisable() override;

private:
    LightType _type = LightType::Directional;
    glm::vec3 _color{1.0f};
    float _intensity = 1.0f;
};

} // namespace Engine
