#pragma once

#include "velk/framework/image/MemoryImage.h"

#include <boost/intrusive_ptr.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Writers of small image files for the image tests: PNG, JPEG and JPEG 2000 through their
// libraries, GIF through a small encoder of our own. Each returns the file's bytes.
namespace TestSupport {

struct PngFixture {
    int width = 0;
    int height = 0;
    int colorType = 0; // PNG_COLOR_TYPE_*
    int bitDepth = 8;
    bool interlaced = false;
    // Rows in the file's own layout: packed samples, 16-bit samples big-endian.
    std::vector<std::uint8_t> rows;
    std::vector<std::array<std::uint8_t, 3>> palette;
    std::vector<std::uint8_t> paletteAlpha; // tRNS entries of a palette image
};
std::string WritePngBytes(const PngFixture& fixture);

// samples: width × height × components bytes in the order of inColorSpace (a J_COLOR_SPACE:
// JCS_GRAYSCALE, JCS_RGB or JCS_CMYK).
std::string WriteJpegBytes(const std::vector<std::uint8_t>& samples, int width, int height, int components,
    int inColorSpace, int quality = 100);

// Lossless JPEG 2000 (JP2 container) with one plane of samples per component.
std::string WriteJp2Bytes(
    const std::vector<std::vector<int>>& components, int width, int height, int precision, bool isSigned);

// LZW code stream of indices (before it is cut into sub-blocks). With clearWhenFull false the
// encoder keeps going with a full table instead of sending a clear code.
std::vector<std::uint8_t> LzwEncode(
    const std::vector<std::uint8_t>& indices, int minCodeSize, bool clearWhenFull = true);

// Builds a GIF file block by block.
class GifBuilder {
public:
    // globalTable: 0xRRGGBB colours (padded to a power of two); empty for none.
    GifBuilder(int screenWidth, int screenHeight, std::vector<std::uint32_t> globalTable,
        const std::string& signature = "GIF89a");

    GifBuilder& GraphicControl(int transparentIndex);
    GifBuilder& Comment(const std::string& text);
    GifBuilder& Netscape(int loops);
    // indices in display order, one per pixel; interlaced pictures are stored in pass order.
    GifBuilder& Picture(int width, int height, const std::vector<std::uint8_t>& indices,
        bool interlaced = false, std::vector<std::uint32_t> localTable = {}, int minCodeSize = 8,
        bool clearWhenFull = true);
    // A picture whose data is given as it is (after the minimum code size byte).
    GifBuilder& RawPicture(
        int width, int height, int minCodeSize, const std::vector<std::uint8_t>& codeStream);
    GifBuilder& Trailer();
    GifBuilder& Byte(std::uint8_t value);

    const std::string& Bytes() const { return mBytes; }

private:
    void Word(int value);
    void Table(std::vector<std::uint32_t> table);
    void SubBlocks(const std::vector<std::uint8_t>& data);

    std::string mBytes;
};

// Opaque ARGB of a 0xRRGGBB colour.
constexpr std::uint32_t Opaque(std::uint32_t rgb)
{
    return 0xFF000000u | rgb;
}

using MemoryImagePtr = boost::intrusive_ptr<Fw::MemoryImage>;

// A memory image of the given pixels (w x h, rows top to bottom) with its alpha bits brought up to date.
MemoryImagePtr MakeImage(int w, int h, const std::vector<std::uint32_t>& pixels);

// A memory image of w x h pixels all equal to pixel.
MemoryImagePtr MakeFilled(int w, int h, std::uint32_t pixel);

} // namespace TestSupport
