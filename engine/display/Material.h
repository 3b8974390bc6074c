#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

// How a surface looks: a colour (RGBA, 0..1), an optional texture file multiplied in, lit by
// the scene's lights or unlit, and named extra values the shader reads by name. The lit
// shader knows "_Emission" (vector, added after lighting), "_Specular" (0..1 strength) and
// "_Shininess" (exponent); values a shader does not declare are ignored.
class Material {
public:
    explicit Material(std::string name = "Material", const glm::vec4& color = glm::vec4(1.0f))
        : _name(std::move(name)), _color(color) {}

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    const glm::vec4& Color() const { return _color; }
    void SetColor(const glm::vec4& rgba);

    // Image file (PNG, JPEG, ...) the renderer loads and caches by path; empty for none.
    const std::string& TexturePath() const { return _texturePath; }
    void SetTexturePath(std::string path);
    bool HasTexture() const { return !_texturePath.empty(); }

    bool Unlit() const { return _unlit; }
    void SetUnlit(bool unlit);
    // "Unlit" or "Lit".
    std::string_view ShaderName() const { return _unlit ? "Unlit" : "Lit"; }

    // `name` must not be empty; values must be finite.
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name, float fallback = 0.0f) const;
    bool HasFloat(std::string_view name) const;
    void SetVector(std::string_view name, const glm::vec4& value);
    glm::vec4 GetVector(std::string_view name, const glm::vec4& fallback = glm::vec4(0.0f)) const;
    bool HasVector(std::string_view name) const;

    // In the order first set.
    const std::vector<std::pair<std::string, float>>& Floats() const { return _floats; }
    const std::vector<std::pair<std::string, glm::vec4>>& Vectors() const { return _vectors; }

    // Shader keywords switched on (variants of the shader), and the draw-order queue
    // (-1: the shader's own).
    void EnableKeyword(const std::string& keyword);
    void DisableKeyword(const std::string& keyword);
    bool IsKeywordEnabled(const std::string& keyword) const { return _keywords.count(keyword) != 0; }
    const std::set<std::string>& Keywords() const { return _keywords; }
    int RenderQueue() const { return _renderQueue; }
    void SetRenderQueue(int queue);

    // Rises with every change.
    std::uint64_t Version() const { return _version; }

    // Same settings (the change counter does not count).
    friend bool operator==(const Material& a, const Material& b) {
        return a._name == b._name && a._color == b._color && a._texturePath == b._texturePath &&
               a._unlit == b._unlit && a._floats == b._floats && a._vectors == b._vectors &&
               a._keywords == b._keywords && a._renderQueue == b._renderQueue;
    }

private:
    std::string _name;
    glm::vec4 _color;
    std::string _texturePath;
    bool _unlit = false;
    std::vector<std::pair<std::string, float>> _floats;
    std::vector<std::pair<std::string, glm::vec4>> _vectors;
    std::set<std::string> _keywords;
    int _renderQueue = -1;
    std::uint64_t _version = 0;
};

} // namespace Engine
