/*
 * Checks and stores a material's settings and raises a version counter so that users of the
 * material can notice changes. Named floats and vectors sit in two separate lists of name and
 * value pairs, searched from the front through one shared helper. Bad input throws before anything
 * is stored, so a refused call changes neither values nor version.
 */
#include "engine/display/Material.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Engine {

namespace {

bool Finite(const glm::vec4& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

// T is deduced as const for const lists, so the getters receive a const_iterator and the setters a
// writable one.
template <class T>
auto FindNamed(T& list, std::string_view name) {
    return std::find_if(list.begin(), list.end(), [&](const auto& entry) { return entry.first == name; });
}

} // namespace

void Material::SetColor(const glm::vec4& rgba) {
    if (!Finite(rgba)) throw std::invalid_argument("rgba");
    _color = rgba;
    ++_version;
}

void Material::SetTexturePath(std::string path) {
    _texturePath = std::move(path);
    ++_version;
}

void Material::EnableKeyword(const std::string& keyword) {
    // insert reports whether the keyword was new, so enabling it twice raises the version once.
    if (_keywords.insert(keyword).second) ++_version;
}

void Material::DisableKeyword(const std::string& keyword) {
    if (_keywords.erase(keyword)) ++_version;
}

void Material::SetRenderQueue(int queue) {
    _renderQueue = queue;
    ++_version;
}

void Material::SetUnlit(bool unlit) {
    _unlit = unlit;
    ++_version;
}

void Material::SetFloat(std::string_view name, float value) {
    if (name.empty()) throw std::invalid_argument("name");
    // A stored NaN would make the material unequal to itself, since operator== compares these
    // values.
    if (!std::isfinite(value)) throw std::invalid_argument("value");
    // Overwriting in place keeps the entry's position in the list.
    if (auto it = FindNamed(_floats, name); it != _floats.end())
        it->second = value;
    else
        _floats.emplace_back(std::string(name), value);
    ++_version;
}

float Material::GetFloat(std::string_view name, float fallback) const {
    const auto it = FindNamed(_floats, name);
    return it == _floats.end() ? fallback : it->second;
}

bool Material::HasFloat(std::string_view name) const {
    return FindNamed(_floats, name) != _floats.end();
}

void Material::SetVector(std::string_view name, const glm::vec4& value) {
    if (name.empty()) throw std::invalid_argument("name");
    if (!Finite(value)) throw std::invalid_argument("value");
    if (auto it = FindNamed(_vectors, name); it != _vectors.end())
        it->second = value;
    else
        _vectors.emplace_back(std::string(name), value);
    ++_version;
}

glm::vec4 Material::GetVector(std::string_view name, const glm::vec4& fallback) const {
    const auto it = FindNamed(_vectors, name);
    return it == _vectors.end() ? fallback : it->second;
}

bool Material::HasVector(std::string_view name) const {
    return FindNamed(_vectors, name) != _vectors.end();
}

} // namespace Engine
