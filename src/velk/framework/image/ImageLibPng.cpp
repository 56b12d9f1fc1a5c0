/*
 * Converts between PNG data and 32-bit pixels through libpng. Loading checks the signature, reads
 * the header, judges the size, and then decodes the rows straight into the locked buffer of the
 * image. Saving encodes into a byte string first and writes that to disk in one go. Both
 * directions share an error callback that keeps the message and jumps back into the running
 * method, which then returns false.
 */
#include "velk/framework/image/ImageLib.h"
#include "velk/framework/image/ImageLibDecoders.h"

#include "platform/NativeFs.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <png.h>
#include <string>

// libpng reports errors by a long jump to the recovery point set with setjmp in the function that
// called into it. Every function below that sets one holds only plain values, and the objects
// with destructors (the structures' owners, strings) live in their callers, which no jump crosses.

namespace ImageLib {

namespace {

struct PngSource {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos;
};

// The first library error, kept for the caller's message.
struct PngMessage {
    char text[256];
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count)
{
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    // pos does not pass size, so the subtraction cannot wrap. With size 100, pos 90 and count 16,
    // the 10 bytes left are too few and the read fails before any copy.
    if (source->size - source->pos < count)
        png_error(png, "the file ends before the picture does");
    std::memcpy(out, source->data + source->pos, count);
    source->pos += count;
}

void OnError(png_structp png, png_const_charp message)
{
    auto* kept = static_cast<PngMessage*>(png_get_error_ptr(png));
    if (kept->text[0] == '\0')
        std::snprintf(kept->text, sizeof kept->text, "%s", message);
    // An error callback must not return to libpng; the jump makes the setjmp of the calling method
    // yield 1.
    png_longjmp(png, 1);
}

// Warnings (bad ancillary chunks and the like) do not stop a load and are not shown.
void OnWarning(png_structp, png_const_charp) { }

class PngReader {
public:
    PngReader(const std::uint8_t* data, std::size_t size)
        : mSource { data, size, 0 }
    {
        mPng = png_create_read_struct(PNG_LIBPNG_VER_STRING, &mMessage, OnError, OnWarning);
        if (mPng)
            mInfo = png_create_info_struct(mPng);
        if (mInfo)
            png_set_read_fn(mPng, &mSource, ReadFromMemory);
    }
    ~PngReader()
    {
        if (mPng)
            png_destroy_read_struct(&mPng, mInfo ? &mInfo : nullptr, nullptr);
    }
    // libpng holds the addresses of mSource and mMessage, and the destructor frees mPng, so a copy
    // would free the same structure twice.
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    // mInfo is made only after mPng succeeded, so this one pointer vouches for both.
    bool Created() const { return mInfo != nullptr; }
    const char* Message() const { return mMessage.text[0] ? mMessage.text : "damaged PNG data"; }

    // Reads the header and asks for 8-bit BGRA rows: palettes, grey and transparency chunks are
    // expanded, a missing alpha channel is filled with 0xFF, 16-bit channels are scaled down and
    // interlaced pictures are put together by the library.
    bool ReadHeader(png_uint_32& width, png_uint_32& height)
    {
        if (setjmp(png_jmpbuf(mPng)))
            return false;
        png_read_info(mPng, mInfo);
        width = png_get_image_width(mPng, mInfo);
        height = png_get_image_height(mPng, mInfo);
        png_set_expand(mPng);
        png_set_filler(mPng, 0xFF, PNG_FILLER_AFTER);
        png_set_gray_to_rgb(mPng);
        png_set_bgr(mPng);
        png_set_scale_16(mPng);
        mPasses = png_set_interlace_handling(mPng);
        // Applies the conversions requested above to mInfo, so the row size read next is that of
        // the converted output, not of the file.
        png_read_update_info(mPng, mInfo);
        // ReadRows steps by width 32-bit pixels, so a row must be exactly 4 bytes per pixel: 40
        // bytes for a width of 10. The error jumps to the setjmp above.
        if (png_get_rowbytes(mPng, mInfo) != png_size_t(width) * 4)
            png_error(mPng, "unsupported pixel layout");
        return true;
    }

    bool ReadRows(std::uint32_t* pixels, png_uint_32 width, png_uint_32 height)
    {
        // The recovery point of ReadHeader died when that method returned, so a new one is set
        // before the library is called again.
        if (setjmp(png_jmpbuf(mPng)))
            return false;
        // An interlaced picture takes 7 passes, others 1. Each pass covers every row and adds its
        // pixels to those already there, so the buffer must keep its contents between passes.
        for (int pass = 0; pass < mPasses; ++pass) {
            for (png_uint_32 y = 0; y < height; ++y)
                png_read_row(mPng, reinterpret_cast<png_bytep>(pixels + std::size_t(y) * width), nullptr);
        }
        // Reads on to the end chunk, so a file cut off after its last row still counts as failed.
        png_read_end(mPng, nullptr);
        return true;
    }

private:
    PngSource mSource;
    PngMessage mMessage {};
    png_structp mPng = nullptr;
    png_infop mInfo = nullptr;
    int mPasses = 1;
};

void AppendToBytes(png_structp png, png_bytep data, png_size_t count)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), count);
}

