/*
 * Holds the two application-wide factory pointers behind Instance and Install; each is swapped
 * atomically, so installing and looking up need no lock.
 */
#include "velk/framework/image/AppImageFactories.h"

#include <atomic>

namespace Velk {

namespace {

// Installed at start-up on the main thread, read by the loading threads.
std::atomic<RenderImageFactory*> gRenderImageFactory { nullptr };
std::atomic<ImageFileFactory*> gImageFileFactory { nullptr };

} // namespace

RenderImageFactory* RenderImageFactory::Instance()
{
    return gRenderImageFactory.load(std::memory_order_acquire);
}

RenderImageFactory* RenderImageFactory::Install(RenderImageFactory* factory)
{
    // The release half publishes the factory's finished construction to any thread whose acquire
    // load in Instance sees this pointer.
    return gRenderImageFactory.exchange(factory, std::memory_order_acq_rel);
}

ImageFileFactory* ImageFileFactory::Instance()
{
    return gImageFileFactory.load(std::memory_order_acquire);
}

ImageFileFactory* ImageFileFactory::Install(ImageFileFactory* factory)
{
    return gImageFileFactory.exchange(factory, std::memory_order_acq_rel);
}

} // namespace Velk
