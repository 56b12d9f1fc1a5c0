/*
 * Makes and shapes sample buffers. Noise and the filter carry state from one sample to the next,
 * so their calls must follow sample order, while JoinLoop and Normalise work on whole buffers.
 */
#include "Synthesis.h"

#include <algorithm>
#include <cmath>

namespace Mksound {

std::size_t SampleCount(double seconds)
{
    return static_cast<std::size_t>(std::lround(seconds * kSampleRate));
}

Noise::Noise(std::uint32_t seed)
    : mState(seed == 0 ? 1 : seed) // xorshift stays at zero forever
{
}

float Noise::Next()
{
    mState ^= mState << 13;
    mState ^= mState >> 17;
    mState ^= mState << 5;
    // The top 24 bits give 0 to 2^24 - 1, and each result fits a float exactly, so rounding never
    // reaches 1.
    return static_cast<float>((mState >> 8) / double(1u << 23) - 1.0);
}

StateVariableFilter::StateVariableFilter(double damping)
    : mDamping(damping)
{
}

void StateVariableFilter::SetCutoff(double hz)
{
    mCoefficient = 2 * std::sin(M_PI * hz / kSampleRate);
}

StateVariableFilter::Outputs StateVariableFilter::Process(float in)
{
    mLow += mCoefficient * mBand;
    // Takes the low output just updated but the band output of the previous sample.
    const double high = in - mLow - mDamping * mBand;
    mBand += mCoefficient * high;
    return { static_cast<float>(mLow), static_cast<float>(mBand), static_cast<float>(high) };
}

std::vector<float> JoinLoop(const std::vector<float>& stream, std::size_t length, std::size_t overlap)
{
    std::vector<float> loop(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(length));
    for (std::size_t i = 0; i < overlap; ++i) {
        const double angle = M_PI / 2 * static_cast<double>(i) / static_cast<double>(overlap);
        // At i = 0 this is stream[length], the sample that follows the loop's last one. The
        // squared weights sum to 1.
        loop[i] = static_cast<float>(stream[i] * std::sin(angle) + stream[length + i] * std::cos(angle));
    }
    return loop;
}

void Normalise(std::vector<float>& samples, float peak)
{
    float largest = 0;
    for (float s : samples) {
        largest = std::max(largest, std::fabs(s));
    }
    if (largest == 0) {
        return;
    }
    for (float& s : samples) {
        s *= peak / largest;
    }
}

} // namespace Mksound
