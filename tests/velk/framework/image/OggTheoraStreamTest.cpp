#include "velk/framework/image/OggTheoraStream.h"
#include "OggTheoraWriter.h"
#include "support/ScopedLog.h"
#include "velk/_tesk/vfs/PakInterface.h"
#include "velk/core/Debug.h"
#include "velk/framework/image/ImageLib.h"
#include "velk/framework/image/ImageLibDecoders.h"
#include "velk/framework/image/MemoryImage.h"

#include <gtest/gtest.h>
#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

namespace {

using Fw::OggTheoraStream;
using ImagePtr = boost::intrusive_ptr<Fw::MemoryImage>;

// The luma of frame n of the test clips: far enough apart to tell the frames by any pixel.
std::uint8_t FrameLuma(int n)
{
    return std::uint8_t(40 + 50 * n);
}

// frames uniform grey frames (or coloured, with u and v) of width × height at 25 frames a second.
std::string Clip(int frames, int width = 32, int height = 16, std::uint8_t u = 128, std::uint8_t v = 128)
{
    Mkvideo::VideoFormat format;
    format.width = width;
    format.height = height;
    format.quality = 63;
    Mkvideo::OggTheoraWriter writer(format);
    for (int n = 0; n < frames; ++n)
        writer.AddFrame(Mkvideo::UniformFrame(width, height, FrameLuma(n), u, v));
    return writer.Finish();
}

// The red level of a grey frame of luma y after conversion.
int GreyRed(int y)
{
    return std::clamp((298 * (y - 16) + 128) >> 8, 0, 255);
}

// A file with one Ogg Vorbis stream and nothing else: its three headers and a second of silence.
std::string VorbisOnly()
{
    vorbis_info info;
    vorbis_info_init(&info);
    vorbis_encode_init_vbr(&info, 1, 44100, 0.1f);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 99);
    std::string bytes;
    auto take = [&](bool flush) { Mkvideo::TakeOggPages(stream, bytes, flush); };
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    take(true);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    take(true);
    float** samples = vorbis_analysis_buffer(&dsp, 44100);
    std::fill_n(samples[0], 44100, 0.0f);
    vorbis_analysis_wrote(&dsp, 44100);
    vorbis_analysis_wrote(&dsp, 0);
    ogg_packet packet;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
            ogg_stream_packetin(&stream, &packet);
            take(false);
        }
    }
    take(true);
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return bytes;
}

void Loop(unsigned ms, int flags = Velk::kAppLoopFocus)
{
    Velk::AppLoopN<1> event;
    event.flags = flags;
    event.dt = float(ms) / 1000.0f;
    event.elapsed = ms;
    Tesk::Generator<Velk::AppLoopN<1>>::Instance().Emit(event);
}

class OggTheoraStreamTest : public ::testing::Test {
protected:
    // Loads bytes as "<name>.ogv" through the image loader; null when it does not load.
    ImagePtr Load(const std::string& bytes, const std::string& name = "clip", std::uint32_t flags = 0)
    {
        const std::string path = mLog.Dir().Write(name + ".ogv", bytes);
        ImagePtr image(new Fw::MemoryImage);
        image->mFlags = flags;
        if (!ImageLib::LoadImageWithAlpha(*image, path, false, ""))
            return nullptr;
        return image;
    }

    static OggTheoraStream& Stream(Fw::Image& image)
    {
        return dynamic_cast<OggTheoraStream&>(*image.GetAnim());
    }

    // Draws the image (the video delivers its waiting frame) and tells which test frame it shows.
    static int Draw(Fw::Image& image)
    {
        int cel = -1;
        image.GetAnim()->GetCel(0, image, cel);
        EXPECT_EQ(cel, 0);
        return Shown(image);
    }

    static int Shown(Fw::Image& image)
    {
        const std::uint32_t pixel = image.LockBits(true)[0];
        image.UnlockBits();
        const int red = int(pixel >> 16 & 0xFF);
        int best = -1, bestDistance = 256;
        for (int n = 0; n < 4; ++n) {
            const int distance = std::abs(red - GreyRed(FrameLuma(n)));
            if (distance < bestDistance) {
                best = n;
                bestDistance = distance;
            }
        }
        return bestDistance <= 6 ? best : -1;
    }

