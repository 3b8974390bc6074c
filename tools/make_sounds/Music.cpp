// The background loop: drums, bass, a chord pad and a lead, four sections of 8 bars in
// A minor. Every note is rendered on its own and placed with wrap-around, so whatever rings
// past the last bar sounds again under the first: the loop has no seam.

#include "Clips.h"

#include <span>
#include <string_view>

namespace SoundTool {

namespace {

// The loop is 32 bars of 16 steps, 512 steps in 64 seconds, so a step lasts 0.125 s. kBars has to
// stay four times kBarsPerSection, because the four entries of kSections are picked by bar /
// kBarsPerSection.
constexpr int kBars = 32;
constexpr int kStepsPerBar = 16; // sixteenth notes
constexpr int kBarsPerSection = 8;
constexpr double kSeconds = kBars * 2.0; // 120 BPM in 4/4: two seconds a bar

struct Chord {
    int pc;    // root pitch class, C = 0
    bool minor;
};
constexpr Chord kAm{9, true}, kF{5, false}, kC{0, false}, kG{7, false}, kE{4, false}, kDm{2, true};
// One chord a bar.
constexpr Chord kProgression[kBars] = {
    kAm, kF, kC, kG, kAm, kF, kC, kG,  // A: the theme
    kF,  kG, kAm, kAm, kF, kG, kC, kE, // B: arpeggios
    kC,  kG, kAm, kF, kC, kG, kF, kE,  // C: the chorus
    kDm, kAm, kDm, kE, kDm, kAm, kF, kG // D: the break, turning back to A
};

int ThirdOf(const Chord& c) { return c.minor ? 3 : 4; }
// The + 12 keeps the remainder from going negative for roots below E: C gives 40 + 8 = 48, A gives
// 40 + 5 = 45, and E itself 40.
int BassNote(const Chord& c) { return 40 + (c.pc - 4 + 12) % 12; } // E2 .. D#3
// Chord tone `i` counted up from C4 (0, 1, 2 in the octave of C4; 3.. the octave above).
int ChordTone(const Chord& c, int i) {
    // Folding the tones into one octave and sorting them makes a higher index a higher pitch
    // whatever the root. Index 0 is therefore the chord tone nearest above C, not the root: F
    // major (5, 9, 0) becomes 0, 5, 9.
    int pcs[3] = {c.pc, (c.pc + ThirdOf(c)) % 12, (c.pc + 7) % 12};
    std::sort(pcs, pcs + 3);
    // Rounds down for negative indices too, which keeps the subscript below within 0..2. For i =
    // -1 the octave is -1 and the tone pcs[2], so A minor gives 60 - 12 + 9 = 57; plain division
    // would give octave 0 and read pcs[-1].
    const int octave = i >= 0 ? i / 3 : -((-i + 2) / 3);
    return 60 + 12 * octave + pcs[i - 3 * octave];
}

struct Timeline {
    std::size_t length = Samples(kSeconds);
    std::size_t At(double step) const {
        // Each position is worked out from the full length, so rounding errors do not add up along
        // the loop. At 22.05 kHz a step is 2756.25 samples: step 1 lands on 2756 and step 4
        // exactly on 11025.
        return static_cast<std::size_t>(std::llround(step * static_cast<double>(length) / (kBars * kStepsPerBar)));
    }
    static double StepSeconds() { return kSeconds / (kBars * kStepsPerBar); }
};

// --- Instruments -------------------------------------------------------------------------

Buffer Kick() {
    Buffer b(Samples(0.32));
    Oscillator o;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The pitch drops from 168 Hz towards 48 Hz and has reached about 92 Hz after 30 ms; this
        // fast sweep makes the thump.
        const double hz = 48 + 120 * std::exp(-t / 0.03);
        b[i] = SoftClip(1.5 * o.Sine(hz) * AttackDecay(t, 0.001, 0.16));
    }
    FadeEdges(b, 0.0002, 0.05);
    return b;
}

// Filtered noise over a short 185 Hz tone. The tone's decay is less than half the noise's, so the
// rattle outlasts the body.
Buffer Snare(std::uint32_t seed) {
    Buffer b(Samples(0.22));
    Noise n(seed);
    OnePoleHighPass hp(900);
    OnePoleLowPass lp(7000);
    Oscillator tone;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        b[i] = static_cast<float>(lp(hp(n.White())) * AttackDecay(t, 0.001, 0.075) +
                                  0.5 * tone.Sine(185) * AttackDecay(t, 0.001, 0.035));
    }
    FadeEdges(b, 0.0002, 0.03);
    return b;
}

