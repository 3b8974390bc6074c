#pragma once

#include <glm/glm.hpp>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

class RenderTexture;

// Values every shader can read by name without a material carrying them: a renderer that
// draws into one texture can hand it to a later pass ("_SceneView"), and per-frame vectors
// ("_Time") reach every program. A program reads a global vector when it declares a vec4
// uniform of that name; a global texture is read through Renderer copies and by materials
// that name it. A render texture that is destroyed leaves the globals it was set in.
class Shader {
public:
    // `name` must not be empty; nullptr removes the entry.
    static void SetGlobalTexture(std::string_view name, RenderTexture* texture);
    static RenderTexture* GetGlobalTexture(std::string_view name);
    static void SetGlobalVector(std::string_view name, const glm::vec4& value);
    // Zero when never set.
    static glm::vec4 GetGlobalVector(std::string_view name);
    static bool HasGlobalVector(std::string_view name);
    static const std::vector<std::pair<std::string, glm::vec4>>& GlobalVectors();
    static void ClearGlobals();

    // Called by RenderTexture's destructor.
    static void ForgetTexture(const RenderTexture* texture);
};

} // namespace Engine
