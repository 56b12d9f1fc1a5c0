// mkparticles: draws the particle images of the demo game "The Keeper's Clock" and the emitter
// mask of its lamp, as PNG files.
//
//   mkparticles <out-dir>
//
// Writes into <out-dir> (which must exist):
//   spray.png      4 cels of 16 × 16 in a row: a sea-spray droplet shrinking as it flies
//   glow.png       32 × 32 soft warm glow of the lamp, for additive drawing
//   dust.png       8 × 8 speck of dust for the sunbeam in the study
//   lamp_mask.png  64 × 64 emitter mask: the lamp's lens, opaque where light may rise, its colour
//                  warm white in the middle and amber towards the rim (particles take it on)
// The demo's copies in data/demo/particles/ were made with it.

#include "velk/framework/image/ImageLib.h"
#include "velk/framework/image/ImageLibDecoders.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iostream>
#include <string>

namespace {

struct Rgba {
    float r, g, b, a; // 0..1
};

std::uint32_t Pack(const Rgba& c)
{
    const auto channel
        = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return channel(c.a) << 24 | channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
}

// A smooth fall from 1 at the centre to 0 at distance 1 and beyond.
float Falloff(float distance)
{
    const float t = std::clamp(1 - distance, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

bool Write(const std::string& path, int width, int height, const std::function<Rgba(int, int)>& pixel)
{
    ImageLib::ImageBits image;
    image.Create(width, height);
    std::uint32_t* bits = image.LockBits(false);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            bits[y * width + x] = Pack(pixel(x, y));
    }
    if (!ImageLib::WritePNG(path, image)) {
        std::cerr << "mkparticles: cannot write " << path << "\n";
        return false;
    }
    return true;
}

// A droplet per cel, its radius shrinking from 6 to 3 pixels, with a bright spot up and left.
Rgba Spray(int x, int y)
{
    const int cel = x / 16;
    const float radius = 6.0f - cel;
    const float dx = (x % 16) + 0.5f - 8;
    const float dy = y + 0.5f - 8;
    const float body = Falloff(std::hypot(dx, dy) / radius);
    const float shine = Falloff(std::hypot(dx + radius * 0.35f, dy + radius * 0.35f) / (radius * 0.45f));
    return { 0.85f + 0.15f * shine, 0.93f + 0.07f * shine, 1.0f, std::min(1.0f, body * 0.8f + shine * 0.2f) };
}

Rgba Glow(int x, int y)
{
    const float d = std::hypot(x + 0.5f - 16, y + 0.5f - 16) / 16;
    const float a = Falloff(d);
    return { 1.0f, 0.84f + 0.1f * a, 0.55f + 0.3f * a, a * a };
}

Rgba Dust(int x, int y)
{
    const float d = std::hypot(x + 0.5f - 4, y + 0.5f - 4) / 4;
    return { 0.94f, 0.89f, 0.78f, Falloff(d) * 0.9f };
}

// The lens: an upright ellipse with the dark frame bars of the lamp across it (no light there).
Rgba LampMask(int x, int y)
{
    const float dx = (x + 0.5f - 32) / 22;
    const float dy = (y + 0.5f - 32) / 28;
    const float d = std::hypot(dx, dy);
    const bool inside = d <= 1;
    const bool bar = std::abs(y - 21) <= 1 || std::abs(y - 43) <= 1;
    const float rim = std::clamp(d, 0.0f, 1.0f);
    return { 1.0f, 0.95f - 0.35f * rim, 0.8f - 0.65f * rim, inside && !bar ? 1.0f : 0.0f };
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: mkparticles <out-dir>\n";
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/";
    const bool ok = Write(dir + "spray.png", 64, 16, Spray) && Write(dir + "glow.png", 32, 32, Glow)
        && Write(dir + "dust.png", 8, 8, Dust) && Write(dir + "lamp_mask.png", 64, 64, LampMask);
    return ok ? 0 : 1;
}