// The buffer is five decays long: 0.125 s for the closed hat (decay 0.025) and 0.6 s for the open
// one (0.12). Two high-passes in series cut the lows more steeply than one would.
Buffer Hat(double decay, std::uint32_t seed) {
    Buffer b(Samples(decay * 5));
    Noise n(seed);
    OnePoleHighPass hp1(5500), hp2(5500);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        b[i] = static_cast<float>(hp2(hp1(n.White())) * AttackDecay(t, 0.0005, decay));
    }
    FadeEdges(b, 0.0002, 0.01);
    return b;
}

Buffer Crash() {
    Buffer b(Samples(1.8));
    Noise n(0xC2A5);
    OnePoleHighPass hp(3500);
    Biquad ring = Biquad::BandPass(5200, 1.5);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double x = hp(n.White());
        b[i] = static_cast<float>((x + 0.6 * ring(x)) * AttackDecay(t, 0.002, 0.45));
    }
    FadeEdges(b, 0.0002, 0.2);
    return b;
}

Buffer Bass(int note, double gate) {
    Buffer b(Samples(gate + 0.06));
    const double hz = MidiHz(note);
    Oscillator saw, sub;
    Biquad filter = Biquad::LowPass(800, 1.1);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double env = Adsr(t, 0.004, 0.12, 0.55, gate, 0.05);
        // The cutoff is recalculated every 16 samples, which spares most of the filter maths and
        // still sounds like a sweep. Since i = 0 qualifies, the cutoff given to the constructor is
        // replaced before the first sample is filtered.
        if (i % 16 == 0) filter.SetLowPass(220 + 1200 * AttackDecay(t, 0.004, 0.08), 1.1);
        b[i] = static_cast<float>((filter(saw.Saw(hz)) * 0.8 + sub.Sine(hz) * 0.6) * env);
    }
    return b;
}

// The 0.45 s release runs past the gate, so a chord fades out under the slow attack of the next
// one instead of leaving a gap at the bar line.
Buffer PadChord(const Chord& c, double gate) {
    Buffer b(Samples(gate + 0.45));
    const int tones[3] = {c.pc, c.pc + ThirdOf(c), c.pc + 7};
    for (int k = 0; k < 3; ++k) {
        // Each tone moves by octaves into the same twelve notes, so the voices stay close together
        // when the chord changes. A minor (9, 12, 16) becomes 57, 60 and 64. The + 36 keeps the
        // remainder from going negative.
        const double hz = MidiHz(55 + (tones[k] - 7 + 36) % 12); // G3 .. F#4, close voicing
        Oscillator a(0.1 * k), d(0.5 + 0.1 * k);
        OnePoleLowPass lp1(1100), lp2(1100);
        for (std::size_t i = 0; i < b.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double env = Adsr(t, 0.18, 0.6, 0.8, gate, 0.45);
            // The three voices add up in one buffer, hence about a third of the level for each.
            // The two saws of a voice are 0.8% apart and beat slowly, nearly twice a second at 220
            // Hz.
            b[i] += static_cast<float>(lp2(lp1(a.Saw(hz * 1.004) + d.Saw(hz * 0.996))) * env * 0.33);
        }
    }
    return b;
}

enum class LeadVoice { Whistle, Pluck, Saws, Bell };

Buffer Lead(LeadVoice voice, int note, double gate) {
    const double hz = MidiHz(note);
    const double release = voice == LeadVoice::Bell ? 0.6 : voice == LeadVoice::Pluck ? 0.05 : 0.1;
    Buffer b(Samples(gate + release));
    Oscillator a, d(0.3), m;
    Biquad filter = Biquad::LowPass(3000, 0.8);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Vibrato starts 0.15 s into the note and is full at 0.35 s, so short notes stay almost
        // straight. Only Whistle and Saws use it.
        const double vibrato = 1 + 0.005 * std::sin(kTwoPi * 5.2 * t) * std::clamp((t - 0.15) / 0.2, 0.0, 1.0);
        double v = 0;
        switch (voice) {
        case LeadVoice::Whistle:
            v = filter(a.Square(hz * vibrato) * 0.6) * Adsr(t, 0.012, 0.2, 0.65, gate, release);
            break;
        case LeadVoice::Pluck: {
            const double env = AttackDecay(t, 0.002, 0.13) * (t < gate + release ? 1.0 : 0.0);
            if (i % 16 == 0) filter.SetLowPass(500 + 3800 * env, 1.2);
            v = filter(a.Saw(hz)) * env;
            break;
        }
        case LeadVoice::Saws:
            v = filter(a.Saw(hz * vibrato * 1.005) + d.Saw(hz * vibrato * 0.995) + 0.35 * m.Square(hz * 2)) * 0.5 *
                Adsr(t, 0.02, 0.3, 0.7, gate, release);
            break;
        // The bell rings by its own decay; the gate only decides where the buffer ends. The
        // modulation shrinks with the envelope, so the tone starts bright and settles towards a
        // plain sine.
        case LeadVoice::Bell: {
            const double env = AttackDecay(t, 0.002, 0.45);
            v = std::sin(kTwoPi * hz * t + 2.2 * env * m.Sine(hz * 2)) * env;
            break;
        }
        }
        b[i] = static_cast<float>(v);
    }
    // The bell has no release in its envelope, so this fade is what keeps its cut-off end from
    // clicking.
    FadeEdges(b, 0.0005, 0.02);
    return b;
}

