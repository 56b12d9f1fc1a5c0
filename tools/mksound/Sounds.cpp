#include "Sounds.h"

#include "Synthesis.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace Mksound {

namespace {

constexpr double kTwoPi = 2 * M_PI;

// Surf below the lighthouse: one wave per loop rising fast and running out slowly, brighter and
// louder at its crest, over a low constant wash. The swell is one whole period of the loop, and the
// noise is joined at the seam, so the loop repeats without a click.
std::vector<float> MakeSeaWaves()
{
    const std::size_t length = SampleCount(4.0);
    const std::size_t overlap = SampleCount(0.5);
    Noise noise(0x5EA5u);
    StateVariableFilter surf(1.1);
    StateVariableFilter wash(1.4);
    wash.SetCutoff(220);
    std::vector<float> stream(length + overlap);
    for (std::size_t i = 0; i < stream.size(); ++i) {
        const double phase = static_cast<double>(i % length) / static_cast<double>(length);
        // Warping the phase by a periodic term keeps one period per loop but makes the rise steep.
        const double warped = phase + 0.13 * std::sin(kTwoPi * phase);
        const double crest = std::pow(0.5 - 0.5 * std::cos(kTwoPi * warped), 2);
        surf.SetCutoff(300 + 1700 * crest);
        const float white = noise.Next();
        const StateVariableFilter::Outputs s = surf.Process(white);
        const float low = wash.Process(white).low;
        // The hiss of foam (high-pass) only shows near the crest.
        stream[i]
            = static_cast<float>((0.25 + 0.75 * crest) * s.low + 0.12 * crest * crest * s.high + 0.6 * low);
    }
    std::vector<float> loop = JoinLoop(stream, length, overlap);
    Normalise(loop, 0.6f);
    return loop;
}

// The lamp's motor: a few harmonics of 55 Hz with a slow tremolo. Every component completes a
// whole number of periods in the 2 s loop (55 Hz: 110, the tremolo's 3 Hz: 6), so sample `length`
// would equal sample 0 and the loop joins without a seam.
std::vector<float> MakeLampHum()
{
    struct Harmonic {
        int multiple;
        double amplitude;
        double phase; // radians; spread so the peaks of the harmonics do not all coincide
    };
    static constexpr Harmonic kHarmonics[] = {
        { 1, 1.0, 0.0 },
        { 2, 0.55, 1.3 },
        { 3, 0.30, 2.1 },
        { 4, 0.12, 0.4 },
        { 6, 0.06, 2.9 },
    };
    const double fundamental = 55;
    const double tremolo = 3;
    const std::size_t length = SampleCount(2.0);
    std::vector<float> loop(length);
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double sum = 0;
        for (const Harmonic& h : kHarmonics) {
            sum += h.amplitude * std::sin(kTwoPi * fundamental * h.multiple * t + h.phase);
        }
        loop[i] = static_cast<float>(sum * (1 - 0.12 * (0.5 + 0.5 * std::sin(kTwoPi * tremolo * t))));
    }
    Normalise(loop, 0.5f);
    return loop;
}

// A small bell struck once: inharmonic partials, the higher ones dying sooner, a short click of
// the clapper at the strike, and a fade over the last part so the sound ends in silence.
std::vector<float> MakeBell()
{
    struct Partial {
        double ratio; // of the bell's lowest partial
        double amplitude;
        double decay; // seconds to fall to 1/e
    };
    static constexpr Partial kPartials[] = {
        { 1.000, 0.35, 0.45 },
        { 2.000, 0.60, 0.38 },
        { 2.006, 0.45, 0.38 }, // a slightly detuned twin: the slow beat of a real bell
        { 2.390, 0.40, 0.30 },
        { 3.010, 0.45, 0.26 },
        { 4.000, 0.55, 0.22 },
        { 5.030, 0.25, 0.15 },
        { 6.670, 0.18, 0.10 },
    };
    const double lowest = 660; // Hz
    const double attack = 0.002; // seconds, so the strike does not start with a step
    const double clickLength = 0.012;
    const double fadeStart = 1.1;
    const std::size_t length = SampleCount(1.5);
    const double end = static_cast<double>(length) / kSampleRate;
    Noise noise(0xBE11u);
    StateVariableFilter click(1.0);
    click.SetCutoff(5000);
    std::vector<float> samples(length);
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double sum = 0;
        for (const Partial& p : kPartials) {
            sum += p.amplitude * std::exp(-t / p.decay) * std::sin(kTwoPi * lowest * p.ratio * t);
        }
        if (t < clickLength) {
            sum += 0.5 * (1 - t / clickLength) * click.Process(noise.Next()).band;
        }
        double gain = std::min(1.0, t / attack);
        if (t > fadeStart) {
            gain *= 0.5 + 0.5 * std::cos(M_PI * (t - fadeStart) / (end - fadeStart));
        }
        samples[i] = static_cast<float>(sum * gain);
    }
    Normalise(samples, 0.7f);
    return samples;
}

