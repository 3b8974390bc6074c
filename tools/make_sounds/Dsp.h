#pragma once

// The building blocks of the sound generator: a deterministic noise source, oscillators,
// filters, envelopes and buffer helpers. Everything is plain arithmetic on floats, so the
// same build gives the same samples on every run.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace SoundTool {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;

using Buffer = std::vector<float>;

inline std::size_t Samples(double seconds) {
    return static_cast<std::size_t>(std::lround(seconds * kRate));
}
inline double MidiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }
inline float DbGain(double db) { return static_cast<float>(std::pow(10.0, db / 20.0)); }

// xorshift32: the library's distributions differ between standard libraries, this does not.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : _state(seed ? seed : 0x9E3779B9u) {}
    std::uint32_t Next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return _state;
    }
    // Uniform in [-1, 1).
    float White() { return static_cast<float>(Next() >> 8) * (2.0f / 16777216.0f) - 1.0f; }
    double Uniform(double lo, double hi) { return lo + (hi - lo) * (static_cast<double>(Next() >> 8) / 16777216.0); }

private:
    std::uint32_t _state;
};

// Band-limited step correction for the saw and square oscillators.
inline double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// A phase in cycles; each call advances it by one sample at `hz`.
class Oscillator {
public:
    explicit Oscillator(double phase = 0) : _phase(phase) {}
    double Sine(double hz) { return std::sin(kTwoPi * Advance(hz)); }
    double Saw(double hz) {
        const double dt = hz / kRate;
        const double t = Advance(hz);
        return 2.0 * t - 1.0 - PolyBlep(t, dt);
    }
    double Square(double hz) {
        const double dt = hz / kRate;
        const double t = Advance(hz);
        double v = t < 0.5 ? 1.0 : -1.0;
        v += PolyBlep(t, dt);
        v -= PolyBlep(std::fmod(t + 0.5, 1.0), dt);
        return v;
    }

private:
    double Advance(double hz) {
        const double t = _phase;
        _phase += hz / kRate;
        _phase -= std::floor(_phase);
        return t;
    }
    double _phase;
};

class OnePoleLowPass {
public:
    explicit OnePoleLowPass(double hz) { SetCutoff(hz); }
    void SetCutoff(double hz) { _a = 1.0 - std::exp(-kTwoPi * std::min(hz, kRate * 0.45) / kRate); }
    double operator()(double x) { return _z += _a * (x - _z); }

private:
    double _a = 0, _z = 0;
};

class OnePoleHighPass {
public:
    explicit OnePoleHighPass(double hz) : _low(hz) {}
    double operator()(double x) { return x - _low(x); }

private:
    OnePoleLowPass _low;
};

// Second-order filter (the usual cookbook forms). Coefficients may be changed while running.
class Biquad {
public:
    static Biquad BandPass(double hz, double q) {
        Biquad f;
        f.SetBandPass(hz, q);
        return f;
    }
    static Biquad LowPass(double hz, double q) {
        Biquad f;
        f.SetLowPass(hz, q);
        return f;
    }
    // Unity gain at the centre.
    void SetBandPass(double hz, double q) {
        const double w = kTwoPi * std::min(hz, kRate * 0.45) / kRate;
        const double alpha = std::sin(w) / (2 * q);
        Set(alpha, 0, -alpha, 1 + alpha, -2 * std::cos(w), 1 - alpha);
    }
    void SetLowPass(double hz, double q) {
        const double w = kTwoPi * std::min(hz, kRate * 0.45) / kRate;
        const double alpha = std::sin(w) / (2 * q);
        const double c = std::cos(w);
        Set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
    }
    double operator()(double x) {
        const double y = _b0 * x + _b1 * _x1 + _b2 * _x2 - _a1 * _y1 - _a2 * _y2;
        _x2 = _x1;
        _x1 = x;
        _y2 = _y1;
        _y1 = y;
        return y;
    }

private:
    void Set(double b0, double b1, double b2, double a0, double a1, double a2) {
        _b0 = b0 / a0;
        _b1 = b1 / a0;
        _b2 = b2 / a0;
        _a1 = a1 / a0;
        _a2 = a2 / a0;
    }
    double _b0 = 1, _b1 = 0, _b2 = 0, _a1 = 0, _a2 = 0;
    double _x1 = 0, _x2 = 0, _y1 = 0, _y2 = 0;
};

// Linear rise over `attack` seconds, then an exponential fall with time constant `decay`.
inline double AttackDecay(double t, double attack, double decay) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// Attack, decay to `sustain`, held until `gate` seconds, then a linear release.
inline double Adsr(double t, double attack, double decay, double sustain, double gate, double release) {
    if (t < 0) return 0;
    auto held = [&](double u) {
        if (u < attack) return u / attack;
        return sustain + (1 - sustain) * std::exp(-(u - attack) / decay);
    };
    if (t < gate) return held(t);
    const double r = 1 - (t - gate) / release;
    return r > 0 ? held(gate) * r : 0;
}

// A raised-cosine fade that brings the first and last `seconds` from and to silence, so a
// one-shot never starts or stops on a step.
inline void FadeEdges(Buffer& b, double inSeconds, double outSeconds) {
    const std::size_t in = std::min(b.size(), Samples(inSeconds));
    const std::size_t out = std::min(b.size(), Samples(outSeconds));
    for (std::size_t i = 0; i < in; ++i)
        b[i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(in)));
    for (std::size_t i = 0; i < out; ++i)
        b[b.size() - 1 - i] *=
            static_cast<float>(0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(out)));
}

// Adds `src` into `dst` from sample `at`; with `wrap` what runs past the end continues at
// the start (a loop's tails land where it begins again), otherwise it is dropped.
inline void MixInto(Buffer& dst, const Buffer& src, std::size_t at, float gain = 1, bool wrap = false) {
    if (dst.empty()) return;
    for (std::size_t i = 0; i < src.size(); ++i) {
        std::size_t j = at + i;
        if (j >= dst.size()) {
            if (!wrap) break;
            j %= dst.size();
        }
        dst[j] += gain * src[i];
    }
}

inline float Peak(const Buffer& b) {
    float peak = 0;
    for (float v : b)
        peak = std::max(peak, std::fabs(v));
    return peak;
}

inline void ScaleToPeak(Buffer& b, double peakDb) {
    const float peak = Peak(b);
    if (peak <= 0) return;
    const float gain = DbGain(peakDb) / peak;
    for (float& v : b)
        v *= gain;
}

inline float SoftClip(double x) { return static_cast<float>(std::tanh(x)); }

} // namespace SoundTool