// --- Parts ---------------------------------------------------------------------------------

struct Note {
    int step; // in sixteenths from the phrase's start
    int length;
    int value; // a chord-tone index (lead) or semitones above the root (bass)
};

// The spans and string views own nothing: they point at the constant arrays below and at string
// literals, which live as long as the program.
struct Section {
    LeadVoice lead;
    float leadLevel;
    std::span<const Note> phrase;  // two bars, for phrases 1..3
    std::span<const Note> ending;  // two bars, the section's last phrase
    int phraseLift[4];             // chord-tone offset per phrase, for variety
    std::span<const Note> bass;    // one bar
    std::string_view kick[2], snare, hats, openHats; // one bar each; kick[1] in bars 5..8
    float padLevel;
};

// Steps must stay below 32. The bar a note starts in picks its chord, so a step of 32 in the last
// phrase would read past kProgression. The first note, value 4 over A minor, comes out as 72 + 4 =
// 76.
constexpr Note kThemeA[] = {{0, 3, 4}, {3, 3, 5}, {6, 2, 4}, {8, 8, 3}, {16, 2, 2}, {18, 2, 3}, {20, 4, 4}, {24, 6, 2}};
constexpr Note kThemeAEnd[] = {{0, 3, 4}, {3, 3, 5}, {6, 2, 6}, {8, 8, 5}, {16, 4, 4}, {20, 4, 3}, {24, 8, 3}};
constexpr Note kArpB[] = {{0, 2, 3},  {2, 2, 4},  {4, 2, 5},  {6, 2, 6},  {8, 2, 5},  {10, 2, 4},
                          {12, 2, 3}, {14, 2, 4}, {16, 2, 5}, {18, 2, 6}, {20, 2, 7}, {22, 2, 6},
                          {24, 2, 5}, {26, 2, 4}, {28, 2, 5}, {30, 2, 3}};
constexpr Note kArpBEnd[] = {{0, 2, 3},  {2, 2, 4},  {4, 2, 5},  {6, 2, 6},  {8, 2, 7},  {10, 2, 6},
                             {12, 2, 5}, {14, 2, 4}, {16, 2, 3}, {18, 2, 4}, {20, 2, 5}, {22, 2, 6},
                             {24, 4, 7}, {28, 4, 6}};
constexpr Note kChorusC[] = {{0, 6, 6}, {6, 2, 5}, {8, 4, 4}, {12, 4, 5}, {16, 6, 4}, {22, 2, 3}, {24, 8, 4}};
constexpr Note kChorusCEnd[] = {{0, 4, 6}, {4, 4, 5}, {8, 8, 4}, {16, 4, 3}, {20, 4, 4}, {24, 8, 3}};
constexpr Note kBellD[] = {{0, 6, 5}, {6, 2, 4}, {8, 8, 3}, {16, 6, 4}, {22, 2, 3}, {24, 8, 2}};
constexpr Note kBellDEnd[] = {{0, 4, 3}, {4, 4, 4}, {8, 8, 5}, {16, 16, 4}};

// Values are semitones, so 7 is the fifth and 12 the octave of whichever chord the bar has; one
// pattern fits major and minor alike.
constexpr Note kBassA[] = {{0, 2, 0}, {2, 2, 0}, {4, 2, 12}, {6, 2, 0}, {8, 2, 0}, {10, 2, 0}, {12, 2, 12}, {14, 2, 7}};
constexpr Note kBassB[] = {{0, 6, 0}, {6, 2, 0}, {8, 4, 7}, {12, 4, 12}};
constexpr Note kBassC[] = {{0, 2, 0}, {2, 2, 0}, {4, 2, 0}, {6, 2, 0}, {8, 2, 0}, {10, 2, 0}, {12, 2, 7}, {14, 2, 12}};
constexpr Note kBassD[] = {{0, 12, 0}, {12, 4, 7}};

