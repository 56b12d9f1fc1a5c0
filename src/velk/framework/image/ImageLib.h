#pragma once

#include "velk/framework/image/Image.h"
#include "velk/framework/image/ImagePixelBuffer.h"

#include <cstdint>
#include <string>

// The image-file module: finds an image file by trying the known extensions in a fixed order,
// hands it to the decoder of its format and merges a separate alpha image into the result.
// Files are read through the Pak file layer, so they come from the mounted archives or loose files.
namespace ImageLib {

// A plain pixel buffer image: holds alpha images during a load and serves callers as a scratch
// image. Its buffer starts zeroed.
class ImageBits : public Fw::Image {
public:
    ImageBits() = default;
    ~ImageBits() override;

    Fw::ImagePtr CreateSameKind() override;
    // Nothing when the size is unchanged; otherwise frees the buffer and, for a non-empty size,
    // allocates a new one. A size whose byte count does not fit in 32 bits gets no buffer.
    void Create(int width, int height) override;
    std::uint32_t* LockBits(bool) override { return mBits.get(); }
    void UnlockBits() override { }
    bool Palletize() override { return false; }
    void PurgeBits() override { }
    void CheckAlpha() override { }
    int GetMemorySize() const override;

private:
    Fw::PixelBuffer mBits;
};

// Bit of the result flags of a load: the image came from a video file.
constexpr int ResultFlagVideo = 1;

// Colour given to images that have only an alpha image (alpha bits clear). The resource loaders
// set it around one load; it is per thread, so loads on other threads do not see their value.
inline thread_local std::uint32_t AlphaOnlyColor = 0x00FFFFFF;

// Loads path (with or without extension) into image. lookForAlpha asks for an alpha image:
// alphaName names it explicitly, is empty for the default names (path + "_", then the file name
// with a leading "_"), or is "!" for none. True when the image or its alpha image loaded; then
// the image's mPath is path.
bool LoadImageWithAlpha(
    Fw::Image& image, const std::string& path, bool lookForAlpha, const std::string& alphaName);

// Tries basePath + each known extension in order (".jpg", ".jp2", ".png", ".gif", ".ogv"), or only
// extension when it is not empty (compared without case). The first file that opens decides:
// its decoder's result is the result. resultFlags gets ResultFlagVideo for a video. A file that
// cannot be decoded, and one that decodes only in part (a JPEG or GIF cut short: what was read is
// kept and drawn, the rest stays as the decoder left it), is reported as damaged with the file's
// name and the reason.
bool LoadImageByExtension(
    Fw::Image& image, const std::string& extension, int& resultFlags, const std::string& basePath);

// Where damaged image files are reported: file is the path that was opened, reason what is wrong
// with it in words that follow its name ("not a PNG file (wrong signature)"), text the whole report
// naming it. The game passes them to its error report; with none set (or null), the text is a line
// in the log. Called on the thread that loads the image.
using DamageReporter = void (*)(const std::string& file, const std::string& reason, const std::string& text);
void SetDamageReporter(DamageReporter reporter);
// Reports a picture file that could not be used through the damage reporter (a line in the log
// without one), so that the game names each such file once, however many users it has.
void ReportImageDamage(const std::string& file, const std::string& reason, const std::string& text);
// Whether a file holds the image at path: the file itself or, for a path without an extension,
// one with the extension of a known format.
bool ImageFileExists(const std::string& path);
// The file that would hold the image at path (the file itself or, for a path without an extension,
// one with the extension of a known format) and that could not be read because its entry in a
// pack is damaged (VFS::DamagedIn); empty when there is none.
std::string DamagedImageFile(const std::string& path);
// Reports, through the damage reporter, an image that the content names and that is found nowhere
// (the caller has tried every place it looks in), or whose file is damaged in its pack.
void ReportMissing(const std::string& path);

// Stamps source's grey levels (blue channel) into destination's alpha at offset (x, y), rounded
// to the nearest integer (halves to even); source pixels that fall outside are skipped.
bool CopyAlphaAt(Fw::Image& source, Fw::Image& destination, float x, float y);

// Turns width × height ARGB pixels into one index per pixel and a palette of at most 256
// colours in order of first appearance; false at the 257th colour.
bool Palletize(
    const std::uint32_t* pixels, int width, int height, std::uint8_t* indices, std::uint32_t* palette);

} // namespace ImageLib
