#pragma once

#include "velk/framework/image/AppImageFactories.h"
#include "velk/framework/image/ImageCache.h"

#include <string>

// The application's image factories until the display exists: renderer images are plain memory
// images, and image files come from one shared image cache that makes memory images too. Installs
// itself as the application's Velk::RenderImageFactory and Velk::ImageFileFactory for its life and
// puts back what was installed before. Resources loaded while it lives keep their images after it
// is gone.
class MemoryImageFactories : public Velk::RenderImageFactory, public Velk::ImageFileFactory {
public:
    MemoryImageFactories();
    ~MemoryImageFactories() override;
    MemoryImageFactories(const MemoryImageFactories&) = delete;
    MemoryImageFactories& operator=(const MemoryImageFactories&) = delete;

    // A new, empty Fw::MemoryImage.
    Fw::ImagePtr CreateImage() override;
    // The cache's image of path.
    void GetImage(Fw::ImagePtr& image, const std::string& path, bool* loaded) override;

private:
    Velk::SharedImagesCash mCache;
    Velk::RenderImageFactory* mPreviousRender;
    Velk::ImageFileFactory* mPreviousFiles;
};
