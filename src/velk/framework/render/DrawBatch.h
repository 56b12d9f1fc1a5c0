#pragma once

#include "platform/Device.h"
#include "velk/framework/display/RepeatedFrames.h"
#include "velk/framework/image/Image.h"

#include <cstdint>

namespace Fw {

// Capacities of the device buffers the renderer fills each frame.
inline constexpr int kBatchVertexCapacity = 512;
inline constexpr int kBatchIndexCapacity = 1056;
inline constexpr unsigned kBatchVertexBufferBytes = kBatchVertexCapacity * sizeof(Plat::DeviceVertex);
inline constexpr unsigned kBatchIndexBufferBytes = kBatchIndexCapacity * sizeof(std::uint16_t);
// Records queued before a flush.
inline constexpr int kMaxBatchRecords = 16;

// A run of queued primitives drawn with one device call: same texture slot, draw mode, filter and
// device primitive type (the key).
struct BatchRecord {
    // Texture slot in bits 16-31 (0 = untextured), draw mode in bits 9-15, linear filtering in
    // bit 8, device primitive type in bits 0-7.
    std::uint32_t key = 0;
    int firstVertex = 0;
    int firstIndex = 0;
    int primitives = 0; // degenerate ones included
    // The image drawn (for statistics); the record keeps it, and its texture slot, alive until
    // the flush, so that an image released within the frame never leaves a dangling slot.
    ImagePtr image;
    std::uint64_t pixels = 0; // estimated pixels touched
    RepeatedFrames::Area covered; // the target pixels its vertices reach, found at the flush
};

inline std::uint32_t BatchKey(int slot, int drawMode, bool linear, Plat::PrimitiveType type)
{
    return std::uint32_t(slot) << 16 | std::uint32_t(drawMode & 0x7F) << 9 | (linear ? 0x100u : 0u)
        | std::uint32_t(type);
}

inline int BatchKeySlot(std::uint32_t key)
{
    return int(key >> 16);
}
inline int BatchKeyDrawMode(std::uint32_t key)
{
    return int((key >> 9) & 0x7F);
}
inline bool BatchKeyLinear(std::uint32_t key)
{
    return (key & 0x100u) != 0;
}
inline Plat::PrimitiveType BatchKeyType(std::uint32_t key)
{
    return Plat::PrimitiveType(key & 0xFF);
}

} // namespace Fw
