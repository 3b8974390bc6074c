/*
 * Changes values over time: each tween reads a start value once, then writes eased blends toward
 * an end value every frame until its passes are done. A factory such as Vec3 validates its
 * callbacks, packs them into a shared TweenState and hands it to the current runtime's
 * TweenRunner, whose Step advances it in the Update phase. The returned Tween shares that state,
 * so setters and Kill act directly on the running tween. In every path begin must run before
 * apply, because apply blends from the value begin captured.
 */
#include "engine/services/Tween.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace Engine {

// Expects t in 0..1; every curve gives 0 at 0 and 1 at 1, so a finished tween lands on its end
// value. The back eases leave that range on the way: at t = 0.5 OutBack gives about 1.088 and
// InBack about -0.088, so setters must accept values beyond both ends.
float Evaluate(Ease ease, float t) {
    constexpr float s = 1.70158f; // the usual back overshoot
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::OutBack: {
        const float u = t - 1.0f;
        return 1.0f + (s + 1.0f) * u * u * u + s * u * u;
    }
    case Ease::InBack:
        return (s + 1.0f) * t * t * t - s * t * t;
    case Ease::OutQuad:
        return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InQuad:
        return t * t;
    case Ease::InOutQuad:
        // Two half parabolas that meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
        return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
    case Ease::OutCubic:
        return 1.0f - std::pow(1.0f - t, 3.0f);
    }
    return t;
}

namespace Detail {

struct TweenState {
    // Writes the value at progress p (0..1, after easing); `begin` captures the start value.
    std::function<void()> begin;
    std::function<void(float)> apply;
    float duration = 0;
    float delay = 0;
    // Number of passes; -1 repeats until something ends the tween.
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Linear;
    bool unscaled = false;
    std::function<void()> onComplete;
    // The object the tween writes into: destroying it (or the targeted component) ends the
    // tween; so does deactivating the object (a despawn), so a reused object starts clean.
    std::shared_ptr<LifeToken> target;
    bool hasTarget = false;
    Ref<const GameObject> object;
    std::uint64_t deactivations = 0;

    // Time since the delay ran out, across all passes; it is not reset between loops.
    float elapsed = 0;
    bool started = false;
    bool alive = true;

