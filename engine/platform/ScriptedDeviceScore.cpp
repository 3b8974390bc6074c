/*
 * Checks a score before storing it, so a rejected value leaves the previous one unchanged.
 */
#include "engine/platform/ScriptedDeviceScore.h"

#include <cmath>
#include <stdexcept>

namespace Engine {

void ScriptedDeviceScore::Set(double score) {
    if (!std::isfinite(score) || score < 0) throw std::invalid_argument("score: must be zero or more");
    _score = score;
}

} // namespace Engine
