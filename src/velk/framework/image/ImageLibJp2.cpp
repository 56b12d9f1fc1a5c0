/*
 * Decodes a JP2 picture from memory with OpenJPEG. The library pulls its bytes through ReadStream,
 * SkipStream and SeekStream, which share one MemoryStream position, and reports faults to OnError.
 * DecodeJP2 reads the header, checks the size, decodes, and describes each component by a Channel;
 * Sample then turns the raw values into 8-bit ones for the image's pixels. The image is not
 * touched until all checks have passed.
 */
#include "velk/core/TextUtils.h"
#include "velk/framework/image/ImageLib.h"
#include "velk/framework/image/ImageLibDecoders.h"

#include <algorithm>
#include <cstring>
#include <openjpeg.h>

namespace ImageLib {

namespace {

// Borrows the caller's bytes, which must outlive the decode. The callbacks keep pos between 0 and
// size.
struct MemoryStream {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos;
};

OPJ_SIZE_T ReadStream(void* buffer, OPJ_SIZE_T count, void* user)
{
    auto* s = static_cast<MemoryStream*>(user);
    // The library expects -1, cast to its unsigned size type, as the mark for the end of the data.
    if (s->pos >= s->size)
        return static_cast<OPJ_SIZE_T>(-1);
    std::size_t n = std::min<std::size_t>(count, s->size - s->pos);
    std::memcpy(buffer, s->data + s->pos, n);
    s->pos += n;
    return n;
}

OPJ_OFF_T SkipStream(OPJ_OFF_T count, void* user)
{
    auto* s = static_cast<MemoryStream*>(user);
    OPJ_OFF_T pos = OPJ_OFF_T(s->pos);
    // The move is clamped to the data and the distance really moved is returned: at position 90 of
    // 100, a skip of 20 moves 10 and returns 10.
    OPJ_OFF_T target = std::clamp<OPJ_OFF_T>(pos + count, 0, OPJ_OFF_T(s->size));
    s->pos = std::size_t(target);
    return target - pos;
}

OPJ_BOOL SeekStream(OPJ_OFF_T offset, void* user)
{
    auto* s = static_cast<MemoryStream*>(user);
    // The sign is tested first, because a negative offset cast to an unsigned type would be huge.
    // An offset equal to size is allowed and means the end.
    if (offset < 0 || std::size_t(offset) > s->size)
        return OPJ_FALSE;
    s->pos = std::size_t(offset);
    return OPJ_TRUE;
}

struct ErrorCounter {
    int count = 0;
    std::string first; // the first message, for the caller
};

void OnError(const char* message, void* user)
{
    auto* errors = static_cast<ErrorCounter*>(user);
    // Later errors often follow from the first, so only its text is kept, while all of them are
    // counted.
    if (errors->count++ == 0)
        errors->first = Trim(message ? message : "");
}

void OnIgnoredMessage(const char*, void*) { }

// Owns the library objects of one decode.
struct Jp2Decode {
    Jp2Decode() = default;
    ~Jp2Decode()
    {
        // Each pointer stays null until its object exists, so every early return in DecodeJP2
        // frees just what was made.
        if (image)
            opj_image_destroy(image);
        if (stream)
            opj_stream_destroy(stream);
        if (codec)
            opj_destroy_codec(codec);
    }
    // A copy would destroy the same library objects a second time.
    Jp2Decode(const Jp2Decode&) = delete;
    Jp2Decode& operator=(const Jp2Decode&) = delete;

