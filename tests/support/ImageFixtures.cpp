/*
 * Encodes small pictures in memory, so that tests can choose the exact format features of their
 * input. PNG, JPEG and JPEG 2000 go through libpng, libjpeg and OpenJPEG, each writing to a buffer
 * that is returned as a string. GIF is assembled by hand: GifBuilder appends blocks to mBytes in
 * the order of the calls, and Picture gets its code stream from LzwEncode. The builder does not
 * check that order, so the caller puts GraphicControl before its picture and Trailer at the end.
 * MakeImage and MakeFilled skip the encoding and give memory images.
 */
#include "support/ImageFixtures.h"

#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <map>
#include <openjpeg.h>
#include <png.h>
#include <stdexcept>

namespace TestSupport {

namespace {

// libpng hands over the output in pieces; the io pointer is the string that WritePngBytes
// registered.
void AppendPng(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// A growable byte buffer the JPEG 2000 encoder can seek in (it writes box lengths afterwards).
struct SeekableBuffer {
    std::string bytes;
    // Where the next write goes. The callbacks below keep it at or before the end of bytes,
    // growing bytes when needed.
    std::size_t pos = 0;
};

OPJ_SIZE_T WriteBuffer(void* data, OPJ_SIZE_T count, void* user)
{
    auto* b = static_cast<SeekableBuffer*>(user);
    // Grows only for the part past the end. With 20 bytes held and pos 4, writing 4 bytes replaces
    // bytes 4 to 7 and the size stays 20; this is how a length is filled in afterwards.
    if (b->bytes.size() < b->pos + count)
        b->bytes.resize(b->pos + count);
    std::memcpy(b->bytes.data() + b->pos, data, count);
    b->pos += count;
    return count;
}

OPJ_OFF_T SkipBuffer(OPJ_OFF_T count, void* user)
{
    auto* b = static_cast<SeekableBuffer*>(user);
    // Relative to the current position, unlike SeekBuffer, which takes an absolute offset. Skipped
    // space past the end is filled with zeros.
    b->pos = std::size_t(OPJ_OFF_T(b->pos) + count);
    if (b->bytes.size() < b->pos)
        b->bytes.resize(b->pos);
    return count;
}

OPJ_BOOL SeekBuffer(OPJ_OFF_T offset, void* user)
{
    auto* b = static_cast<SeekableBuffer*>(user);
    b->pos = std::size_t(offset);
    if (b->bytes.size() < b->pos)
        b->bytes.resize(b->pos);
    return OPJ_TRUE;
}

// Packs codes least significant bit first.
class CodeWriter {
public:
    // Fewer than 8 bits wait in mBits between calls, so a code of up to 12 bits fits the 32-bit
    // store. The code must fit its width, or it would run into the next one. Codes 4, 1 and 5 at 3
    // bits each gather as 0x14C: byte 0x4C goes out and one bit, 1, stays behind.
    void Put(int code, int width)
    {
        mBits |= std::uint32_t(code) << mCount;
        mCount += width;
        while (mCount >= 8) {
            mOut.push_back(std::uint8_t(mBits));
            mBits >>= 8;
            mCount -= 8;
        }
    }
    // Pads the last partial byte with zero bits. The count is not reset, so call this once, after
    // the last Put.
    std::vector<std::uint8_t> Finish()
    {
        if (mCount > 0)
            mOut.push_back(std::uint8_t(mBits));
        return mOut;
    }

private:
    std::vector<std::uint8_t> mOut;
    std::uint32_t mBits = 0;
    int mCount = 0;
};

} // namespace

std::string WritePngBytes(const PngFixture& f)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::string out;
    png_set_write_fn(png, &out, AppendPng, nullptr);
    png_set_IHDR(png, info, png_uint_32(f.width), png_uint_32(f.height), f.bitDepth, f.colorType,
        f.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
        PNG_FILTER_TYPE_DEFAULT);
    // The palette must be set before its transparency, and both before png_write_info, which
    // writes these chunks. paletteAlpha may be shorter than the palette; the remaining entries are
    // opaque.
    std::vector<png_color> palette;
    for (const auto& c : f.palette)
        palette.push_back(png_color { c[0], c[1], c[2] });
    if (!palette.empty())
        png_set_PLTE(png, info, palette.data(), int(palette.size()));
    if (!f.paletteAlpha.empty())
        png_set_tRNS(png, info, f.paletteAlpha.data(), int(f.paletteAlpha.size()), nullptr);
    png_write_info(png, info);
    // The rows come already packed for the bit depth, so the row length is taken from the data: 12
    // bytes over 4 rows are 3 bytes each. The height must not be 0, and the rows must be equally
    // long.
    std::size_t rowBytes = f.rows.size() / std::size_t(f.height);
    std::vector<png_bytep> rows;
    for (int y = 0; y < f.height; ++y)
        rows.push_back(const_cast<png_bytep>(f.rows.data() + std::size_t(y) * rowBytes));
    // For Adam7 the library asks for 7 passes. Each pass is given the full set of rows, and libpng
    // picks the pixels that belong to it.
    int passes = f.interlaced ? png_set_interlace_handling(png) : 1;
    for (int pass = 0; pass < passes; ++pass)
        png_write_rows(png, rows.data(), png_uint_32(rows.size()));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::string WriteJpegBytes(const std::vector<std::uint8_t>& samples, int width, int height, int components,
    int inColorSpace, int quality)
{
    jpeg_compress_struct info {};
    jpeg_error_mgr errors {};
    // The error manager has to be in place before jpeg_create_compress, which may already report
    // through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer the library allocates and enlarges the memory itself. buffer and size are
    // final only after jpeg_finish_compress, and the memory is the caller's to free.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = components;
    info.in_color_space = J_COLOR_SPACE(inColorSpace);
    // The defaults depend on the input colour space, so that is set first; they also reset the
    // quantisation tables, so the quality comes after.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // next_scanline moves on with each row written, which ends the loop. At width 4 with 3
        // components, row 2 starts at sample 24.
        auto row
            = const_cast<JSAMPROW>(samples.data() + std::size_t(info.next_scanline) * width * components);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    std::string out(reinterpret_cast<const char*>(buffer), size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

std::string WriteJp2Bytes(
    const std::vector<std::vector<int>>& components, int width, int height, int precision, bool isSigned)
{
    opj_cparameters_t parameters;
    opj_set_default_encoder_parameters(&parameters);
    parameters.tcp_numlayers = 1;
    parameters.tcp_rates[0] = 0; // lossless
    parameters.cp_disto_alloc = 1;
    // One resolution means no wavelet reduction, so even very small pictures can be encoded.
    parameters.numresolution = 1;
    std::vector<opj_image_cmptparm_t> planes(components.size());
    for (auto& p : planes) {
        p = {};
        p.dx = p.dy = 1;
        p.w = OPJ_UINT32(width);
        p.h = OPJ_UINT32(height);
        p.prec = OPJ_UINT32(precision);
        p.sgnd = isSigned ? 1 : 0;
    }
    // One or two components are grey, three or more are sRGB; with two or four the last one is
    // marked as alpha below.
    OPJ_COLOR_SPACE space = components.size() >= 3 ? OPJ_CLRSPC_SRGB : OPJ_CLRSPC_GRAY;
    opj_image_t* image = opj_image_create(OPJ_UINT32(planes.size()), planes.data(), space);
    // Set by hand, because opj_image_create fills in the components but leaves the extent of the
    // image to the caller.
    image->x1 = OPJ_UINT32(width);
    image->y1 = OPJ_UINT32(height);
    // Each component must hold no more than width * height values, the room its plane has.
    for (std::size_t c = 0; c < components.size(); ++c)
        std::copy(components[c].begin(), components[c].end(), image->comps[c].data);
    if (components.size() == 2 || components.size() == 4)
        image->comps[components.size() - 1].alpha = 1;

    opj_codec_t* codec = opj_create_compress(OPJ_CODEC_JP2);
    if (!opj_setup_encoder(codec, &parameters, image))
        throw std::runtime_error("JPEG 2000 encoder set-up failed");
    SeekableBuffer buffer;
    opj_stream_t* stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_FALSE);
    opj_stream_set_write_function(stream, WriteBuffer);
    opj_stream_set_skip_function(stream, SkipBuffer);
    opj_stream_set_seek_function(stream, SeekBuffer);
    // No free function is given, since the buffer is a local that outlives the stream.
    opj_stream_set_user_data(stream, &buffer, nullptr);
    bool ok = opj_start_compress(codec, image, stream) && opj_encode(codec, stream)
        && opj_end_compress(codec, stream);
    // Released before ok is looked at, so a failed encoding does not leak them when it throws.
    opj_stream_destroy(stream);
    opj_destroy_codec(codec);
    opj_image_destroy(image);
    if (!ok)
        throw std::runtime_error("JPEG 2000 encoding failed");
    return buffer.bytes;
}

// Codes below clearCode stand for single indices, so each index must be smaller than 1 <<
// minCodeSize. With size 2, the indices 1, 1, 1, 1 become the codes 4 (clear), 1, 6, 1, 5 (end),
// where 6 stands for the pair 1, 1. Empty input gives just the clear and end codes.
std::vector<std::uint8_t> LzwEncode(
    const std::vector<std::uint8_t>& indices, int minCodeSize, bool clearWhenFull)
{
    const int clearCode = 1 << minCodeSize;
    const int endCode = clearCode + 1;
    CodeWriter out;
    // From a known run's code and the index that follows it to the code of the longer run.
    std::map<std::pair<int, int>, int> table;
    int next = clearCode + 2;
    int width = minCodeSize + 1;
    out.Put(clearCode, width);
    // The code of the run matched so far; -1 before the first index.
    int current = -1;
    int sinceClear = 0; // codes written since the last clear code
    for (std::uint8_t index : indices) {
        if (current < 0) {
            current = index;
            continue;
        }
        auto found = table.find({ current, index });
        if (found != table.end()) {
            current = found->second;
            continue;
        }
        out.Put(current, width);
        ++sinceClear;
        // Codes have at most 12 bits, so 4095 is the last entry. Without clearWhenFull the full
        // table stays in use unchanged and the codes go on at 12 bits.
        if (next < 4096) {
            table[{ current, index }] = next++;
            // The decoder adds its entry one code later, so it widens when next passes 2^width.
            if (next > (1 << width) && width < 12)
                ++width;
            if (next == 4096 && clearWhenFull) {
                // The clear code still goes out at the old width; the reset applies to the code
                // after it.
                out.Put(clearCode, width);
                table.clear();
                next = clearCode + 2;
                width = minCodeSize + 1;
                sinceClear = 0;
            }
        }
        current = index;
    }
    if (current >= 0) {
        out.Put(current, width);
        // Reading that last code the decoder adds one more entry and may widen before the end code.
        if (sinceClear > 0 && next == (1 << width) && next < 4096)
            ++width;
    }
    out.Put(endCode, width);
    return out.Finish();
}

GifBuilder::GifBuilder(
    int screenWidth, int screenHeight, std::vector<std::uint32_t> globalTable, const std::string& signature)
{
    mBytes = signature;
    Word(screenWidth);
    Word(screenHeight);
    if (globalTable.empty()) {
        mBytes.append(3, '\0'); // flags, background, aspect
        return;
    }
    // The flags hold the table size as a power of two, which must agree with the padding in Table:
    // 5 colours need 3 bits, so the byte is 0x82 and Table writes 8 entries. This works for up to
    // 256 colours.
    int bits = 1;
    while ((1u << bits) < globalTable.size())
        ++bits;
    mBytes += char(0x80 | (bits - 1));
    mBytes.append(2, '\0');
    Table(std::move(globalTable));
}

// Low byte first: 300 is written as 0x2C, 0x01. Anything above 16 bits is dropped.
void GifBuilder::Word(int value)
{
    mBytes += char(value & 0xFF);
    mBytes += char((value >> 8) & 0xFF);
}

// Pads with black to a power of two, at least 2 entries, and writes red, green and blue; the top
// byte of each colour is ignored.
void GifBuilder::Table(std::vector<std::uint32_t> table)
{
    std::size_t size = 2;
    while (size < table.size())
        size *= 2;
    table.resize(size, 0);
    for (std::uint32_t c : table) {
        mBytes += char((c >> 16) & 0xFF);
        mBytes += char((c >> 8) & 0xFF);
        mBytes += char(c & 0xFF);
    }
}

// A length byte limits each block to 255 bytes, and a zero length ends the series: 600 bytes
// become blocks of 255, 255 and 90. Empty data leaves only the terminator.
void GifBuilder::SubBlocks(const std::vector<std::uint8_t>& data)
{
    for (std::size_t pos = 0; pos < data.size(); pos += 255) {
        std::size_t n = std::min<std::size_t>(255, data.size() - pos);
        mBytes += char(n);
        mBytes.append(reinterpret_cast<const char*>(data.data() + pos), n);
    }
    mBytes += '\0';
}

GifBuilder& GifBuilder::GraphicControl(int transparentIndex)
{
    mBytes += "\x21\xF9";
    // A negative index means no transparent colour: both the flag and the index byte are then 0.
    // The delay is 10 hundredths of a second, low byte first.
    std::vector<std::uint8_t> block { std::uint8_t(transparentIndex >= 0 ? 1 : 0), 10, 0,
        std::uint8_t(transparentIndex >= 0 ? transparentIndex : 0) };
    SubBlocks(block);
    return *this;
}

GifBuilder& GifBuilder::Comment(const std::string& text)
{
    mBytes += "\x21\xFE";
    SubBlocks(std::vector<std::uint8_t>(text.begin(), text.end()));
    return *this;
}

GifBuilder& GifBuilder::Netscape(int loops)
{
    mBytes += "\x21\xFF";
    // The length of the identifier that follows, which has no terminator of its own.
    mBytes += char(11);
    mBytes += "NETSCAPE2.0";
    SubBlocks({ 1, std::uint8_t(loops & 0xFF), std::uint8_t((loops >> 8) & 0xFF) });
    return *this;
}

// indices holds width * height entries from top to bottom, even for an interlaced picture; the
// reordering happens here.
GifBuilder& GifBuilder::Picture(int width, int height, const std::vector<std::uint8_t>& indices,
    bool interlaced, std::vector<std::uint32_t> localTable, int minCodeSize, bool clearWhenFull)
{
    std::vector<std::uint8_t> stored = indices;
    if (interlaced) {
        stored.clear();
        // Rows are stored in four passes. At height 8 they come as 0, then 4, then 2 and 6, then
        // 1, 3, 5 and 7.
        static constexpr int start[4] = { 0, 4, 2, 1 };
        static constexpr int step[4] = { 8, 8, 4, 2 };
        for (int pass = 0; pass < 4; ++pass) {
            for (int y = start[pass]; y < height; y += step[pass])
                stored.insert(stored.end(), indices.begin() + y * width, indices.begin() + (y + 1) * width);
        }
    }
    mBytes += ',';
    Word(0);
    Word(0);
    Word(width);
    Word(height);
    int flags = interlaced ? 0x40 : 0;
    if (!localTable.empty()) {
        int bits = 1;
        while ((1u << bits) < localTable.size())
            ++bits;
        flags |= 0x80 | (bits - 1);
    }
    mBytes += char(flags);
    // The local table stands between the flags and the code size. It is moved away only now, as
    // the flags needed its length.
    if (!localTable.empty())
        Table(std::move(localTable));
    mBytes += char(minCodeSize);
    SubBlocks(LzwEncode(stored, minCodeSize, clearWhenFull));
    return *this;
}

// Stores the code stream as given, without checking it against the size, so a test can supply
// streams that LzwEncode would not produce.
GifBuilder& GifBuilder::RawPicture(
    int width, int height, int minCodeSize, const std::vector<std::uint8_t>& codeStream)
{
    mBytes += ',';
    Word(0);
    Word(0);
    Word(width);
    Word(height);
    mBytes += '\0';
    mBytes += char(minCodeSize);
    SubBlocks(codeStream);
    return *this;
}

GifBuilder& GifBuilder::Trailer()
{
    mBytes += ';';
    return *this;
}

// Puts a single byte anywhere in the stream, for content the other methods do not write.
GifBuilder& GifBuilder::Byte(std::uint8_t value)
{
    mBytes += char(value);
    return *this;
}

// pixels must hold w * h values, row by row, because SetBits gets only the pointer and the size.
MemoryImagePtr MakeImage(int w, int h, const std::vector<std::uint32_t>& pixels)
{
    MemoryImagePtr image(new Fw::MemoryImage);
    image->SetBits(pixels.data(), w, h, true);
    return image;
}

MemoryImagePtr MakeFilled(int w, int h, std::uint32_t pixel)
{
    return MakeImage(w, h, std::vector<std::uint32_t>(std::size_t(w) * h, pixel));
}

} // namespace TestSupport
