#pragma once

namespace Engine {

// How fast the device is, for choosing a quality level: higher is faster, 0 when it cannot
// be told. Only comparisons between scores (or against thresholds from settings) mean
// anything.
class IDeviceScore {
public:
    virtual ~IDeviceScore() = default;
    virtual double Score() const = 0;
};

} // namespace Engine
