/*
 * Adds parameters to a sprite, steps time with UpdateParams and checks the cel, angle, position or
 * image they set. Sheet supplies small images whose cels have known grey levels, so blended pixels
 * can be calculated. Simple framers and rotaters run on the time step alone, while the wrappers
 * take a from, to and fraction from a track. For those, CrossfadeTest holds the shared objects,
 * and its Show queues the track before the sprite is updated.
 */
#include "velk/_tesk/scene/SGxSpriteParams.h"

#include "platform/fake/FakeClock.h"
#include "support/CaseName.h"
#include "velk/_tesk/archive/IOArchive.h"
#include "velk/framework/image/MemoryImage.h"

#include <gtest/gtest.h>

#include <cmath>

namespace SGxSpriteParamsTest {

namespace {

using namespace Tesk;

// Cels are numbered row by row. In a 4 by 2 sheet, pixel (3, 2) lies in row 1, column 1, so n = 1
// x 4 + 1 = 5 and the grey is 50. A level must fit in 8 bits, so a sheet can have at most 26 cels.
Fw::ImagePtr Sheet(int cols, int rows, int celSize = 2)
{
    Fw::ImagePtr image(new Fw::MemoryImage);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(cols * celSize * rows * celSize));
    // Cel n is filled with the grey level 10 × n.
    for (int y = 0; y < rows * celSize; ++y) {
        for (int x = 0; x < cols * celSize; ++x) {
            const std::uint32_t n = static_cast<std::uint32_t>((y / celSize) * cols + x / celSize);
            pixels[static_cast<std::size_t>(y * cols * celSize + x)]
                = 0xFF000000u | (10 * n) << 16 | (10 * n) << 8 | 10 * n;
        }
    }
    image->SetBits(pixels.data(), cols * celSize, rows * celSize, true);
    // SetBits gets only the total size in pixels; the division into cels has to be set separately.
    image->mCols = static_cast<std::uint16_t>(cols);
    image->mRows = static_cast<std::uint16_t>(rows);
    return image;
}

struct FramerCase {
    ClampMode mode;
    float seconds;
    int cel;
};

class SimpleFramerTest : public testing::TestWithParam<FramerCase> { };

TEST_P(SimpleFramerTest, ShowsTheCelOfItsTime)
{
    SGxSpritePtr sprite(new SGxSprite(Sheet(4, 2)));
    boost::intrusive_ptr<SGxSpriteSimpleFramer> framer(new SGxSpriteSimpleFramer(10, GetParam().mode));
    sprite->AddParam(framer);
    // Rounding matters because a quotient such as 0.9 / 0.05 may come out just below 18, and
    // truncation would lose a step.
    const int steps = static_cast<int>(std::lround(GetParam().seconds / 0.05f));
    for (int i = 0; i < steps; ++i) {
        sprite->UpdateParams(0.05f);
    }
    EXPECT_EQ(sprite->cel, GetParam().cel);
}

// The sheet has 8 cels, shown at 10 a second. Looped wraps: 0.9 s is frame 9, cel 1, and 2.45 s is
// frame 24.5, cel 0. Const stays on the last cel, 7, from frame 8 on. PingPong runs back: frame 11
// gives 16 - 11 = 5.
INSTANTIATE_TEST_SUITE_P(FourByTwo, SimpleFramerTest,
    testing::Values(FramerCase { ClampMode::Looped, 0.5f, 5 }, FramerCase { ClampMode::Looped, 0.9f, 1 },
        FramerCase { ClampMode::Looped, 2.45f, 0 }, FramerCase { ClampMode::Const, 0.8f, 7 },
        FramerCase { ClampMode::Const, 3.0f, 7 }, FramerCase { ClampMode::PingPong, 1.1f, 5 }),
    [](const testing::TestParamInfo<FramerCase>& info) {
        return TestSupport::CaseName(
            ClampModeInfo().NameOf(int(info.param.mode)), " after ", info.param.seconds, " s");
    });

TEST(SimpleFramerTest, PausesOnItsCels)
{
    SGxSpritePtr sprite(new SGxSprite(Sheet(4, 2)));
    boost::intrusive_ptr<SGxSpriteSimpleFramer> framer(new SGxSpriteSimpleFramer(10, ClampMode::Looped));
    framer->SetPause(3, { 1, 1 });
    sprite->AddParam(framer);
    framer->SetFrame(2.9f);
    // The step is half a cel, so 2.9 would reach 3.4. The frame is held at 3 instead, and the 0.4
    // beyond it comes off the pause of 1, leaving 0.6.
    sprite->UpdateParams(0.05f);
    EXPECT_FLOAT_EQ(framer->frame, 3);
    EXPECT_NEAR(framer->pause, 0.6f, 1e-5);
    EXPECT_EQ(sprite->cel, 3);
    // Eleven steps use 0.55 of the 0.6, so the cel must not change yet.
    for (int i = 0; i < 11; ++i) {
        sprite->UpdateParams(0.05f);
        EXPECT_EQ(sprite->cel, 3) << i;
    }
    sprite->UpdateParams(0.05f); // the pause runs out during this step
    EXPECT_EQ(framer->pause, 0);
    EXPECT_GT(framer->frame, 3);
    // A pause that ends exactly does not hold the framer on the same cel again.
    framer->SetFrame(3);
    framer->pause = 0.1f;
    // The step that ends the pause also moves the frame by its full length: 0.1 s at 10 cels a
    // second takes 3 to 4.
    sprite->UpdateParams(0.1f);
    EXPECT_FLOAT_EQ(framer->frame, 4);
}

TEST(SimpleFramerTest, StillFramerDoesNothing)
{
    SGxSpritePtr sprite(new SGxSprite(Sheet(4, 1)));
    sprite->cel = 2;
    // With a speed of 0 the framer leaves the cel set on the sprite alone and doesn't write a
    // frame of its own.
    sprite->AddParam(new SGxSpriteSimpleFramer(0, ClampMode::Looped));
    sprite->UpdateParams(1);
    EXPECT_EQ(sprite->cel, 2);
}

TEST(SimpleSpriteRotaterTest, SwingsAndTurnsAboutItsPivot)
{
    SGxSpritePtr sprite(new SGxSprite(Sheet(1, 1)));
    sprite->position = { 50, 50, 0 };
    boost::intrusive_ptr<SGxSimpleSpriteRotater> rotater(new SGxSimpleSpriteRotater(1, 0));
    rotater->mode = 2;
    rotater->period = 2;
    // The pivot is an offset from the sprite's position, so the fixed point is (50 + 10, 50).
    rotater->pivot = { 10, 0 };
    sprite->AddParam(rotater);
    for (int i = 0; i < 40; ++i) {
        sprite->UpdateParams(0.05f);
        // The sprite keeps its distance to the pivot point (60, 50).
        EXPECT_NEAR(std::hypot(sprite->position.x - 60, sprite->position.y - 50), 10, 1e-3) << i;
        // Twenty steps of 0.05 s make 1 s, half the period, where the swing is at its peak of 1.
        // The sprite's angle has the opposite sign to the rotater's.
        if (i == 19) {
            EXPECT_NEAR(rotater->GetAngle(), 1, 1e-4);
            EXPECT_NEAR(sprite->angle, -1, 1e-4);
        }
    }
    // After a whole period the sprite is back where it began, so the small moves leave no drift.
    EXPECT_NEAR(rotater->GetAngle(), 0, 1e-4);
    EXPECT_NEAR(sprite->position.x, 50, 1e-3);
    EXPECT_NEAR(sprite->position.y, 50, 1e-3);
}

TEST(SimpleSpriteRotaterTest, Modes)
{
    struct Case {
        int mode;
        float time;
        float angle;
    };
    // Amplitude and period are both 2. At 0.5 s, a quarter of the period, mode 1 gives 2 x 0.25 =
    // 0.5, while mode 3 gives 1 and reaches the full 2 at half the period. Mode 7 gives 0.
    for (const Case& c :
        { Case { 1, 0.5f, 0.5f }, Case { 3, 1, 2 }, Case { 3, 0.5f, 1 }, Case { 7, 0.5f, 0 } }) {
        SGxSpritePtr sprite(new SGxSprite(Sheet(1, 1)));
        boost::intrusive_ptr<SGxSimpleSpriteRotater> rotater(new SGxSimpleSpriteRotater(2, 0.5f));
        // Before any update the angle is the amplitude times the second argument: 2 x 0.5 = 1.
        EXPECT_FLOAT_EQ(rotater->GetAngle(), 1);
        rotater->mode = c.mode;
        rotater->period = 2;
        sprite->AddParam(rotater);
        sprite->UpdateParams(c.time);
        EXPECT_NEAR(rotater->GetAngle(), c.angle, 1e-5) << c.mode << " " << c.time;
    }
}

// A frame animator that always gives the value it holds.
class FixedFrames : public AnimaOf<FrameToFrame> {
public:
    void GetValue(FrameToFrame& out) override { out = value; }
    bool Serialize(VFS::IOArchive&) override { return true; }
    FrameToFrame value;
};

class CrossfadeTest : public testing::Test {
protected:
    CrossfadeTest()
    {
        track->SetControl(control.get());
        wrapper->animator = new AbstractAnimator;
        wrapper->animator->Add(*track);
        // The cel is set before AddParam because the wrapper takes its starting cel from the
        // sprite when it is added.
        sprite->cel = 2;
        sprite->AddParam(wrapper);
    }

