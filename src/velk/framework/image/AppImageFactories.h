#pragma once

#include "velk/framework/image/Image.h"
#include "velk/framework/image/ImageFactory.h"

#include <string>

namespace Velk {

// The application's maker of renderer images: new, empty images of the display that loaders and
// system fonts fill. The application's operating-system layer installs itself at start-up.
class RenderImageFactory : public ImageFactory {
public:
    // The installed factory, or null.
    static RenderImageFactory* Instance();
    // Installs factory (null: none) and returns the one it replaces. The caller keeps ownership
    // and keeps the factory alive while it is installed.
    static RenderImageFactory* Install(RenderImageFactory* factory);
};

// The application's source of image files: answers a path with the shared image of that file
// (the shared image cache's). The application's operating-system layer installs itself at
// start-up.
class ImageFileFactory {
public:
    virtual ~ImageFileFactory() = default;

    // The image of the file at path in image (empty when it cannot be loaded); loaded (may be
    // null) tells whether this call loaded the file.
    virtual void GetImage(Fw::ImagePtr& image, const std::string& path, bool* loaded) = 0;

    // The installed factory, or null.
    static ImageFileFactory* Instance();
    // Installs factory (null: none) and returns the one it replaces. The caller keeps ownership
    // and keeps the factory alive while it is installed.
    static ImageFileFactory* Install(ImageFileFactory* factory);
};

} // namespace Velk
