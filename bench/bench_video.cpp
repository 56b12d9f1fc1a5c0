// Video frames: our conversion and decoding against the libraries alone.
// BM_YuvToArgb converts a 1024 × 768 4:2:0 frame with Velk::BlitCvsYUV420toARGB; BM_SdlConvertYuv
// converts the same planes with SDL_ConvertPixels (I420 to ARGB8888). BM_TheoraDecodeFrame plays a
// clip through Fw::OggTheoraStream (one frame decoded per loop event and converted into the image
// when drawn); BM_RawTheoraDecode decodes the same packets with libtheora alone and converts them
// with our blit, so that the difference is the stream's own work.
#include "OggTheoraWriter.h"
#include "velk/_tesk/vfs/PakInterface.h"
#include "velk/framework/image/MemoryImage.h"
#include "velk/framework/image/OggTheoraStream.h"
#include "velk/misc/YuvToArgb.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace {

// Both dimensions are multiples of 16, the unit in which Theora stores frames, so the decoded
// planes need no cropping before the blit.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kClipFrames = 50;

// A moving picture with smooth shading, so that frames differ and compress like real video.
Mkvideo::YuvFrame MakeFrame(int n)
{
    // One 32-bit value per pixel, 786432 in all; the cast to size_t keeps the index arithmetic out
    // of int.
    std::vector<std::uint32_t> argb(std::size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // The product of sine and cosine lies in -1 to 1, so a channel stays between 7 and
            // 247. It is therefore never negative before the unsigned conversion and never spills
            // into the neighbouring channel's bits. Each step of n shifts the sine by 6 pixels,
            // which gives the motion.
            auto channel = [&](double phase) {
                return std::uint32_t(
                    127 + 120 * std::sin((x + 6 * n) * 0.011 + phase) * std::cos(y * 0.017 - phase));
            };
            argb[std::size_t(y) * kWidth + x]
                = 0xFF000000u | channel(0) << 16 | channel(1.3) << 8 | channel(2.6);
        }
    return Mkvideo::ArgbToYuv420(argb.data(), kWidth, kHeight);
}

