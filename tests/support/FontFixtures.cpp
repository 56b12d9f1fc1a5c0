#include "support/FontFixtures.h"

#include "velk/core/PathUtils.h"
#include "velk/core/TextUtils.h"
#include "velk/framework/image/MemoryImage.h"

namespace TestSupport {

Fw::ImagePtr TestImageFiles::MemoryImages::CreateImage()
{
    return Fw::ImagePtr(new Fw::MemoryImage());
}

TestImageFiles::TestImageFiles()
    : mCache(&mMemoryImages)
    , mPrevious(Velk::ImageFileFactory::Install(this))
{
}

TestImageFiles::~TestImageFiles()
{
    Velk::ImageFileFactory::Install(mPrevious);
}

void TestImageFiles::AddBlank(const std::string& name, int width, int height)
{
    Fw::ImagePtr image(new Fw::MemoryImage());
    image->Create(width, height);
    mBlanks[ToLower(name)] = image;
}

void TestImageFiles::GetImage(Fw::ImagePtr& image, const std::string& path, bool* loaded)
{
    requests.push_back(path);
    auto blank = mBlanks.find(ToLower(GetFileName(path, false)));
    if (blank != mBlanks.end()) {
        // Requests for one name share a single image, so drawing into it shows in the later ones.
        // The caller may pass null for loaded.
        image = blank->second;
        if (loaded)
            *loaded = false;
        return;
    }
    image = mCache.GetImage(path, loaded);
}

TestRenderImages::TestRenderImages()
    : mPrevious(Velk::RenderImageFactory::Install(this))
{
}

TestRenderImages::~TestRenderImages()
{
    Velk::RenderImageFactory::Install(mPrevious);
}

Fw::ImagePtr TestRenderImages::CreateImage()
{
    ++created;
    return Fw::ImagePtr(new Fw::MemoryImage());
}

} // namespace TestSupport
