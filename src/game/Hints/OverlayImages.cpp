/*
 * Loads and checks the pictures and masks of overlays, copies images, and does the rectangle
 * arithmetic for cutting a window out of a picture. Loading failures are reported here and come
 * back as null, so a caller only has to test the pointer.
 */
#include "game/Hints/OverlayImages.h"

#include "game/App/GameErrors.h"
#include "velk/framework/image/AppImageFactories.h"
#include "velk/framework/image/MemoryImage.h"

#include <algorithm>

namespace OverlayImages {

Fw::ImagePtr Load(const std::string& path, const char* what)
{
    Fw::ImagePtr image;
    if (Velk::ImageFileFactory* files = Velk::ImageFileFactory::Instance()) {
        files->GetImage(image, path, nullptr);
    }
    // A missing factory, a failed load and an image without area all end in the same report.
    if (!image || image->GetWidth() <= 0 || image->GetHeight() <= 0) {
        GameErrors::ReportError(
            std::string("Cannot load the ") + what + " \"" + path + "\" of a visual mode", false);
        return nullptr;
    }
    return image;
}

Fw::ImagePtr LoadMask(const std::string& path)
{
    Fw::ImagePtr mask = Load(path, "mask");
    // A null mask was already reported by Load and passes through without a second message. A mask
    // of exactly the maximum size is accepted.
    if (mask && (mask->GetWidth() > kMaxMaskWidth || mask->GetHeight() > kMaxMaskHeight)) {
        GameErrors::ReportError("The mask \"" + path + "\" of a visual mode is "
                + std::to_string(mask->GetWidth()) + " x " + std::to_string(mask->GetHeight())
                + ": masks larger than " + std::to_string(kMaxMaskWidth) + " x "
                + std::to_string(kMaxMaskHeight) + " are not used, the window stays closed",
            false);
        return nullptr;
    }
    return mask;
}

Fw::ImagePtr Copy(Fw::Image& image)
{
    Velk::RenderImageFactory* factory = Velk::RenderImageFactory::Instance();
    Fw::ImagePtr copy = factory ? factory->CreateImage() : Fw::ImagePtr(new Fw::MemoryImage);
    copy->mFlags |= Fw::Image::FlagA8R8G8B8;
    // The source stays locked until SetBits has finished with its pixels.
    copy->SetBits(image.LockBits(true), image.GetWidth(), image.GetHeight(), true);
    image.UnlockBits();
    return copy;
}

Fw::TRect<int> Intersection(const Fw::TRect<int>& a, const Fw::TRect<int>& b)
{
    const int left = std::max(a.mX, b.mX);
    const int top = std::max(a.mY, b.mY);
    const int right = std::min(a.mX + a.mWidth, b.mX + b.mWidth);
    const int bottom = std::min(a.mY + a.mHeight, b.mY + b.mHeight);
    // Rectangles that merely touch count as apart. For 0, 0, 100 x 100 and 60, 80, 100 x 100 the
    // edges are 60, 80, 100, 100, which gives 60, 80, 40 x 20.
    if (right <= left || bottom <= top) {
        return {};
    }
    return { left, top, right - left, bottom - top };
}

std::array<Fw::TRect<int>, 4> StripsAround(const Fw::TRect<int>& p, const Fw::TRect<int>& x)
{
    const int right = p.mX + p.mWidth;
    const int bottom = p.mY + p.mHeight;
    // The strips neither overlap nor leave gaps. For a 100 x 80 picture at 0, 0 and an inner 40 x
    // 30 at 30, 20 they are 30 x 80 left, 30 x 80 right, 40 x 20 above and 40 x 30 below. An inner
    // rectangle reaching outside the picture would give negative sizes.
    return { {
        { p.mX, p.mY, x.mX - p.mX, p.mHeight },
        { x.mX + x.mWidth, p.mY, right - x.mX - x.mWidth, p.mHeight },
        { x.mX, p.mY, x.mWidth, x.mY - p.mY },
        { x.mX, x.mY + x.mHeight, x.mWidth, bottom - x.mY - x.mHeight },
    } };
}

} // namespace OverlayImages
