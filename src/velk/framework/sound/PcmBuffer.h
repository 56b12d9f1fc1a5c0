#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Fw {

// The whole decoded sound of one file, shared by every voice that plays it and never changed once
// made: interleaved frames of unsigned 8-bit or signed little-endian 16-bit samples.
struct PcmBuffer {
    int channels = 1; // 1 or 2
    int bits = 16; // 8 or 16
    int rate = 22050; // frames per second
    std::vector<std::uint8_t> bytes;

    int BlockAlign() const { return channels * bits / 8; }
    std::size_t FrameCount() const { return bytes.size() / static_cast<std::size_t>(BlockAlign()); }
};

} // namespace Fw
