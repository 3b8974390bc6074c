// Short interface ticks and the fight's impacts.

#include "Clips.h"

namespace SoundTool {

Buffer MakeButtonClick() {
    // A bright filtered tick: a band of noise with a short ping under it, ~20 ms.
    Buffer b(Samples(0.020));
    Noise noise(0xC11C);
    Biquad band = Biquad::BandPass(3400, 1.4);
    Oscillator ping;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double tick = band(noise.White()) * AttackDecay(t, 0.0008, 0.0025);
        const double tone = ping.Sine(1900) * AttackDecay(t, 0.0005, 0.004);
        b[i] = static_cast<float>(1.6 * tick + 0.55 * tone);
    }
    FadeEdges(b, 0.0003, 0.003);
    ScaleToPeak(b, -3.0);
    return b;
}

Buffer MakeFlipperClick() {
    // A lower, woody knock (two inharmonic partials) with a little noise, ~28 ms.
    Buffer b(Samples(0.028));
    Noise noise(0xF11B);
    Biquad band = Biquad::BandPass(2100, 2.0);
    Oscillator a, c;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double body = (a.Sine(880) + 0.6 * c.Sine(1390)) * AttackDecay(t, 0.0006, 0.006);
        const double tick = band(noise.White()) * AttackDecay(t, 0.0004, 0.002);
        b[i] = static_cast<float>(0.7 * body + 1.2 * tick);
    }
    FadeEdges(b, 0.0003, 0.005);
    ScaleToPeak(b, -3.0);
    return b;
}

namespace {

struct Impact {
    double seconds;      // clip length
    double thumpFrom;    // sine thump: start pitch (Hz)
    double thumpTo;      // and where it falls to
    double thumpFall;    // pitch fall time constant (s)
    double thumpDecay;   // amplitude decay (s)
    double noiseHz;      // centre of the noise burst
    double noiseDecay;   // its decay (s)
    double noiseLevel;
    double smackLevel;   // bright transient on contact
    double drive;        // saturation before levelling
    std::uint32_t seed;
};

Buffer RenderImpact(const Impact& p) {
    Buffer b(Samples(p.seconds));
    Noise noise(p.seed);
    Biquad burst = Biquad::BandPass(p.noiseHz, 0.8);
    OnePoleHighPass smack(2800);
    Oscillator thump;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double hz = p.thumpTo + (p.thumpFrom - p.thumpTo) * std::exp(-t / p.thumpFall);
        const double low = thump.Sine(hz) * AttackDecay(t, 0.001, p.thumpDecay);
        const double n = noise.White();
        const double body = burst(n) * AttackDecay(t, 0.0008, p.noiseDecay) * p.noiseLevel;
        const double crack = smack(n) * AttackDecay(t, 0.0003, 0.004) * p.smackLevel;
        b[i] = SoftClip(p.drive * (low + body + crack));
    }
    FadeEdges(b, 0.0008, 0.03);
    ScaleToPeak(b, -3.0);
    return b;
}

} // namespace

Buffer MakePunch(int variant) {
    // Pitch steps between strikes: the ear hears them as different hits of one fighter.
    static const double kPitch[] = {1.0, 0.87, 1.16};
    const double f = kPitch[static_cast<std::size_t>(variant) % 3];
    return RenderImpact({.seconds = 0.26,
                         .thumpFrom = 150 * f,
                         .thumpTo = 55 * f,
                         .thumpFall = 0.028,
                         .thumpDecay = 0.085,
                         .noiseHz = 1300 * f,
                         .noiseDecay = 0.022,
                         .noiseLevel = 1.4,
                         .smackLevel = 0.6,
                         .drive = 1.6,
                         .seed = 0xB0C5u + static_cast<std::uint32_t>(variant)});
}

Buffer MakeHeavyHit(int variant) {
    static const double kPitch[] = {1.0, 0.9};
    const double f = kPitch[static_cast<std::size_t>(variant) % 2];
    return RenderImpact({.seconds = 0.48,
                         .thumpFrom = 120 * f,
                         .thumpTo = 40 * f,
                         .thumpFall = 0.05,
                         .thumpDecay = 0.17,
                         .noiseHz = 750 * f,
                         .noiseDecay = 0.06,
                         .noiseLevel = 1.8,
                         .smackLevel = 0.9,
                         .drive = 2.4,
                         .seed = 0x4EA7u + static_cast<std::uint32_t>(variant)});
}

Buffer MakeBodyThud() {
    // A body meeting the mat: low, dull, little crack.
    Buffer b = RenderImpact({.seconds = 0.36,
                             .thumpFrom = 90,
                             .thumpTo = 45,
                             .thumpFall = 0.04,
                             .thumpDecay = 0.12,
                             .noiseHz = 420,
                             .noiseDecay = 0.05,
                             .noiseLevel = 1.6,
                             .smackLevel = 0.15,
                             .drive = 1.8,
                             .seed = 0x7D0Du});
    ScaleToPeak(b, -4.0);
    return b;
}

} // namespace SoundTool
