#pragma once

#include "common/BaseInfo.h"

namespace Vellum::HyperCasualTemplate::Infos {

// A scene object whose look follows the level's colour scheme. The switch itself is each
// kind's own; the base does nothing.
class ColorSchemeInfo : public Quillon::Common::BaseInfo<ColorSchemeInfo> {
public:
    virtual void SetColorScheme(int /*schemeId*/) {}
};

} // namespace Vellum::HyperCasualTemplate::Infos
