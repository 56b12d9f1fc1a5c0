#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace Fw {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

// Pixel buffers of images. They start zeroed (transparent black): a picture that is not fully
// written, or a buffer nobody fills, never shows stale memory. calloc gets fresh pages zeroed
// without a second pass.
using PixelBuffer = std::unique_ptr<std::uint32_t[], FreeDeleter>;
using ByteBuffer = std::unique_ptr<std::uint8_t[], FreeDeleter>;

// Null when count is 0 or the memory cannot be had.
inline PixelBuffer AllocatePixels(std::size_t count)
{
    return PixelBuffer(
        count ? static_cast<std::uint32_t*>(std::calloc(count, sizeof(std::uint32_t))) : nullptr);
}

inline ByteBuffer AllocateBytes(std::size_t count)
{
    return ByteBuffer(count ? static_cast<std::uint8_t*>(std::calloc(count, 1)) : nullptr);
}

// width × height as a count, 0 for an empty or negative size.
inline std::size_t PixelCount(int width, int height)
{
    return width > 0 && height > 0 ? std::size_t(width) * std::size_t(height) : 0;
}

} // namespace Fw