// Adds a plucked note into a loop of `loop.size()` samples, wrapping past the end to the start, so
// that notes still ringing at the seam go on at the loop's start and the loop repeats without a
// click. The harmonics die away faster the higher they are.
void AddPluck(std::vector<float>& loop, double startSeconds, double hertz, double amplitude, double decay)
{
    const std::size_t start = SampleCount(startSeconds);
    const std::size_t length = std::min(SampleCount(decay * 7), loop.size());
    const double attack = 0.005;
    // Harmonic h is the imaginary part of a phasor that turns by 2 pi hertz h and shrinks by
    // exp(-h / decay) each second: one rotation a sample in place of an exponential and a sine,
    // which made the notes most of the tool's run time.
    struct Phasor {
        double re = 1, im = 0; // where the harmonic is
        double turnRe = 0, turnIm = 0; // its turn and shrink over one sample
    };
    Phasor harmonics[3];
    for (int h = 1; h <= 3; ++h) {
        const double shrink = std::exp(-h / (decay * kSampleRate));
        const double angle = kTwoPi * hertz * h / kSampleRate;
        harmonics[h - 1].turnRe = shrink * std::cos(angle);
        harmonics[h - 1].turnIm = shrink * std::sin(angle);
    }
    std::size_t at = start % loop.size();
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double sum = 0;
        for (int h = 1; h <= 3; ++h) {
            Phasor& p = harmonics[h - 1];
            sum += p.im / h;
            const double re = p.re * p.turnRe - p.im * p.turnIm;
            p.im = p.re * p.turnIm + p.im * p.turnRe;
            p.re = re;
        }
        loop[at] += static_cast<float>(amplitude * std::min(1.0, t / attack) * sum);
        if (++at == loop.size())
            at = 0;
    }
}

// The frequency of a note given in semitones from A4 (440 Hz).
double Note(int semitones)
{
    return 440.0 * std::pow(2.0, semitones / 12.0);
}

// The lighthouse's music: a 24 s loop of a low drone on D, slowly swelling, with a bell-like note of
// a pentatonic scale every 3 s. The drone's frequencies and its swell complete whole periods in the
// loop, and the notes wrap around its seam.
std::vector<float> MakeLighthouseMusic()
{
    static constexpr int kMelody[] = { -7, -2, 0, -5, 3, -2, -7, -10 }; // semitones from A4
    const double seconds = 24.0;
    const std::size_t length = SampleCount(seconds);
    std::vector<float> loop(length);
    const double drone = 73.5; // Hz, a whole number of periods (1764) in the loop
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double swell = 0.6 + 0.4 * std::sin(kTwoPi * t / seconds * 2);
        loop[i] = static_cast<float>(
            0.3 * swell * (std::sin(kTwoPi * drone * t) + 0.5 * std::sin(kTwoPi * drone * 1.5 * t)));
    }
    for (std::size_t n = 0; n < std::size(kMelody); ++n) {
        AddPluck(loop, 3.0 * static_cast<double>(n) + 0.25, Note(kMelody[n]), 0.5, 1.0);
    }
    Normalise(loop, 0.6f);
    return loop;
}

// The intro's music: 16 s of a slow rising line over a soft drone on A, like the sea at dusk.
std::vector<float> MakeIntroMusic()
{
    static constexpr int kLine[] = { -12, -9, -5, -7, -4, 0, -2, -5 }; // semitones from A4
    const double seconds = 16.0;
    std::vector<float> track(SampleCount(seconds));
    for (std::size_t i = 0; i < track.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double swell = std::min(1.0, t / 3.0) * std::min(1.0, (seconds - t) / 2.0);
        track[i] = static_cast<float>(0.25 * swell * std::sin(kTwoPi * 110.0 * t));
    }
    for (std::size_t n = 0; n < std::size(kLine); ++n)
        AddPluck(track, 1.0 + 1.7 * static_cast<double>(n), Note(kLine[n]), 0.45, 1.4);
    Normalise(track, 0.6f);
    return track;
}

// The closing music: 12 s of bright chords (C, F, G, C) struck as bells, the lamp turning again.
std::vector<float> MakeEndingMusic()
{
    static constexpr int kChords[][3] = { { 3, 7, 10 }, { 8, 12, 15 }, { 10, 14, 17 }, { 3, 7, 15 } };
    std::vector<float> track(SampleCount(12.0));
    for (int c = 0; c < 4; ++c) {
        for (int note = 0; note < 3; ++note)
            AddPluck(track, c * 2.8 + note * 0.12, Note(kChords[c][note] - 12), 0.4, 2.0);
    }
    Normalise(track, 0.6f);
    return track;
}

