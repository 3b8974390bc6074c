#include "engine/animation/AnimationPlayback.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Methods.h"

#include <algorithm>
#include <cmath>

namespace Engine::AnimationPlayback {

WrapMode Resolve(WrapMode mode, const AnimationClip& clip) {
    if (mode != WrapMode::Default) return mode;
    return clip.Loop() ? WrapMode::Loop : WrapMode::Once;
}

double ClipTime(double playbackTime, double length, WrapMode mode) {
    const double t = std::max(0.0, playbackTime);
    switch (mode) {
    case WrapMode::Loop:
    case WrapMode::Default:
        return std::fmod(t, length);
    case WrapMode::PingPong: {
        const double p = std::fmod(t, 2 * length);
        return p <= length ? p : 2 * length - p;
    }
    case WrapMode::Once:
    case WrapMode::ClampForever:
        break;
    }
    return std::min(t, length);
}

void CollectEvents(const AnimationClip& clip, WrapMode mode, double from, double to, bool includeFrom,
                   std::vector<const AnimationEvent*>& out) {
    const auto& events = clip.Events();
    if (events.empty() || to < from) return;
    auto met = [&](double at) {
        return (includeFrom ? at >= from - TimeEpsilon : at > from + TimeEpsilon) && at <= to + TimeEpsilon;
    };
    const double length = clip.Length();
    if (mode != WrapMode::Loop && mode != WrapMode::PingPong) {
        for (const AnimationEvent& e : events)
            if (met(e.Time)) out.push_back(&e);
        return;
    }
    const double period = mode == WrapMode::Loop ? length : 2 * length;
    // Passes that can hold an occurrence in range, one either side for rounding.
    const double first = std::max(0.0, std::floor((from - TimeEpsilon) / period));
    const double last = std::floor((to + TimeEpsilon) / period);
    for (double k = first; k <= last; k += 1) {
        const double start = k * period;
        for (const AnimationEvent& e : events) {
            // An event at the very end of a looping clip is the start of the next pass; let
            // that pass's event at 0 and this one both stand, as authored.
            if (met(start + e.Time)) out.push_back(&e);
        }
        if (mode == WrapMode::PingPong) {
            // The way back meets events in reverse; the turning points were met on the way out.
            for (auto it = events.rbegin(); it != events.rend(); ++it) {
                if (it->Time <= 0 || it->Time >= length) continue;
                if (met(start + 2 * length - it->Time)) out.push_back(&*it);
            }
        }
    }
}

void EventDispatcher::Fire(Component& owner, const AnimationClip& clip, const AnimationEvent& event) {
    // A call may add or destroy components; walk the ones there now, skipping the dead.
    std::vector<Ref<Component>> targets;
    for (const auto& c : owner.GetGameObject().Components())
        targets.emplace_back(c.get());
    bool handled = false;
    for (const Ref<Component>& ref : targets) {
        Component* c = ref.Get();
        if (!c || !Methods::Find(*c, event.FunctionName)) continue;
        handled = true;
        try {
            Methods::Invoke(*c, event.FunctionName, event.Parameter);
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }
    if (!handled && _reported.emplace(clip.Name(), event.FunctionName).second)
        Debug::LogError("Animation event \"" + event.FunctionName + "\" of clip \"" + clip.Name() +
                        "\" on \"" + owner.GetGameObject().Name() + "\": no component has that method");
}

} // namespace Engine::AnimationPlayback
