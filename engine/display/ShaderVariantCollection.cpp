/*
 * Maintains an ordered list of distinct shader and variant pairs and passes the collection to a
 * process-wide hook that prepares them ahead of use. Adding a new pair clears the warmed flag, so
 * the next WarmUp runs the hook again, while removing or clearing entries leaves the flag alone.
 */
#include "engine/display/ShaderVariantCollection.h"

#include "engine/core/Debug.h"

#include <algorithm>
#include <stdexcept>

namespace Engine {

namespace {
ShaderVariantCollection::WarmUpHook& Hook() {
    static ShaderVariantCollection::WarmUpHook hook;
    return hook;
}
} // namespace

bool ShaderVariantCollection::Add(std::string shader, std::string variant) {
    // Only the shader name is required; an empty variant is accepted as a value of its own.
    if (shader.empty()) throw std::invalid_argument("shader");
    // Has to come before the push, which moves both strings away.
    if (Contains(shader, variant)) return false;
    _variants.push_back({std::move(shader), std::move(variant)});
    _warmedUp = false;
    return true;
}

bool ShaderVariantCollection::Remove(std::string_view shader, std::string_view variant) {
    return std::erase_if(_variants, [&](const ShaderVariant& v) {
               return v.shader == shader && v.variant == variant;
           }) > 0;
}

bool ShaderVariantCollection::Contains(std::string_view shader, std::string_view variant) const {
    return std::any_of(_variants.begin(), _variants.end(),
                       [&](const ShaderVariant& v) { return v.shader == shader && v.variant == variant; });
}

void ShaderVariantCollection::Clear() {
    _variants.clear();
}

std::vector<std::string> ShaderVariantCollection::ShaderNames() const {
    std::vector<std::string> names;
    for (const auto& v : _variants)
        if (std::find(names.begin(), names.end(), v.shader) == names.end()) names.push_back(v.shader);
    return names;
}

void ShaderVariantCollection::WarmUp() {
    if (_warmedUp) return;
    // A copy, so a hook that replaces itself does not pull the function out from under us.
    const WarmUpHook hook = Hook();
    if (hook) {
        try {
            hook(*this);
        } catch (...) {
            Debug::LogException(std::current_exception());
            return;
        }
    }
    // Also reached when no hook is installed, so a hook set later does not run for this collection
    // until Add makes it cold.
    _warmedUp = true;
}

void ShaderVariantCollection::SetWarmUpHook(WarmUpHook hook) {
    Hook() = std::move(hook);
}

} // namespace Engine
