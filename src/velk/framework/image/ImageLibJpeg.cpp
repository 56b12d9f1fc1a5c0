#include "velk/framework/image/ImageLib.h"
#include "velk/framework/image/ImageLibDecoders.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

#if !defined(JCS_EXTENSIONS)
#error "The JPEG decoder needs a libjpeg with the extended colour spaces (JCS_EXT_BGRA)."
#endif

// libjpeg reports errors through the error manager's exit routine, which here jumps back to the
// recovery point set with setjmp in the function that called into the library. Those functions
// hold only plain values; the decompressor's owner lives in their caller, which no jump crosses.

namespace ImageLib {

namespace {

struct JpegErrorManager {
    jpeg_error_mgr base; // first, so the library's pointer to it is a pointer to the whole
    std::jmp_buf recovery;
    char message[JMSG_LENGTH_MAX];
    char warning[JMSG_LENGTH_MAX]; // the first warning, empty when there was none
};

void OnErrorExit(j_common_ptr info)
{
    auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->message);
    std::longjmp(manager->recovery, 1);
}

// Warnings (a file cut short, corrupt data the library steps over) do not stop a load; the first
// is kept, so that the picture can be reported as damaged.
void OnOutputMessage(j_common_ptr info)
{
    auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
    if (manager->warning[0] == '\0')
        (*info->err->format_message)(info, manager->warning);
}

std::uint8_t Scale255(unsigned a, unsigned b)
{
    return std::uint8_t(a * b / 255);
}

class JpegReader {
public:
    JpegReader()
    {
        mInfo.err = jpeg_std_error(&mError.base);
        mError.base.error_exit = OnErrorExit;
        mError.base.output_message = OnOutputMessage;
        mError.message[0] = '\0';
        mError.warning[0] = '\0';
    }
    ~JpegReader() { jpeg_destroy_decompress(&mInfo); }
    JpegReader(const JpegReader&) = delete;
    JpegReader& operator=(const JpegReader&) = delete;

    const char* Message() const { return mError.message[0] ? mError.message : "damaged JPEG data"; }
    // The first warning; empty when the data read whole.
    const char* Warning() const { return mError.warning; }
    JDIMENSION Width() const { return mInfo.image_width; }
    JDIMENSION Height() const { return mInfo.image_height; }

    // An empty buffer is the library's "Empty input file" error; a buffer that ends early gets an
    // end-of-image marker supplied by the library, so a file cut short decodes as far as it goes.
    bool ReadHeader(const std::uint8_t* data, std::size_t size)
    {
        if (setjmp(mError.recovery))
            return false;
        jpeg_create_decompress(&mInfo);
        jpeg_mem_src(&mInfo, data, static_cast<unsigned long>(size));
        jpeg_read_header(&mInfo, TRUE);
        return true;
    }

    // Grey and colour pictures come out as BGRA bytes, which are the image's 0xAARRGGBB pixels;
    // CMYK pictures come out as CMYK and are converted row by row.
    bool Start()
    {
        if (setjmp(mError.recovery))
            return false;
        mCmyk = mInfo.jpeg_color_space == JCS_CMYK || mInfo.jpeg_color_space == JCS_YCCK;
        mInfo.out_color_space = mCmyk ? JCS_CMYK : JCS_EXT_BGRA;
        jpeg_start_decompress(&mInfo);
        return true;
    }

    bool ReadRows(std::uint32_t* pixels)
    {
        if (setjmp(mError.recovery))
            return false;
        JDIMENSION width = mInfo.output_width;
        JDIMENSION height = mInfo.output_height;
        if (mCmyk) {
            JSAMPARRAY row = (*mInfo.mem->alloc_sarray)(
                reinterpret_cast<j_common_ptr>(&mInfo), JPOOL_IMAGE, width * 4, 1);
            // Adobe files store CMYK inverted (255 = no ink).
            bool inverted = mInfo.saw_Adobe_marker;
            while (mInfo.output_scanline < height) {
                std::uint32_t* out = pixels + std::size_t(mInfo.output_scanline) * width;
                jpeg_read_scanlines(&mInfo, row, 1);
                const JSAMPLE* in = row[0];
                for (JDIMENSION x = 0; x < width; ++x, in += 4) {
                    unsigned c = in[0], m = in[1], y = in[2], k = in[3];
                    if (!inverted) {
                        c = 255 - c;
                        m = 255 - m;
                        y = 255 - y;
                        k = 255 - k;
                    }
                    out[x] = 0xFF000000u | (std::uint32_t(Scale255(c, k)) << 16)
                        | (std::uint32_t(Scale255(m, k)) << 8) | Scale255(y, k);
                }
            }
        } else {
            auto rows = static_cast<JSAMPARRAY>((*mInfo.mem->alloc_small)(
                reinterpret_cast<j_common_ptr>(&mInfo), JPOOL_IMAGE, std::size_t(height) * sizeof(JSAMPROW)));
            for (JDIMENSION y = 0; y < height; ++y)
                rows[y] = reinterpret_cast<JSAMPROW>(pixels + std::size_t(y) * width);
            while (mInfo.output_scanline < height)
                jpeg_read_scanlines(&mInfo, rows + mInfo.output_scanline, height - mInfo.output_scanline);
        }
        jpeg_finish_decompress(&mInfo);
        return true;
    }

private:
    jpeg_decompress_struct mInfo {};
    JpegErrorManager mError {};
    bool mCmyk = false;
};

} // namespace

bool DecodeJPEG(const std::uint8_t* data, std::size_t size, Fw::Image& image, std::string& error)
{
    JpegReader reader;
    if (!reader.ReadHeader(data, size)) {
        error = reader.Message();
        return false;
    }
    if (!CheckImageSize(reader.Width(), reader.Height(), error))
        return false;
    if (!reader.Start()) {
        error = reader.Message();
        return false;
    }
    image.Create(int(reader.Width()), int(reader.Height()));
    std::uint32_t* pixels = image.LockBits(false);
    if (!pixels) {
        error = "out of memory for the picture";
        return false;
    }
    bool ok = reader.ReadRows(pixels);
    image.UnlockBits();
    error = ok ? reader.Warning() : reader.Message();
    return ok;
}

bool LoadJPEG(PakFile* file, Fw::Image& image, std::string* error)
{
    return DecodeFile(file, image, error, DecodeJPEG);
}

} // namespace ImageLib
