#pragma once

#include "velk/framework/font/Font.h"
#include "velk/framework/font/ImageFont.h"

#include <memory>
#include <string>

namespace Plat {
class SysFontRasterizer;
}

namespace Fw {

// A font of the system's font facility. It measures with the system font directly and draws
// through a bitmap ImageFont built on the first draw: the 256 one-byte codes are rendered white
// on black into cells of twice the width of 'W' by twice the font height, the brightness becomes
// the alpha of a white renderer image, and glyph c is cell c placed so that the drawing y is the
// baseline. Characters are single bytes in the font's character set (no UTF-8).
//
// Threads: system fonts are created on the loading threads and drawn on the main thread; the
// rasterizer serialises its own calls and the bitmap font is built under the shared record's
// lock, so duplicates may measure and draw from any thread.
class SysFont : public Font {
public:
    // pointSize is turned into pixels at the screen's 96 dots per inch (12 points: 16 pixels).
    SysFont(const std::string& face, int pointSize, int charset, bool bold, bool italic, bool underline);
    SysFont(const SysFont& other) = default;

    FontPtr Duplicate() const override;
    // The width of the one-byte text c; the previous character does not matter.
    int CharWidthAfter(int c, int previous) override;
    // Builds the bitmap font on the first call, then draws with it; draws nothing when it cannot
    // be built (no renderer image factory, or a font too large for an image).
    int DrawString(
        Velk::RenderInterface& renderer, const char* text, int length, int x, int y, int* previous) override;
    // The system's measurement of the bytes (lines split at line ends, the widest counts);
    // previous is ignored.
    int StringWidth(const char* text, int length, int previous) override;

    // A new bitmap font of the 256 codes; null when no image can be made for it.
    boost::intrusive_ptr<ImageFont> BuildImageFont();

    // The bitmap font that duplicates share, once built; null before the first draw.
    ImageFont* GetImageFont() const;

    // The pixel height the font was created with.
    int GetPixelHeight() const;

    bool mShadow = false; // from the font resource; drawing does not use it

    struct Impl;

private:
    std::shared_ptr<Impl> mImpl;
};

} // namespace Fw
