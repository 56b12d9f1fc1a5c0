/*
 * Exercises Fw::MemoryImage and Fw::DDImage with small hand-made pixel rows and compares the data
 * derived from them: alpha state, run lengths, palettes, native pixels and memory sizes. Listener
 * tests attach a Recorder, to one image or to the global list, and compare the event lines it
 * gathered. The image list and the global listeners are shared by the whole process, so an image
 * that outlives its test would upset the counts taken by the list tests.
 */
#include "velk/framework/image/MemoryImage.h"
#include "velk/core/Threads.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <thread>
#include <vector>

using Fw::MemoryImage;

namespace {

// Records the broadcasts it hears, as "<event> <image>" lines.
class Recorder : public Fw::ImageListener {
public:
    void OnImageCreated(MemoryImage* i) override { Note("created", i); }
    void OnImageRestored(MemoryImage* i) override { Note("restored", i); }
    void OnImageDestroyed(MemoryImage* i) override { Note("destroyed", i); }
    // The event is noted before the fill, so "needed" stands first even if the fill were to cause
    // further broadcasts.
    void OnBitsNeeded(MemoryImage* i) override
    {
        Note("needed", i);
        if (fillOnNeed)
            i->Fill(0xFF00FF00);
    }
    void OnBitsChanged(MemoryImage* i) override { Note("changed", i); }

    // Adds " other" for an image that is not the watched one. With watched left null, every line
    // from a real image ends in " other".
    void Note(const char* what, MemoryImage* image)
    {
        events.push_back(std::string(what) + (image == watched ? "" : " other"));
    }

    MemoryImage* watched = nullptr;
    bool fillOnNeed = false;
    std::vector<std::string> events;
};

// Hears the events of all images for as long as it lives. It joins and leaves the global list
// under the image lock, since other threads may be broadcasting through that list.
class GlobalRecorder : public Recorder {
public:
    GlobalRecorder()
    {
        CriticalSectionLock lock(MemoryImage::ImageLock());
        AttachTo(MemoryImage::GlobalListeners());
    }
    ~GlobalRecorder() override
    {
        CriticalSectionLock lock(MemoryImage::ImageLock());
        Detach();
    }
};

class Pieces : public Fw::ImageRendererData {
public:
    int PieceCount() const override { return 2; }
    int TextureMemory() const override { return 2 * 64 * 64 * 4; }
};

// Builds pixels that differ in alpha alone: 128 becomes 0x80123456.
std::vector<std::uint32_t> Row(std::initializer_list<std::uint32_t> alphas)
{
    std::vector<std::uint32_t> row;
    for (std::uint32_t a : alphas)
        row.push_back(a << 24 | 0x123456);
    return row;
}

// Copies one byte per pixel out of the image, so the result can be compared as a vector and does
// not depend on the image's buffer afterwards.
std::vector<std::uint8_t> RunLengths(MemoryImage& image)
{
    const std::uint8_t* runs = image.GetRunLengthAlpha();
    return std::vector<std::uint8_t>(runs, runs + image.GetWidth() * image.GetHeight());
}

} // namespace

TEST(MemoryImageTest, SetBitsReusesABufferOfTheSamePixelCount)
{
    MemoryImage image;
    std::vector<std::uint32_t> hundred(100, 1);
    image.SetBits(hundred.data(), 10, 10, false);
    const std::uint32_t* buffer = image.GetBits();
    // 20 × 5 is again 100 pixels, so the same buffer must serve although the shape changed.
    image.SetBits(hundred.data(), 20, 5, false);
    EXPECT_EQ(buffer, image.GetBits());
    EXPECT_EQ(20, image.GetWidth());

    image.Create(10, 10);
    EXPECT_FALSE(image.HasBits());
    std::uint32_t* fresh = image.GetBits();
    ASSERT_NE(nullptr, fresh);
    EXPECT_EQ(0u, fresh[99]) << "a new buffer is transparent black";
    EXPECT_TRUE(image.mState & MemoryImage::StateChanged);
}

TEST(MemoryImageTest, AlphaStateBits)
{
    MemoryImage image;
    std::vector<std::uint32_t> pixels = Row({ 255, 0, 255 });
    image.SetBits(pixels.data(), 3, 1, true);
    // The mask 0x0E limits the comparison to the alpha bits. Alphas 255, 0, 255 hold a fully
    // transparent pixel and no partial one, so a single flag is expected.
    EXPECT_EQ(MemoryImage::StateHasTransparent, image.mState & 0x0E);
    EXPECT_FALSE(image.mState & MemoryImage::StateChanged);

    // Flags set by hand are fixed: the write lock and CheckAlpha() leave "partial alpha" standing,
    // although the pixels themselves would give "transparent".
    image.SetAlphaFlags(false, true);
    image.LockBits(false);
    image.CheckAlpha();
    EXPECT_EQ(MemoryImage::StateAlphaFixed | MemoryImage::StateHasPartialAlpha, image.mState & 0x0E);

    MemoryImage empty;
    empty.Create(0, 0);
    empty.CheckAlpha();
    EXPECT_TRUE(empty.mState & MemoryImage::StateHasTransparent);
}