void BM_YuvToArgb(benchmark::State& state)
{
    Mkvideo::YuvFrame frame = MakeFrame(0);
    std::vector<std::uint32_t> pixels(std::size_t(kWidth) * kHeight);
    // 4:2:0 halves the chroma resolution, so the U and V rows are 512 bytes apart and the Y rows
    // 1024. The planes point into frame, which has to outlive the loop.
    const Velk::Yuv420Planes planes { { frame.y.data(), kWidth }, { frame.u.data(), kWidth / 2 },
        { frame.v.data(), kWidth / 2 } };
    const Velk::ArgbTarget target { kWidth, kHeight, reinterpret_cast<std::uint8_t*>(pixels.data()),
        kWidth * 4 };
    for (auto _ : state) {
        Velk::BlitCvsYUV420toARGB(planes, target, false);
        // Together these two calls make the compiler assume that the pixels are read, so it cannot
        // drop the conversion whose result nothing uses.
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    // An item is a pixel here, 786432 per iteration, whereas the two decoding benchmarks count
    // frames.
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_YuvToArgb);

void BM_SdlConvertYuv(benchmark::State& state)
{
    Mkvideo::YuvFrame frame = MakeFrame(0);
    // SDL reads I420 as one buffer: the Y plane, then U, then V.
    std::vector<std::uint8_t> planar(frame.y);
    // The buffer ends up with 786432 + 196608 + 196608 = 1179648 bytes. SDL gets only the Y pitch
    // and derives the chroma pitch and plane positions from it, so no padding may stand between
    // the planes.
    planar.insert(planar.end(), frame.u.begin(), frame.u.end());
    planar.insert(planar.end(), frame.v.begin(), frame.v.end());
    std::vector<std::uint32_t> pixels(std::size_t(kWidth) * kHeight);
    for (auto _ : state) {
        SDL_ConvertPixels(kWidth, kHeight, SDL_PIXELFORMAT_IYUV, planar.data(), kWidth,
            SDL_PIXELFORMAT_ARGB8888, pixels.data(), kWidth * 4);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_SdlConvertYuv);

// The benchmark clip, encoded once and kept as a file for the stream to read.
const std::string& ClipPath()
{
    // The first call encodes the clip and later calls return the same path. Both decoding
    // benchmarks call this before their timed loops, so encoding is not measured. The process id
    // in the name keeps simultaneous runs apart.
    static const std::string path = [] {
        Mkvideo::VideoFormat format;
        format.width = kWidth;
        format.height = kHeight;
        Mkvideo::OggTheoraWriter writer(format);
        for (int n = 0; n < kClipFrames; ++n)
            writer.AddFrame(MakeFrame(n));
        const std::string bytes = writer.Finish();
        const std::string file
            = (std::filesystem::temp_directory_path() / ("bench_video_" + std::to_string(getpid()) + ".ogv"))
                  .string();
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before a reader opens it.
        std::ofstream(file, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        std::atexit([] { std::filesystem::remove(ClipPath()); });
        return file;
    }();
    return path;
}

void BM_TheoraDecodeFrame(benchmark::State& state)
{
    boost::intrusive_ptr<Fw::MemoryImage> image(new Fw::MemoryImage);
    boost::intrusive_ptr<Fw::OggTheoraStream> stream(new Fw::OggTheoraStream(ClipPath()));
    if (stream->Open(PakFOpen(ClipPath().c_str(), "rb"), *image) != Fw::OggTheoraStream::OpenOk) {
        state.SkipWithError("the clip does not open");
        return;
    }
    image->SetAnim(stream);
    // Looping lets the benchmark run for more iterations than the clip has frames.
    image->GetAnim()->SetInfo({ Fw::Image::AnimInfo::Loop, -1 });
    Velk::AppLoopN<1> event;
    event.flags = Velk::kAppLoopFocus;
    event.elapsed = 40;
    int cel;
    for (auto _ : state) {
        // GetCel takes the place of the draw and Emit that of the application loop; both belong in
        // the timed part, since one converts a frame and the other decodes one.
        image->GetAnim()->GetCel(0, *image, cel);
        // A fresh copy makes each iteration emit the same values, whatever happens to the copy
        // during Emit.
        Velk::AppLoopN<1> copy = event;
        Tesk::Generator<Velk::AppLoopN<1>>::Instance().Emit(copy);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TheoraDecodeFrame);

void BM_RawTheoraDecode(benchmark::State& state)
{
    // Every packet of the clip in memory.
    std::ifstream in(ClipPath(), std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::vector<Mkvideo::OggPacketData> packets = Mkvideo::ReadOggPackets(bytes);

    th_info info;
    th_comment comment;
    // Must start as null: th_decode_headerin allocates the setup data through this pointer.
    th_setup_info* setup = nullptr;
    th_info_init(&info);
    th_comment_init(&comment);
    // The packet borrows the stored bytes, so packets must stay unchanged while it is in use. Only
    // packet 0 is marked as the beginning of the stream, which libtheora expects of the first
    // header.
    auto packetAt = [&](std::size_t i) {
        ogg_packet packet {};
        packet.packet = reinterpret_cast<unsigned char*>(const_cast<char*>(packets[i].data.data()));
        packet.bytes = long(packets[i].data.size());
        packet.granulepos = packets[i].granule;
        packet.b_o_s = i == 0;
        packet.packetno = ogg_int64_t(i);
        return packet;
    };
    // A Theora stream starts with three header packets, and the decoder can be allocated only
    // after they have filled info and setup.
    for (std::size_t i = 0; i < 3; ++i) {
        ogg_packet packet = packetAt(i);
        th_decode_headerin(&info, &comment, &setup, &packet);
    }
    th_dec_ctx* decoder = th_decode_alloc(&info, setup);
    std::vector<std::uint32_t> pixels(std::size_t(kWidth) * kHeight);
    std::size_t next = 3;
    for (auto _ : state) {
        // Packets 0 to 2 are headers, so the clip restarts at 3, its first frame. Resetting the
        // granule position makes the decoder count from the start again.
        if (next == packets.size()) {
            next = 3;
            ogg_int64_t start = 0;
            th_decode_ctl(decoder, TH_DECCTL_SET_GRANPOS, &start, sizeof(start));
        }
        ogg_packet packet = packetAt(next++);
        ogg_int64_t granule;
        th_decode_packetin(decoder, &packet, &granule);
        th_ycbcr_buffer planes;
        // The planes point into the decoder's own buffers, so they must be converted before the
        // next packet is decoded.
        th_decode_ycbcr_out(decoder, planes);
        Velk::BlitCvsYUV420toARGB(
            { { planes[0].data, planes[0].stride }, { planes[1].data, planes[1].stride },
                { planes[2].data, planes[2].stride } },
            { kWidth, kHeight, reinterpret_cast<std::uint8_t*>(pixels.data()), kWidth * 4 }, false);
        benchmark::DoNotOptimize(pixels.data());
    }
    // Counts frames, as BM_TheoraDecodeFrame does, so the two rates compare directly.
    state.SetItemsProcessed(state.iterations());
    th_decode_free(decoder);
    th_setup_free(setup);
    th_comment_clear(&comment);
    th_info_clear(&info);
}
BENCHMARK(BM_RawTheoraDecode);

} // namespace
