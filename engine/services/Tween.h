#pragma once

#include "engine/core/Object.h"
#include "engine/reactive/Disposable.h"

#include <functional>
#include <glm/glm.hpp>
#include <memory>

namespace Engine {

class Transform;

enum class Ease { Linear, OutBack, InBack, OutQuad, InQuad, InOutQuad, OutCubic };
enum class LoopType { Restart, PingPong };

// Progress 0..1 through an easing curve (back eases overshoot past the ends).
float Evaluate(Ease ease, float t);

namespace Detail {
struct TweenState;
}

// A running tween: animates a value from its current value to a target over a duration,
// stepped once per frame (after Update) on game or unscaled time. The handle configures it
// fluently right after creation and can stop it later; dropping the handle does not stop it.
class Tween {
public:
    Tween() = default;

    // Animates whatever `set` writes, starting from `get()` when the tween starts (after its
    // delay). `target` (a scene object or a component), when given, ends the tween without
    // its completion once the target is destroyed or its scene object is deactivated (a
    // despawned object must not be animated, nor switched off later, by an old tween).
    static Tween Float(std::function<float()> get, std::function<void(float)> set, float to, float duration,
                       const Object* target = nullptr);
    static Tween Vec2(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set, glm::vec2 to,
                      float duration, const Object* target = nullptr);
    static Tween Vec3(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 to,
                      float duration, const Object* target = nullptr);

    // Bound to the transform's object, so they survive its switch to a UI rectangle.
    static Tween LocalScale(Transform& transform, glm::vec3 to, float duration);
    static Tween LocalPosition(Transform& transform, glm::vec3 to, float duration);

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // `loops` passes in all (-1: for ever); ping-pong plays every second pass backwards.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Unscaled time ignores the time scale (GUI transitions).
    Tween& SetUnscaled(bool unscaled = true);
    Tween& OnComplete(std::function<void()> callback);

    bool IsActive() const;
    // Stops the tween. With `complete`, it jumps to its end value and runs its completion
    // (the completion runs even when the target is already destroyed; nothing is written then).
    void Kill(bool complete = false);
    // A subscription that kills the tween (without completing) when disposed.
    Subscription AsSubscription() const;

    // Tweens alive in the current runtime (for tests and diagnostics).
    static std::size_t ActiveCount();

private:
    explicit Tween(std::shared_ptr<Detail::TweenState> state) : _state(std::move(state)) {}
    static Tween Start(std::shared_ptr<Detail::TweenState> state);
    std::shared_ptr<Detail::TweenState> _state;
};

} // namespace Engine
