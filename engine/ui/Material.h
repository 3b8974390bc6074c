#pragma once

#include <map>
#include <set>
#include <string>

namespace Engine {

// What a graphic is drawn with: a shader name and the named float parameters it is given.
class Material {
public:
    Material() = default;
    explicit Material(std::string name) : _name(std::move(name)) {}

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    void SetFloat(const std::string& name, float value);
    // Throws std::invalid_argument("name") when the material has no such value.
    float GetFloat(const std::string& name) const;
    bool HasFloat(const std::string& name) const { return _floats.count(name) != 0; }
    const std::map<std::string, float>& Floats() const { return _floats; }

    // Shader keywords switched on (variants of the shader), and the draw-order queue
    // (-1: the shader's own).
    void EnableKeyword(const std::string& keyword) { _keywords.insert(keyword); }
    void DisableKeyword(const std::string& keyword) { _keywords.erase(keyword); }
    bool IsKeywordEnabled(const std::string& keyword) const { return _keywords.count(keyword) != 0; }
    const std::set<std::string>& Keywords() const { return _keywords; }
    int RenderQueue() const { return _renderQueue; }
    void SetRenderQueue(int queue) { _renderQueue = queue; }

    friend bool operator==(const Material&, const Material&) = default;

private:
    std::string _name = "UI/Default";
    std::map<std::string, float> _floats;
    std::set<std::string> _keywords;
    int _renderQueue = -1;
};

} // namespace Engine
