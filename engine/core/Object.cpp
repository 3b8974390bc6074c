/*
 * Gives each object a process-wide number and marks its life token dead on destruction.
 */
#include "engine/core/Object.h"

namespace Engine {

namespace {
std::uint64_t g_nextId = 1;
}

Object::Object() : _id(g_nextId++), _token(std::make_shared<LifeToken>()) {}

Object::~Object() {
    _token->alive = false;
}

} // namespace Engine