const Section kSections[4] = {
    {LeadVoice::Whistle, 0.30f, kThemeA, kThemeAEnd, {0, 1, 0, 0}, kBassA,
     {"x.......x.......", "x.......x.x....."}, "....x.......x...", "x.x.x.x.x.x.x.x.", "................", 0.5f},
    {LeadVoice::Pluck, 0.26f, kArpB, kArpBEnd, {0, 0, 1, 0}, kBassB,
     {"x.....x...x.....", "x.....x...x...x."}, "....x.......x...", "x.x.x.x.x.x.x...", "..............x.", 0.5f},
    {LeadVoice::Saws, 0.30f, kChorusC, kChorusCEnd, {0, 1, 0, 0}, kBassC,
     {"x...x...x...x...", "x...x...x...x..."}, "....x.......x...", "xxxxxxxxxxxxxxxx", "................", 0.7f},
    {LeadVoice::Bell, 0.34f, kBellD, kBellDEnd, {0, 1, -1, 0}, kBassD,
     {"x...............", "x.......x......."}, "............x...", "................", "..x...x...x...x.", 1.0f},
};

} // namespace

Buffer MakeMusicLoop() {
    const Timeline time;
    Buffer out(time.length);
    const double step = Timeline::StepSeconds();
    const Buffer kick = Kick();
    const Buffer crash = Crash();
    // Supplies a fresh seed for each snare and hat, so repeated hits differ. Seeds are drawn in
    // playing order: adding or removing one hit changes the noise of those after it.
    Noise n(0x50A6);

    for (int bar = 0; bar < kBars; ++bar) {
        const Section& section = kSections[bar / kBarsPerSection];
        const int inSection = bar % kBarsPerSection;
        const Chord& chord = kProgression[bar];
        const int barStep = bar * kStepsPerBar;
        // A pattern shorter than a bar counts as silent past its end.
        auto hit = [&](std::string_view pattern, int s) { return s < static_cast<int>(pattern.size()) && pattern[static_cast<std::size_t>(s)] == 'x'; };

        // Drums. The last bar of each section ends on a snare run into the next one.
        const std::string_view kickPattern = section.kick[inSection < 4 ? 0 : 1];
        const bool fill = inSection == kBarsPerSection - 1;
        for (int s = 0; s < kStepsPerBar; ++s) {
            const std::size_t at = time.At(barStep + s);
            if (hit(kickPattern, s)) MixInto(out, kick, at, 0.85f, true);
            // In the fill, steps 12 to 15 all sound, at 0.5, 0.40, 0.45 and 0.50: an accent, then
            // a rise. A hit already in the pattern at step 12 is not doubled.
            if (hit(section.snare, s) || (fill && s >= 12))
                MixInto(out, Snare(n.Next()), at, fill && s > 12 ? 0.35f + 0.05f * static_cast<float>(s - 12) : 0.5f, true);
            // Hats between the eighths are softer, which gives the running sixteenths of the
            // chorus their pulse.
            if (hit(section.hats, s)) MixInto(out, Hat(0.025, n.Next()), at, s % 2 == 0 ? 0.16f : 0.09f, true);
            if (hit(section.openHats, s)) MixInto(out, Hat(0.12, n.Next()), at, 0.12f, true);
        }
        if (inSection == 0) MixInto(out, crash, time.At(barStep), 0.22f, true);

        // Bass and pad follow the bar's chord.
        for (const Note& b : section.bass)
            MixInto(out, Bass(BassNote(chord) + b.value, b.length * step * 0.92), time.At(barStep + b.step), 0.5f, true);
        MixInto(out, PadChord(chord, kStepsPerBar * step), time.At(barStep), 0.13f * section.padLevel, true);

        // The lead, two bars a phrase; a note takes its pitch from the bar it starts in.
        if (inSection % 2 == 0) {
            const int phrase = inSection / 2;
            const auto notes = phrase == 3 ? section.ending : section.phrase;
            for (const Note& note : notes) {
                // Step 18, for example, is in the phrase's second bar and so takes the chord of
                // bar + 1.
                const Chord& under = kProgression[bar + note.step / kStepsPerBar];
                const int pitch = ChordTone(under, note.value + section.phraseLift[phrase]);
                // The gate is 90% of the written length, so repeated pitches are heard as separate
                // notes.
                MixInto(out, Lead(section.lead, pitch, note.length * step * 0.9), time.At(barStep + note.step),
                        section.leadLevel, true);
            }
        }
    }
    // The level is set last, once wrapped tails have been added to the opening bars. The edges are
    // not faded, since that would put a dip at the loop point.
    ScaleToPeak(out, -3.0);
    return out;
}

} // namespace SoundTool
