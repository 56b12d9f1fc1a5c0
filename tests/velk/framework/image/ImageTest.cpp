/*
 * Checks how an image is divided into cels, how an animation picks a cel from the time, and how an
 * image is destroyed. The animation tests lay out a strip of cels, attach an Anim and ask GetCel
 * at chosen times through CelsAt, whose first call starts the animation's clock. Times are
 * unsigned 32-bit milliseconds that may wrap, so the expected cels follow from elapsed time and
 * not from the clock's value.
 */
#include "velk/framework/image/Image.h"
#include "velk/framework/image/ImageLib.h"

#include <gtest/gtest.h>

using Fw::Image;

namespace {

Image::CelRect Rect(int x, int y, int w, int h)
{
    return { x, y, w, h };
}

// Cel numbers an animation gives at the listed times, after a first call at t0.
std::vector<int> CelsAt(Image& image, std::uint32_t t0, const std::vector<std::uint32_t>& after)
{
    int cel = -1;
    // This result is dropped; the call is needed because the animation counts from its first
    // GetCel.
    image.GetAnim()->GetCel(t0, image, cel);
    std::vector<int> cels;
    for (std::uint32_t t : after) {
        // The sum may wrap past 2^32, which the wrapping clock test relies on.
        image.GetAnim()->GetCel(t0 + t, image, cel);
        cels.push_back(cel);
    }
    return cels;
}

ImageLib::ImageBits& Strip(ImageLib::ImageBits& image, int cels)
{
    image.Create(32 * cels, 32);
    image.mCols = std::uint16_t(cels);
    return image;
}

// Takes over the deletion of an image, so it must delete the image itself and has to live longer
// than it.
class CountingDeleter : public Image::DeleteThis {
public:
    void DeleteImage(Image* image) override
    {
        ++deleted;
        delete image;
    }
    int deleted = 0;
};

} // namespace

TEST(ImageTest, CelRectanglesTruncateAndInsetExtrudedCels)
{
    ImageLib::ImageBits image;
    image.Create(130, 32);
    image.mCols = 4;
    // 130 / 4 is cut to 32, so cel 3 starts at 96 and the last 2 pixel columns belong to no cel.
    EXPECT_EQ(Rect(96, 0, 32, 32), image.GetCelRect(3));
    image.mFlags |= Image::FlagExtruded;
    // An extruded cel has a border of one pixel, which is left out on each side: 32 becomes 30.
    EXPECT_EQ(Rect(97, 1, 30, 30), image.GetCelRect(3));

    ImageLib::ImageBits sheet;
    sheet.Create(128, 64);
    sheet.mCols = 4;
    sheet.mRows = 2;
    // Cels count along the rows: 5 is column 5 % 4 = 1 of row 5 / 4 = 1.
    EXPECT_EQ(Rect(32, 32, 32, 32), sheet.GetCelRect(5));
}

TEST(ImageTest, FrameAnimationKinds)
{
    struct Case {
        const char* name;
        Image::AnimInfo info;
        std::vector<std::uint32_t> times;
        std::vector<int> cels;
    };
    // Five cels of 100 ms last 500 ms. In a loop 730 leaves 230 and gives cel 2; played once, the
    // animation stays on cel 4, even when asked for the earlier time 20 afterwards.
    std::vector<Case> cases = {
        { "once", { Image::AnimInfo::Once, 100 }, { 0, 120, 499, 500, 10000, 20 }, { 0, 1, 4, 4, 4, 4 } },
        { "loop", { Image::AnimInfo::Loop, 100 }, { 120, 730, 1230 }, { 1, 2, 2 } },
        { "pingpong plays like loop", { Image::AnimInfo::PingPong, 100 }, { 120, 730, 1230 }, { 1, 2, 2 } },
        { "default delay", { Image::AnimInfo::Loop, -1 }, { 99, 100, 450 }, { 0, 1, 4 } },
        { "zero delay", { Image::AnimInfo::Loop, 0 }, { 0, 500, 100000 }, { 0, 0, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageLib::ImageBits image;
        image.SetAnim(Image::Anim::Create(c.info));
        EXPECT_EQ(c.cels, CelsAt(Strip(image, 5), 1000, c.times));
    }
    EXPECT_FALSE(Image::Anim::Create({ Image::AnimInfo::None, 100 }));
}

TEST(ImageTest, LoopTimingSurvivesAWrappingClock)
{
    ImageLib::ImageBits image;
    image.SetAnim(Image::Anim::Create({ Image::AnimInfo::Loop, 100 }));
    // The clock wraps after 256 ms, but 730 ms have passed: 730 % 500 = 230 gives cel 2, and 830
    // gives cel 3.
    EXPECT_EQ(std::vector<int>({ 2, 3 }), CelsAt(Strip(image, 5), 0xFFFFFF00u, { 230 + 500, 330 + 500 }));
}

TEST(ImageTest, EveryImageGetsItsOwnAnimationState)
{
    Image::AnimPtr shared = Image::Anim::Create({ Image::AnimInfo::Loop, 100 });
    ImageLib::ImageBits a, b;
    Strip(a, 5);
    Strip(b, 5);
    a.SetAnim(shared);
    b.SetAnim(shared);
    ASSERT_TRUE(a.GetAnim());
    // SetAnim gives the image a copy, so neither image holds the shared object.
    EXPECT_NE(shared, a.GetAnim());
    EXPECT_NE(a.GetAnim(), b.GetAnim());
    int cel = -1;
    a.GetAnim()->GetCel(0, a, cel);
    a.GetAnim()->GetCel(250, a, cel);
    EXPECT_EQ(2, cel);
    b.GetAnim()->GetCel(5000, b, cel);
    b.GetAnim()->GetCel(5100, b, cel);
    EXPECT_EQ(1, cel) << "b's clock started at its own first call";
    a.SetAnim({});
    EXPECT_FALSE(a.GetAnim());
}

TEST(ImageTest, DestroyHandsTheImageToItsDeleter)
{
    CountingDeleter deleter;
    Fw::ImagePtr image = new ImageLib::ImageBits;
    image->SetDeleter(&deleter);
    image->Create(4, 4);
    std::vector<std::uint32_t> pixels(16, 0x80FF0000);
    image->SetBits(pixels.data(), 4, 4, true);
    EXPECT_EQ(0x80FF0000u, image->LockBits(true)[15]);
    // Dropping the only reference must call the deleter once.
    image.reset();
    EXPECT_EQ(1, deleter.deleted);
}

TEST(ImageTest, LargestCelGridsPlayWithoutWrapping)
{
    // 65535 × 65535 cels of 32768 ms: more cels than an int holds, and a play time beyond 32 bits.
    for (std::int32_t kind : { Image::AnimInfo::Once, Image::AnimInfo::Loop }) {
        // No pixels are created, since only the grid's size matters for the timing.
        ImageLib::ImageBits image;
        image.mRows = 65535;
        image.mCols = 65535;
        image.SetAnim(Image::Anim::Create({ kind, 32768 }));
        // 40000 / 32768 gives cel 1 and 100000 / 32768 gives cel 3; a wrapped cel count or play
        // time could change these.
        EXPECT_EQ(CelsAt(image, 1000, { 40000, 100000 }), (std::vector<int> { 1, 3 })) << kind;
    }
}
