#include "velk/framework/image/ImageCache.h"

#include "velk/core/PathUtils.h"
#include "velk/core/TextUtils.h"
#include "velk/core/Threads.h"
#include "velk/framework/image/ImageFactory.h"
#include "velk/framework/image/ImageLib.h"

#include <map>

namespace Velk {

struct SharedImagesCash::Impl {
    struct PathLess {
        bool operator()(const std::string& a, const std::string& b) const { return CompareNoCase(a, b) < 0; }
    };

    CriticalSection lock; // guards everything below
    ImageFactory* factory = nullptr; // not owned
    std::map<std::string, Fw::Image*, PathLess> images; // holds no reference
};

namespace {

// Installed on every image the cache loaded: takes the image out of the cache before it dies.
// It shares the cache's record, so an image that outlives the cache still finds a valid lock.
class ImageDeleter final : public Fw::Image::DeleteThis {
public:
    ImageDeleter(std::shared_ptr<SharedImagesCash::Impl> impl, std::string key)
        : mImpl(std::move(impl))
        , mKey(std::move(key))
    {
    }

    void DeleteImage(Fw::Image* image) override
    {
        if (!image)
            return;
        std::shared_ptr<SharedImagesCash::Impl> impl = mImpl; // outlives `delete this`
        {
            CriticalSectionLock lock(impl->lock);
            // The entry may already hold a newer image of the same file, loaded while this one
            // was on its way out; that entry stays.
            auto it = impl->images.find(mKey);
            if (it != impl->images.end() && it->second == image)
                impl->images.erase(it);
            delete image;
        }
        delete this;
    }

    CriticalSection* ReleaseLock() override { return &mImpl->lock; }

private:
    std::shared_ptr<SharedImagesCash::Impl> mImpl;
    std::string mKey;
};

// The key without a short extension (".png", not ".jpeg"), for the "-extruded" variant.
std::string ExtrudedBase(const std::string& key)
{
    std::size_t dot = key.rfind('.');
    std::size_t slash = key.find_last_of("/\\");
    bool dotInName = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    if (dotInName && key.size() - dot < 5)
        return key.substr(0, dot);
    return key;
}

} // namespace

SharedImagesCash::SharedImagesCash(ImageFactory* factory)
    : mImpl(std::make_shared<Impl>())
{
    mImpl->factory = factory;
}

SharedImagesCash::~SharedImagesCash() = default;

ImageFactory* SharedImagesCash::ExchangeFactory(ImageFactory* factory)
{
    CriticalSectionLock lock(mImpl->lock);
    ImageFactory* previous = mImpl->factory;
    mImpl->factory = factory;
    return previous;
}

Fw::ImagePtr SharedImagesCash::GetImage(const std::string& path, bool* loaded)
{
    std::string key = VFS::Normalize(path, "");
    if (loaded)
        *loaded = false;
    CriticalSectionLock lock(mImpl->lock);
    auto it = mImpl->images.find(key);
    // A count of zero marks an image whose deleter is waiting for this lock: it is not handed
    // out, and a fresh copy of the file takes its entry.
    if (it != mImpl->images.end() && it->second->RefCount() > 0)
        return Fw::ImagePtr(it->second);
    if (!mImpl->factory)
        return {};
    Fw::ImagePtr image = mImpl->factory->CreateImage();
    if (!image)
        return {};
    if (ImageLib::LoadImageWithAlpha(*image, ExtrudedBase(key) + "-extruded", true, ""))
        image->mFlags |= Fw::Image::FlagExtruded;
    else if (!ImageLib::LoadImageWithAlpha(*image, key, true, ""))
        return {};
    if (it != mImpl->images.end())
        it->second = image.get();
    else
        mImpl->images.emplace(key, image.get());
    image->SetDeleter(new ImageDeleter(mImpl, key));
    if (loaded)
        *loaded = true;
    return image;
}

} // namespace Velk