TEST(MemoryImageTest, RunLengthAlphaCountsToTheEndOfEachRun)
{
    MemoryImage image;
    // An entry counts the pixels from itself to the end of its run. Runs go by class, opaque,
    // transparent or partial, so 128 and 1 in the second row form one run (2, 1). Runs stop at the
    // row's end: the 128 closing the first row counts 1 although the next row begins with 128.
    std::vector<std::uint32_t> pixels = Row({ 255, 255, 0, 0, 0, 128 });
    std::vector<std::uint32_t> second = Row({ 128, 1, 0, 255, 255, 255 });
    pixels.insert(pixels.end(), second.begin(), second.end());
    image.SetBits(pixels.data(), 6, 2, false);
    EXPECT_EQ(std::vector<std::uint8_t>({ 2, 1, 3, 2, 1, 1, 2, 1, 1, 3, 2, 1 }), RunLengths(image));

    // Counts are bytes and stop at 255. Pixel i has 300 - i pixels left, so pixel 45 is the first
    // with an exact count (255) and pixel 46 gives 254.
    std::vector<std::uint32_t> wide(300, 0xFF000000);
    image.SetBits(wide.data(), 300, 1, false);
    std::vector<std::uint8_t> runs = RunLengths(image);
    EXPECT_EQ(255, runs[0]);
    EXPECT_EQ(255, runs[45]);
    EXPECT_EQ(254, runs[46]);
    EXPECT_EQ(1, runs[299]);

    std::vector<std::uint32_t> column = Row({ 0, 255, 7 });
    image.SetBits(column.data(), 1, 3, false);
    EXPECT_EQ(std::vector<std::uint8_t>({ 1, 1, 1 }), RunLengths(image));
}

TEST(MemoryImageTest, PalettiseAndExpandAgain)
{
    MemoryImage image;
    std::vector<std::uint32_t> pixels = { 0xFF0000FF, 0x80FF0000, 0xFF0000FF, 0x00000000 };
    image.SetBits(pixels.data(), 2, 2, false);
    ASSERT_TRUE(image.Palletize());
    EXPECT_FALSE(image.HasBits());
    ASSERT_NE(nullptr, image.GetColorTable());
    // The colour is looked up through the pixel's index, so the test does not depend on the order
    // of the table.
    EXPECT_EQ(0x80FF0000u, image.GetColorTable()[image.GetIndices()[1]]);
    EXPECT_TRUE(image.mState & MemoryImage::StatePalettised);
    EXPECT_EQ(std::vector<std::uint8_t>({ 1, 1, 1, 1 }), RunLengths(image));

    const std::uint32_t* bits = image.GetBits();
    EXPECT_EQ(pixels, std::vector<std::uint32_t>(bits, bits + 4));
    EXPECT_EQ(nullptr, image.GetColorTable());
    EXPECT_TRUE(image.mState & MemoryImage::StatePalettised) << "kept, so a restore palettises again";
    image.RestoreImage();
    EXPECT_NE(nullptr, image.GetColorTable());

    // 300 different colours are too many: the call must fail and leave both the pixels and the
    // state flag as they were.
    std::vector<std::uint32_t> many(300);
    for (std::uint32_t i = 0; i < 300; ++i)
        many[i] = 0xFF000000 | i;
    MemoryImage colourful;
    colourful.SetBits(many.data(), 300, 1, false);
    EXPECT_FALSE(colourful.Palletize());
    EXPECT_TRUE(colourful.HasBits());
    EXPECT_FALSE(colourful.mState & MemoryImage::StatePalettised);

    Fw::DDImage renderer;
    renderer.SetBits(pixels.data(), 2, 2, false);
    EXPECT_FALSE(renderer.Palletize());
}

TEST(MemoryImageTest, PurgeKeepsPixelsUntilATextureHoldsThem)
{
    GlobalRecorder recorder;
    Fw::DDImage image;
    recorder.watched = &image;
    // Drops the "created" line, so that the list compared below starts with the pixel work.
    recorder.events.clear();
    std::vector<std::uint32_t> pixels(16, 0xFF336699);
    image.SetBits(pixels.data(), 4, 4, false);
    image.PurgeBits();
    EXPECT_TRUE(image.HasBits());
    EXPECT_TRUE(image.mState & MemoryImage::StatePurgeWanted);

    Pieces pieces;
    image.SetRendererData(&pieces);
    EXPECT_EQ(2, image.GetTexturePieceCount());
    EXPECT_EQ(32768, image.GetTextureMemory());
    image.RestoreImage();
    EXPECT_FALSE(image.HasBits()) << "the restore asked for the purge again";

    // The pixels come back from the listeners (the renderer reads its texture back).
    recorder.fillOnNeed = true;
    // Reading purged pixels broadcasts OnBitsNeeded, and the recorder's fill supplies them.
    EXPECT_EQ(0xFF00FF00u, image.GetBits()[15]);
    EXPECT_EQ(std::vector<std::string>({ "needed" }), recorder.events);
    // pieces is declared after image and so is destroyed first; the image must let go of the
    // pointer before that.
    image.SetRendererData(nullptr);
}

