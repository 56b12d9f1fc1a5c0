// mkvideo: makes the demo game's video clip.
//
//   mkvideo <out-dir>
//   mkvideo --tiny <file>
//
// Draws the publisher's logo clip frame by frame and writes it as Ogg Theora to
// <out-dir>/publisher/logo1.ogv, where the title screen finds its first publisher logo. With
// --tiny it writes a clip of 16 x 16 pixels and a few frames to <file> instead: the video fuzzer's
// seed, small enough for thousands of runs a second.

#include "LogoClip.h"
#include "OggTheoraWriter.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace {

constexpr int kTinySize = 16;
constexpr int kTinyFrames = 4;

// Ends the clip and writes it; its size in bytes, 0 (with a message) when it cannot be written.
std::size_t WriteClip(Mkvideo::OggTheoraWriter& writer, const std::filesystem::path& file)
{
    const std::string bytes = writer.Finish();
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    if (!out) {
        std::cerr << "mkvideo: cannot write " << file.string() << "\n";
        return 0;
    }
    return bytes.size();
}

// Frames of changing grey and colour, so that the clip holds key and inter frames.
int WriteTinyClip(const std::filesystem::path& file)
{
    Mkvideo::VideoFormat format;
    format.width = kTinySize;
    format.height = kTinySize;
    Mkvideo::OggTheoraWriter writer(format);
    if (!writer.IsOk()) {
        std::cerr << "mkvideo: the encoder refuses the tiny clip's format\n";
        return 1;
    }
    for (int n = 0; n < kTinyFrames; ++n) {
        const auto shade = static_cast<std::uint8_t>(40 + 50 * n);
        writer.AddFrame(Mkvideo::UniformFrame(kTinySize, kTinySize, shade,
            static_cast<std::uint8_t>(128 - 20 * n), static_cast<std::uint8_t>(128 + 20 * n)));
    }
    return WriteClip(writer, file) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--tiny") {
        return WriteTinyClip(argv[2]);
    }
    if (argc != 2) {
        std::cerr << "usage: mkvideo <out-dir> | mkvideo --tiny <file>\n";
        return 2;
    }
    const std::filesystem::path file = std::filesystem::path(argv[1]) / "publisher" / "logo1.ogv";
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);

    Mkvideo::VideoFormat format;
    format.width = Mkvideo::kLogoWidth;
    format.height = Mkvideo::kLogoHeight;
    Mkvideo::OggTheoraWriter writer(format);
    if (!writer.IsOk()) {
        std::cerr << "mkvideo: the encoder refuses the clip's format\n";
        return 1;
    }
    try {
        for (int n = 0; n < Mkvideo::kLogoFrames; ++n) {
            const std::vector<std::uint32_t> pixels = Mkvideo::DrawLogoFrame(n);
            writer.AddFrame(Mkvideo::ArgbToYuv420(pixels.data(), format.width, format.height));
        }
    } catch (const std::exception& error) {
        std::cerr << "mkvideo: " << file.string() << ": " << error.what() << "\n";
        return 1;
    }
    const std::size_t size = WriteClip(writer, file);
    if (size == 0) {
        return 1;
    }
    std::cout << "publisher/logo1.ogv: the publisher's logo clip, " << Mkvideo::kLogoFrames << " frames, "
              << size << " bytes\n";
    cairo_debug_reset_static_data();
    FcFini();
    return 0;
}
