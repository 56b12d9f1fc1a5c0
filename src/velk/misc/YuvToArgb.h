#pragma once

#include <cstddef>
#include <cstdint>

// Conversion of decoded video frames (Y'CbCr 4:2:0) to the engine's 32-bit pixels.
namespace Velk {

// One plane of 8-bit samples: the first sample to convert and the distance between rows in bytes.
struct YuvPlane {
    const std::uint8_t* data = nullptr;
    std::ptrdiff_t stride = 0;
};

// A 4:2:0 picture: y at full resolution, u (Cb) and v (Cr) at half resolution in both directions.
// For a picture of w × h pixels the chroma planes must hold (w + 1) / 2 × (h + 1) / 2 samples
// from their first sample on.
struct Yuv420Planes {
    YuvPlane y;
    YuvPlane u;
    YuvPlane v;
};

// The destination: width × height pixels of four bytes (blue, green, red, alpha: 0xAARRGGBB in
// memory order), rows pitch bytes apart.
struct ArgbTarget {
    int width = 0;
    int height = 0;
    std::uint8_t* pixels = nullptr;
    std::ptrdiff_t pitch = 0;
};

// Converts the picture into target; the alpha bytes are left unchanged. Colour uses the ITU-R
// BT.601 integer form (C = Y - 16, D = U - 128, E = V - 128):
//   red   = (298 C + 409 E + 128) >> 8
//   green = (298 C - 100 D - 208 E + 128) >> 8
//   blue  = (298 C + 516 D + 128) >> 8
// each clamped to 0..255. With greyOnly every pixel's blue, green and red are its Y sample. An
// odd last column or row takes the chroma samples of the block it starts.
void BlitCvsYUV420toARGB(const Yuv420Planes& source, const ArgbTarget& target, bool greyOnly);

// The clamp of the conversion: value limited to 0..255, for every value the conversion can
// produce (-288..543); values outside that range are clamped as well.
std::uint8_t ClampYuvComponent(int value);

} // namespace Velk
