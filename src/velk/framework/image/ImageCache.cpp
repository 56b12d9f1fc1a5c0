#include "velk/framework/image/ImageCache.h"

#include "velk/core/PathUtils.h"
#include "velk/core/TextUtils.h"
#include "velk/core/Threads.h"
#include "velk/framework/image/ImageFactory.h"
#include "velk/framework/image/ImageLib.h"

#include <future>
#include <map>

namespace Velk {

struct SharedImagesCash::Impl {
    struct PathLess {
        bool operator()(const std::string& a, const std::string& b) const { return CompareNoCase(a, b) < 0; }
    };

    // A file's place in the cache: loading (no image yet; done tells the outcome once the load has
    // ended) or loaded.
    struct Entry {
        Fw::Image* image = nullptr; // holds no reference; null while loading
        std::shared_future<bool> done;
    };

    CriticalSection lock; // guards everything below
    ImageFactory* factory = nullptr; // not owned
    std::map<std::string, Entry, PathLess> images;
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
        {
            CriticalSectionLock lock(mImpl->lock);
            // The entry may already belong to a newer load of the same file, started while this
            // image was on its way out; that entry stays.
            auto it = mImpl->images.find(mKey);
            if (it != mImpl->images.end() && it->second.image == image)
                mImpl->images.erase(it);
        }
        // Out of the map, nobody can reach the image any more: it dies outside the cache lock.
        delete image;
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

// Fills image from the "-extruded" variant of key or else from key itself.
bool LoadFile(Fw::Image& image, const std::string& key)
{
    if (ImageLib::LoadImageWithAlpha(image, ExtrudedBase(key) + "-extruded", true, "")) {
        image.mFlags |= Fw::Image::FlagExtruded;
        return true;
    }
    return ImageLib::LoadImageWithAlpha(image, key, true, "");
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
    for (;;) {
        Fw::ImagePtr image;
        std::shared_future<bool> otherLoad;
        std::promise<bool> done;
        {
            CriticalSectionLock lock(mImpl->lock);
            auto it = mImpl->images.find(key);
            if (it != mImpl->images.end() && !it->second.image) {
                otherLoad = it->second.done;
            } else if (it != mImpl->images.end() && it->second.image->RefCount() > 0) {
                return Fw::ImagePtr(it->second.image);
            } else {
                // Nothing cached, or an image whose count is zero: its deleter is waiting for this
                // lock, so it is not handed out and a fresh load takes its entry.
                if (!mImpl->factory)
                    return {};
                image = mImpl->factory->CreateImage();
                if (!image)
                    return {};
                mImpl->images[key] = Impl::Entry { nullptr, done.get_future().share() };
            }
        }
        if (otherLoad.valid()) {
            // Another thread is loading the file: its outcome is this request's.
            if (!otherLoad.get())
                return {};
            continue;
        }

        // The file is decoded outside the cache lock, so that lookups and releases of other
        // images go on meanwhile; requests for this path wait for the outcome instead.
        bool ok = false;
        auto finish = [&] {
            {
                CriticalSectionLock lock(mImpl->lock);
                auto it = mImpl->images.find(key);
                if (ok)
                    it->second.image = image.get();
                else
                    mImpl->images.erase(it);
            }
            done.set_value(ok);
        };
        try {
            ok = LoadFile(*image, key);
        } catch (...) {
            finish();
            throw;
        }
        if (ok)
            image->SetDeleter(new ImageDeleter(mImpl, key));
        finish();
        if (!ok)
            return {};
        if (loaded)
            *loaded = true;
        return image;
    }
}

} // namespace Velk