    opj_codec_t* codec = nullptr;
    opj_stream_t* stream = nullptr;
    opj_image_t* image = nullptr;
};

struct Channel {
    const OPJ_INT32* samples;
    std::int64_t offset; // added to signed samples to make them unsigned
    int shift; // right shift that brings deeper samples down to 8 bits
    std::int64_t shallowMax; // largest sample of a component under 8 bits, stretched to 255; else 0
};

std::uint32_t Sample(const Channel& c, std::size_t i)
{
    // Signed 8-bit samples have offset 128, so -128 becomes 0 and 127 becomes 255; unsigned 12-bit
    // ones have shift 4, so 4095 becomes 255. The sum is 64-bit because a large sample plus the
    // offset may not fit in 32 bits.
    std::int64_t v = (std::int64_t(c.samples[i]) + c.offset) >> c.shift;
    // Adding half of shallowMax rounds to the nearest: the 4-bit sample 7 gives (7 x 255 + 7) / 15
    // = 119, and 15 gives 255.
    if (c.shallowMax > 0)
        v = (std::clamp<std::int64_t>(v, 0, c.shallowMax) * 255 + c.shallowMax / 2) / c.shallowMax;
    return std::uint32_t(std::clamp<std::int64_t>(v, 0, 255));
}

} // namespace

bool DecodeJP2(const std::uint8_t* data, std::size_t size, Fw::Image& image, std::string& error)
{
    MemoryStream source { data, size, 0 };
    ErrorCounter errors;
    // Declared after source and errors, so it is destroyed before them; the library objects hold
    // pointers to both.
    Jp2Decode decode;
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    decode.codec = opj_create_decompress(OPJ_CODEC_JP2);
    decode.stream = opj_stream_create(64 * 1024, OPJ_TRUE);
    if (!decode.codec || !decode.stream) {
        error = "out of memory for the JPEG 2000 decoder";
        return false;
    }
    opj_set_error_handler(decode.codec, OnError, &errors);
    opj_set_warning_handler(decode.codec, OnIgnoredMessage, nullptr);
    opj_set_info_handler(decode.codec, OnIgnoredMessage, nullptr);
    opj_stream_set_read_function(decode.stream, ReadStream);
    opj_stream_set_skip_function(decode.stream, SkipStream);
    opj_stream_set_seek_function(decode.stream, SeekStream);
    // The null is the function that would free the user data; source is a local and needs none.
    opj_stream_set_user_data(decode.stream, &source, nullptr);
    opj_stream_set_user_data_length(decode.stream, size);

    // Prefers the library's own first message to the general text, and returns false so that
    // callers can return its result directly.
    auto failed = [&](const char* what) {
        error = errors.first.empty() ? std::string(what) : errors.first;
        return false;
    };
    if (!opj_setup_decoder(decode.codec, &parameters)
        || !opj_read_header(decode.stream, decode.codec, &decode.image) || !decode.image)
        return failed("not a JPEG 2000 file");
    // The size is checked before the library allocates the picture.
    if (!CheckImageSize(std::int64_t(decode.image->x1) - decode.image->x0,
            std::int64_t(decode.image->y1) - decode.image->y0, error))
        return false;
    // A decode that the library calls successful is still refused if any error was reported on the
    // way.
    if (!opj_decode(decode.codec, decode.stream, decode.image)
        || !opj_end_decompress(decode.codec, decode.stream) || errors.count != 0)
        return failed("damaged JPEG 2000 data");

    const opj_image_t& picture = *decode.image;
    if (picture.numcomps == 0 || !picture.comps)
        return failed("picture has no components");
    const int width = int(picture.comps[0].w);
    const int height = int(picture.comps[0].h);
    if (std::int64_t(width) * height * picture.numcomps == 0)
        return failed("empty picture");
    // A subsampled component can differ in size from the area given in the header, so the size the
    // pixels will really have is checked as well.
    if (!CheckImageSize(width, height, error))
        return false;

    const int used = int(std::min<OPJ_UINT32>(picture.numcomps, 4));
    Channel channels[4] {};
    for (int c = 0; c < used; ++c) {
        const opj_image_comp_t& comp = picture.comps[c];
        if (!comp.data || int(comp.w) != width || int(comp.h) != height) {
            error = "components of different sizes are not supported";
            return false;
        }
        // These bounds keep the shifts below in range; precision 0 would make prec - 1 wrap
        // around.
        if (comp.prec == 0 || comp.prec > 31) {
            error = StrFormat("unsupported sample precision of %u bits", comp.prec);
            return false;
        }
        // A signed 12-bit component gets offset 2048, shift 4 and shallowMax 0; an unsigned 4-bit
        // one gets offset 0, shift 0 and shallowMax 15.
        channels[c].samples = comp.data;
        channels[c].offset = comp.sgnd ? std::int64_t(1) << (comp.prec - 1) : 0;
        channels[c].shift = comp.prec > 8 ? int(comp.prec) - 8 : 0;
        channels[c].shallowMax = comp.prec < 8 ? (std::int64_t(1) << comp.prec) - 1 : 0;
    }
    const Channel& red = channels[0];
    // With one or two components the first is grey and serves as red, green and blue.
    const Channel& green = channels[used >= 3 ? 1 : 0];
    const Channel& blue = channels[used >= 3 ? 2 : 0];
    // Tests the picture's own count, not used: with five or more components the first three are
    // the colour and the picture is opaque.
    const Channel* alpha = picture.numcomps == 2 ? &channels[1]
        : picture.numcomps == 4                  ? &channels[3]
                                                 : nullptr;

    image.Create(width, height);
    std::uint32_t* pixels = image.LockBits(false);
    if (!pixels) {
        error = "out of memory for the picture";
        return false;
    }
    std::size_t count = std::size_t(width) * std::size_t(height);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t a = alpha ? Sample(*alpha, i) : 0xFF;
        // A lone grey sample of 0x80 gives 0xFF808080.
        pixels[i] = (a << 24) | (Sample(red, i) << 16) | (Sample(green, i) << 8) | Sample(blue, i);
    }
    image.UnlockBits();
    return true;
}

bool LoadJP2(PakFile* file, Fw::Image& image, std::string* error)
{
    return DecodeFile(file, image, error, DecodeJP2);
}

} // namespace ImageLib