// One gull's call added into a loop at startSeconds, wrapping past the end to the start: a nasal
// tone (five harmonics) that leaps up and then glides down ("kee-ow"), with a quick flutter.
void AddGullCry(std::vector<float>& loop, double startSeconds, double lowest, double amplitude)
{
    const double length = 0.38; // seconds
    const std::size_t start = SampleCount(startSeconds);
    const std::size_t count = SampleCount(length);
    double phase = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double u = t / length;
        // Up by half within the first sixth, then down to 0.8 of the lowest.
        const double glide = u < 1.0 / 6 ? 1.0 + 3.0 * u : 1.5 - 0.84 * (u - 1.0 / 6);
        const double hertz = lowest * glide * (1 + 0.02 * std::sin(kTwoPi * 28 * t));
        phase += kTwoPi * hertz / kSampleRate;
        double sum = 0;
        for (int h = 1; h <= 5; ++h) {
            sum += std::sin(h * phase) / (h == 2 ? 1.2 : h);
        }
        const double envelope = std::min({ 1.0, t / 0.02, (length - t) / 0.12 });
        loop[(start + i) % loop.size()] += static_cast<float>(amplitude * envelope * sum);
    }
}

// Gulls over the yard: a soft bed of wind with the calls of two or three gulls, near and far. The
// wind is joined at the seam and every call has ended before it, so the 6 s loop repeats without a
// click.
std::vector<float> MakeGulls()
{
    const std::size_t length = SampleCount(6.0);
    const std::size_t overlap = SampleCount(0.5);
    Noise noise(0x6011u);
    StateVariableFilter wind(1.6);
    std::vector<float> stream(length + overlap);
    for (std::size_t i = 0; i < stream.size(); ++i) {
        const double phase = static_cast<double>(i % length) / static_cast<double>(length);
        wind.SetCutoff(350 + 150 * std::sin(kTwoPi * phase));
        stream[i] = 0.5f * wind.Process(noise.Next()).low;
    }
    std::vector<float> loop = JoinLoop(stream, length, overlap);
    Normalise(loop, 0.12f);
    struct Cry {
        double start; // seconds
        double lowest; // Hz
        double amplitude;
    };
    static constexpr Cry kCries[] = {
        { 0.40, 1050, 0.30 },
        { 0.85, 1080, 0.28 },
        { 1.30, 1020, 0.24 },
        { 3.20, 1300, 0.12 }, // a gull further off
        { 3.62, 1320, 0.10 },
        { 5.30, 980, 0.22 },
    };
    for (const Cry& cry : kCries) {
        AddGullCry(loop, cry.start, cry.lowest, cry.amplitude);
    }
    Normalise(loop, 0.6f);
    return loop;
}

// Wind round the tower, heard from inside: low rushing noise whose pitch and strength rise and
// fall in slow gusts. The gusts complete whole periods in the 8 s loop and the noise is joined at
// the seam, so the loop repeats without a click.
std::vector<float> MakeTowerWind()
{
    const std::size_t length = SampleCount(8.0);
    const std::size_t overlap = SampleCount(0.5);
    Noise noise(0x3A1Du);
    StateVariableFilter rush(0.9);
    std::vector<float> stream(length + overlap);
    for (std::size_t i = 0; i < stream.size(); ++i) {
        const double phase = static_cast<double>(i % length) / static_cast<double>(length);
        const double gust = 0.5 + 0.3 * std::sin(kTwoPi * phase) + 0.2 * std::sin(kTwoPi * 3 * phase + 1.1);
        rush.SetCutoff(180 + 420 * gust);
        stream[i] = static_cast<float>((0.35 + 0.65 * gust) * rush.Process(noise.Next()).low);
    }
    std::vector<float> loop = JoinLoop(stream, length, overlap);
    Normalise(loop, 0.6f);
    return loop;
}

// The aquarium's pump in the cellar: a low hum under a stream of small bubbles, each a short rising
// chirp. The hum completes whole periods in the 4 s loop (50 Hz: 200) and every bubble wraps round
// the seam, so the loop repeats without a click.
std::vector<float> MakeBubbles()
{
    const std::size_t length = SampleCount(4.0);
    std::vector<float> loop(length);
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        loop[i] = static_cast<float>(0.08 * std::sin(kTwoPi * 50 * t) + 0.04 * std::sin(kTwoPi * 100 * t));
    }
    Noise noise(0xB0B1u);
    const std::size_t bubble = SampleCount(0.04);
    for (int b = 0; b < 36; ++b) {
        const std::size_t start = SampleCount(4.0 * (b + 0.5 * (1 + noise.Next())) / 36);
        const double hertz = 500 + 300 * (1 + noise.Next());
        const double amplitude = 0.15 + 0.1 * (1 + noise.Next());
        for (std::size_t i = 0; i < bubble; ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            const double envelope = std::sin(M_PI * static_cast<double>(i) / static_cast<double>(bubble));
            loop[(start + i) % length]
                += static_cast<float>(amplitude * envelope * std::sin(kTwoPi * hertz * t * (1 + 12 * t)));
        }
    }
    Normalise(loop, 0.5f);
    return loop;
}

