// The arena crowd: voices from a pulse through vowel formants, and filtered noise beds.

#include "Clips.h"

#include <array>

namespace SoundTool {

namespace {

struct Vowel {
    double f1, f2, f3;
};
constexpr Vowel kA{730, 1090, 2440};
constexpr Vowel kE{530, 1840, 2480};
constexpr Vowel kI{300, 2250, 2950};
constexpr Vowel kO{570, 840, 2410};
constexpr Vowel kU{320, 870, 2240};

Vowel Mix(const Vowel& a, const Vowel& b, double k) {
    return {a.f1 + (b.f1 - a.f1) * k, a.f2 + (b.f2 - a.f2) * k, a.f3 + (b.f3 - a.f3) * k};
}

// Three formant resonators in parallel.
class Formants {
public:
    void Set(const Vowel& v) {
        _bands[0].SetBandPass(v.f1, 7);
        _bands[1].SetBandPass(v.f2, 12);
        _bands[2].SetBandPass(v.f3, 16);
    }
    double operator()(double x) { return _bands[0](x) + 0.7 * _bands[1](x) + 0.35 * _bands[2](x); }

private:
    std::array<Biquad, 3> _bands;
};

struct Shout {
    double pitch;     // Hz at the start
    double seconds;   // voiced length
    Vowel from, to;   // the vowel glides from one to the other
    double breath;    // level of the "h" before the voice
    std::uint32_t seed;
};

// One voice shouting one syllable ("hey", "woo", "ah" by its vowels).
Buffer RenderShout(const Shout& s) {
    const double onset = s.breath > 0 ? 0.05 : 0.0;
    Buffer b(Samples(onset + s.seconds + 0.05));
    Noise noise(s.seed);
    Oscillator glottis(noise.Uniform(0, 1));
    Formants formants;
    // A voice's source falls off towards the top like a real one's, and the mouth's
    // resonances do not pass hiss: both filters keep the shout out of the high band.
    OnePoleLowPass glottalTilt(700);
    Biquad mouth = Biquad::LowPass(3800, 0.7);
    const double vibratoHz = noise.Uniform(4.5, 6.5);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double v = (t - onset) / s.seconds; // 0..1 through the voiced part
        if (i % 32 == 0) formants.Set(Mix(s.from, s.to, std::clamp((v - 0.45) / 0.55, 0.0, 1.0)));
        // A shout rises a little then falls away.
        const double contour = 1 + 0.12 * std::sin(kPi * std::clamp(v, 0.0, 1.0)) - 0.1 * std::max(0.0, v - 0.6);
        const double hz = s.pitch * contour * (1 + 0.01 * std::sin(kTwoPi * vibratoHz * t));
        const double voiced = v < 0 ? 0 : Adsr(t - onset, 0.03, 0.2, 0.75, s.seconds * 0.85, s.seconds * 0.2);
        const double h = s.breath * AttackDecay(t, 0.015, 0.035);
        const double source = 3 * glottalTilt(glottis.Saw(hz)) * voiced + noise.White() * (h + 0.08 * voiced);
        b[i] = static_cast<float>(mouth(formants(source)));
    }
    return b;
}

// Filtered noise shaped like an open vowel: the roar of many voices at once.
Buffer RenderRoar(double seconds, std::uint32_t seed) {
    Buffer b(Samples(seconds));
    Noise noise(seed);
    Formants formants;
    formants.Set(kA);
    Biquad soften = Biquad::LowPass(2800, 0.7);
    OnePoleLowPass body(900);
    for (float& v : b) {
        const double x = noise.White();
        v = static_cast<float>(soften(formants(x) + 0.6 * body(x)));
    }
    return b;
}

Vowel RandomVowel(Noise& n) {
    static const Vowel kVowels[] = {kA, kE, kI, kO, kU};
    return kVowels[n.Next() % 5];
}

} // namespace