TEST(MemoryImageTest, NativeDataIsPremultipliedAndConverted)
{
    MemoryImage image;
    std::vector<std::uint32_t> pixels = { 0x80FF8040, 0xFFFFFFFF };
    image.SetBits(pixels.data(), 2, 1, false);
    Fw::NativePixelFormat argb;
    const std::uint32_t* native = image.GetNativeData(argb);
    // m = 0x81: 255 * 129 >> 8 = 128, 128 * 129 >> 8 = 64, 64 * 129 >> 8 = 32.
    EXPECT_EQ(0x80804020u, native[0]);
    EXPECT_EQ(0xFFFFFFFFu, native[1]);
    EXPECT_EQ(8 + 1024, image.GetMemorySize());

    // Three masks, then the bit counts, then the shifts: 0xF800 is 5 bits moved up by 11.
    Fw::NativePixelFormat rgb565 { 0xF800, 0x07E0, 0x001F, 5, 6, 5, 11, 5, 0 };
    MemoryImage other;
    std::vector<std::uint32_t> white = { 0xFFFFFFFF, 0xFF000000 };
    other.SetBits(white.data(), 2, 1, false);
    const std::uint32_t* packed = other.GetNativeData(rgb565);
    // The 16-bit colour sits in the low half (0xFFFF for white) and the alpha stays in the top
    // byte.
    EXPECT_EQ(0xFF00FFFFu, packed[0]);
    // Both pixels are opaque, so by alpha alone they would be one run (2, 1). Here colour counts
    // too, and white and black are separate runs.
    const std::uint8_t* additive = other.GetRunLengthAdditive(rgb565);
    EXPECT_EQ(1, additive[0]);
    EXPECT_EQ(1, additive[1]);

    image.LockBits(false);
    EXPECT_EQ(8, image.GetMemorySize()) << "a write drops the derived buffers";

    // 2 GiB of pixels (untouched, so never really taken): the size saturates.
    MemoryImage large;
    // 32768 × 16384 pixels of 4 bytes are 2147483648 bytes, one more than INT_MAX.
    large.Create(32768, 16384);
    ASSERT_NE(nullptr, large.GetBits());
    EXPECT_EQ(INT_MAX, large.GetMemorySize());
}

TEST(MemoryImageTest, ListsAndBroadcastsUnderTheImageLock)
{
    GlobalRecorder global;
    {
        MemoryImage first;
        Fw::DDImage second;
        Recorder own;
        own.watched = &second;
        own.AttachTo(second);
        std::vector<MemoryImage*> seen;
        MemoryImage::ForEachImage([&](MemoryImage& image) { seen.push_back(&image); });
        EXPECT_EQ(std::vector<MemoryImage*>({ &first, &second }), seen) << "creation order";
        second.CommitBits();
        second.RestoreImage();
        EXPECT_EQ(std::vector<std::string>({ "changed", "restored" }), own.events);
    }
    // The global recorder watches no image, hence " other" on each line. "restored" is absent:
    // that event reached only the listener attached to the image itself.
    EXPECT_EQ(std::vector<std::string>({ "created other", "created other", "changed other", "destroyed other",
                  "destroyed other" }),
        global.events);
    int left = 0;
    MemoryImage::ForEachImage([&](MemoryImage&) { ++left; });
    EXPECT_EQ(0, left);
}

TEST(MemoryImageTest, ImagesMadeOnManyThreadsAllJoinAndLeaveTheList)
{
    GlobalRecorder global;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 200; ++i) {
                Fw::ImagePtr image = new Fw::DDImage;
                image->Create(8, 8);
                // The image has no pixels yet, so this lock is what causes the "needed" event. The
                // pointer then goes out of scope and the image is destroyed within the same round.
                image->LockBits(false)[0] = 1;
            }
        });
    for (auto& t : threads)
        t.join();
    int left = 0;
    MemoryImage::ForEachImage([&](MemoryImage&) { ++left; });
    EXPECT_EQ(0, left);
    // The recorder's vector has no lock of its own; it relies on broadcasts being made under the
    // image lock.
    CriticalSectionLock lock(MemoryImage::ImageLock());
    EXPECT_EQ(4u * 200 * 3, global.events.size()); // created, needed, destroyed
}