// The study's drawer pulled open: a wooden creak of stick-slip pulses, whose rate rises and falls
// as the drawer speeds up and slows down, ringing two resonances of the wood, then a soft knock
// when it stops, and a fade into silence.
std::vector<float> MakeDrawerCreak()
{
    const double slide = 0.8; // seconds of creaking
    const std::size_t length = SampleCount(1.1);
    Noise noise(0xC8EAu);
    StateVariableFilter low(0.12);
    StateVariableFilter high(0.18);
    low.SetCutoff(640);
    high.SetCutoff(1750);
    std::vector<float> samples(length);
    double untilPulse = 0; // seconds to the next slip
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        float pulse = 0;
        if (t < slide) {
            untilPulse -= 1.0 / kSampleRate;
            if (untilPulse <= 0) {
                const double rate = 30 + 110 * std::sin(M_PI * t / slide); // slips per second
                untilPulse += 1.0 / rate;
                pulse = 0.6f + 0.4f * noise.Next();
            }
        }
        double sum = 0.6 * low.Process(pulse).band + 0.4 * high.Process(pulse).band;
        if (t >= slide) {
            const double k = t - slide;
            sum += 0.8 * std::exp(-k / 0.05) * std::sin(kTwoPi * 95 * k);
        }
        const double fade = t > 0.95 ? 0.5 + 0.5 * std::cos(M_PI * (t - 0.95) / 0.15) : 1.0;
        samples[i] = static_cast<float>(sum * fade);
    }
    Normalise(samples, 0.7f);
    return samples;
}

// Adds a short metallic click into samples at startSeconds: a burst of noise ringing a resonance
// at hertz, dying within a few milliseconds.
void AddClick(std::vector<float>& samples, Noise& noise, double startSeconds, double hertz, double amplitude)
{
    StateVariableFilter ring(0.08);
    ring.SetCutoff(hertz);
    const std::size_t start = SampleCount(startSeconds);
    const std::size_t count = std::min(SampleCount(0.06), samples.size() - std::min(start, samples.size()));
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const float excite = t < 0.003 ? noise.Next() : 0.0f;
        samples[start + i]
            += static_cast<float>(amplitude * std::exp(-t / 0.012) * ring.Process(excite).band);
    }
}

// A lock that does not give: the bolt rattled three times against its keeper, 0.6 s.
std::vector<float> MakeLockRattle()
{
    std::vector<float> samples(SampleCount(0.6));
    Noise noise(0x10CCu);
    for (const double at : { 0.0, 0.09, 0.2 }) {
        AddClick(samples, noise, at, 2300, 1.0);
        AddClick(samples, noise, at + 0.02, 900, 0.6);
    }
    Normalise(samples, 0.6f);
    return samples;
}

// The lamp refusing: two dull knocks of brass on wood, the second lower, 0.7 s.
std::vector<float> MakeRefuse()
{
    std::vector<float> samples(SampleCount(0.7));
    for (const auto& [at, hertz] : { std::pair { 0.0, 190.0 }, std::pair { 0.22, 150.0 } }) {
        const std::size_t start = SampleCount(at);
        for (std::size_t i = start; i < samples.size(); ++i) {
            const double t = static_cast<double>(i - start) / kSampleRate;
            samples[i] += static_cast<float>(std::exp(-t / 0.06)
                * (std::sin(kTwoPi * hertz * t) + 0.4 * std::sin(kTwoPi * hertz * 2.7 * t)));
        }
    }
    Normalise(samples, 0.6f);
    return samples;
}

// The gear seated in the lamp's clockwork: a ratchet of quickening clicks ending in a firm clunk,
// 1.4 s.
std::vector<float> MakeGearSet()
{
    std::vector<float> samples(SampleCount(1.4));
    Noise noise(0x6EA2u);
    double at = 0;
    for (int tooth = 0; tooth < 12; ++tooth) {
        AddClick(samples, noise, at, 1800 + 40 * tooth, 0.7);
        at += 0.09 - 0.005 * tooth;
    }
    const std::size_t start = SampleCount(at + 0.05);
    for (std::size_t i = start; i < samples.size(); ++i) {
        const double t = static_cast<double>(i - start) / kSampleRate;
        samples[i] += static_cast<float>(1.2 * std::exp(-t / 0.08) * std::sin(kTwoPi * 120 * t));
    }
    Normalise(samples, 0.6f);
    return samples;
}

// Fades the last `seconds` of the samples out to silence along half a cosine.
void FadeOut(std::vector<float>& samples, double seconds)
{
    const std::size_t count = std::min(SampleCount(seconds), samples.size());
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(count);
        samples[samples.size() - count + i] *= static_cast<float>(0.5 + 0.5 * std::cos(M_PI * t));
    }
}

