/*
 * Holds float components as plain aggregates that start at zero and convert one way, to glm
 * vectors.
 */
#pragma once

#include <glm/glm.hpp>

namespace Quillon::Common::Misc {

// Plain storable vectors.
struct SerializableVector2 {
    float x = 0;
    float y = 0;
    glm::vec2 ToVector2() const { return {x, y}; }
    // Compares exactly, without tolerance, so a NaN component makes a vector unequal even to
    // itself.
    friend bool operator==(const SerializableVector2&, const SerializableVector2&) = default;
};

struct SerializableVector3 {
    float x = 0;
    float y = 0;
    float z = 0;
    glm::vec3 ToVector3() const { return {x, y, z}; }
    friend bool operator==(const SerializableVector3&, const SerializableVector3&) = default;
};

} // namespace Quillon::Common::Misc
