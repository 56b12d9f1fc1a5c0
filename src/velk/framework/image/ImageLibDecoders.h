#pragma once

#include "velk/framework/image/Image.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct PakFile;

// The decoders of the image-file module. Each fills any Fw::Image through Create, LockBits and
// UnlockBits with 32-bit 0xAARRGGBB pixels (not premultiplied, rows top to bottom) and answers
// false for a file it cannot decode, with the reason in error. A decoder that keeps a picture it
// could read only in part answers true with what is wrong in error; error is empty for a whole
// one. Files are read whole through the Pak file layer and decoded from memory; no decoder closes
// its file.
//
// The library-backed decoders (PNG, JPEG) recover from library errors with the libraries' long
// jump; the jumps land in functions that hold no object with a destructor.
namespace ImageLib {

// The whole rest of file; false when a read fails.
bool ReadWholeFile(PakFile* file, std::vector<std::uint8_t>& bytes);

// Reads the whole file and decodes it with decode; a failed read and an empty file ("the file is
// empty") are errors of their own.
using MemoryDecoder
    = bool (*)(const std::uint8_t* data, std::size_t size, Fw::Image& image, std::string& error);
bool DecodeFile(PakFile* file, Fw::Image& image, std::string* error, MemoryDecoder decode);

// False with a message when width × height is empty or more than the largest picture a decoder
// accepts: 2^25 pixels (128 MB of ARGB). Files that claim more are refused before anything is
// allocated. Fuzzing builds lower the limit (QUORVIN_MAX_IMAGE_PIXELS) to keep runs fast.
bool CheckImageSize(std::int64_t width, std::int64_t height, std::string& error);

// PNG of any colour type and bit depth, interlaced or not; 16-bit channels are scaled to 8 bits.
bool DecodePNG(const std::uint8_t* data, std::size_t size, Fw::Image& image, std::string& error);
bool LoadPNG(PakFile* file, Fw::Image& image, std::string* error = nullptr);
// Writes image as an 8-bit RGBA PNG file at a native file-system path; a file that could not be
// written completely is removed.
bool WritePNG(const std::string& path, Fw::Image& image);
// The same for width x height 0xAARRGGBB pixels, rows top to bottom; touches no image, so any
// thread may call it.
bool WritePNGPixels(const std::string& path, const std::uint32_t* pixels, int width, int height);
// The PNG file of those pixels, as WritePNGPixels writes it, into bytes (empty when it fails).
bool EncodePNGPixels(const std::uint32_t* pixels, int width, int height, std::string& bytes);

// Baseline and progressive JPEG, grey, colour or CMYK. A file cut short or with corrupt data decodes
// as far as it goes (the library fills the rest with grey), and error names the first fault.
bool DecodeJPEG(const std::uint8_t* data, std::size_t size, Fw::Image& image, std::string& error);
bool LoadJPEG(PakFile* file, Fw::Image& image, std::string* error = nullptr);

// JPEG 2000 in the JP2 container, 1 to 4 components of equal size (2 and 4: the last is alpha).
// Samples are shifted to unsigned, reduced to 8 bits when deeper, and clamped.
bool DecodeJP2(const std::uint8_t* data, std::size_t size, Fw::Image& image, std::string& error);
bool LoadJP2(PakFile* file, Fw::Image& image, std::string* error = nullptr);

// The first picture of a GIF file. Bad or short picture data ends decoding where it is; the rest
// of the picture stays transparent black (and error says so), as do pixels whose index lies past
// the colour table.
bool DecodeGIF(const std::uint8_t* data, std::size_t size, Fw::Image& image, std::string& error);
bool LoadGIF(PakFile* file, Fw::Image& image, std::string* error = nullptr);

// An Ogg Theora video as an animated image (Fw::OggTheoraStream): the image is sized to the
// picture and the stream becomes its animation. Takes the file over and clears the caller's
// handle, also when the video does not open (the reason is logged with path).
bool LoadOgv(PakFile*& file, Fw::Image& image, const std::string& path);

} // namespace ImageLib