// A drop of water falling into a pool in the dark: a short plink whose pitch falls as it rings
// away, ending in silence within 0.5 s.
std::vector<float> MakeDrip()
{
    const std::size_t length = SampleCount(0.5);
    std::vector<float> samples(length);
    double phase = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        phase += kTwoPi * (1400 - 600 * std::min(1.0, t / 0.05)) / kSampleRate;
        samples[i] = static_cast<float>(std::min(1.0, t / 0.002) * std::exp(-t / 0.06) * std::sin(phase));
    }
    FadeOut(samples, 0.1);
    Normalise(samples, 0.6f);
    return samples;
}

// A glassy chime: high partials ringing together, as the lens settles in its housing, 1.5 s.
std::vector<float> MakeGlassChime()
{
    std::vector<float> samples(SampleCount(1.5));
    static constexpr double kPartials[][2] = { { 1568, 0.5 }, { 2093, 0.4 }, { 3136, 0.3 }, { 4186, 0.2 } };
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double sum = 0;
        for (const auto& [hertz, amplitude] : kPartials)
            sum += amplitude * std::exp(-t * hertz / 2000) * std::sin(kTwoPi * hertz * t);
        samples[i] = static_cast<float>(sum * std::min(1.0, t / 0.003));
    }
    FadeOut(samples, 0.4);
    Normalise(samples, 0.5f);
    return samples;
}

// A short fanfare for a finished list or a solved puzzle: a rising arpeggio of plucked bells ending
// on a chord, 3 s. Every note has rung out before the end, so none wraps round to the start.
std::vector<float> MakeFanfare()
{
    std::vector<float> samples(SampleCount(3.0));
    static constexpr int kRise[] = { 3, 7, 10, 15 }; // C, E, G and C above A4
    for (std::size_t n = 0; n < std::size(kRise); ++n)
        AddPluck(samples, 0.13 * static_cast<double>(n), Note(kRise[n]), 0.4, 0.35);
    for (const int note : kRise)
        AddPluck(samples, 0.7, Note(note), 0.3, 0.3);
    FadeOut(samples, 0.5);
    Normalise(samples, 0.6f);
    return samples;
}

// A hidden object found: two quick bright notes, the second higher, 0.9 s.
std::vector<float> MakeFoundChime()
{
    std::vector<float> samples(SampleCount(0.9));
    AddPluck(samples, 0.0, Note(19), 0.5, 0.1); // E6
    AddPluck(samples, 0.09, Note(24), 0.5, 0.11); // A6
    FadeOut(samples, 0.15);
    Normalise(samples, 0.6f);
    return samples;
}

// A place's own music: 64 s before it repeats, sixteen bars of 4 s over a drone on the place's
// root. Each bar strikes its chord softly and a melody of the place's scale walks over it, one
// note a beat with rests, its course drawn from the place's own noise seed so that no two places
// and no two bars sound alike. The drone and its swell complete whole periods in the loop and the
// notes wrap around its seam, so the track may also be looped without a click.
struct PlaceTune {
    double droneHz; // a multiple of 1/64 Hz, so that it completes whole periods in the loop
    int chords[4][3]; // semitones from A4, one chord per bar, repeating
    int scale[6]; // semitones from A4 the melody picks from
    double beat; // seconds between melody notes
    double decay; // seconds for a melody note to fall to 1/e
    std::uint32_t seed;
};

std::vector<float> MakePlaceMusic(const PlaceTune& tune)
{
    const double seconds = 64.0;
    const double bar = 4.0;
    std::vector<float> loop(SampleCount(seconds));
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double swell = 0.6 + 0.4 * std::sin(kTwoPi * t / 16.0);
        loop[i] = static_cast<float>(0.18 * swell
            * (std::sin(kTwoPi * tune.droneHz * t) + 0.4 * std::sin(kTwoPi * tune.droneHz * 2 * t)));
    }
    Noise noise(tune.seed);
    int step = 2;
    for (int b = 0; b < int(seconds / bar); ++b) {
        for (const int note : tune.chords[b % 4])
            AddPluck(loop, b * bar, Note(note), 0.22, 1.4);
        for (double at = 0; at < bar - 1e-9; at += tune.beat) {
            const float pick = noise.Next();
            if (pick < -0.55f)
                continue; // a rest
            step = std::clamp(step + (pick < 0 ? -1 : 1) * (std::abs(pick) > 0.7f ? 2 : 1), 0, 5);
            AddPluck(loop, b * bar + at, Note(tune.scale[step]), 0.4, tune.decay);
        }
    }
    Normalise(loop, 0.6f);
    return loop;
}

// The main menu's music: the old tune of the lighthouse, A minor, F, C and G, at an even pace.
std::vector<float> MakeMenuMusic()
{
    return MakePlaceMusic({ 110.0, { { -12, -9, -5 }, { -16, -12, -9 }, { -9, -5, -2 }, { -14, -10, -7 } },
        { -12, -9, -7, -5, -2, 0 }, 0.5, 0.45, 0x3E7Au });
}

