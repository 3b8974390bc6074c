/*
 * Keeps two process-wide lists of name and value pairs, one for textures and one for vectors.
 * Lookups are linear scans, and names stay unique because a setter overwrites an existing entry
 * and appends only when none is found. Textures are held as raw pointers without ownership, so
 * RenderTexture's destructor calls ForgetTexture to remove its entries before the pointer dangles.
 */
#include "engine/display/Shader.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Engine {

namespace {

struct Globals {
    std::vector<std::pair<std::string, RenderTexture*>> textures;
    std::vector<std::pair<std::string, glm::vec4>> vectors;
};

Globals& State() {
    static Globals globals;
    return globals;
}

template <class T>
auto FindNamed(T& list, std::string_view name) {
    return std::find_if(list.begin(), list.end(), [&](const auto& entry) { return entry.first == name; });
}

} // namespace

void Shader::SetGlobalTexture(std::string_view name, RenderTexture* texture) {
    if (name.empty()) throw std::invalid_argument("name");
    auto& list = State().textures;
    auto it = FindNamed(list, name);
    // Removing a name that has no entry does nothing.
    if (!texture) {
        if (it != list.end()) list.erase(it);
        return;
    }
    if (it != list.end())
        it->second = texture;
    else
        list.emplace_back(std::string(name), texture);
}

RenderTexture* Shader::GetGlobalTexture(std::string_view name) {
    auto& list = State().textures;
    const auto it = FindNamed(list, name);
    return it == list.end() ? nullptr : it->second;
}

void Shader::SetGlobalVector(std::string_view name, const glm::vec4& value) {
    if (name.empty()) throw std::invalid_argument("name");
    if (!std::isfinite(value.x) || !std::isfinite(value.y) || !std::isfinite(value.z) ||
        !std::isfinite(value.w))
        throw std::invalid_argument("value");
    auto& list = State().vectors;
    if (auto it = FindNamed(list, name); it != list.end())
        it->second = value;
    else
        list.emplace_back(std::string(name), value);
}

glm::vec4 Shader::GetGlobalVector(std::string_view name) {
    auto& list = State().vectors;
    const auto it = FindNamed(list, name);
    // Zero is also a legal stored value, so HasGlobalVector is what tells it from a missing entry.
    return it == list.end() ? glm::vec4(0.0f) : it->second;
}

bool Shader::HasGlobalVector(std::string_view name) {
    return FindNamed(State().vectors, name) != State().vectors.end();
}

// This is the live list: a SetGlobalVector call that appends can invalidate iterators and element
// references the caller holds.
const std::vector<std::pair<std::string, glm::vec4>>& Shader::GlobalVectors() {
    return State().vectors;
}

void Shader::ClearGlobals() {
    State() = Globals{};
}

void Shader::ForgetTexture(const RenderTexture* texture) {
    // Matches by pointer, since one texture may be set under several names.
    std::erase_if(State().textures, [&](const auto& entry) { return entry.second == texture; });
}

} // namespace Engine
