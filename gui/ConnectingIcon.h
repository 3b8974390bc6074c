#pragma once

#include "engine/core/Component.h"
#include "engine/ui/CanvasGroup.h"

#include <optional>
#include <vector>

namespace Engine {
template <class T>
class TypeBuilder;
}

namespace Vellum::Gui {

// The animated radio icon of the connection line: the antenna fades in after a delay, then
// each wave arc pulses (fade in, stay, fade out, rest) with its own extra delay. Runs on
// unscaled time, so a paused game still shows that it is waiting.
class ConnectingIcon : public Engine::Component {
public:
    void Show(bool show);
    bool IsShowing() const { return _startTime.has_value(); }

    void Update() override;

    static void Describe(Engine::TypeBuilder<ConnectingIcon>& t);

    // The alpha of a wave `a` seconds into its cycle (a > 0).
    static float WaveAlpha(float a, float fade, float stay, float period);

    // editor-set
    Engine::Ref<Engine::CanvasGroup> _radioIcon;
    std::vector<Engine::Ref<Engine::CanvasGroup>> _waveIcons;
    float _radioDelay = 0.0f;
    float _radioFadeInTime = 0.3f;
    float _waveFadeTime = 0.2f;
    float _waveStayTime = 0.3f;
    float _waveFullPeriod = 1.2f;
    std::vector<float> _waveDelays;

private:
    std::optional<double> _startTime;
};

} // namespace Vellum::Gui