// The yard: bright G major over the surf, a quick walking melody.
std::vector<float> MakeYardMusic()
{
    return MakePlaceMusic({ 98.0, { { -2, 2, 5 }, { -9, -5, -2 }, { -4, 0, 3 }, { -7, -2, 2 } },
        { -2, 0, 2, 5, 7, 10 }, 0.5, 0.5, 0x7A2Du });
}

// The keeper's study: warm D dorian, unhurried, ticking like his clock.
std::vector<float> MakeStudyMusic()
{
    return MakePlaceMusic({ 73.5, { { -7, -3, 0 }, { -5, -2, 2 }, { -9, -5, -2 }, { -7, -4, 0 } },
        { -7, -5, -3, 0, 2, 5 }, 1.0, 0.9, 0x57D1u });
}

// The flooded cellar: low A minor, sparse notes left to ring in the damp.
std::vector<float> MakeCellarMusic()
{
    return MakePlaceMusic(
        { 55.0, { { -24, -21, -17 }, { -28, -24, -21 }, { -26, -22, -19 }, { -24, -20, -17 } },
            { -24, -21, -19, -17, -14, -12 }, 2.0, 1.6, 0xCE11u });
}

// The lamp room: C major high over the sea, the notes turning like the beam.
std::vector<float> MakeLampRoomMusic()
{
    return MakePlaceMusic({ 65.5, { { 3, 7, 10 }, { 8, 12, 15 }, { 5, 8, 12 }, { 10, 14, 17 } },
        { 3, 7, 10, 12, 15, 19 }, 0.5, 0.7, 0x1A4Bu });
}

// The tick of a button of the interface: a short burst of band-passed noise over a 1.8 kHz ping,
// both gone within 60 ms.
std::vector<float> MakeTick()
{
    const std::size_t length = SampleCount(0.06);
    Noise noise(0x71C4u);
    StateVariableFilter body(0.3);
    body.SetCutoff(2600);
    std::vector<float> samples(length);
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double ping = std::exp(-t / 0.012) * std::sin(kTwoPi * 1800 * t);
        const double burst = std::exp(-t / 0.004) * body.Process(noise.Next()).band;
        const double attack = std::min(1.0, t / 0.001);
        samples[i] = static_cast<float>(attack * (0.6 * ping + 0.8 * burst));
    }
    Normalise(samples, 0.5f);
    return samples;
}

// The hint: a shimmer rising through five glass notes over a breath of air that opens with them,
// 1.2 s, so that the hint is heard as itself and not as a button's tick.
std::vector<float> MakeHintShimmer()
{
    std::vector<float> samples(SampleCount(1.2));
    static constexpr int kRise[] = { 15, 19, 22, 27, 31 }; // C, E, G, C and E above A5
    for (std::size_t n = 0; n < std::size(kRise); ++n)
        AddPluck(samples, 0.06 * static_cast<double>(n), Note(kRise[n]), 0.3, 0.15);
    Noise noise(0x41E7u);
    StateVariableFilter air(0.7);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        air.SetCutoff(1200 + 4000 * std::min(1.0, t / 0.35));
        const double swell = std::min(1.0, t / 0.3) * std::exp(-std::max(0.0, t - 0.3) / 0.2);
        samples[i] += static_cast<float>(0.12 * swell * air.Process(noise.Next()).band);
    }
    FadeOut(samples, 0.3);
    Normalise(samples, 0.55f);
    return samples;
}

// A diary page come: the rustle of a leaf of paper slipped into the book, then one soft high note,
// 1.1 s.
std::vector<float> MakePageCame()
{
    std::vector<float> samples(SampleCount(1.1));
    Noise noise(0x9A6Eu);
    StateVariableFilter paper(0.9);
    const std::size_t rustle = SampleCount(0.35);
    for (std::size_t i = 0; i < rustle; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        paper.SetCutoff(2500 + 2000 * std::sin(M_PI * t / 0.35));
        // The leaf crackles: the noise comes in uneven little bursts.
        const double crackle = 0.4 + 0.6 * std::fabs(std::sin(kTwoPi * 23 * t) * std::sin(kTwoPi * 7 * t));
        const double envelope = std::sin(M_PI * t / 0.35);
        samples[i] += static_cast<float>(0.7 * crackle * envelope * paper.Process(noise.Next()).band);
    }
    AddPluck(samples, 0.32, Note(22), 0.35, 0.12); // G6
    FadeOut(samples, 0.25);
    Normalise(samples, 0.5f);
    return samples;
}