Buffer MakeCheer(int variant) {
    const double seconds = 2.7;
    Buffer out(Samples(seconds));
    Noise n(0xC4EE0u + static_cast<std::uint32_t>(variant) * 7919u);

    // The swell: up in 0.35 s, held, then down to nothing by the end, with a slow wobble.
    Buffer roar = RenderRoar(seconds, n.Next());
    const double wobble = n.Uniform(0, kTwoPi);
    for (std::size_t i = 0; i < roar.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double rise = std::min(1.0, t / 0.35);
        const double fall = t < 1.1 ? 1.0 : std::max(0.0, 1 - (t - 1.1) / (seconds - 1.1));
        const double env = rise * rise * (3 - 2 * rise) * fall * fall;
        roar[i] *= static_cast<float>(env * (1 + 0.18 * std::sin(kTwoPi * 2.7 * t + wobble)));
    }
    MixInto(out, roar, 0, 0.7f);

    // Sustained yells under the roar.
    for (int v = 0; v < 18; ++v) {
        const double pitch = n.Uniform(0, 1) < 0.5 ? n.Uniform(130, 210) : n.Uniform(230, 380);
        const Vowel vowel = n.Uniform(0, 1) < 0.6 ? kA : kO;
        const Shout yell{pitch, n.Uniform(0.9, 1.6), vowel, vowel, 0.0, n.Next()};
        MixInto(out, RenderShout(yell), Samples(n.Uniform(0.05, 0.4)), 0.10f);
    }
    // "Hey!" shouted together, a little ragged; the second cheer shouts it twice.
    const double heyAt[] = {0.18, 0.72};
    const int heys = variant == 0 ? 1 : 2;
    for (int k = 0; k < heys; ++k)
        for (int v = 0; v < 12; ++v) {
            const double pitch = n.Uniform(0, 1) < 0.55 ? n.Uniform(120, 200) : n.Uniform(220, 330);
            const Shout hey{pitch, n.Uniform(0.26, 0.36), kE, kI, 0.9, n.Next()};
            MixInto(out, RenderShout(hey), Samples(heyAt[k] + n.Uniform(0, 0.06)), 0.16f);
        }
    if (variant != 0) {
        // A two-finger whistle: up, then a falling tail.
        Buffer whistle(Samples(0.9));
        Oscillator o;
        for (std::size_t i = 0; i < whistle.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double hz = t < 0.25 ? 1900 + 900 * t / 0.25 : 2800 - 700 * (t - 0.25) / 0.65;
            const double env = Adsr(t, 0.03, 0.3, 0.8, 0.7, 0.2);
            whistle[i] = static_cast<float>(o.Sine(hz * (1 + 0.006 * std::sin(kTwoPi * 7 * t))) * env);
        }
        MixInto(out, whistle, Samples(0.35), 0.07f);
    }
    FadeEdges(out, 0.01, 0.15);
    ScaleToPeak(out, -4.0);
    return out;
}

Buffer MakeCrowdMurmur() {
    // 12 s: long enough not to be heard as a loop, short enough to keep in memory.
    const double seconds = 12.0;
    const std::size_t length = Samples(seconds);
    const std::size_t overlap = Samples(1.0);
    Noise n(0x3A3A);

    // A bed of low, muffled voices: noise through a soft vowel, with slow swells whose
    // periods divide the loop, so the loop point falls mid-swell without a seam.
    Buffer bed(length + overlap);
    Formants formants;
    formants.Set(Mix(kA, kO, 0.5));
    Biquad muffle = Biquad::LowPass(1500, 0.7), muffleMore = Biquad::LowPass(1500, 0.7);
    OnePoleLowPass body(500);
    for (float& v : bed) {
        const double x = n.White();
        v = static_cast<float>(muffleMore(muffle(formants(x) + 0.8 * body(x))));
    }
    // Crossfade the tail over the head: the bed's last sample runs straight into its first.
    Buffer out(length);
    for (std::size_t i = 0; i < length; ++i)
        out[i] = bed[i];
    for (std::size_t i = 0; i < overlap; ++i) {
        const double k = static_cast<double>(i) / static_cast<double>(overlap);
        out[i] = static_cast<float>(std::sqrt(k) * bed[i] + std::sqrt(1 - k) * bed[length + i]);
    }
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double swell = 1 + 0.25 * std::sin(kTwoPi * t * 2 / seconds) + 0.15 * std::sin(kTwoPi * t * 5 / seconds + 1.3);
        out[i] *= static_cast<float>(swell);
    }
    // Babble: short syllables from scattered voices, each placed with wrap-around.
    for (int s = 0; s < 150; ++s) {
        const double pitch = n.Uniform(0, 1) < 0.6 ? n.Uniform(100, 180) : n.Uniform(190, 290);
        const Shout syllable{pitch, n.Uniform(0.1, 0.28), RandomVowel(n), RandomVowel(n), 0.0, n.Next()};
        MixInto(out, RenderShout(syllable), static_cast<std::size_t>(n.Uniform(0, 1) * static_cast<double>(length)),
                0.05f, true);
    }
    ScaleToPeak(out, -9.0);
    return out;
}

} // namespace SoundTool
