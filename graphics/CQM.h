#pragma once

#include "common/Contract.h"
#include "engine/reactive/ObservableValue.h"
#include "engine/reactive/Signal.h"

namespace Vellum::GameGraphics {

// Graphics quality levels, lowest first. The names are also the names of the engine's quality
// levels and the keys of the quality table.
enum class Quality {
    Low = 0,
    Medium = 1,
    High = 2,
    Ultra = 3,
};

// The settings of one quality level; defined with the quality table.
struct QualityData;

// What the quality manager offers through its contract.
class IQualityManager {
public:
    virtual ~IQualityManager() = default;
    virtual Quality GetQuality() const = 0;
    virtual const QualityData& CurrentQualityData() const = 0;
    // Chooses (or reads) the level and applies it; called once at start-up.
    virtual void InitManager() = 0;
    virtual void SetQuality(Quality quality) = 0;
    // Raised after the level changed.
    virtual Engine::Signal<>& OnQualityChanged() = 0;
};

// The quality manager's contract.
class CQM : public Quillon::Common::Contract<CQM> {
public:
    CONTRACT_OUTPUT("The quality manager, set when it is enabled; nullptr before")
    Engine::ObservableValue<IQualityManager*> QualityManager{nullptr};
};

} // namespace Vellum::GameGraphics
