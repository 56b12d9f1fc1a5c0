#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

// Drawing helpers of the demo-art generator over one cairo image surface: the demo's palette, its
// light direction (from the upper left), and the few shapes its pictures are made of.
namespace Mkart {

struct Colour {
    double r, g, b; // 0..1
};

// The palette of "The Keeper's Clock": sea blues, warm lamp yellows, weathered wood browns.
namespace Palette {
inline constexpr Colour SeaDeep { 0.043, 0.137, 0.251 };
inline constexpr Colour SeaMid { 0.114, 0.306, 0.478 };
inline constexpr Colour SeaLight { 0.357, 0.612, 0.769 };
inline constexpr Colour SkyDusk { 0.949, 0.718, 0.400 };
inline constexpr Colour LampGlow { 1.000, 0.906, 0.639 };
inline constexpr Colour LampYellow { 0.969, 0.788, 0.282 };
inline constexpr Colour LampAmber { 0.910, 0.588, 0.180 };
inline constexpr Colour WoodDark { 0.290, 0.184, 0.106 };
inline constexpr Colour WoodMid { 0.478, 0.314, 0.188 };
inline constexpr Colour WoodLight { 0.663, 0.486, 0.314 };
inline constexpr Colour Brass { 0.722, 0.569, 0.259 };
inline constexpr Colour Ink { 0.102, 0.071, 0.043 };
inline constexpr Colour Paper { 0.937, 0.890, 0.784 };
} // namespace Palette

// A small fixed-seed generator, so every build draws the same pictures.
class Random {
public:
    explicit Random(std::uint32_t seed)
        : mState(seed)
    {
    }
    // Uniform in [lo, hi).
    double Range(double lo, double hi);

private:
    std::uint32_t mState;
};

class ArtCanvas {
public:
    ArtCanvas(int width, int height);
    ~ArtCanvas();
    ArtCanvas(const ArtCanvas&) = delete;
    ArtCanvas& operator=(const ArtCanvas&) = delete;

    cairo_t* Cr() const { return mCr; }
    int Width() const { return mWidth; }
    int Height() const { return mHeight; }

    void SetColour(const Colour& c, double alpha = 1);
    // A vertical gradient from top to bottom over [y0, y1].
    void FillVerticalGradient(
        double x, double y, double w, double h, const Colour& top, const Colour& bottom);
    void RoundedRectPath(double x, double y, double w, double h, double radius);
    // A wooden board: lengthwise shading from light (top, facing the light) to dark, and grain.
    void WoodBoard(double x, double y, double w, double h, double radius, Random& random);
    // A soft round glow: colour at the centre fading to nothing at radius.
    void Glow(double cx, double cy, double radius, const Colour& colour, double alpha);
    // Makes the face of the family with that slant and weight the one text is drawn in. Throws
    // std::runtime_error naming the face when the system has no such face: fontconfig would draw
    // the text in another one, and the picture would differ from machine to machine.
    void SelectFace(const char* family, cairo_font_slant_t slant, cairo_font_weight_t weight);
    // Text centred on cx with its baseline at y, with a shadow down and to the right.
    void CentredText(const std::string& text, double cx, double y, const char* face, bool bold, double size,
        const Colour& colour, double shadowAlpha);

    // The picture as 0xAARRGGBB words, rows top to bottom without padding (premultiplied, so the
    // colours are exact for an opaque picture).
    std::vector<std::uint32_t> Pixels() const;

    // False when the file cannot be written.
    bool WritePng(const std::string& path) const;
    // The picture without alpha as a JPEG of the given quality; false when it cannot be written.
    bool WriteJpeg(const std::string& path, int quality) const;

private:
    int mWidth;
    int mHeight;
    cairo_surface_t* mSurface;
    cairo_t* mCr;
};

} // namespace Mkart