    // A tween made without a target never counts as gone; hasTarget tells that case from a target
    // that has died.
    bool TargetGone() const { return hasTarget && !(target && target->alive); }
    // Compares counts rather than the current active state, so an object switched off and on again
    // between two steps still ends the tween.
    bool ObjectLeft() const {
        const GameObject* o = object.Get();
        return o && o->DeactivationCount() != deactivations;
    }
    // Clears alive before the callback runs, so a Kill from inside it does nothing and the
    // completion cannot run twice. Moving the callback out also frees what it captured once it
    // returns.
    void Finish(bool runCompletion) {
        if (!alive) return;
        alive = false;
        if (runCompletion && onComplete) {
            auto callback = std::move(onComplete);
            callback();
        }
    }
    // Position of `elapsed` within the pass pattern: the progress to show and whether it ended.
    std::pair<float, bool> Progress() const {
        // Without a duration there is nothing to divide by: the tween shows its final value at
        // once and ends, or with -1 loops keeps writing that value each frame.
        if (duration <= 0)
            return {loopType == LoopType::PingPong && loops % 2 == 0 ? 0.0f : 1.0f, loops >= 0};
        const float passes = elapsed / duration;
        if (loops >= 0 && passes >= static_cast<float>(loops)) {
            // An even number of ping-pong passes finishes back at the start value.
            const bool backwards = loopType == LoopType::PingPong && loops % 2 == 0;
            return {backwards ? 0.0f : 1.0f, true};
        }
        const int pass = static_cast<int>(std::floor(passes));
        float t = passes - static_cast<float>(pass);
        // Odd passes run backwards. With duration 2 and elapsed 2.5, passes is 1.25, so pass is 1
        // and t turns from 0.25 into 0.75.
        if (loopType == LoopType::PingPong && pass % 2 == 1) t = 1.0f - t;
        return {t, false};
    }
};

// Steps every tween of one runtime once per frame.
class TweenRunner {
public:
    // Creates the runner on first use in each runtime. The frame callback holds the runner's plain
    // address, so its subscription is kept in the runner itself.
    static TweenRunner& Current() {
        Runtime& rt = Runtime::Current();
        if (auto* runner = rt.FindService<TweenRunner>()) return *runner;
        auto& runner = rt.AddService(std::make_unique<TweenRunner>());
        runner._tick = rt.EveryFrame(FramePhase::Update, [r = &runner] { r->Step(); });
        return runner;
    }
    void Add(std::shared_ptr<TweenState> state) { _tweens.push_back(std::move(state)); }
    // Killed tweens stay in the list until the next Step removes them, so only living ones are
    // counted.
    std::size_t Count() const {
        return static_cast<std::size_t>(
            std::count_if(_tweens.begin(), _tweens.end(), [](auto& t) { return t->alive; }));
    }

private:
    void Step() {
        const Clock& clock = Runtime::Current().GetClock();
        // Tweens added during this loop wait for the next frame. Nothing is erased until the loop
        // ends, which keeps the indices valid.
        const std::size_t count = _tweens.size();
        for (std::size_t i = 0; i < count; ++i) {
            // Holding a shared copy keeps the state valid when an added tween makes the vector
            // reallocate.
            auto tween = _tweens[i]; // a completion may add tweens
            if (!tween->alive) continue;
            if (tween->TargetGone() || tween->ObjectLeft()) {
                tween->Finish(false);
                continue;
            }
            float dt = static_cast<float>(tween->unscaled ? clock.unscaledDeltaTime : clock.deltaTime);
            if (!tween->started) {
                // Delay left over within a frame is carried into the tween. With delay 0.25 and
                // frames of 0.1, two frames only wait, and the third starts the tween with 0.05
                // already elapsed.
                if (tween->delay > dt) {
                    tween->delay -= dt;
                    continue;
                }
                dt -= tween->delay;
                tween->delay = 0;
                tween->started = true;
                // The start value is read here, after the delay, so changes made to it while
                // waiting are respected.
                tween->begin();
            }
            tween->elapsed += dt;
            const auto [t, ended] = tween->Progress();
            try {
                // The last value is written before the completion runs, so the callback sees the
                // final state.
                tween->apply(Evaluate(tween->ease, t));
                if (ended) tween->Finish(true);
            } catch (...) {
                // An exception from the setter or the completion ends just this tween; the others
                // still get their step.
                tween->alive = false;
                Debug::LogException(std::current_exception());
            }
        }
        std::erase_if(_tweens, [](auto& t) { return !t->alive; });
    }

    std::vector<std::shared_ptr<TweenState>> _tweens;
    Subscription _tick;
};

} // namespace Detail

namespace {
// Builds the typed callbacks behind the untyped state. begin and apply share one optional start
// value, filled only once. A blend from 2 to 10 at p = 0.25 writes 4.
template <class V>
std::shared_ptr<Detail::TweenState> MakeState(std::function<V()> get, std::function<void(V)> set, V to,
                                              float duration, const Object* target) {
    if (!get) throw std::invalid_argument("get");
    if (!set) throw std::invalid_argument("set");
    if (duration < 0) throw std::invalid_argument("duration");
    auto state = std::make_shared<Detail::TweenState>();
    auto from = std::make_shared<std::optional<V>>();
    state->begin = [get, from] {
        if (!*from) *from = get();
    };
    state->apply = [set, from, to](float p) { set(**from + (to - **from) * p); };
    state->duration = duration;
    if (target) {
        state->target = target->Token();
        state->hasTarget = true;
        const GameObject* object = dynamic_cast<const GameObject*>(target);
        // A component target is watched in two ways: its own token reports its destruction, while
        // deactivation is tracked on the object that owns it.
        if (const auto* component = dynamic_cast<const Component*>(target))
            object = &component->GetGameObject();
        if (object) {
            state->object = Ref<const GameObject>(object);
            state->deactivations = object->DeactivationCount();
        }
    }
    return state;
}
} // namespace

