#pragma once

#include "velk/framework/image/Image.h"

namespace Velk {

// Makes the empty images that loaders fill: the application's operating-system layer implements
// it to create renderer images (Fw::DDImage) of its display.
class ImageFactory {
public:
    virtual ~ImageFactory() = default;
    // A new, empty image; the caller holds its first reference.
    virtual Fw::ImagePtr CreateImage() = 0;
};

} // namespace Velk