// The bytes are already in the string. Passing null instead would select libpng's default flush,
// which takes the io pointer for a FILE.
void FlushNothing(png_structp) { }

class PngWriter {
public:
    explicit PngWriter(std::string& bytes)
        : mBytes(bytes)
    {
        mPng = png_create_write_struct(PNG_LIBPNG_VER_STRING, &mMessage, OnError, OnWarning);
        if (mPng)
            mInfo = png_create_info_struct(mPng);
    }
    ~PngWriter()
    {
        if (mPng)
            png_destroy_write_struct(&mPng, mInfo ? &mInfo : nullptr);
    }
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    bool Created() const { return mInfo != nullptr; }

    bool Write(const std::uint32_t* pixels, png_uint_32 width, png_uint_32 height)
    {
        if (setjmp(png_jmpbuf(mPng)))
            return false;
        png_set_write_fn(mPng, &mBytes, AppendToBytes, FlushNothing);
        png_color_8 significant {};
        significant.red = significant.green = significant.blue = significant.alpha = 8;
        png_set_sBIT(mPng, mInfo, &significant);
        // On a little-endian machine a 0xAARRGGBB pixel lies in memory as blue, green, red, alpha;
        // PNG wants red first.
        png_set_bgr(mPng);
        png_set_IHDR(mPng, mInfo, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
            PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(mPng, mInfo);
        for (png_uint_32 y = 0; y < height; ++y)
            png_write_row(mPng, reinterpret_cast<png_const_bytep>(pixels + std::size_t(y) * width));
        png_write_end(mPng, nullptr);
        return true;
    }

private:
    std::string& mBytes;
    PngMessage mMessage {};
    png_structp mPng = nullptr;
    png_infop mInfo = nullptr;
};

} // namespace

bool DecodePNG(const std::uint8_t* data, std::size_t size, Fw::Image& image, std::string& error)
{
    // The length is tested first, so the comparison does not read past a shorter buffer.
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0) {
        error = "not a PNG file (wrong signature)";
        return false;
    }
    PngReader reader(data, size);
    if (!reader.Created()) {
        error = "out of memory for the PNG reader";
        return false;
    }
    png_uint_32 width = 0, height = 0;
    if (!reader.ReadHeader(width, height)) {
        error = reader.Message();
        return false;
    }
    // The size is judged before it is narrowed to int and before pixels are allocated for it.
    if (!CheckImageSize(width, height, error))
        return false;
    image.Create(int(width), int(height));
    std::uint32_t* pixels = image.LockBits(false);
    if (!pixels) {
        error = "out of memory for the picture";
        return false;
    }
    // The result is kept so that UnlockBits runs either way. After a failure the image still has
    // its new size and the rows decoded so far.
    bool ok = reader.ReadRows(pixels, width, height);
    image.UnlockBits();
    if (!ok)
        error = reader.Message();
    return ok;
}

bool LoadPNG(PakFile* file, Fw::Image& image, std::string* error)
{
    return DecodeFile(file, image, error, DecodePNG);
}

bool WritePNG(const std::string& path, Fw::Image& image)
{
    // An image without area is neither locked here nor unlocked below; pixels stays null and the
    // result is false.
    const std::uint32_t* pixels
        = image.GetWidth() > 0 && image.GetHeight() > 0 ? image.LockBits(true) : nullptr;
    const bool ok = pixels && WritePNGPixels(path, pixels, image.GetWidth(), image.GetHeight());
    if (image.GetWidth() > 0 && image.GetHeight() > 0)
        image.UnlockBits();
    return ok;
}

// On return bytes holds a whole PNG or nothing: it is cleared before the arguments are checked,
// and again if the writer fails after appending part of the output.
bool EncodePNGPixels(const std::uint32_t* pixels, int width, int height, std::string& bytes)
{
    bytes.clear();
    if (!pixels || width <= 0 || height <= 0)
        return false;
    bool ok = false;
    {
        PngWriter writer(bytes);
        ok = writer.Created() && writer.Write(pixels, png_uint_32(width), png_uint_32(height));
    }
    if (!ok)
        bytes.clear();
    return ok;
}

// Encoding comes before the file is opened, so a failed encoding leaves an existing file
// untouched. Once opened, the old content is gone, and a partly written file is removed.
bool WritePNGPixels(const std::string& path, const std::uint32_t* pixels, int width, int height)
{
    std::string bytes;
    if (!EncodePNGPixels(pixels, width, height, bytes))
        return false;
    std::string native = Plat::NativePath(path);
    std::FILE* file = std::fopen(native.c_str(), "wb");
    if (!file)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so that it runs even after a short write. It flushes buffered data, so
    // its failure also means an incomplete file.
    ok = std::fclose(file) == 0 && ok;
    if (!ok)
        std::remove(native.c_str());
    return ok;
}

} // namespace ImageLib