    std::string LogText()
    {
        Debug::FlushLog();
        return mLog.Content();
    }

    TestSupport::ScopedLog mLog;
};

TEST_F(OggTheoraStreamTest, LoadsAsAnimatedImageOfPictureSize)
{
    ImagePtr image = Load(Clip(4, 32, 16));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetWidth(), 32);
    EXPECT_EQ(image->GetHeight(), 16);
    // Opaque black until the first frame is drawn.
    EXPECT_EQ(image->LockBits(true)[0], 0xFF000000u);
    image->UnlockBits();
    EXPECT_EQ(Stream(*image).GetLastFrame(), 0);
    EXPECT_EQ(Draw(*image), 0);
    // Frames write colour only: the alpha stays opaque.
    EXPECT_EQ(image->LockBits(true)[31 + 15 * 32] >> 24, 0xFFu);
    image->UnlockBits();

    // The loader finds the video without an extension too (it is the last format tried).
    ImagePtr found(new Fw::MemoryImage);
    ASSERT_TRUE(ImageLib::LoadImageWithAlpha(*found, (mLog.Dir().Path() / "clip").string(), false, ""));
    EXPECT_TRUE(dynamic_cast<OggTheoraStream*>(found->GetAnim().get()));
}

TEST_F(OggTheoraStreamTest, FrameEveryFortyMillisecondsOfGameTime)
{
    ImagePtr image = Load(Clip(4));
    ASSERT_TRUE(image);
    EXPECT_EQ(Draw(*image), 0);
    const struct {
        unsigned ms;
        int shown;
    } steps[] = { { 20, 0 }, { 19, 0 }, { 1, 1 }, { 39, 1 }, { 1, 2 }, { 40, 3 } };
    for (const auto& step : steps) {
        Loop(step.ms);
        EXPECT_EQ(Draw(*image), step.shown) << "after " << step.ms << " ms";
    }
    EXPECT_EQ(Stream(*image).GetStats().frames, 4);
    EXPECT_EQ(Stream(*image).GetStats().skipped, 0);
}

TEST_F(OggTheoraStreamTest, LongUpdateDecodesWhatItPassesAndDeliversTheLast)
{
    ImagePtr image = Load(Clip(4));
    ASSERT_TRUE(image);
    Draw(*image);
    Loop(100);
    EXPECT_EQ(Stream(*image).GetPendingFrames(), 2);
    EXPECT_EQ(Draw(*image), 2);
    const OggTheoraStream::Stats& stats = Stream(*image).GetStats();
    EXPECT_EQ(stats.frames, 3);
    EXPECT_EQ(stats.deliveries, 2);
    EXPECT_EQ(stats.skipped, 1);
    // 20 ms of the 100 were left over: the next frame is due 20 ms later.
    Loop(19);
    EXPECT_EQ(Draw(*image), 2);
    Loop(1);
    EXPECT_EQ(Draw(*image), 3);
}

TEST_F(OggTheoraStreamTest, VideoNotDrawnOrWithoutFocusDoesNotAdvance)
{
    ImagePtr image = Load(Clip(4));
    ASSERT_TRUE(image);
    // Never drawn: the first frame waits, and loop events do nothing.
    Loop(200);
    EXPECT_EQ(Stream(*image).GetLastFrame(), 0);
    EXPECT_EQ(Draw(*image), 0);
    Loop(40);
    EXPECT_EQ(Stream(*image).GetLastFrame(), 1);
    // A waiting frame stops the clock until it is drawn.
    Loop(200);
    EXPECT_EQ(Stream(*image).GetLastFrame(), 1);
    EXPECT_EQ(Draw(*image), 1);
    // Without the focus flag time does not count (minimised alone does not help).
    Loop(200, 0);
    Loop(200, Velk::kAppLoopMinimised);
    EXPECT_EQ(Stream(*image).GetLastFrame(), 1);
}

