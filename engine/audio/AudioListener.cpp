/*
 * Keeps the enabled listeners in the order they were enabled; disabling or destroying one removes
 * it, so the next oldest becomes current and no dangling pointer stays behind.
 */
#include "engine/audio/AudioListener.h"

#include "engine/core/Debug.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Engine {

namespace {
std::vector<AudioListener*>& Live() {
    static std::vector<AudioListener*> live;
    return live;
}
} // namespace

AudioListener::~AudioListener() {
    std::erase(Live(), this);
}

AudioListener* AudioListener::Current() {
    return Live().empty() ? nullptr : Live().front();
}

void AudioListener::OnEnable() {
    auto& live = Live();
    // A listener already in the list keeps its place, so it is never counted twice.
    if (std::find(live.begin(), live.end(), this) == live.end()) live.push_back(this);
    if (live.size() > 1)
        Debug::LogWarning("There are " + std::to_string(live.size()) +
                          " enabled audio listeners; there should be exactly one (\"" + Name() +
                          "\" is the latest)");
}

void AudioListener::OnDisable() {
    std::erase(Live(), this);
}

} // namespace Engine
