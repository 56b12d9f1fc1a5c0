#pragma once

#include "velk/framework/image/Image.h"

#include <memory>
#include <string>

namespace Velk {

class ImageFactory;

// Loads each image file once however many parts of the game ask for it: maps normalised paths
// (compared without case, '/' equal to '\') to the images loaded from them and hands out further
// references. It prefers the "-extruded" variant of a picture (cels framed by a one-pixel border,
// flag Fw::Image::FlagExtruded). An image leaves the cache by itself when its last reference
// goes; the cache never keeps one alive.
//
// Threads: requests come from loading threads and the main thread. The cache lock guards the map
// only; a file is decoded outside it, with its entry marked as loading, so that lookups and
// releases of other images never wait for a decode. Two threads asking for the same new path load
// it once: the second waits for the first one's outcome. Only the last release of a cached image
// takes the cache lock, so the count falls to zero under it and a request never revives an image
// that is being destroyed. Lock order: the cache lock first, then the image lock
// (Fw::MemoryImage); no request is made while holding the cache lock.
class SharedImagesCash {
public:
    explicit SharedImagesCash(ImageFactory* factory = nullptr);
    // Images still cached stay valid; they forget the cache when they are released.
    ~SharedImagesCash();
    SharedImagesCash(const SharedImagesCash&) = delete;
    SharedImagesCash& operator=(const SharedImagesCash&) = delete;

    // Installs another factory (or none) and returns the one it replaces.
    ImageFactory* ExchangeFactory(ImageFactory* factory);

    // The image of path, from the cache or loaded now; empty when it cannot be loaded or no
    // factory is installed. loaded (may be null) tells whether this call loaded the file.
    Fw::ImagePtr GetImage(const std::string& path, bool* loaded = nullptr);

    struct Impl;

private:
    std::shared_ptr<Impl> mImpl;
};

} // namespace Velk
