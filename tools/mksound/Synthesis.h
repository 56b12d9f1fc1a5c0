#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Building blocks of the sound generator: a fixed-seed noise source, a filter whose cutoff may move
// every sample, and the loop and level helpers the demo's sounds share. Samples are floats in
// [-1, 1], mono, at kSampleRate.
namespace Mksound {

inline constexpr int kSampleRate = 44100; // Hz

// The number of samples in `seconds`, rounded to the nearest sample.
std::size_t SampleCount(double seconds);

// White noise from a fixed-seed xorshift generator, so every build makes the same samples.
class Noise {
public:
    explicit Noise(std::uint32_t seed);
    // Uniform in [-1, 1).
    float Next();

private:
    std::uint32_t mState;
};

// A two-pole state-variable filter (Chamberlin form) with low-, band- and high-pass outputs.
// The cutoff may change between samples; it stays stable below a sixth of the sample rate.
class StateVariableFilter {
public:
    struct Outputs {
        float low, band, high;
    };
    // damping 2 is the flattest response; smaller values resonate at the cutoff.
    explicit StateVariableFilter(double damping);
    void SetCutoff(double hz);
    Outputs Process(float in);

private:
    double mDamping;
    double mCoefficient = 0;
    double mLow = 0;
    double mBand = 0;
};

// Makes `stream` loop without a seam: `stream` holds the loop's `length` samples followed by
// `overlap` more that continue it. The first `overlap` samples are crossfaded (equal power) from
// the continuation into the loop's own start, so that the last sample leads into the first as
// smoothly as any two neighbours inside. Answers the `length` samples of the loop.
std::vector<float> JoinLoop(const std::vector<float>& stream, std::size_t length, std::size_t overlap);

// Scales the samples so that the largest magnitude is `peak`; silence is left as it is.
void Normalise(std::vector<float>& samples, float peak);

} // namespace Mksound
