// The result screens' jingles.

#include "Clips.h"

namespace SoundTool {

namespace {

// A brassy note: two slightly detuned saws and a square an octave down, through a low-pass
// that opens with the attack; a touch of late vibrato on long notes.
Buffer BrassNote(double note, double gate, double release, double brightness) {
    Buffer b(Samples(gate + release));
    const double hz = MidiHz(note);
    Oscillator a, c(0.37), sub(0.11);
    Biquad filter = Biquad::LowPass(1000, 0.9);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double env = Adsr(t, 0.012, 0.18, 0.7, gate, release);
        const double vibrato = 1 + 0.004 * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, t / 0.4);
        if (i % 16 == 0) filter.SetLowPass(600 + brightness * 3400 * (0.35 + 0.65 * env), 0.9);
        const double raw = a.Saw(hz * vibrato * 1.003) + c.Saw(hz * vibrato * 0.997) + 0.5 * sub.Square(hz * 0.5);
        b[i] = static_cast<float>(filter(raw) * env * 0.3);
    }
    return b;
}

// A round, muted note for the fail figure: a triangle-like tone from a filtered square,
// falling in pitch by `droop` semitones over its length.
Buffer MutedNote(double note, double gate, double release, double droop) {
    Buffer b(Samples(gate + release));
    Oscillator o, d(0.5);
    Biquad filter = Biquad::LowPass(900, 0.7);
    const double length = gate + release;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double bend = MidiHz(note - droop * (t / length) * (t / length));
        const double env = Adsr(t, 0.015, 0.25, 0.6, gate, release);
        const double wah = 500 + 900 * env;
        if (i % 16 == 0) filter.SetLowPass(wah, 1.2);
        b[i] = static_cast<float>(filter(o.Square(bend) + 0.6 * d.Saw(bend * 1.004)) * env * 0.35);
    }
    return b;
}

} // namespace

Buffer MakeWinFanfare() {
    // C major up to the octave, then the full chord held, with a bell on top.
    Buffer out(Samples(1.75));
    const double notes[] = {72, 76, 79, 84};
    const double step = 0.11;
    for (int i = 0; i < 4; ++i)
        MixInto(out, BrassNote(notes[i], 0.09, 0.12, 0.8), Samples(step * i), 1.0f);
    const double chordAt = step * 4;
    for (double note : {60.0, 67.0, 72.0, 76.0, 79.0, 84.0})
        MixInto(out, BrassNote(note, 0.75, 0.5, note >= 76 ? 1.0 : 0.6), Samples(chordAt), 0.55f);
    // Sparkle: a sine bell two octaves up on the chord's arrival.
    Buffer bell(Samples(0.9));
    Oscillator modulator;
    for (std::size_t i = 0; i < bell.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double env = AttackDecay(t, 0.002, 0.22);
        const double mod = modulator.Sine(MidiHz(96) * 3.5) * 2.0 * env;
        bell[i] = static_cast<float>(std::sin(kTwoPi * (static_cast<double>(i) * MidiHz(96) / kRate) + mod) * env);
    }
    MixInto(out, bell, Samples(chordAt), 0.12f);
    FadeEdges(out, 0.001, 0.08);
    ScaleToPeak(out, -3.0);
    return out;
}

Buffer MakeFailSting() {
    // C minor falling: G, E-flat, D, then a long C that sags.
    Buffer out(Samples(1.6));
    struct Step {
        double note, at, gate, droop;
    };
    const Step steps[] = {{67, 0.00, 0.18, 0}, {63, 0.24, 0.18, 0}, {62, 0.48, 0.18, 0}, {60, 0.72, 0.55, 1.2}};
    for (const Step& s : steps) {
        MixInto(out, MutedNote(s.note, s.gate, 0.25, s.droop), Samples(s.at), 1.0f);
        MixInto(out, MutedNote(s.note - 12, s.gate, 0.25, s.droop), Samples(s.at), 0.45f);
    }
    FadeEdges(out, 0.001, 0.1);
    ScaleToPeak(out, -3.0);
    return out;
}

} // namespace SoundTool
