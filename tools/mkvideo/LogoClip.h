#pragma once

#include <cstdint>
#include <vector>

namespace Mkvideo {

constexpr int kLogoWidth = 512;
constexpr int kLogoHeight = 384;
constexpr int kLogoFrames = 75; // three seconds at 25 frames per second

// Frame n of the publisher's logo clip as 0xAARRGGBB pixels: the lighthouse at dusk, its beam
// sweeping once across the sea while the company name rises into the light.
std::vector<std::uint32_t> DrawLogoFrame(int n);

} // namespace Mkvideo
