#pragma once

#include "velk/framework/image/Image.h"

#include <string>

// The application's image loading, as the screens use it: through the shared image cache. The
// screens include this and not the application, which implements it.
class ImageLoader {
public:
    // The running application's loader; null before it is made and after it has ended.
    static ImageLoader* Get();

    // The image file through the shared image cache; null when it cannot be loaded. ignored is
    // not used.
    virtual Fw::ImagePtr LoadImage(const std::string& path, bool ignored) = 0;
    virtual Fw::ImagePtr LoadImageRef(const std::string& path) = 0;

protected:
    ~ImageLoader() = default;
};
