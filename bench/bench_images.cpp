// Image decoding through the engine's loader against the bare libraries on the same bytes.
// BM_LoadPng and BM_LoadJpeg load a 1024 × 768 picture with ImageLib::LoadImageWithAlpha (file
// open and read through the Pak file layer, decode into a Fw::MemoryImage); BM_RawLibpng and
// BM_RawLibjpeg decode the file's bytes, already in memory, straight into a fresh buffer of 32-bit
// pixels. BM_LoadJpegAlphaLookup adds the alpha-image search (ten more names tried) that the
// image cache asks for, to show what those misses cost on loose files.
#include "velk/framework/image/ImageLib.h"
#include "velk/framework/image/ImageLibDecoders.h"
#include "velk/framework/image/MemoryImage.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <jpeglib.h>
#include <png.h>
#include <unistd.h>
#include <vector>

namespace {

// Measures the cost of decoding one synthetic picture in two ways, through the engine's loader and
// through libpng and libjpeg called directly. The first benchmark to run makes the picture, writes
// it out as PNG and JPEG and reads both files back; later ones share the result. Loader cases take
// a file path, bare cases the bytes held in memory. The bare decoders size their output by the
// file's header, so the benchmarks hand them buffers of the picture's full size. Throughput is
// reported in pixels.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// A picture with smooth shading and some grain, so that both codecs see photo-like data.
std::vector<std::uint32_t> MakePicture()
{
    std::vector<std::uint32_t> argb(std::size_t(kWidth) * kHeight);
    std::uint32_t seed = 12345;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // The seed is fixed and unsigned arithmetic wraps, so each run gets the same picture.
            // Bits 16 to 19 of the state give 0 to 15, hence grain from -8 to 7.
            seed = seed * 1103515245u + 12345u;
            int grain = int((seed >> 16) & 15) - 8;
            auto channel = [&](double phase) {
                // The product of sine and cosine stays within -1 to 1, so v lies between 128 - 90
                // - 8 = 30 and 128 + 90 + 7 = 225, and the shading is never flattened by the
                // clamp.
                double v = 128 + 90 * std::sin(x * 0.011 + phase) * std::cos(y * 0.017 - phase) + grain;
                return std::uint32_t(std::clamp(v, 0.0, 255.0));
            };
            argb[std::size_t(y) * kWidth + x]
                = 0xFF000000u | channel(0) << 16 | channel(1.3) << 8 | channel(2.6);
        }
    return argb;
}

