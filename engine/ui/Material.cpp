/*
 * Stores named float parameters in a map: setting inserts or overwrites, while getting an absent
 * name throws rather than adding a zero entry.
 */
#include "engine/ui/Material.h"

#include <stdexcept>

namespace Engine {

void Material::SetFloat(const std::string& name, float value) {
    if (name.empty()) throw std::invalid_argument("name");
    _floats[name] = value;
}

float Material::GetFloat(const std::string& name) const {
    auto it = _floats.find(name);
    if (it == _floats.end()) throw std::invalid_argument("name");
    return it->second;
}

} // namespace Engine
