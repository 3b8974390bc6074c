/*
 * Keeps one process-wide set of quality levels plus the settings in force, and a separate frame
 * rate target. Setters validate first and throw std::invalid_argument, so rejected input leaves
 * the state untouched. Changes to the quality state then run through Notifying, which raises
 * Changed only if something really differs. The values in force are stored apart from the chosen
 * level's entry, because anti-aliasing may lag behind it until ApplyDeferredChanges.
 */
#include "engine/display/QualitySettings.h"

#include <algorithm>
#include <stdexcept>
#include <tuple>

namespace Engine {

namespace {

struct QualityState {
    std::vector<QualityLevel> levels = QualitySettings::DefaultLevels();
    int current = QualitySettings::kDefaultLevel;
    // Members initialise in declaration order, so `levels` has to stay above the two fields that
    // read from it.
    int antiAliasing = levels[QualitySettings::kDefaultLevel].antiAliasing;
    int vSyncCount = levels[QualitySettings::kDefaultLevel].vSyncCount;
    int deferredAntiAliasing = -1; // -1: nothing deferred
};

QualityState& State() {
    static QualityState state;
    return state;
}

int g_targetFrameRate = FrameRate::kPlatformDefault;

bool ValidAntiAliasing(int samples) {
    return samples == 0 || samples == 2 || samples == 4 || samples == 8;
}
bool ValidVSync(int count) {
    return count >= 0 && count <= 4;
}

// Runs `change` and raises Changed when it altered what callers can see.
template <class F>
void Notifying(F&& change) {
    const QualityState& s = State();
    // make_tuple copies the values, so this snapshot stays as it was while `change` edits the
    // state that `s` refers to. A field added to QualityState must join both tuples, or changes to
    // it alone go unannounced.
    const auto before =
        std::make_tuple(s.levels, s.current, s.antiAliasing, s.vSyncCount, s.deferredAntiAliasing);
    change(State());
    if (before != std::make_tuple(s.levels, s.current, s.antiAliasing, s.vSyncCount, s.deferredAntiAliasing))
        QualitySettings::Changed().Execute();
}

// Expects a valid index. Vertical sync applies at once, while a differing sample count may wait.
// Going from High (2) to Ultra (4) without expensive changes leaves 2 in force and defers 4;
// choosing High again then matches 2 and drops the deferral.
void Choose(QualityState& s, int index, bool applyExpensive) {
    s.current = index;
    const QualityLevel& level = s.levels[static_cast<std::size_t>(index)];
    s.vSyncCount = level.vSyncCount;
    if (applyExpensive || level.antiAliasing == s.antiAliasing) {
        s.antiAliasing = level.antiAliasing;
        s.deferredAntiAliasing = -1;
    } else {
        s.deferredAntiAliasing = level.antiAliasing;
    }
}

} // namespace

std::vector<QualityLevel> QualitySettings::DefaultLevels() {
    return {{"Low", 0, 1}, {"Medium", 0, 1}, {"High", 2, 1}, {"Ultra", 4, 1}};
}

const std::vector<QualityLevel>& QualitySettings::Levels() {
    return State().levels;
}

std::vector<std::string> QualitySettings::Names() {
    std::vector<std::string> names;
    for (const auto& level : State().levels)
        names.push_back(level.name);
    return names;
}

void QualitySettings::SetLevels(std::vector<QualityLevel> levels) {
    if (levels.empty()) throw std::invalid_argument("levels");
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const QualityLevel& level = levels[i];
        if (level.name.empty() || !ValidAntiAliasing(level.antiAliasing) || !ValidVSync(level.vSyncCount))
            throw std::invalid_argument("levels");
        // Comparing with earlier entries only is enough to catch each duplicate pair once.
        for (std::size_t j = 0; j < i; ++j)
            if (levels[j].name == level.name) throw std::invalid_argument("levels");
    }
    Notifying([&](QualityState& s) {
        s.levels = std::move(levels);
        // The index is clamped after the new list is in place: with 3 chosen and two new levels,
        // min(3, 1) picks 1.
        Choose(s, std::min(s.current, static_cast<int>(s.levels.size()) - 1), true);
    });
}

int QualitySettings::IndexOf(std::string_view name) {
    const auto& levels = State().levels;
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (levels[i].name == name) return static_cast<int>(i);
    return -1;
}

int QualitySettings::GetQualityLevel() {
    return State().current;
}

// The reference points into the stored levels, so copy the name if it must outlive SetLevels or
// ResetToDefaults.
const std::string& QualitySettings::CurrentName() {
    return State().levels[static_cast<std::size_t>(State().current)].name;
}

void QualitySettings::SetQualityLevel(int index, bool applyExpensiveChanges) {
    if (index < 0 || index >= static_cast<int>(State().levels.size())) throw std::invalid_argument("index");
    Notifying([&](QualityState& s) { Choose(s, index, applyExpensiveChanges); });
}

int QualitySettings::AntiAliasing() {
    return State().antiAliasing;
}
int QualitySettings::VSyncCount() {
    return State().vSyncCount;
}

void QualitySettings::SetAntiAliasing(int samples) {
    if (!ValidAntiAliasing(samples)) throw std::invalid_argument("samples");
    Notifying([&](QualityState& s) {
        s.antiAliasing = samples;
        // Writing to the level too makes the value survive switching away and back, until the
        // levels are replaced or reset.
        s.levels[static_cast<std::size_t>(s.current)].antiAliasing = samples;
        s.deferredAntiAliasing = -1;
    });
}

void QualitySettings::SetVSyncCount(int count) {
    if (!ValidVSync(count)) throw std::invalid_argument("count");
    Notifying([&](QualityState& s) {
        s.vSyncCount = count;
        s.levels[static_cast<std::size_t>(s.current)].vSyncCount = count;
    });
}

bool QualitySettings::HasDeferredChanges() {
    // Zero counts as deferred, since a level may be waiting to turn anti-aliasing off.
    return State().deferredAntiAliasing >= 0;
}

void QualitySettings::ApplyDeferredChanges() {
    Notifying([](QualityState& s) {
        if (s.deferredAntiAliasing < 0) return;
        s.antiAliasing = s.deferredAntiAliasing;
        s.deferredAntiAliasing = -1;
    });
}

Signal<>& QualitySettings::Changed() {
    static Signal<> signal;
    return signal;
}

void QualitySettings::ResetToDefaults() {
    // Also discards custom levels and any deferral; the frame rate target is left alone.
    Notifying([](QualityState& s) { s = QualityState{}; });
}

int FrameRate::Target() {
    return g_targetFrameRate;
}

void FrameRate::SetTarget(int framesPerSecond) {
    if (framesPerSecond <= 0 && framesPerSecond != kPlatformDefault)
        throw std::invalid_argument("framesPerSecond");
    if (framesPerSecond == g_targetFrameRate) return;
    // Stored before the signal, so a handler calling Target() already sees the new value.
    g_targetFrameRate = framesPerSecond;
    Changed().Execute(framesPerSecond);
}

Signal<int>& FrameRate::Changed() {
    static Signal<int> signal;
    return signal;
}

} // namespace Engine
