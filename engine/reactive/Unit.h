#pragma once

namespace Engine {

// The value carried by streams that only say "it happened".
struct Unit {
    friend bool operator==(Unit, Unit) { return true; }
};

} // namespace Engine
