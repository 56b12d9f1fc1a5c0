#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Plat {

// Character sets of a system font request, by their byte values in font requests. Bytes 128-255
// of a text map to characters through the set's code page: Russian through code page 1251,
// every other set through code page 1252.
enum : int {
    kCharsetAnsi = 0,
    kCharsetRussian = 204,
};

// Vertical resolution of the screen in dots per inch: point sizes become pixels with it.
constexpr int kScreenDpiY = 96;

struct SysFontRequest {
    std::string face; // family name; a face the system lacks gets its nearest substitute
    int pixelHeight = 0; // height of the em square in pixels
    int charset = kCharsetAnsi;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

struct SysFontMetrics {
    int ascent = 0; // top of a line to its baseline, in pixels
    int height = 0; // ascent plus descent, without external leading
};

// One system font at one size, measuring and rendering texts of single-byte characters.
//
// Threads: each rasterizer owns its own font-engine instance and serialises its calls with a lock
// of its own, so fonts may be created on a loading thread while another thread measures or draws
// with other fonts (or with this one).
class SysFontRasterizer {
public:
    virtual ~SysFontRasterizer() = default;

    virtual SysFontMetrics Metrics() const = 0;

    // The width of length bytes in pixels: the sum of the characters' advances, without kerning
    // and without prefix processing ('&' is a character). A carriage return, a line feed or the
    // pair of them starts a new line, and the widest line is the width. Control characters have
    // no width.
    virtual int MeasureBytes(const unsigned char* text, std::size_t length) = 0;

    // Renders byte c white on black, anti-aliased, into coverage (one byte per pixel, width ×
    // height, rows top to bottom): the character's cell has its top-left corner at (x, y), so its
    // baseline lies at y + ascent. Pixels outside the buffer are not written; where glyphs
    // overlap the brighter coverage wins.
    virtual void DrawByte(unsigned char c, int x, int y, std::uint8_t* coverage, int width, int height) = 0;
};

// A rasterizer for the request; null only when the system has no usable font at all.
std::unique_ptr<SysFontRasterizer> CreateSysFontRasterizer(const SysFontRequest& request);

} // namespace Plat
