/*
 * Drives the icon's fades from a single start time. Show sets or clears that time, and Update
 * works out the alphas from the time elapsed instead of stepping them, so a long frame does not
 * shift the cycle. Without a start time Update does nothing.
 */
#include "gui/ConnectingIcon.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"

#include <cmath>

namespace Vellum::Gui {

void ConnectingIcon::Show(bool show) {
    auto& object = GetGameObject();
    if (show) {
        // Checked in the hierarchy: the line switches the icon on before it activates itself.
        if (object.ActiveInHierarchy() && _startTime) return;
        object.SetActive(true);
        _startTime = Engine::Time::UnscaledTime();
        // Update leaves the alphas alone until their delays have passed, so levels from an earlier
        // run would stay visible if they were not zeroed here.
        if (auto* radio = _radioIcon.Get()) radio->SetAlpha(0.0f);
        for (auto& wave : _waveIcons)
            if (auto* w = wave.Get()) w->SetAlpha(0.0f);
        return;
    }
    // An object switched off by other code can still have a start time; the call then goes on and
    // clears it.
    if (!object.ActiveSelf() && !_startTime) return;
    object.SetActive(false);
    _startTime.reset();
}

float ConnectingIcon::WaveAlpha(float a, float fade, float stay, float period) {
    if (period > 0) a -= period * std::floor(a / period);
    if (a < fade) return fade > 0 ? a / fade : 1.0f;
    if (a < fade + stay) return 1.0f;
    if (a < 2 * fade + stay) return (2 * fade + stay - a) / fade;
    return 0.0f;
}

void ConnectingIcon::Update() {
    if (!_startTime) return;
    const float t = static_cast<float>(Engine::Time::UnscaledTime() - *_startTime);
    const float r = _radioDelay + _radioFadeInTime;
    // r is the moment the antenna is fully lit, and the waves count from there. With no delay and
    // a 0.3 fade, t = 0.15 gives alpha 0.5.
    if (t < r) {
        if (t >= _radioDelay)
            if (auto* radio = _radioIcon.Get())
                radio->SetAlpha(_radioFadeInTime > 0 ? (t - _radioDelay) / _radioFadeInTime : 1.0f);
        return;
    }
    if (auto* radio = _radioIcon.Get()) radio->SetAlpha(1.0f);
    for (std::size_t i = 0; i < _waveIcons.size(); ++i) {
        auto* wave = _waveIcons[i].Get();
        if (!wave) continue;
        const float delay = i < _waveDelays.size() ? _waveDelays[i] : 0.0f;
        const float a = t - r - delay;
        if (a <= 0) continue;
        wave->SetAlpha(WaveAlpha(a, _waveFadeTime, _waveStayTime, _waveFullPeriod));
    }
}

void ConnectingIcon::Describe(Engine::TypeBuilder<ConnectingIcon>& t) {
    t.Field("_radioIcon", &ConnectingIcon::_radioIcon)
        .Field("_waveIcons", &ConnectingIcon::_waveIcons)
        .Field("_radioDelay", &ConnectingIcon::_radioDelay)
        .Field("_radioFadeInTime", &ConnectingIcon::_radioFadeInTime)
        .Field("_waveFadeTime", &ConnectingIcon::_waveFadeTime)
        .Field("_waveStayTime", &ConnectingIcon::_waveStayTime)
        .Field("_waveFullPeriod", &ConnectingIcon::_waveFullPeriod)
        .Field("_waveDelays", &ConnectingIcon::_waveDelays);
}

} // namespace Vellum::Gui
