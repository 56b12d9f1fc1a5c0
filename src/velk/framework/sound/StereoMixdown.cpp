/*
 * Folds multi-channel 16-bit frames into stereo with a pair of left and right gains per channel.
 * The pairs come from a table indexed by the channel count, are scaled once per call so that each
 * side sums to 1, and then weight each frame's samples.
 */
#include "velk/framework/sound/StereoMixdown.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace Fw {

namespace {

constexpr float kSide = 0.70710678f; // -3 dB

struct Gains {
    float left;
    float right;
};

// The gains of each channel of the Vorbis channel orders of three to eight channels.
const std::array<std::vector<Gains>, 9> kOrders = { {
    {},
    {},
    {},
    { { 1, 0 }, { kSide, kSide }, { 0, 1 } },
    { { 1, 0 }, { 0, 1 }, { kSide, 0 }, { 0, kSide } },
    { { 1, 0 }, { kSide, kSide }, { 0, 1 }, { kSide, 0 }, { 0, kSide } },
    { { 1, 0 }, { kSide, kSide }, { 0, 1 }, { kSide, 0 }, { 0, kSide }, { 0, 0 } },
    { { 1, 0 }, { kSide, kSide }, { 0, 1 }, { kSide, 0 }, { 0, kSide }, { 0.5f, 0.5f }, { 0, 0 } },
    { { 1, 0 }, { kSide, kSide }, { 0, 1 }, { kSide, 0 }, { 0, kSide }, { kSide, 0 }, { 0, kSide },
        { 0, 0 } },
} };

// Rounds to the nearest integer; the clamp comes before the cast, so a sum that float error
// carries past the 16-bit range ends at -32768 or 32767 and does not wrap.
std::int16_t ToSample(float value)
{
    return static_cast<std::int16_t>(std::clamp(std::lround(value), -32768L, 32767L));
}

} // namespace

void MixDownToStereo(const std::int16_t* in, std::int16_t* out, std::size_t frames, int channels)
{
    // A copy, since the scaling below changes it and the table is shared.
    std::vector<Gains> gains = channels < static_cast<int>(kOrders.size())
        ? kOrders[static_cast<std::size_t>(channels)]
        : std::vector<Gains>(static_cast<std::size_t>(channels), Gains { 1, 1 });
    float leftSum = 0;
    float rightSum = 0;
    for (const Gains& gain : gains) {
        leftSum += gain.left;
        rightSum += gain.right;
    }
    // Three channels: each side sums to 1.7071, so its front channel gets 1 / 1.7071 = 0.5858 and
    // the centre 0.4142.
    for (Gains& gain : gains) {
        gain.left /= leftSum;
        gain.right /= rightSum;
    }
    for (std::size_t frame = 0; frame < frames; ++frame) {
        const std::int16_t* source = in + frame * static_cast<std::size_t>(channels);
        float left = 0;
        float right = 0;
        for (std::size_t channel = 0; channel < gains.size(); ++channel) {
            left += gains[channel].left * source[channel];
            right += gains[channel].right * source[channel];
        }
        out[2 * frame] = ToSample(left);
        out[2 * frame + 1] = ToSample(right);
    }
}

} // namespace Fw
