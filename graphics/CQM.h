#pragma once

#include "common/Contract.h"
#include "engine/reactive/ObservableValue.h"
#include "engine/reactive/Signal.h"

#include <string_view>

namespace Vellum::GameGraphics {

// The four graphics quality levels; their names are also the engine quality levels' names
// and the keys of the quality table.
enum class Quality { Low = 0, Medium = 1, High = 2, Ultra = 3 };
// Off-screen render size of the 3D view: full, half or quarter width and height.
enum class GeneralDownsample { Native = 0, Downsample2x2 = 1, Downsample4x4 = 2 };
enum class AntiAliasing { None = 1, Multisampling2x = 2, Multisampling4x = 4, Multisampling8x = 8 };
enum class TargetFps { Fps30 = 30, Fps60 = 60 };

std::string_view QualityName(Quality quality);
std::string_view TargetFpsName(TargetFps fps);

// One level's settings.
struct QualityData {
    GeneralDownsample GeneralDownsample = GeneralDownsample::Native;
    AntiAliasing GeneralAntiAliasing = AntiAliasing::None; // not read: the engine level's setting counts
    TargetFps GeneralTargetFps = TargetFps::Fps30;
    bool PostProcessEnabled = true;
    friend bool operator==(const QualityData&, const QualityData&) = default;
};

class IQualityManager {
public:
    virtual ~IQualityManager() = default;
    virtual Quality GetQuality() const = 0;
    // The level's settings chosen at start; nullptr before the manager was initialised.
    virtual const QualityData* CurrentQualityData() const = 0;
    virtual void InitManager() = 0;
    virtual void SetQuality(Quality quality) = 0;
    virtual Engine::Signal<>& OnQualityChanged() = 0;
};

// The quality manager's contract, in Modules::All().
class CQM : public Quillon::Common::Contract<CQM> {
public:
    CONTRACT_OUTPUT("The quality manager, once it is enabled")
    Engine::ObservableValue<IQualityManager*> QualityManager{nullptr};
};

} // namespace Vellum::GameGraphics
