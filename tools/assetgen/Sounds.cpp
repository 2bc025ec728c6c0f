// The game's sounds, synthesised: card slides and chip clacks from filtered noise, jingles from
// bell and electric-piano tones, and a soft lounge loop for the background music.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Catalog.h"

namespace assetgen {

namespace {

// Must equal the sample rate set in encodeMp3, or the sounds would play at the wrong pitch and
// speed.
const double kRate = 44100.0;
const double kTwoPi = 2 * M_PI;

using Mono = std::vector<float>;

// The length is cut to whole samples: 0.09 s gives 3969. Generators start from this buffer, and
// their time t stays below the given seconds.
Mono silence(double seconds) {
    return Mono(size_t(seconds * kRate), 0.0f);
}

// Note 69 is 440 Hz and each 12 steps double it, so 81 is 880 Hz and 60 about 261.6 Hz.
double midiHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// Second-order band-pass (constant peak gain), for noise colouring.
struct BandPass {
    // Coefficients, then the last two inputs and outputs. The middle input coefficient of this
    // filter is zero, so there is no b1. set() leaves the history alone, which lets slide() retune
    // while running without a jump.
    double b0 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    void set(double freq, double q) {
        double w = kTwoPi * freq / kRate, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
        b0 = alpha / a0;
        b2 = -alpha / a0;
        a1 = -2 * std::cos(w) / a0;
        a2 = (1 - alpha) / a0;
    }
    double run(double x) {
        double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// A low-pass that moves y part of the way to each new input. The nearer a is to 1, the duller the
// sound: 900 Hz gives about 0.88. A constant input passes at full level.
struct OnePole {
    double a = 0, y = 0;
    void set(double freq) { a = std::exp(-kTwoPi * freq / kRate); }
    double low(double x) { return y = (1 - a) * x + a * y; }
};

// Adds src from `at` seconds on, which must not be negative. Whatever runs past the end of out is
// cut, so callers size the buffer for the last sound. Sums may pass 1.0 until a later step sets
// the level.
void mixInto(Mono& out, const Mono& src, double at, double gain) {
    size_t start = size_t(at * kRate);
    for (size_t i = 0; i < src.size() && start + i < out.size(); ++i) out[start + i] += float(src[i] * gain);
}

// A swish of coloured noise whose centre frequency glides from f0 to f1.
Mono slide(double seconds, double f0, double f1, double attack, uint32_t seed) {
    Mono m = silence(seconds);
    Lcg rng(seed);
    BandPass bp;
    for (size_t i = 0; i < m.size(); ++i) {
        double t = i / kRate, u = t / seconds;
        // Retuning each 32 samples, about 0.7 ms, saves work and is still too fine to hear as
        // steps.
        if (i % 32 == 0) bp.set(f0 + (f1 - f0) * u, 1.1);
        // A straight rise over the attack times a curve that reaches zero at the end. u stays
        // below 1, so pow never gets a negative base.
        double env = std::min(1.0, t / attack) * std::pow(1 - u, 1.6);
        m[i] = float(bp.run(rng.signedUnit()) * env * 2.2);
    }
    return m;
}

// A short hard click: the snap of a card or the edge of a chip.
Mono click(double seconds, double freq, double decay, uint32_t seed) {
    Mono m = silence(seconds);
    Lcg rng(seed);
    BandPass bp;
    bp.set(freq, 2.0);
    for (size_t i = 0; i < m.size(); ++i) {
        double t = i / kRate;
        // decay is the time in seconds for the level to fall to about 37 %, so it, more than the
        // buffer length, decides how short the click sounds.
        m[i] = float(bp.run(rng.signedUnit()) * std::exp(-t / decay) * 3.0);
    }
    return m;
}

// Two chips touching: a few inharmonic ringing partials over a click.
Mono clack(double pitch, uint32_t seed) {
    // The click also sets the length of the buffer; 0.12 s leaves the slowest partial, with a
    // decay of 0.018 s, time to die away. pitch scales the click and the partials together.
    Mono m = click(0.12, 5200 * pitch, 0.004, seed);
    const double partials[3] = {3100, 4700, 6900};
    const double gains[3] = {0.5, 0.35, 0.2};
    for (size_t i = 0; i < m.size(); ++i) {
        double t = i / kRate;
        for (int p = 0; p < 3; ++p)
            m[i] += float(gains[p] * std::sin(kTwoPi * partials[p] * pitch * t) *
                          std::exp(-t / (0.018 - 0.004 * p)));
    }
    return m;
}

// Bell: inharmonic partials with their own decays.
Mono bell(double freq, double seconds, double brightness = 1.0) {
    // The ratios are not whole numbers, which gives the metallic sound, and higher partials die
    // sooner, so the tone mellows as it rings. brightness scales all partials but the lowest.
    Mono m = silence(seconds);
    const double ratio[4] = {1.0, 2.76, 5.4, 8.93};
    const double gain[4] = {1.0, 0.45 * brightness, 0.22 * brightness, 0.1 * brightness};
    const double decay[4] = {0.45, 0.22, 0.12, 0.07};
    for (size_t i = 0; i < m.size(); ++i) {
        double t = i / kRate, v = 0;
        for (int p = 0; p < 4; ++p)
            v += gain[p] * std::sin(kTwoPi * freq * ratio[p] * t) * std::exp(-t / decay[p]);
        // A 2 ms rise keeps the attack sharp without a step. There is no release, so a short bell
        // is cut off while still ringing.
        m[i] = float(v * std::min(1.0, t / 0.002) * 0.5);
    }
    return m;
}

// Electric piano: a two-operator FM tone whose brightness fades as it rings.
Mono epiano(double freq, double seconds, double decay = 0.9) {
    Mono m = silence(seconds);
    for (size_t i = 0; i < m.size(); ++i) {
        double t = i / kRate;
        // The modulator runs at the note's own frequency, so the overtones stay in tune. The index
        // falls from 1.85 towards 0.25, which takes the edge off the sound after the strike.
        double index = 1.6 * std::exp(-t * 5.0) + 0.25;
        double v = std::sin(kTwoPi * freq * t + index * std::sin(kTwoPi * freq * t));
        v += 0.15 * std::sin(kTwoPi * freq * 2 * t) * std::exp(-t * 3);
        double env = std::min(1.0, t / 0.004) * std::exp(-t / decay);
        // The last 50 ms run down to zero, so a note that is still sounding can end without a
        // click.
        double release = std::min(1.0, (seconds - t) / 0.05);
        m[i] = float(v * env * release * 0.45);
    }
    return m;
}

// Soft plucked bass.
Mono bass(double freq, double seconds) {
    Mono m = silence(seconds);
    OnePole lp;
    lp.set(900);
    for (size_t i = 0; i < m.size(); ++i) {
        double t = i / kRate;
        // The overtones fade faster than the root, so the pluck is bright for a moment and then
        // round; the low-pass softens it further.
        double v = std::sin(kTwoPi * freq * t) + 0.35 * std::sin(kTwoPi * 2 * freq * t) * std::exp(-t * 6) +
                   0.1 * std::sin(kTwoPi * 3 * freq * t) * std::exp(-t * 10);
        double env = std::min(1.0, t / 0.006) * std::exp(-t * 2.2) * std::min(1.0, (seconds - t) / 0.04);
        m[i] = float(lp.low(v) * env * 0.5);
    }
    return m;
}

// Warm pad: detuned sines with a slow swell.
Mono pad(const std::vector<double>& notes, double seconds, double attack, double release) {
    Mono m = silence(seconds);
    for (double n : notes) {
        double f = midiHz(n);
        // Each note is played by two sines 0.18 % below and above its pitch. At 440 Hz they drift
        // against each other about 1.6 times a second, which gives the slow shimmer.
        for (double d : {-0.0018, 0.0018}) {
            double ff = f * (1 + d);
            for (size_t i = 0; i < m.size(); ++i) {
                double t = i / kRate;
                double env = std::min(1.0, t / attack) * std::min(1.0, (seconds - t) / release);
                // Smooths the straight ramps into an S-curve: 0 and 1 stay, 0.5 stays 0.5, and the
                // corners are rounded.
                env = env * env * (3 - 2 * env);
                double v = std::sin(kTwoPi * ff * t) + 0.12 * std::sin(kTwoPi * 2 * ff * t);
                m[i] += float(v * env * 0.05);
            }
        }
    }
    return m;
}

Mono brush(double seconds, double gain, uint32_t seed) {
    Mono m = silence(seconds);
    Lcg rng(seed);
    BandPass bp;
    bp.set(5200, 0.7);
    for (size_t i = 0; i < m.size(); ++i) {
        double t = i / kRate;
        // The decay follows the length, so at the end the noise has dropped to about 4 % whatever
        // the duration.
        double env = std::min(1.0, t / 0.01) * std::exp(-t / (seconds * 0.3));
        m[i] = float(bp.run(rng.signedUnit()) * env * gain);
    }
    return m;
}

// Smooth ends (no clicks) and a common peak level.
void finish(Mono& m, double peak) {
    // Raised-cosine fades of 5 ms at both ends.
    size_t fade = std::min(m.size() / 4, size_t(0.005 * kRate));
    // The fade is 220 samples, or a quarter of a very short sound so that the two ends cannot
    // overlap. It must come before the peak is measured, since it may lower the loudest sample.
    for (size_t i = 0; i < fade; ++i) {
        double s = std::sin(0.5 * M_PI * double(i) / fade);
        float g = float(s * s);
        m[i] *= g;
        m[m.size() - 1 - i] *= g;
    }
    float maxAbs = 0;
    for (float v : m) maxAbs = std::max(maxAbs, std::fabs(v));
    // An all-silent buffer is left as it is, which avoids dividing by zero.
    if (maxAbs > 0)
        for (float& v : m) v *= float(peak / maxAbs);
    // A few milliseconds of silence at both ends keep the encoder's pre-echo off the first and
    // the last samples.
    size_t pad = size_t(0.004 * kRate);
    // Added after the fades and the scaling, 176 samples at each end, so the result is 8 ms longer
    // than the buffer the effect asked for.
    m.insert(m.begin(), pad, 0.0f);
    m.insert(m.end(), pad, 0.0f);
}

// Note i starts at i * step and rings to the end of the buffer, so all starts must lie before
// `seconds`. A step of 0 plays the notes together as a chord.
Mono arpeggio(const std::vector<double>& notes, double step, double seconds, bool useBell) {
    Mono m = silence(seconds);
    for (size_t i = 0; i < notes.size(); ++i) {
        double at = i * step;
        Mono tone =
            useBell ? bell(midiHz(notes[i]), seconds - at) : epiano(midiHz(notes[i]), seconds - at, 0.5);
        mixInto(m, tone, at, 1.0);
    }
    return m;
}

// ---- Effects.

Mono buttonTap() {
    Mono m = silence(0.09);
    mixInto(m, click(0.02, 3800, 0.0025, 3), 0, 0.5);
    for (size_t i = 0; i < m.size(); ++i) {
        double t = i / kRate;
        m[i] += float(0.5 * std::sin(kTwoPi * 1250 * t) * std::exp(-t / 0.018) +
                      0.3 * std::sin(kTwoPi * 620 * t) * std::exp(-t / 0.03));
    }
    finish(m, 0.7);
    return m;
}

Mono comingCard() {
    // The glide gets brighter as the card comes in, and the click at 0.19 s, near the end of the
    // 0.24 s slide, is its landing.
    Mono m = slide(0.24, 1800, 4200, 0.02, 5);
    mixInto(m, click(0.03, 2600, 0.004, 6), 0.19, 0.4);
    finish(m, 0.7);
    return m;
}

Mono cardDeal() {
    // Three slides 0.11 s apart, each a little quieter and starting higher; the last ends at 0.42
    // s, inside the buffer.
    Mono m = silence(0.45);
    for (int i = 0; i < 3; ++i)
        mixInto(m, slide(0.2, 1600 + 300 * i, 4000, 0.015, 10 + i), i * 0.11, 1.0 - 0.15 * i);
    finish(m, 0.75);
    return m;
}

Mono cardFlip() {
    Mono m = silence(0.16);
    mixInto(m, click(0.05, 3000, 0.006, 21), 0.0, 1.0);
    mixInto(m, slide(0.08, 2500, 5000, 0.005, 22), 0.02, 0.5);
    mixInto(m, click(0.05, 1900, 0.008, 23), 0.07, 0.8);
    finish(m, 0.75);
    return m;
}

Mono cardClear() {
    Mono m = slide(0.45, 4200, 1400, 0.04, 31);
    finish(m, 0.7);
    return m;
}

Mono cardFold() {
    // Four overlapping slides, then a dull click at 0.52 s for the cards coming to rest.
    // Everything ends by 0.58 s.
    Mono m = silence(0.62);
    for (int i = 0; i < 4; ++i) mixInto(m, slide(0.26, 3800 - 400 * i, 1500, 0.02, 40 + i), i * 0.1, 0.9);
    mixInto(m, click(0.06, 1200, 0.01, 45), 0.52, 0.6);
    finish(m, 0.75);
    return m;
}

Mono chipsPlace() {
    Mono m = silence(0.26);
    mixInto(m, clack(1.0, 51), 0.0, 1.0);
    mixInto(m, clack(0.93, 52), 0.065, 0.6);
    mixInto(m, clack(1.05, 53), 0.11, 0.3);
    finish(m, 0.75);
    return m;
}

Mono chipsCollect() {
    // The random shifts in pitch and time keep the seven clacks from sounding mechanical. The last
    // one ends by about 0.47 s.
    Mono m = silence(0.55);
    Lcg rng(60);
    for (int i = 0; i < 7; ++i)
        mixInto(m, clack(0.85 + rng.unit() * 0.3, 61 + i), i * 0.055 + rng.unit() * 0.02, 1.0 - i * 0.09);
    mixInto(m, slide(0.3, 3000, 1800, 0.03, 69), 0.0, 0.25);
    finish(m, 0.75);
    return m;
}

Mono coinJingle(double seconds, int pings, uint32_t seed, bool withArpeggio) {
    Mono m = silence(seconds);
    Lcg rng(seed);
    for (int i = 0; i < pings; ++i) {
        // Starts are spread over the length less 0.45 s, which leaves room for a bell of 0.4 s
        // after the last one. With 0.95 s and nine pings they are about 0.056 s apart, so
        // `seconds` must be above 0.45.
        double at = (seconds - 0.45) * i / pings + rng.unit() * 0.04;
        double f = 1900 + rng.unit() * 1900;
        mixInto(m, bell(f, std::min(0.4, seconds - at), 1.2), at, 0.55 + rng.unit() * 0.3);
    }
    if (withArpeggio) mixInto(m, arpeggio({84, 88, 91, 96}, 0.09, 0.9, true), 0.25, 0.9);
    finish(m, 0.72);
    return m;
}

Mono winJingle() {
    Mono m = arpeggio({72, 76, 79, 84}, 0.085, 1.0, false);
    // With a step of 0 these bells form one chord. It enters at 0.34 s, one step after the fourth
    // piano note, and ends at 0.99 s, just inside the buffer.
    mixInto(m, arpeggio({79, 84, 88}, 0.0, 0.65, true), 0.34, 0.35);
    finish(m, 0.72);
    return m;
}

Mono lossSound() {
    Mono m = silence(0.9);
    double notes[2] = {63, 60};
    for (int n = 0; n < 2; ++n) {
        // The second note is three semitones lower and starts at 0.28 s, while the first is still
        // fading out until 0.32 s, so the two join.
        double f = midiHz(notes[n]), at = n * 0.28, dur = n == 0 ? 0.32 : 0.6;
        Mono tone = silence(dur);
        OnePole lp;
        lp.set(1400);
        for (size_t i = 0; i < tone.size(); ++i) {
            double t = i / kRate;
            double vib = 1 + 0.004 * std::sin(kTwoPi * 5.5 * t);
            double v = 2 / M_PI * std::asin(std::sin(kTwoPi * f * vib * t));  // triangle
            double env = std::min(1.0, t / 0.02) * std::min(1.0, (dur - t) / 0.15);
            tone[i] = float(lp.low(v) * env * 0.6);
        }
        mixInto(m, tone, at, 1.0);
    }
    // A lower peak than the other effects use, so a loss sounds subdued.
    finish(m, 0.45);
    return m;
}

Mono pushSound() {
    Mono m = silence(0.6);
    // The same note twice, neither rising nor falling, for a result that is neither a win nor a
    // loss.
    for (int n = 0; n < 2; ++n) {
        Mono tone = silence(0.35);
        double f = midiHz(67);
        for (size_t i = 0; i < tone.size(); ++i) {
            double t = i / kRate;
            tone[i] =
                float((std::sin(kTwoPi * f * t) + 0.25 * std::sin(kTwoPi * 4 * f * t) * std::exp(-t * 30)) *
                      std::exp(-t * 9) * 0.6);
        }
        mixInto(m, tone, n * 0.16, 1.0);
    }
    finish(m, 0.6);
    return m;
}

Mono bustSound() {
    Mono m = silence(0.8);
    double phase = 0, phase2 = 0;
    for (size_t i = 0; i < m.size(); ++i) {
        double t = i / kRate;
        double f = 95 * std::exp(-t * 3);
        // The pitch falls all the time, so the phase is summed sample by sample. Multiplying the
        // current frequency by t instead would bend the sweep to the wrong pitches.
        phase += kTwoPi * f / kRate;
        double thud = std::sin(phase) * std::exp(-t * 7);
        double f2 = 420 * std::exp(-t * 1.4);
        phase2 += kTwoPi * f2 / kRate;
        // tanh flattens the tops of the sine, which adds overtones and a rougher tone.
        double tone = std::tanh(1.8 * std::sin(phase2)) * std::min(1.0, t / 0.01) * std::exp(-t * 3.2);
        m[i] = float(0.8 * thud + 0.35 * tone);
    }
    mixInto(m, click(0.05, 900, 0.01, 81), 0, 0.4);
    finish(m, 0.72);
    return m;
}

Mono splitSound() {
    Mono m = arpeggio({79, 86}, 0.12, 0.6, true);
    mixInto(m, slide(0.18, 2000, 4200, 0.02, 91), 0.0, 0.3);
    finish(m, 0.7);
    return m;
}

Mono tableWelcome() {
    Mono m = arpeggio({60, 64, 67, 71, 74}, 0.07, 1.3, false);
    mixInto(m, arpeggio({84, 91}, 0.12, 0.8, true), 0.4, 0.25);
    finish(m, 0.7);
    return m;
}

// ---- Background music: sixteen bars of a soft lounge progression at 96 beats a minute.

std::vector<float> backgroundLoop() {
    // A beat is 0.625 s and a bar 2.5 s.
    const double beat = 60.0 / 96.0, bar = 4 * beat;
    const int bars = 16;
    const double length = bars * bar;  // 40 s
    const double tail = 3.0;
    // The extra seconds hold what sounds past the end, such as the last bar's pad, which runs 0.6
    // s over.
    Mono left = silence(length + tail), right = silence(length + tail);
    struct Chord {
        int root;                   // bass note
        std::vector<double> tones;  // pad voicing
    };
    const Chord prog[bars] = {
        {48, {60, 64, 67, 71}}, {45, {60, 64, 67, 69}}, {50, {60, 62, 65, 69}}, {43, {59, 62, 65, 67}},
        {52, {59, 62, 64, 67}}, {45, {61, 64, 67, 69}}, {50, {60, 62, 65, 69}}, {43, {59, 62, 64, 65}},
        {41, {60, 64, 65, 69}}, {41, {60, 63, 65, 68}}, {52, {59, 62, 64, 67}}, {45, {61, 64, 67, 69}},
        {50, {60, 62, 65, 69}}, {43, {59, 62, 65, 67}}, {48, {60, 64, 67, 71}}, {43, {60, 62, 65, 67}},
    };
    // Equal-power panning from -1 (left) to 1 (right): the squares of the two gains add up to 1,
    // so a sound keeps its loudness wherever it is placed. A pan of 0.5 gives 0.5 and 0.87.
    auto stereo = [&](const Mono& src, double at, double gain, double pan) {
        mixInto(left, src, at, gain * std::sqrt(0.5 * (1 - pan)));
        mixInto(right, src, at, gain * std::sqrt(0.5 * (1 + pan)));
    };
    Lcg rng(2024);
    for (int b = 0; b < bars; ++b) {
        double t0 = b * bar;
        const Chord& ch = prog[b];
        // Pad, overlapping into the next bar.
        stereo(pad(ch.tones, bar + 0.6, 0.5, 0.6), t0, 1.0, (b % 2) ? 0.25 : -0.25);
        // Walking bass: root, fifth, octave and a step toward the next root.
        int next = prog[(b + 1) % bars].root;
        // The fourth note is a semitone from the next root, below it when the line moves up and
        // above it otherwise. Bar one plays 48, 55, 60, 46 and leads to 45; the last bar wraps
        // round to the first root.
        int walk[4] = {ch.root, ch.root + 7, ch.root + 12, next + (next > ch.root ? -1 : 1)};
        for (int k = 0; k < 4; ++k) stereo(bass(midiHz(walk[k]), beat * 0.95), t0 + k * beat, 0.55, 0.0);
        // Piano comping on beat two and the swung "and" of three.
        for (double hit : {1.0, 2.66}) {
            // The chord is played an octave above the pad, its notes 8 ms apart like a hand
            // rolling the keys.
            for (size_t v = 0; v < ch.tones.size(); ++v)
                stereo(epiano(midiHz(ch.tones[v] + 12), beat * 1.2, 0.5), t0 + hit * beat + v * 0.008, 0.16,
                       0.35);
        }
        // Brushes and a light ride.
        for (int k = 0; k < 4; ++k) {
            // Beats two and four are louder, and each stroke has its own seed so that no two carry
            // the same noise.
            stereo(brush(0.22, k % 2 ? 0.14 : 0.08, 300 + b * 4 + k), t0 + k * beat, 1.0, -0.3);
            stereo(brush(0.05, 0.05, 500 + b * 8 + k), t0 + k * beat + beat * 0.66, 1.0, 0.4);
        }
        // A sparse vibraphone line over every other bar.
        if (b % 2 == 0) {
            for (int k = 0; k < 3; ++k) {
                // Notes are picked from the current chord, so the line fits the harmony; the fixed
                // seed gives the same tune on each run.
                double note = ch.tones[size_t(rng.next() % ch.tones.size())] + 12;
                stereo(bell(midiHz(note), 1.2, 0.6), t0 + (k * 1.33 + 0.5) * beat, 0.22, 0.5 - 0.3 * k);
            }
        }
    }
    // Wrap the tail onto the start: the loop then plays on exactly as if it had continued.
    size_t n = size_t(length * kRate);
    // The tail must stay shorter than the loop, or i - n would run past the first n samples. The
    // resize then has to come after the copy.
    for (size_t i = n; i < left.size(); ++i) {
        left[i - n] += left[i];
        right[i - n] += right[i];
    }
    left.resize(n);
    right.resize(n);
    float maxAbs = 0;
    // One gain for both channels keeps the stereo balance. finish() is not used here, as its fades
    // and silence would leave a gap at the loop point.
    for (size_t i = 0; i < n; ++i) maxAbs = std::max({maxAbs, std::fabs(left[i]), std::fabs(right[i])});
    std::vector<float> out(2 * n);
    float g = maxAbs > 0 ? 0.7f / maxAbs : 1.0f;
    // Left and right alternate, the layout encodeMp3 reads when stereo is set.
    for (size_t i = 0; i < n; ++i) {
        out[2 * i] = left[i] * g;
        out[2 * i + 1] = right[i] * g;
    }
    return out;
}

}  // namespace

// The entries hold the generator functions themselves, so building the list synthesises nothing.
// Only the background loop returns interleaved stereo, and its flag is the only one set to true;
// the two have to change together.
std::vector<SoundEntry> soundCatalog() {
    return {
        {"music/button_tap.mp3", false, buttonTap},
        {"music/comingCard.mp3", false, comingCard},
        {"music/card_deal.mp3", false, cardDeal},
        {"music/card_flip.mp3", false, cardFlip},
        {"music/card_clear.mp3", false, cardClear},
        {"music/bkj_on_card_fold.mp3", false, cardFold},
        {"music/chips_place.mp3", false, chipsPlace},
        {"music/chips_collect.mp3", false, chipsCollect},
        {"music/collectCoins.mp3", false, [] { return coinJingle(0.95, 9, 70, false); }},
        {"music/BlackJackCoinSound.mp3", false, [] { return coinJingle(1.45, 16, 71, true); }},
        {"music/bkj_on_win.mp3", false, winJingle},
        {"music/bkj_on_loss.mp3", false, lossSound},
        {"music/bkj_on_push.mp3", false, pushSound},
        {"music/bkj_on_bust.mp3", false, bustSound},
        {"music/music_split.mp3", false, splitSound},
        {"music/music_table.mp3", false, tableWelcome},
        {"music/background.mp3", true, backgroundLoop},
    };
}

}  // namespace assetgen