// Nothing is written yet; the first write comes from the runner's step or from a completing Kill.
Tween Tween::Start(std::shared_ptr<Detail::TweenState> state) {
    Detail::TweenRunner::Current().Add(state);
    return Tween(std::move(state));
}

Tween Tween::Float(std::function<float()> get, std::function<void(float)> set, float to, float duration,
                   const Object* target) {
    auto state = MakeState<float>(std::move(get), std::move(set), to, duration, target);
    return Start(state);
}

Tween Tween::Vec2(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set, glm::vec2 to,
                  float duration, const Object* target) {
    return Start(MakeState<glm::vec2>(std::move(get), std::move(set), to, duration, target));
}

Tween Tween::Vec3(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 to,
                  float duration, const Object* target) {
    return Start(MakeState<glm::vec3>(std::move(get), std::move(set), to, duration, target));
}

// Transform tweens reach the transform through its object at each step: switching the
// object to a UI rectangle replaces (frees) the transform the tween was made with.
Tween Tween::LocalScale(Transform& transform, glm::vec3 to, float duration) {
    // The object is passed as the target, so replacing its transform does not end the tween.
    GameObject& object = transform.GetGameObject();
    Ref<GameObject> o(&object);
    return Vec3([o] { return o ? o->GetTransform().LocalScale() : glm::vec3(1.0f); },
                [o](glm::vec3 v) {
                    if (o) o->GetTransform().SetLocalScale(v);
                },
                to, duration, &object);
}

Tween Tween::LocalPosition(Transform& transform, glm::vec3 to, float duration) {
    GameObject& object = transform.GetGameObject();
    Ref<GameObject> o(&object);
    return Vec3([o] { return o ? o->GetTransform().LocalPosition() : glm::vec3(0.0f); },
                [o](glm::vec3 v) {
                    if (o) o->GetTransform().SetLocalPosition(v);
                },
                to, duration, &object);
}

Tween& Tween::SetEase(Ease ease) {
    // The setters do nothing on a Tween without state. A new ease on a running tween applies from
    // the next step, so the value can jump.
    if (_state) _state->ease = ease;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    if (seconds < 0) throw std::invalid_argument("seconds");
    // Has no effect once the tween has started, since the delay is read only before that.
    if (_state) _state->delay = seconds;
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (loops == 0 || loops < -1) throw std::invalid_argument("loops");
    if (_state) {
        _state->loops = loops;
        _state->loopType = type;
    }
    return *this;
}
Tween& Tween::SetUnscaled(bool unscaled) {
    if (_state) _state->unscaled = unscaled;
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
    // Replaces any earlier callback; one set after the tween has ended is never called.
    if (_state) _state->onComplete = std::move(callback);
    return *this;
}
bool Tween::IsActive() const {
    return _state && _state->alive;
}

// With complete, jumps to the final value and runs the completion; otherwise the value stays where
// it is and no callback runs. Exceptions from the callbacks reach the caller here, unlike in Step.
void Tween::Kill(bool complete) {
    if (!_state || !_state->alive) return;
    // With its target gone there is nothing to write, but the completion still runs: callers
    // raise their end events from it.
    if (complete && !_state->TargetGone()) {
        // A tween killed during its delay has no start value yet, and apply needs one.
        if (!_state->started) {
            _state->started = true;
            _state->begin();
        }
        // Endless loops have no last pass, so they complete at the end value.
        const bool backwards =
            _state->loopType == LoopType::PingPong && _state->loops > 0 && _state->loops % 2 == 0;
        _state->apply(Evaluate(_state->ease, backwards ? 0.0f : 1.0f));
    }
    _state->Finish(complete);
}

// Holds the state weakly, so the subscription does not keep a finished tween in memory. Its action
// stops the tween without a final write or completion.
Subscription Tween::AsSubscription() const {
    std::weak_ptr<Detail::TweenState> weak = _state;
    return Subscription::FromAction([weak] {
        if (auto s = weak.lock()) s->Finish(false);
    });
}

std::size_t Tween::ActiveCount() {
    return Detail::TweenRunner::Current().Count();
}

} // namespace Engine