    void Show(int from, int to, float frac)
    {
        track->value = { from, to, frac };
        // The track has to be queued again for each new value, or the sprite's update would not
        // pick it up.
        control->QueueBoundAnimas();
        clock.Advance(10);
        TickAnimaClock();
        sprite->UpdateParams(0.01f);
    }

    Plat::FakeClock clock { 100 };
    // Declared before sprite, whose initializer uses it, since members are built in the order of
    // declaration.
    Fw::ImagePtr sheet = Sheet(4, 1);
    SGxSpritePtr sprite { new SGxSprite(sheet) };
    AnimaControlPtr control { new AnimaControl };
    boost::intrusive_ptr<FixedFrames> track { new FixedFrames };
    boost::intrusive_ptr<CrossfadeFramerWrapper> wrapper { new CrossfadeFramerWrapper };
};

TEST_F(CrossfadeTest, ShowsABlendBetweenCels)
{
    EXPECT_EQ(wrapper->celCount, 4);
    EXPECT_EQ(wrapper->from, 2);
    ASSERT_TRUE(wrapper->blendImage);
    // The blend image has the size of one cel, 2 pixels wide, not of the whole sheet, which is 8.
    EXPECT_EQ(wrapper->blendImage->GetWidth(), 2);

    Show(2, 3, 0.25f);
    EXPECT_EQ(sprite->image, wrapper->blendImage);
    std::uint32_t* bits = wrapper->blendImage->LockBits(true);
    EXPECT_EQ(bits[0] & 0xFF, 22u); // 20 and 30 mixed a quarter of the way
    wrapper->blendImage->UnlockBits();

    Show(3, 2, 0.75f); // the same blend, given the other way round
    // Three quarters of the way from 3 to 2 is one quarter from 2 to 3, so the pair is stored as
    // from 2 with a blend of 0.25 x 256 = 64.
    EXPECT_EQ(wrapper->blend, 64);
    EXPECT_EQ(wrapper->from, 2);

    // At a fraction of 0 or 1 there is nothing to mix, and the sprite shows a cel of the sheet
    // itself.
    Show(2, 3, 0);
    EXPECT_EQ(sprite->image, sheet);
    EXPECT_EQ(sprite->cel, 2);
    Show(2, 3, 1);
    EXPECT_EQ(sprite->cel, 3);

    // Removing the wrapper gives the sprite its sheet back and keeps the cel shown last.
    sprite->RemoveParam(wrapper);
    EXPECT_EQ(sprite->image, sheet);
    EXPECT_EQ(sprite->cel, 3);
}

TEST_F(CrossfadeTest, SwitchedOffPicksTheNearerCel)
{
    ToggleCrossfade();
    Show(1, 2, 0.25f);
    EXPECT_EQ(sprite->image, sheet);
    EXPECT_EQ(sprite->cel, 1);
    Show(1, 2, 0.6f);
    EXPECT_EQ(sprite->cel, 2);
    // The switch is shared by all sprites, so it is turned back on for the tests that follow. The
    // checks before it are EXPECT_, which don't leave the test early and skip this.
    ToggleCrossfade();
    EXPECT_TRUE(IsCrossfadeOn());
}

TEST_F(CrossfadeTest, PlainWrapperPicksByHalf)
{
    boost::intrusive_ptr<FramerWrapper> plain(new FramerWrapper);
    SGxSpritePtr other(new SGxSprite(Sheet(4, 1)));
    // The wrapper is added before it has an animator, which is given to it afterwards.
    other->AddParam(plain);
    plain->animator = new AbstractAnimator;
    boost::intrusive_ptr<FixedFrames> frames(new FixedFrames);
    frames->SetControl(control.get());
    plain->animator->Add(*frames);
    frames->value = { 3, 6, 0.75f };
    control->QueueBoundAnimas();
    other->UpdateParams(0.01f);
    EXPECT_EQ(other->cel, 2); // 6 modulo 4
}

} // namespace

} // namespace SGxSpriteParamsTest