std::vector<std::uint8_t> WriteJpeg(const std::vector<std::uint32_t>& argb)
{
    jpeg_compress_struct info {};
    jpeg_error_mgr errors {};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Given a null buffer, the library allocates one and replaces it as the output grows; the
    // caller owns the final one, hence the free below.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = kWidth;
    info.image_height = kHeight;
    info.input_components = 4;
    // On a little-endian machine a 0xAARRGGBB value lies in memory as B, G, R, A, so rows go in
    // without conversion. This must be set before jpeg_set_defaults, which derives its settings
    // from it.
    info.in_color_space = JCS_EXT_BGRA;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        auto row = reinterpret_cast<JSAMPROW>(
            const_cast<std::uint32_t*>(argb.data()) + info.next_scanline * kWidth);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // Copied only after jpeg_finish_compress, which flushes the last bytes and stores the final
    // size.
    std::vector<std::uint8_t> bytes(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return bytes;
}

// Returns an empty vector when the file cannot be opened.
std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The two files, written once into a temporary folder that goes at exit.
struct Files {
    Files()
    {
        // The process id keeps two simultaneous runs out of each other's folder.
        dir = std::filesystem::temp_directory_path() / ("quorvin-bench-images-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        std::vector<std::uint32_t> argb = MakePicture();
        Fw::MemoryImage image;
        image.SetBits(argb.data(), kWidth, kHeight, false);
        png = (dir / "picture.png").string();
        ImageLib::WritePNG(png, image);
        jpg = (dir / "picture.jpg").string();
        std::vector<std::uint8_t> jpegBytes = WriteJpeg(argb);
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before it is read back below.
        std::ofstream(jpg, std::ios::binary)
            .write(reinterpret_cast<const char*>(jpegBytes.data()), jpegBytes.size());
        pngBytes = ReadFile(png);
        jpgBytes = ReadFile(jpg);
    }
    ~Files() { std::filesystem::remove_all(dir); }

    std::filesystem::path dir;
    std::string png, jpg;
    std::vector<std::uint8_t> pngBytes, jpgBytes;
};

// Built on the first call. The benchmarks call this before their timing loops, so making the files
// is not measured.
Files& TheFiles()
{
    static Files files;
    return files;
}

struct MemorySource {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos;
};

// Hands libpng exactly the count it asks for or fails: with 10 bytes, pos 8 and count 4, only 2
// remain and png_error jumps back to the decoder's setjmp instead of returning.
void ReadPngMemory(png_structp png, png_bytep out, png_size_t count)
{
    auto* s = static_cast<MemorySource*>(png_get_io_ptr(png));
    if (s->size - s->pos < count)
        png_error(png, "Read Error");
    std::memcpy(out, s->data + s->pos, count);
    s->pos += count;
}

// The library's usual read sequence with the transformations that give 8-bit BGRA rows. Only plain
// values live in this frame, which the error jump returns to.
bool RawPngDecode(const std::vector<std::uint8_t>& bytes, std::uint32_t* pixels)
{
    MemorySource source { bytes.data(), bytes.size(), 0 };
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &source, ReadPngMemory);
    png_read_info(png, info);
    png_uint_32 width = png_get_image_width(png, info);
    png_uint_32 height = png_get_image_height(png, info);
    png_set_expand(png);
    // Adds an opaque fourth byte only where the picture has no alpha, so a row always takes four
    // bytes per pixel, as the row addresses below assume.
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_set_scale_16(png);
    int passes = png_set_interlace_handling(png);
    // Must follow the transformation requests and precede the first row, since it puts them into
    // effect.
    png_read_update_info(png, info);
    // One pass for a plain file, seven for an interlaced one, where each pass refines the same
    // rows.
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y)
            png_read_row(png, reinterpret_cast<png_bytep>(pixels + std::size_t(y) * width), nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

struct JpegErrors {
    // Must stay the first member: the error handler receives a pointer to it and casts that to the
    // whole struct.
    jpeg_error_mgr base;
    std::jmp_buf recovery;
};

// Replaces the library's default handler, which would end the process. It must not return, so it
// jumps to the decoder's recovery point.
void JpegErrorExit(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->recovery, 1);
}

// The caller provides room for the file's width times height in pixels, and one row pointer per
// line. Returns false on a decoding error.
bool RawJpegDecode(const std::vector<std::uint8_t>& bytes, std::uint32_t* pixels, JSAMPROW* rows)
{
    // Zeroed so that the cleanup after an early error finds no memory manager to release.
    jpeg_decompress_struct info {};
    JpegErrors errors {};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = JpegErrorExit;
    if (setjmp(errors.recovery)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), bytes.size());
    jpeg_read_header(&info, TRUE);
    // Set after the header is read, because reading it resets the output format to a default.
    info.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&info);
    for (JDIMENSION y = 0; y < info.output_height; ++y)
        rows[y] = reinterpret_cast<JSAMPROW>(pixels + std::size_t(y) * info.output_width);
    // The library may deliver fewer rows than asked. After 16 of 768 rows, the next call passes
    // the pointers from row 16 on and asks for 752.
    while (info.output_scanline < info.output_height)
        jpeg_read_scanlines(&info, rows + info.output_scanline, info.output_height - info.output_scanline);
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

void LoadThroughLoader(benchmark::State& state, const std::string& path, bool lookForAlpha)
{
    for (auto _ : state) {
        // A new image each time, so its allocation and release are part of the measured cost.
        Fw::MemoryImage image;
        if (!ImageLib::LoadImageWithAlpha(image, path, lookForAlpha, "") || image.GetWidth() != kWidth) {
            state.SkipWithError("load failed");
            break;
        }
        benchmark::DoNotOptimize(image.GetBits());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void BM_LoadPng(benchmark::State& state)
{
    LoadThroughLoader(state, TheFiles().png, false);
}

void BM_LoadJpeg(benchmark::State& state)
{
    LoadThroughLoader(state, TheFiles().jpg, false);
}

void BM_LoadJpegAlphaLookup(benchmark::State& state)
{
    LoadThroughLoader(state, TheFiles().jpg, true);
}

void BM_RawLibpng(benchmark::State& state)
{
    const std::vector<std::uint8_t>& bytes = TheFiles().pngBytes;
    for (auto _ : state) {
        // Allocating and zeroing the buffer is timed too.
        std::vector<std::uint32_t> pixels(std::size_t(kWidth) * kHeight);
        if (!RawPngDecode(bytes, pixels.data())) {
            state.SkipWithError("decode failed");
            break;
        }
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void BM_RawLibjpeg(benchmark::State& state)
{
    const std::vector<std::uint8_t>& bytes = TheFiles().jpgBytes;
    // Allocated once and refilled by each decode, since the pixel buffer may move between
    // iterations.
    std::vector<JSAMPROW> rows(kHeight);
    for (auto _ : state) {
        std::vector<std::uint32_t> pixels(std::size_t(kWidth) * kHeight);
        if (!RawJpegDecode(bytes, pixels.data(), rows.data())) {
            state.SkipWithError("decode failed");
            break;
        }
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

} // namespace

BENCHMARK(BM_LoadPng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawLibpng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawLibjpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadJpegAlphaLookup)->Unit(benchmark::kMillisecond);
