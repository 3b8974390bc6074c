#pragma once

#include "common/extensions/RandomSource.h"

#include <glm/glm.hpp>

#include <cmath>

namespace Quillon::Common::Extensions {

namespace Vector2Extension {

// Every coordinate within `sigma` (inclusive).
inline bool ApproxEq(const glm::vec2& a, const glm::vec2& b, float sigma) {
    return std::abs(a.x - b.x) <= sigma && std::abs(a.y - b.y) <= sigma;
}

// A real number between range.x and range.y, both included.
inline float RandomInRange(const glm::vec2& range, IRandomSource& random = SharedRandomSource()) {
    return random.Range(range.x, range.y);
}

} // namespace Vector2Extension

namespace Vector3Extension {

inline bool ApproxEq(const glm::vec3& a, const glm::vec3& b, float sigma) {
    return std::abs(a.x - b.x) <= sigma && std::abs(a.y - b.y) <= sigma && std::abs(a.z - b.z) <= sigma;
}
inline glm::vec2 GetXZ(const glm::vec3& v) {
    return {v.x, v.z};
}
inline glm::vec3 GetX0Z(const glm::vec3& v) {
    return {v.x, 0.0f, v.z};
}
inline glm::vec3 GetXY0(const glm::vec3& v) {
    return {v.x, v.y, 0.0f};
}

} // namespace Vector3Extension

} // namespace Quillon::Common::Extensions
