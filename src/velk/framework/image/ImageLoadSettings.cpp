#include "velk/framework/image/ImageLoadSettings.h"

#include "velk/core/Threads.h"
#include "velk/framework/image/AppImageFactories.h"
#include "velk/framework/image/ImageLib.h"
#include "velk/framework/image/MemoryImage.h"

namespace Fw {

namespace {

// Sets the image-file module's alpha colour (per thread) for one load and puts white back after.
class AlphaColorScope {
public:
    explicit AlphaColorScope(std::uint32_t color) { ImageLib::AlphaOnlyColor = color; }
    ~AlphaColorScope() { ImageLib::AlphaOnlyColor = 0x00FFFFFF; }
    AlphaColorScope(const AlphaColorScope&) = delete;
    AlphaColorScope& operator=(const AlphaColorScope&) = delete;
};

void SetFlag(std::uint32_t& flags, std::uint32_t flag, bool on)
{
    if (on)
        flags |= flag;
}

} // namespace

ImagePtr ImageLoadSettings::ReadNewImage(const std::string& path) const
{
    Velk::RenderImageFactory* factory = Velk::RenderImageFactory::Instance();
    if (factory == nullptr)
        return nullptr;
    ImagePtr image = factory->CreateImage();
    if (!image)
        return nullptr;
    SetFlag(image->mFlags, Image::FlagGrayscale, grayscale);
    const AlphaColorScope alphaColorScope(alphaColor & 0x00FFFFFF);
    if (!ImageLib::LoadImageWithAlpha(*image, path, !alphaImage.empty() || lookForAlpha, alphaImage))
        return nullptr;
    return image;
}

void ImageLoadSettings::ApplyTo(Image& image) const
{
    // The image may be shared through the image cache with other threads that load the same file
    // and set it up at the same time.
    CriticalSectionLock lock(MemoryImage::ImageLock());
    if (purgeBits)
        image.mState |= MemoryImage::StatePurgeWanted;
    else
        image.mState &= static_cast<std::uint8_t>(~MemoryImage::StatePurgeWanted);
    image.mDrawMode = drawMode;
    if (anim.kind != Image::AnimInfo::None) {
        if (image.GetAnim())
            image.GetAnim()->SetInfo(anim);
        else
            image.SetAnim(Image::Anim::Create(anim));
    }
    if (palletize)
        image.Palletize();
    SetFlag(image.mFlags, Image::FlagA4R4G4B4, a4r4g4b4);
    SetFlag(image.mFlags, Image::FlagA8R8G8B8, a8r8g8b8);
    SetFlag(image.mFlags, Image::FlagMinSubdivide, minSubdivide);
    image.mRows = rows;
    image.mCols = cols;
    if (purgeBits)
        image.PurgeBits();
}

} // namespace Fw
