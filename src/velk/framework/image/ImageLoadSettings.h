#pragma once

#include "velk/framework/image/Image.h"

#include <cstdint>
#include <string>

namespace Fw {

// What an image resource asks of its image, as the resource manifest and the resource lists of
// scene and particle files give it: how the file is read and how the loaded image is set up.
struct ImageLoadSettings {
    std::string alphaImage; // a separate alpha image; empty for the default names
    std::uint32_t alphaColor = 0xFFFFFF; // RGB of pixels made from an alpha image alone
    bool lookForAlpha = true;
    bool palletize = true;
    bool a4r4g4b4 = false;
    bool a8r8g8b8 = false;
    bool grayscale = false;
    bool purgeBits = false; // drop the pixel copy once the renderer holds the image
    bool minSubdivide = false;
    std::uint8_t drawMode = Image::DrawModeNormal; // blend mode, plus DrawModeColorAdd
    std::uint16_t rows = 1;
    std::uint16_t cols = 1;
    Image::AnimInfo anim;

    // A new, empty renderer image (Velk::RenderImageFactory) filled from the file at path, with
    // the alpha image and alpha colour of these settings; null when no factory is installed or the
    // file cannot be read. The image-file module's alpha colour is this one only for the load.
    ImagePtr ReadNewImage(const std::string& path) const;

    // Sets the loaded image up: purge state, draw mode, animation, palette, format hints and cel
    // grid; last, when purging is wanted, drops the pixel copy. Under the image lock
    // (MemoryImage::ImageLock), as an image shared through the image cache may be set up by
    // several loading threads at once.
    void ApplyTo(Image& image) const;
};

} // namespace Fw