TEST_F(OggTheoraStreamTest, LoopingKindsRewindAndOnceKeepsTheLastFrame)
{
    const struct {
        std::int32_t kind;
        bool loops;
    } cases[] = { { Fw::Image::AnimInfo::None, false }, { Fw::Image::AnimInfo::Once, false },
        { Fw::Image::AnimInfo::PingPong, true }, { Fw::Image::AnimInfo::Loop, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        ImagePtr image = Load(Clip(4));
        ASSERT_TRUE(image);
        image->GetAnim()->SetInfo({ c.kind, -1 });
        std::vector<int> shown { Draw(*image) };
        for (int i = 0; i < 12; ++i) {
            Loop(20);
            shown.push_back(Draw(*image));
        }
        // The end of the data is found one frame time after the last frame; a loop then starts
        // again from the first frame.
        const std::vector<int> looping { 0, 0, 1, 1, 2, 2, 3, 3, 3, 0, 1, 1, 2 };
        const std::vector<int> once { 0, 0, 1, 1, 2, 2, 3, 3, 3, 3, 3, 3, 3 };
        EXPECT_EQ(shown, c.loops ? looping : once);
        EXPECT_EQ(Stream(*image).HasMore(), c.loops);
    }
}

TEST_F(OggTheoraStreamTest, SingleFrameLoopIsNotRewound)
{
    ImagePtr image = Load(Clip(1));
    ASSERT_TRUE(image);
    image->GetAnim()->SetInfo({ Fw::Image::AnimInfo::Loop, -1 });
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Draw(*image), 0);
        Loop(40);
    }
    EXPECT_FALSE(Stream(*image).HasMore());
    EXPECT_EQ(Stream(*image).GetStats().frames, 1);
}

TEST_F(OggTheoraStreamTest, GreyOnlyImageShowsTheLumaPlane)
{
    // Y 100 with strong blue-difference: grey-only shows 100 in every channel, colour does not.
    for (const bool grey : { true, false }) {
        ImagePtr image = Load(
            Clip(1, 16, 16, 200, 128), grey ? "grey" : "colour", grey ? int(Fw::Image::FlagGrayscale) : 0);
        ASSERT_TRUE(image);
        int cel;
        image->GetAnim()->GetCel(0, *image, cel);
        const std::uint32_t pixel = image->LockBits(true)[5];
        image->UnlockBits();
        const int r = int(pixel >> 16 & 0xFF), g = int(pixel >> 8 & 0xFF), b = int(pixel & 0xFF);
        if (grey) {
            EXPECT_NEAR(r, FrameLuma(0), 2);
            EXPECT_EQ(r, g);
            EXPECT_EQ(g, b);
        } else {
            EXPECT_GT(b, r + 100);
        }
    }
}

TEST_F(OggTheoraStreamTest, FileWithOnlyVorbisGivesNoPicture)
{
    EXPECT_FALSE(Load(VorbisOnly(), "sound"));
    EXPECT_NE(LogText().find("sound.ogv\": cannot open (6: no Theora video stream)"), std::string::npos);
}

