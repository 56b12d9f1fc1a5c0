/*
 * Serves image requests with memory images: file requests go through mCache, which has this object
 * as its factory.
 */
#include "game/App/MemoryImageFactories.h"

#include "velk/framework/image/MemoryImage.h"

MemoryImageFactories::MemoryImageFactories()
{
    mCache.ExchangeFactory(this);
    mPreviousRender = Velk::RenderImageFactory::Install(this);
    mPreviousFiles = Velk::ImageFileFactory::Install(this);
}

MemoryImageFactories::~MemoryImageFactories()
{
    // Undone in reverse order of the constructor, with the cache detached last, after file
    // requests no longer arrive here.
    Velk::ImageFileFactory::Install(mPreviousFiles);
    Velk::RenderImageFactory::Install(mPreviousRender);
    mCache.ExchangeFactory(nullptr);
}

Fw::ImagePtr MemoryImageFactories::CreateImage()
{
    return new Fw::MemoryImage();
}

void MemoryImageFactories::GetImage(Fw::ImagePtr& image, const std::string& path, bool* loaded)
{
    image = mCache.GetImage(path, loaded);
}
