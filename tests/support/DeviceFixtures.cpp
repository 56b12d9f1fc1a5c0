/*
 * Builds in-memory renderer images for tests; the one-colour overload passes a constant function
 * to the per-pixel one, so both share one fill path.
 */
#include "support/DeviceFixtures.h"

#include <vector>

namespace TestSupport {

Fw::ImagePtr MakeImage(int width, int height, const std::function<std::uint32_t(int x, int y)>& pixel)
{
    Fw::ImagePtr image(new Fw::DDImage);
    std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height));
    // Row by row: in a 4-wide image, pixel (1, 2) lands at 2 * 4 + 1 = 9.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] = pixel(x, y);
    image->SetBits(pixels.data(), width, height, true);
    return image;
}

Fw::ImagePtr MakeImage(int width, int height, std::uint32_t color)
{
    return MakeImage(width, height, [color](int, int) { return color; });
}

} // namespace TestSupport
