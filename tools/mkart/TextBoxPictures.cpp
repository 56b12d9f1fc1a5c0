#include "TextBoxPictures.h"

#include "ArtCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Mkart {

using namespace Palette;

namespace {

constexpr int kSize = 56; // the whole frame
constexpr int kCorner = 24;

struct Rgba {
    Colour colour;
    double alpha;
};

Colour Mix(const Colour& a, const Colour& b, double t)
{
    return { a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t };
}

Colour Scaled(const Colour& c, double f)
{
    return { c.r * f, c.g * f, c.b * f };
}

// Where a pixel centre lies in a rounded frame of corner radius r: its distance in from the outer
// edge, and whether that edge faces the light (the top and the left).
struct Place {
    double d;
    bool lit;
};

Place Locate(double x, double y, double r)
{
    const double right = kSize - x;
    const double bottom = kSize - y;
    const double cx = x < r ? r : right < r ? kSize - r : -1;
    const double cy = y < r ? r : bottom < r ? kSize - r : -1;
    double d = std::min(std::min(x, y), std::min(right, bottom));
    if (cx >= 0 && cy >= 0) {
        d = r - std::hypot(x - cx, y - cy);
    }
    const bool lit = std::min(x, y) < std::min(right, bottom);
    return { d, lit };
}

// Weathered wood, 13 pixels of grain running along each side, a brass bead, a dark line and the
// night sea inside; brass rivets in the corners.
Rgba DialogPixel(double x, double y)
{
    const Place p = Locate(x, y, 10);
    const double light = p.lit ? 1.0 : 0.72;
    if (p.d < 1.5) {
        return { WoodDark, std::clamp(p.d + 0.5, 0.0, 1.0) };
    }
    for (const double c : { 7.0, double(kSize) - 7.0 }) {
        for (const double c2 : { 7.0, double(kSize) - 7.0 }) {
            const double rivet = std::hypot(x - c, y - c2);
            if (rivet < 3.2) {
                const double shine = std::clamp(1 - std::hypot(x - c + 1, y - c2 + 1) / 3.2, 0.0, 1.0);
                return { Mix(Brass, LampGlow, shine), 1 };
            }
        }
    }
    if (p.d < 13) {
        const double across = (p.d - 1.5) / 11.5;
        Colour wood = Mix(WoodLight, WoodDark, across * 0.8);
        if (static_cast<int>(p.d) % 3 == 0) {
            wood = Scaled(wood, 0.84);
        }
        return { Scaled(wood, light), 1 };
    }
    if (p.d < 15) {
        return { Scaled(p.d < 14 ? Mix(Brass, LampGlow, 0.45) : Brass, light), 1 };
    }
    if (p.d < 16) {
        return { Ink, 1 };
    }
    return { SeaDeep, 0.93 };
}

// A rim of brass and lamp light, 4 pixels wide, around dark ink.
Rgba GuiTextPixel(double x, double y)
{
    const Place p = Locate(x, y, 6);
    if (p.d < 1.5) {
        return { p.lit ? LampYellow : Brass, std::clamp(p.d + 0.5, 0.0, 1.0) };
    }
    if (p.d < 3) {
        return { Ink, 0.95 };
    }
    if (p.d < 4) {
        return { Mix(Ink, LampGlow, 0.7), 0.95 };
    }
    return { Mix(Ink, WoodDark, 0.35), 0.88 };
}

// The night sea, clear at the outer edge and deepening over 14 pixels, with a faint line of lamp
// light 10 pixels in.
Rgba MonologPixel(double x, double y)
{
    const Place p = Locate(x, y, 20);
    const double t = std::clamp(p.d / 14, 0.0, 1.0);
    const double alpha = 0.85 * t * t * (3 - 2 * t);
    const double glow = std::clamp(1 - std::fabs(p.d - 10.5), 0.0, 1.0) * 0.6;
    return { Mix(SeaDeep, LampGlow, glow), std::max(alpha, glow) };
}

Rgba FramePixel(TextBoxFrame frame, double x, double y)
{
    switch (frame) {
    case DialogFrame:
        return DialogPixel(x, y);
    case GuiTextFrame:
        return GuiTextPixel(x, y);
    case MonologFrame:
        break;
    }
    return MonologPixel(x, y);
}

// The start and length of column or row i (0..2) of the pieces.
int PieceStart(int i)
{
    return i == 0 ? 0 : i == 1 ? kCorner : kSize - kCorner;
}

int PieceLength(int i)
{
    return i == 1 ? kSize - 2 * kCorner : kCorner;
}

} // namespace

bool DrawTextBoxPiece(const std::string& path, TextBoxFrame frame, int piece)
{
    const int x0 = PieceStart(piece % 3);
    const int y0 = PieceStart(piece / 3);
    ArtCanvas canvas(PieceLength(piece % 3), PieceLength(piece / 3));
    cairo_surface_t* surface = cairo_get_target(canvas.Cr());
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < canvas.Height(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < canvas.Width(); ++x) {
            const Rgba p = FramePixel(frame, x0 + x + 0.5, y0 + y + 0.5);
            // Cairo keeps premultiplied ARGB.
            auto channel = [&p](double c) {
                return static_cast<std::uint32_t>(std::lround(std::clamp(c, 0.0, 1.0) * p.alpha * 255));
            };
            const auto alpha = static_cast<std::uint32_t>(std::lround(std::clamp(p.alpha, 0.0, 1.0) * 255));
            row[x] = alpha << 24 | channel(p.colour.r) << 16 | channel(p.colour.g) << 8 | channel(p.colour.b);
        }
    }
    cairo_surface_mark_dirty(surface);
    return canvas.WritePng(path);
}

} // namespace Mkart