// The camera: the shutter's blades snapping open and shut, the film wound on by a short whir of
// the spring, 0.7 s.
std::vector<float> MakeShutter()
{
    std::vector<float> samples(SampleCount(0.7));
    Noise noise(0x5407u);
    AddClick(samples, noise, 0.0, 3200, 1.0);
    AddClick(samples, noise, 0.004, 1400, 0.7);
    AddClick(samples, noise, 0.11, 2600, 0.8);
    StateVariableFilter whir(0.4);
    const std::size_t start = SampleCount(0.22);
    const std::size_t length = SampleCount(0.3);
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // The spring's teeth: a buzz whose pitch falls as the spring runs down.
        whir.SetCutoff(900 - 500 * t / 0.3);
        const double teeth = std::sin(kTwoPi * (140 * t - 120 * t * t)) > 0.6 ? 1.0 : 0.0;
        const double envelope = std::min(1.0, t / 0.02) * (1 - t / 0.3);
        samples[start + i]
            += static_cast<float>(0.5 * envelope * whir.Process(float(teeth) * noise.Next()).band);
    }
    FadeOut(samples, 0.1);
    Normalise(samples, 0.6f);
    return samples;
}

// A click that found nothing: a soft, dull tap with a breath of air, low and short, so that it is
// heard as "not there" and never as a find, 0.25 s.
std::vector<float> MakeMiss()
{
    std::vector<float> samples(SampleCount(0.25));
    Noise noise(0x3155u);
    StateVariableFilter puff(1.2);
    puff.SetCutoff(700);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double tap = std::exp(-t / 0.035) * std::sin(kTwoPi * (150 - 200 * t) * t);
        const double air = std::exp(-t / 0.05) * puff.Process(noise.Next()).band;
        samples[i] = static_cast<float>(std::min(1.0, t / 0.002) * (tap + 0.6 * air));
    }
    Normalise(samples, 0.4f);
    return samples;
}

// A piece of the lens let go on the bench's felt: a muffled knock and the faint ring of the glass,
// 0.4 s.
std::vector<float> MakePieceDrop()
{
    std::vector<float> samples(SampleCount(0.4));
    Noise noise(0x9D40u);
    AddClick(samples, noise, 0.0, 420, 1.0);
    AddPluck(samples, 0.005, Note(27), 0.15, 0.05); // C#7, the glass
    FadeOut(samples, 0.1);
    Normalise(samples, 0.45f);
    return samples;
}

// The album opened: its leather cover laid back with a soft thump and a leaf turned, 0.6 s.
std::vector<float> MakeAlbumOpen()
{
    std::vector<float> samples(SampleCount(0.6));
    Noise noise(0xA1B0u);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        samples[i] = static_cast<float>(0.8 * std::exp(-t / 0.05) * std::sin(kTwoPi * 95 * t));
    }
    StateVariableFilter leaf(0.9);
    const std::size_t start = SampleCount(0.12);
    const std::size_t rustle = SampleCount(0.4);
    for (std::size_t i = 0; i < rustle && start + i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        leaf.SetCutoff(2200 + 1800 * std::sin(M_PI * t / 0.4));
        const double envelope = std::sin(M_PI * t / 0.4);
        samples[start + i] += static_cast<float>(0.6 * envelope * leaf.Process(noise.Next()).band);
    }
    FadeOut(samples, 0.1);
    Normalise(samples, 0.5f);
    return samples;
}

// A photo taken out of the album and torn: a quick rasping rip in two pulls, 0.45 s.
std::vector<float> MakePhotoTorn()
{
    std::vector<float> samples(SampleCount(0.45));
    Noise noise(0x7E42u);
    StateVariableFilter paper(0.6);
    paper.SetCutoff(3200);
    for (const auto& [at, length] : { std::pair { 0.0, 0.16 }, std::pair { 0.2, 0.22 } }) {
        const std::size_t start = SampleCount(at);
        const std::size_t count = SampleCount(length);
        for (std::size_t i = 0; i < count && start + i < samples.size(); ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            // The fibres give way unevenly: the noise comes in fast ragged bursts.
            const double rasp = std::sin(kTwoPi * 90 * t) > 0.2 ? 1.0 : 0.35;
            const double envelope = std::min(1.0, t / 0.01) * (1 - t / length);
            samples[start + i] += static_cast<float>(rasp * envelope * paper.Process(noise.Next()).band);
        }
    }
    Normalise(samples, 0.5f);
    return samples;
}

} // namespace