TEST_F(OggTheoraStreamTest, BadFilesAreRefusedWithTheirReason)
{
    const std::string good = Clip(4);
    const std::vector<Mkvideo::OggPacketData> packets = Mkvideo::ReadOggPackets(good);
    ASSERT_EQ(packets.size(), 7u);

    std::vector<Mkvideo::OggPacketData> swapped = packets;
    std::swap(swapped[1], swapped[2]);
    // The identification header holds the picture size in 24 bits at byte 14 and 17, and the
    // frame size in macroblocks in 16 bits at byte 10 and 12.
    std::vector<Mkvideo::OggPacketData> huge = packets;
    for (std::size_t at : { 14u, 17u }) {
        huge[0].data[at] = char(100000 >> 16);
        huge[0].data[at + 1] = char(100000 >> 8 & 0xFF);
        huge[0].data[at + 2] = char(100000 & 0xFF);
    }
    for (std::size_t at : { 10u, 12u }) {
        huge[0].data[at] = char(6250 >> 8);
        huge[0].data[at + 1] = char(6250 & 0xFF);
    }
    std::vector<Mkvideo::OggPacketData> stopped = packets;
    for (std::size_t at = 22; at < 26; ++at)
        stopped[0].data[at] = 0;
    // Pages: the first header alone, then the other two, then the frames.
    const std::size_t firstPage = std::size_t(27 + 1 + std::uint8_t(good[27]));

    const struct {
        const char* name;
        std::string bytes;
        int code;
        const char* reason;
    } cases[] = {
        { "empty", "", OggTheoraStream::OpenNoData, "no Ogg data" },
        { "garbage", std::string(10000, 'x'), OggTheoraStream::OpenNoData, "no Ogg data" },
        { "cutinpage", good.substr(0, 20), OggTheoraStream::OpenNoData, "no Ogg data" },
        { "cutafterfirstheader", good.substr(0, firstPage), OggTheoraStream::OpenTruncated, "ends inside" },
        { "cutinheaders", good.substr(0, firstPage + 40), OggTheoraStream::OpenTruncated, "ends inside" },
        { "outoforder", Mkvideo::WriteOggPackets(swapped, 7), OggTheoraStream::OpenBadHeader,
            "not valid, out of order" },
        { "huge", Mkvideo::WriteOggPackets(huge, 7), OggTheoraStream::OpenBadHeader, "picture too large" },
        // A zero frame rate is no Theora header to the decoder: nothing divides by it.
        { "stopped", Mkvideo::WriteOggPackets(stopped, 7), OggTheoraStream::OpenNoVideo,
            "no Theora video stream" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PakFile* file = PakFOpen(mLog.Dir().Write(std::string(c.name) + ".ogv", c.bytes).c_str(), "rb");
        ASSERT_TRUE(file);
        ImagePtr image(new Fw::MemoryImage);
        OggTheoraStream stream(c.name);
        EXPECT_EQ(stream.Open(file, *image), c.code);
        EXPECT_FALSE(stream.DecodeTo(1000));
        EXPECT_EQ(image->GetWidth(), 0);
        const std::string log = LogText();
        EXPECT_NE(log.find(std::string(c.name) + "\": "), std::string::npos);
        EXPECT_NE(log.find(c.reason), std::string::npos) << log;
    }
}

TEST_F(OggTheoraStreamTest, StreamEndingMidPacketPlaysWhatItHas)
{
    // One page per frame: the cut loses the last frame and the end of the one before.
    const std::string good = Mkvideo::WriteOggPackets(Mkvideo::ReadOggPackets(Clip(4)), 7);
    ImagePtr image = Load(good.substr(0, good.size() - 20));
    ASSERT_TRUE(image);
    image->GetAnim()->SetInfo({ Fw::Image::AnimInfo::Loop, -1 });
    Draw(*image);
    for (int i = 0; i < 12; ++i) {
        Loop(40);
        const int shown = Draw(*image);
        EXPECT_GE(shown, 0);
        EXPECT_LE(shown, 2);
    }
    EXPECT_GT(Stream(*image).GetStats().frames, 3);
}

TEST_F(OggTheoraStreamTest, OddPictureSizeIsConvertedWholeAndLoggedOnce)
{
    ImagePtr image = Load(Clip(4, 33, 17), "odd");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetWidth(), 33);
    EXPECT_EQ(image->GetHeight(), 17);
    for (int i = 0; i < 4; ++i) {
        Draw(*image);
        Loop(40);
    }
    EXPECT_EQ(Draw(*image), 3);
    const std::uint32_t* bits = image->LockBits(true);
    // The last column and row hold the frame's grey like the rest.
    EXPECT_EQ(bits[32], bits[31]);
    EXPECT_EQ(bits[16 * 33 + 32], bits[0]);
    image->UnlockBits();
    const std::string log = LogText();
    const std::size_t first = log.find("odd picture size 33 x 17");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(log.find("odd picture size", first + 1), std::string::npos);
}

// The stream is destroyed on a loading thread while the main thread sends loop events.
TEST_F(OggTheoraStreamTest, DestroyedOnAnotherThreadWhileLoopEventsRun)
{
    const std::string bytes = Clip(4);
    for (int round = 0; round < 20; ++round) {
        ImagePtr image = Load(bytes);
        ASSERT_TRUE(image);
        Draw(*image);
        std::thread loader([held = std::move(image)]() mutable { held.reset(); });
        for (int i = 0; i < 50; ++i)
            Loop(1);
        loader.join();
    }
}

} // namespace
