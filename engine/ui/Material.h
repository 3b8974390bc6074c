#pragma once

#include <map>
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

    friend bool operator==(const Material&, const Material&) = default;

private:
    std::string _name = "UI/Default";
    std::map<std::string, float> _floats;
};

} // namespace Engine