const std::vector<Sound>& AllSounds()
{
    static const std::vector<Sound> sounds = {
        { "sounds/sea_waves.ogg", "surf below the lighthouse, 4 s loop", MakeSeaWaves },
        { "sounds/lamp_hum.ogg", "hum of the lamp's motor, 2 s loop", MakeLampHum },
        { "sounds/bell.ogg", "a small bell struck once, 1.5 s", MakeBell },
        { "sounds/gulls.ogg", "gulls calling over the wind of the yard, 6 s loop", MakeGulls },
        { "sounds/drawer_open.ogg", "the creak of the study's drawer pulled open, 1.1 s", MakeDrawerCreak },
        { "music/menu.ogg", "the main menu's music, 64 s loop", MakeMenuMusic },
        { "music/lighthouse.ogg", "the lighthouse's music, 24 s loop", MakeLighthouseMusic },
        { "music/intro.ogg", "the intro's music, 16 s", MakeIntroMusic },
        { "music/ending.ogg", "the closing cut-scene's music, 12 s", MakeEndingMusic },
        // The doors of the study and the lamp's motor, and the location's ambient and award
        // tracks, made by the same voices as the sounds above.
        { "sounds/door_open.ogg", "the creak of the lighthouse door, 1.1 s", MakeDrawerCreak },
        { "sounds/shelf_open.ogg", "the creak of the study's shelf doors, 1.1 s", MakeDrawerCreak },
        { "sounds/lamp_motor.ogg", "the lamp's motor turning, 2 s loop", MakeLampHum },
        { "sounds/tower_wind.ogg", "the wind round the tower, heard inside, 8 s loop", MakeTowerWind },
        { "sounds/bubbles.ogg", "the aquarium's pump and its bubbles in the cellar, 4 s loop", MakeBubbles },
        { "sounds/drip.ogg", "a drop of water falling into a pool, 0.5 s", MakeDrip },
        { "music/award.ogg", "the award: a small bell struck once, 1.5 s", MakeBell },
        // Each place's own music, a minute before it repeats.
        { "music/places/yard.ogg", "the yard's music, 64 s loop", MakeYardMusic },
        { "music/places/study.ogg", "the study's music, 64 s loop", MakeStudyMusic },
        { "music/places/cellar.ogg", "the cellar's music, 64 s loop", MakeCellarMusic },
        { "music/places/lamp_room.ogg", "the lamp room's music, 64 s loop", MakeLampRoomMusic },
        // The sounds every object of a kind makes unless its level gives it its own.
        { "sounds/Objects/default_ISpy_solved.ogg", "a hidden object found: two bright notes, 0.9 s",
            MakeFoundChime },
        { "sounds/Objects/default_key_taken.ogg", "a lock takes its key: a creak, 1.1 s", MakeDrawerCreak },
        { "sounds/Objects/default_key_solved.ogg", "a lock opens: the bell, 1.5 s", MakeBell },
        { "sounds/Objects/default_apply_taken.ogg", "an object taken into the hand: a creak, 1.1 s",
            MakeDrawerCreak },
        { "sounds/Objects/default_apply_wrong.ogg", "an item that does not fit: a creak, 1.1 s",
            MakeDrawerCreak },
        { "sounds/Objects/default_capture_solved.ogg", "a capture done: the bell, 1.5 s", MakeBell },
        // The answers of the lighthouse's locks and of the lamp at each step of its mending, and
        // the moments of a finished list or puzzle.
        { "sounds/locked.ogg", "a locked bolt rattled, 0.6 s", MakeLockRattle },
        { "sounds/lamp_refuse.ogg", "two dull knocks: that does not go here yet, 0.7 s", MakeRefuse },
        { "sounds/gear_set.ogg", "a gear seated in its clockwork: ratchet and clunk, 1.4 s", MakeGearSet },
        { "sounds/lens_fitted.ogg", "a glassy chime: the lens settles in its housing, 1.5 s",
            MakeGlassChime },
        { "sounds/list_done.ogg", "a short fanfare: the list is finished, 3 s", MakeFanfare },
        { "sounds/puzzle_solved.ogg", "a short fanfare: the puzzle is solved, 3 s", MakeFanfare },
        // The interface's own sounds (the manifest gives them their ids).
        { "sounds/gui/tick.ogg", "a button of the interface, 60 ms", MakeTick },
        { "sounds/gui/bell.ogg", "something gained in the interface: the bell, 1.5 s", MakeBell },
        { "sounds/gui/creak.ogg", "something of the interface opening or closing: a creak, 1.1 s",
            MakeDrawerCreak },
        { "sounds/page_came.ogg", "a diary page come: a leaf of paper and a soft note, 1.1 s", MakePageCame },
        { "sounds/gui/hint.ogg", "the hint: a shimmer rising through glass notes, 1.2 s", MakeHintShimmer },
        { "sounds/gui/shutter.ogg", "the camera: the shutter snapping and the film wound on, 0.7 s",
            MakeShutter },
        // The answers to a click on nothing, a jigsaw piece let go, the album opened and a photo
        // deleted from it.
        { "sounds/gui/miss.ogg", "a click on nothing: a soft dull tap, 0.25 s", MakeMiss },
        { "sounds/piece_drop.ogg", "a piece of glass let go on felt: a muffled knock, 0.4 s", MakePieceDrop },
        { "sounds/album_open.ogg", "the album opened: a cover laid back and a leaf turned, 0.6 s",
            MakeAlbumOpen },
        { "sounds/photo_torn.ogg", "a photo deleted: a print torn in two pulls, 0.45 s", MakePhotoTorn },
    };
    return sounds;
}

} // namespace Mksound
