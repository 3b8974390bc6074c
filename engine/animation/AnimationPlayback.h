#pragma once

#include "engine/animation/AnimationClip.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

class Component;

// What playback does at the end of a clip.
enum class WrapMode {
    Default,      // the clip's own loop flag: Loop or Once
    Once,         // stops at the end (legacy player: the state stops and rewinds)
    Loop,         // starts over
    PingPong,     // runs back and forth
    ClampForever, // holds the last pose and keeps playing
};

namespace AnimationPlayback {

// Times closer than this count as equal, so a frame that lands on an event's time through
// rounding fires it in that frame and not again in the next.
inline constexpr double TimeEpsilon = 1e-6;

// Resolves Default by the clip's loop flag.
WrapMode Resolve(WrapMode mode, const AnimationClip& clip);

// The clip time to sample for a playback time that only grows (seconds since the state
// started, or since its time was last set).
double ClipTime(double playbackTime, double length, WrapMode mode);

// Appends, in playback order, the events met while playback time moves from `from` to `to`
// (from <= to): those after `from` up to and including `to`; with `includeFrom`, also those
// exactly at `from` (the first advance of a state that just started there). Looping and
// ping-pong playback meets each event once per pass.
void CollectEvents(const AnimationClip& clip, WrapMode mode, double from, double to, bool includeFrom,
                   std::vector<const AnimationEvent*>& out);

// Calls events' functions by name on the components of the player's object. A function no
// component has is logged once per clip and function, as an error, and skipped.
class EventDispatcher {
public:
    // Calls the event on every component of `owner`'s object that has the function, in
    // component order. An exception from one call is logged and the others still run.
    void Fire(Component& owner, const AnimationClip& clip, const AnimationEvent& event);

private:
    std::set<std::pair<std::string, std::string>> _reported; // clip name, function name
};

} // namespace AnimationPlayback
} // namespace Engine
