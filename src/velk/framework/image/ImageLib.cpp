/*
 * Finds an image file, decodes it and lays a separate alpha image over the result.
 * LoadImageWithAlpha splits the path and calls LoadImageByExtension for the picture and then for
 * its alpha image, each time walking the Formats table until a file opens. The still-picture
 * loaders use DecodeFile, which reads the rest of the file into memory and hands the bytes to a
 * memory decoder, while videos go to LoadOgv with the open file. Faults end in ReportImageDamage,
 * which uses one reporter shared by the whole process. ReportMissing is for callers whose lookups
 * have all failed.
 */
#include "velk/framework/image/ImageLib.h"

#include "velk/_tesk/vfs/PakInterface.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/Debug.h"
#include "velk/core/IntClamp.h"
#include "velk/core/PathUtils.h"
#include "velk/core/TextUtils.h"
#include "velk/framework/image/ImageLibDecoders.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <vector>

#ifndef QUORVIN_MAX_IMAGE_PIXELS
#define QUORVIN_MAX_IMAGE_PIXELS (1 << 25)
#endif

namespace ImageLib {

namespace {

// Held in 64 bits so that the comparisons and the product in CheckImageSize are 64-bit too.
constexpr std::int64_t MaxImagePixels = QUORVIN_MAX_IMAGE_PIXELS;

} // namespace

ImageBits::~ImageBits()
{
    // Inside a destructor this call resolves to ImageBits::Create, which frees the buffer.
    Create(0, 0);
}

Fw::ImagePtr ImageBits::CreateSameKind()
{
    return new ImageBits;
}

void ImageBits::Create(int width, int height)
{
    // An unchanged size keeps the buffer with its old pixels, so callers that need zeroed pixels
    // cannot get them by calling Create again with the same size.
    if (width == mWidth && height == mHeight)
        return;
    mBits.reset();
    mWidth = width;
    mHeight = height;
    std::size_t count = Fw::PixelCount(width, height);
    // The limit is 4294967295 / 4 = 1073741823 pixels; 32768 x 32768 is one more and gets no
    // buffer. The size is recorded even then, so LockBits returning null is the sign that there
    // are no pixels.
    if (count != 0 && count <= std::numeric_limits<std::uint32_t>::max() / 4)
        mBits = Fw::AllocatePixels(count);
}

int ImageBits::GetMemorySize() const
{
    // The product is formed in 64 bits because 32768 x 16384 x 4 is 2147483648, one more than an
    // int holds. A size without a buffer counts as 0.
    return mBits ? ClampToInt(std::int64_t(mWidth) * mHeight * 4) : 0;
}

bool ReadWholeFile(PakFile* file, std::vector<std::uint8_t>& bytes)
{
    bytes.clear();
    std::size_t stated = 0;
    long start = PakFTell(file);
    // Origin 2 seeks from the end and 0 from the start. The distance from the current position to
    // the end is only a hint for the first read; when it cannot be found, stated stays 0.
    if (start >= 0 && PakFSeek(file, 0, 2) == 0) {
        long end = PakFTell(file);
        // Without the way back, reading would start at the end and the file would look empty, so
        // this failure is an error.
        if (PakFSeek(file, start, 0) != 0)
            return false;
        if (end > start)
            stated = std::size_t(end - start);
    }
    // The bytes go straight into place, one more than the size asked for to see the end; reading
    // goes on to the end whatever the size said, so a file that cannot tell its size still loads.
    constexpr std::size_t kPiece = 65536;
    // With 1000 bytes stated, 1001 are asked for; getting 1000 shows the end in a single read. If
    // all 1001 arrive, the file is longer than stated and reading goes on in pieces of 65536.
    for (std::size_t want = stated > 0 ? stated + 1 : kPiece;; want = kPiece) {
        const std::size_t size = bytes.size();
        bytes.resize(size + want);
        const std::size_t got = PakFRead(bytes.data() + size, 1, want, file);
        // Cuts off the part of the buffer that the read did not fill, so bytes holds exactly what
        // was read so far.
        bytes.resize(size + got);
        if (got < want)
            return true;
    }
}

bool DecodeFile(PakFile* file, Fw::Image& image, std::string* error, MemoryDecoder decode)
{
    std::vector<std::uint8_t> bytes;
    std::string message;
    bool ok = ReadWholeFile(file, bytes);
    if (!ok) {
        message = "read error";
    } else if (bytes.empty()) {
        // Said as it is, not as a wrong signature: the file holds nothing to decode.
        message = "the file is empty";
        ok = false;
    } else {
        ok = decode(bytes.data(), bytes.size(), image, message);
    }
    // The message is handed over on success too, because a decoder that kept a partial picture
    // explains the damage there. An empty message also clears whatever text the caller's string
    // held.
    if (error)
        *error = std::move(message);
    return ok;
}

bool CheckImageSize(std::int64_t width, std::int64_t height, std::string& error)
{
    if (width <= 0 || height <= 0) {
        error = StrFormat("picture has no pixels (%lld x %lld)", static_cast<long long>(width),
            static_cast<long long>(height));
        return false;
    }
    // Each side is compared before the product is formed, so the product cannot overflow: with the
    // default limit it is at most 2^25 x 2^25 = 2^50. 8192 x 4096 is exactly the limit and passes;
    // 8192 x 4097 is refused.
    if (width > MaxImagePixels || height > MaxImagePixels || width * height > MaxImagePixels) {
        error = StrFormat("picture too large: %lld x %lld pixels (at most %lld pixels)",
            static_cast<long long>(width), static_cast<long long>(height),
            static_cast<long long>(MaxImagePixels));
        return false;
    }
    return true;
}

namespace {

using FileDecoder = bool (*)(PakFile* file, Fw::Image& image, std::string* error);

// One row of the search table. Video has no decoder here because LoadOgv has another signature: it
// takes the file handle over and needs the file's name.
struct Format {
    const char* extension;
    FileDecoder decode; // null for video
};

// The order is the search order.
constexpr Format Formats[] = {
    { ".jpg", LoadJPEG },
    { ".jp2", LoadJP2 },
    { ".png", LoadPNG },
    { ".gif", LoadGIF },
    { ".ogv", nullptr },
};

// Atomic because images may load on several threads while the reporter is being set. Null sends
// the reports to the trace stream.
std::atomic<DamageReporter> gDamageReporter { nullptr };

std::uint32_t GreyLevel(std::uint32_t pixel)
{
    // The lowest byte is blue; in a grey picture the three colour channels are equal, so one is
    // enough.
    return pixel & 0xFF;
}

// Lays the alpha image's grey levels over the image's alpha as tiles from the top-left corner
// (an alpha image of the same size is one tile; a larger one is cut).
void MergeAlphaTiles(
    std::uint32_t* pixels, int width, int height, const std::uint32_t* alpha, int alphaWidth, int alphaHeight)
{
    // ax and ay run along with x and y and wrap at the alpha image's edges: an image 5 wide with
    // an alpha image 2 wide reads alpha columns 0, 1, 0, 1, 0. Both alpha dimensions must be at
    // least 1.
    for (int y = 0, ay = 0; y < height; ++y) {
        std::uint32_t* row = pixels + std::size_t(y) * std::size_t(width);
        const std::uint32_t* alphaRow = alpha + std::size_t(ay) * std::size_t(alphaWidth);
        for (int x = 0, ax = 0; x < width; ++x) {
            // The colour stays and the pixel's former alpha is replaced, not multiplied.
            row[x] = (row[x] & 0x00FFFFFF) | (GreyLevel(alphaRow[ax]) << 24);
            if (++ax == alphaWidth)
                ax = 0;
        }
        if (++ay == alphaHeight)
            ay = 0;
    }
}

// Position of the last '/' or '\', or -1.
std::ptrdiff_t LastSeparator(const std::string& path)
{
    std::size_t slash = path.find_last_of("/\\");
    // With -1 for no separator, separator + 1 is the start of the file name in either case.
    // Callers compare it as a signed number, since as an unsigned one it would exceed every dot
    // position.
    return slash == std::string::npos ? -1 : std::ptrdiff_t(slash);
}

} // namespace

bool LoadImageByExtension(
    Fw::Image& image, const std::string& extension, int& resultFlags, const std::string& basePath)
{
    for (const Format& format : Formats) {
        // An extension that is not in the table skips every row, so no file is opened and the
        // result is false.
        if (!extension.empty() && !EqualNoCase(extension, format.extension))
            continue;
        // The name gets the table's spelling of the extension, not the caller's: "pic" with ".PNG"
        // opens "pic.png".
        std::string fileName = basePath + format.extension;
        PakFile* file = PakFOpen(fileName.c_str(), "rb");
        if (!file)
            continue;
        std::string reason;
        bool ok;
        if (format.decode) {
            ok = format.decode(file, image, &reason);
        } else {
            // Set before the video is opened, so the flag is there even when the load fails.
            resultFlags |= ResultFlagVideo;
            ok = LoadOgv(file, image, fileName);
            if (!ok)
                reason = "the video stream does not open";
        }
        // LoadOgv clears the handle when it takes the file over; only a file that is still held
        // here is closed.
        if (file)
            PakFClose(file);
        const std::string shown = ShownPath(fileName);
        if (!ok)
            ReportImageDamage(fileName, reason, "Can't load image \"" + shown + "\": " + reason);
        else if (!reason.empty())
            ReportImageDamage(fileName, reason,
                "The image \"" + shown + "\" is damaged (" + reason
                    + "): only the part that could be read is drawn");
        // A file that opened ends the search even when it failed to decode: a damaged "pic.jpg"
        // hides an intact "pic.png" beside it.
        return ok;
    }
    return false;
}

void SetDamageReporter(DamageReporter reporter)
{
    gDamageReporter.store(reporter);
}

void ReportImageDamage(const std::string& file, const std::string& reason, const std::string& text)
{
    // Loaded once into a local, so that another thread setting null between the test and the call
    // cannot cause a call through null.
    if (DamageReporter reporter = gDamageReporter.load()) {
        reporter(file, reason, text);
        return;
    }
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << text << "\n";
}

bool ImageFileExists(const std::string& path)
{
    const std::ptrdiff_t separator = LastSeparator(path);
    const std::size_t dot = path.rfind('.');
    // A dot counts only after the last separator: "set.1/pic" has no extension, "set.1/pic.png"
    // has one.
    const bool hasExtension = dot != std::string::npos && std::ptrdiff_t(dot) > separator;
    for (const Format& format : Formats) {
        const std::string candidate = hasExtension ? path : path + format.extension;
        if (PakFile* file = PakFOpen(candidate.c_str(), "rb")) {
            PakFClose(file);
            return true;
        }
        // A path with its own extension names a single file, so one try settles it.
        if (hasExtension)
            break;
    }
    return false;
}

std::string DamagedImageFile(const std::string& path)
{
    const std::ptrdiff_t separator = LastSeparator(path);
    const std::size_t dot = path.rfind('.');
    if (dot != std::string::npos && std::ptrdiff_t(dot) > separator)
        return VFS::DamagedIn(path).empty() ? std::string() : path;
    // Walks the formats in search order, so the first damaged candidate is the one named.
    for (const Format& format : Formats)
        if (!VFS::DamagedIn(path + format.extension).empty())
            return path + format.extension;
    return {};
}

void ReportMissing(const std::string& path)
{
    // A picture refused for its size is there, and was reported as too large.
    if (VFS::WasRefusedForSize(path))
        return;
    // Damage is tested before absence, because a file with a damaged pack entry would otherwise be
    // reported as missing.
    if (const std::string file = DamagedImageFile(path); !file.empty()) {
        const std::string reason = "the file is damaged in " + VFS::DamagedIn(file);
        ReportImageDamage(file, reason, "Can't load image \"" + ShownPath(file) + "\": " + reason);
        return;
    }
    const std::ptrdiff_t separator = LastSeparator(path);
    const std::size_t dot = path.rfind('.');
    std::string reason = "the file is missing";
    if (dot == std::string::npos || std::ptrdiff_t(dot) <= separator) {
        std::string extensions;
        for (const Format& format : Formats) {
            // A refusal under any of the extensions ends the whole call before a report is made,
            // as it does for the plain path above.
            if (VFS::WasRefusedForSize(path + format.extension))
                return;
            extensions += (extensions.empty() ? "" : ", ") + std::string(format.extension);
        }
        reason += " (looked for " + extensions + ")";
    }
    ReportImageDamage(path, reason, "Can't load image \"" + ShownPath(path) + "\": " + reason);
}

bool LoadImageWithAlpha(
    Fw::Image& image, const std::string& path, bool lookForAlpha, const std::string& alphaName)
{
    bool alphaWanted = lookForAlpha && alphaName != "!";

    std::ptrdiff_t separator = LastSeparator(path);
    std::size_t dot = path.rfind('.');
    std::string base = path;
    std::string extension;
    // "images/pic.png" becomes base "images/pic" and extension ".png"; without an extension, base
    // stays the whole path and every format is tried.
    if (dot != std::string::npos && std::ptrdiff_t(dot) > separator) {
        extension = path.substr(dot);
        base = path.substr(0, dot);
    }

    int flags = 0;
    bool loaded = LoadImageByExtension(image, extension, flags, base);

    ImageBits alpha;
    bool alphaLoaded = false;
    if (alphaWanted) {
        int alphaFlags = 0;
        if (!alphaName.empty()) {
            // The empty extension makes the search append each known one, so alphaName has to come
            // without an extension.
            alphaLoaded = LoadImageByExtension(alpha, "", alphaFlags, alphaName);
        } else {
            alphaLoaded = LoadImageByExtension(alpha, "", alphaFlags, path + "_");
            if (!alphaLoaded) {
                // For "images/pic" the first try is "images/pic_" and this one "images/_pic";
                // without a separator split is 0 and "pic" gives "_pic".
                std::size_t split = std::size_t(separator + 1);
                alphaLoaded = LoadImageByExtension(
                    alpha, "", alphaFlags, path.substr(0, split) + "_" + path.substr(split));
            }
        }
    }
    if (!loaded && !alphaLoaded)
        return false;
    image.mPath = path;

    // alpha needs no matching unlock: ImageBits::UnlockBits does nothing, and the pixels live
    // until alpha is destroyed on return.
    const std::uint32_t* alphaPixels = alphaLoaded ? alpha.LockBits(true) : nullptr;
    if (loaded && alphaPixels) {
        std::uint32_t* pixels = image.LockBits(false);
        if (pixels)
            MergeAlphaTiles(pixels, image.GetWidth(), image.GetHeight(), alphaPixels, alpha.GetWidth(),
                alpha.GetHeight());
        image.UnlockBits();
    } else if (alphaPixels) {
        // There is no picture, only its alpha image, so the image takes that size and one colour
        // throughout.
        image.Create(alpha.GetWidth(), alpha.GetHeight());
        std::uint32_t* pixels = image.LockBits(false);
        if (pixels) {
            std::size_t count = Fw::PixelCount(alpha.GetWidth(), alpha.GetHeight());
            // AlphaOnlyColor must have clear alpha bits, since it is ORed in: grey level 0x80 with
            // the default colour gives 0x80FFFFFF.
            for (std::size_t i = 0; i < count; ++i)
                pixels[i] = (GreyLevel(alphaPixels[i]) << 24) | AlphaOnlyColor;
        }
        image.UnlockBits();
    } else if (loaded && (flags & ResultFlagVideo)) {
        // A video without an alpha image gets full alpha on the pixels it has now. Still pictures
        // without one keep the alpha their decoder wrote.
        std::uint32_t* pixels = image.LockBits(false);
        if (pixels) {
            std::size_t count = Fw::PixelCount(image.GetWidth(), image.GetHeight());
            for (std::size_t i = 0; i < count; ++i)
                pixels[i] |= 0xFF000000u;
        }
        image.UnlockBits();
    }
    return true;
}

bool CopyAlphaAt(Fw::Image& source, Fw::Image& destination, float x, float y)
{
    long ox = std::lrint(x);
    long oy = std::lrint(y);
    std::uint32_t* target = destination.LockBits(false);
    const std::uint32_t* pixels = source.LockBits(true);
    if (target && pixels) {
        int width = destination.GetWidth();
        int height = destination.GetHeight();
        for (int sy = 0; sy < source.GetHeight(); ++sy) {
            // Clipping is done per row and per pixel, so offsets may be negative: a source 10 wide
            // at x = -3 writes its columns 3 to 9 into destination columns 0 to 6.
            long ty = sy + oy;
            if (ty < 0 || ty >= height)
                continue;
            for (int sx = 0; sx < source.GetWidth(); ++sx) {
                long tx = sx + ox;
                if (tx < 0 || tx >= width)
                    continue;
                std::uint32_t& t = target[std::size_t(ty) * std::size_t(width) + std::size_t(tx)];
                std::uint32_t grey
                    = GreyLevel(pixels[std::size_t(sy) * std::size_t(source.GetWidth()) + std::size_t(sx)]);
                t = (t & 0x00FFFFFF) | (grey << 24);
            }
        }
    }
    destination.UnlockBits();
    source.UnlockBits();
    return true;
}

bool Palletize(
    const std::uint32_t* pixels, int width, int height, std::uint8_t* indices, std::uint32_t* palette)
{
    std::size_t count = Fw::PixelCount(width, height);
    if (count == 0)
        return true;
    // The index is stored beside the colour because sorting by value loses the order of first
    // appearance that the palette keeps.
    struct Entry {
        std::uint32_t color;
        std::uint8_t index;
    };
    // The colours met so far, sorted by value, for a binary search per pixel.
    std::vector<Entry> sorted;
    sorted.reserve(256);
    int used = 0;
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t color = pixels[i];
        // Gives either the matching entry or the place where the new colour keeps the list sorted.
        auto it = std::lower_bound(
            sorted.begin(), sorted.end(), color, [](const Entry& e, std::uint32_t c) { return e.color < c; });
        if (it != sorted.end() && it->color == color) {
            indices[i] = it->index;
            continue;
        }
        // Tested before the new colour is stored, so used is at most 255 when it is cast to a
        // byte. On false, indices and palette are already partly written.
        if (used == 256)
            return false;
        // Colours 30, 10, 30 give palette 30, 10 and indices 0, 1, 0, while sorted holds 10 with
        // index 1 before 30 with index 0.
        sorted.insert(it, Entry { color, std::uint8_t(used) });
        palette[used] = color;
        indices[i] = std::uint8_t(used);
        ++used;
    }
    return true;
}

} // namespace ImageLib
