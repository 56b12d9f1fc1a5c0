#include "game/ME/SpriteAnima.h"

#include "CutSceneFixture.h"
#include "velk/_tesk/scene/SGxSpriteParams.h"

namespace {

class SpriteAnimaTest : public CutSceneFixture {
protected:
    SpriteAnimaTest()
        : CutSceneFixture("SpriteAnimaTest")
    {
        WritePng("pxs/PX_test/grid.png", 64, 64, 0xFF336699u);
    }
    static AnimaInfo Description()
    {
        AnimaInfo d;
        d.folder = "./pxs/PX_test/";
        d.path = "grid.png";
        d.rows = 4;
        d.cols = 4;
        return d;
    }
    template <class T> static int Count(Tesk::SGxSprite& sprite)
    {
        int count = 0;
        for (const Tesk::SGxSpriteParamPtr& param : sprite.GetParams())
            count += dynamic_cast<T*>(param.get()) != nullptr ? 1 : 0;
        return count;
    }
};

// Which parameters a description makes: frames only with fps and more than one cel, a scale only
// more than 0.01 away from 1, a drift above the float epsilon, a tiler for a rectangle, a rotater
// with a type, period and sector.
TEST_F(SpriteAnimaTest, ParametersOnlyPastTheirThresholds)
{
    struct Case {
        const char* what;
        float fps;
        int rows, cols;
        float scale;
        float speedX;
        int framers, scales, movers;
    } cases[] = {
        { "fps 0, 4 x 4", 0, 4, 4, 1, 0, 0, 0, 0 },
        { "fps 10, one cel", 10, 1, 1, 1, 0, 0, 0, 0 },
        { "fps 10, 4 x 4", 10, 4, 4, 1, 0, 1, 0, 0 },
        { "scale 1.005", 0, 1, 1, 1.005f, 0, 0, 0, 0 },
        { "scale 1.02", 0, 1, 1, 1.02f, 0, 0, 1, 0 },
        { "speed 0.001", 0, 1, 1, 1, 0.001f, 0, 0, 1 },
    };
    for (const Case& c : cases) {
        AnimaInfo d = Description();
        d.fps = c.fps;
        d.rows = c.rows;
        d.cols = c.cols;
        d.scale = c.scale;
        d.speed[0] = c.speedX;
        SpriteAnimaPtr sprite = new SpriteAnima(d, nullptr);
        ASSERT_TRUE(sprite->HasImage()) << c.what;
        EXPECT_EQ(Count<Tesk::SGxSpriteFramer>(*sprite), c.framers) << c.what;
        EXPECT_EQ(Count<Tesk::SGxSpriteScale>(*sprite), c.scales) << c.what;
        EXPECT_EQ(Count<Tesk::SGxSpriteMover>(*sprite), c.movers) << c.what;
        EXPECT_EQ(sprite->image->mCols, c.cols) << c.what;
    }
    AnimaInfo d = Description();
    d.rect[2] = 100;
    d.rect[3] = 50;
    d.rotType = AnimaInfo::kRotCycle;
    d.rotPeriod = 2;
    d.rotSector = 1;
    SpriteAnimaPtr sprite = new SpriteAnima(d, nullptr);
    EXPECT_EQ(Count<Tesk::SGxSpriteTiler>(*sprite), 1);
    EXPECT_EQ(Count<Tesk::SGxSpriteRotater>(*sprite), 1);
    d.rotPeriod = 0;
    EXPECT_EQ(Count<Tesk::SGxSpriteRotater>(*SpriteAnimaPtr(new SpriteAnima(d, nullptr))), 0);
}

// While the movie is paused the sprite keeps its cel and position; resumed, it goes on.
TEST_F(SpriteAnimaTest, APausedMovieFreezesItsSprites)
{
    AnimaInfo d = Description();
    d.fps = 10;
    d.animationMode = AnimaInfo::kModeLooped;
    d.speed[0] = 50;
    int pauseLevel = 1;
    SpriteAnimaPtr sprite = new SpriteAnima(d, &pauseLevel);
    const int cel = sprite->cel;
    const float x = sprite->position.x;
    sprite->UpdateParams(0.25f);
    EXPECT_EQ(sprite->cel, cel);
    EXPECT_FLOAT_EQ(sprite->position.x, x);
    pauseLevel = 0;
    sprite->UpdateParams(0.25f);
    EXPECT_FLOAT_EQ(sprite->position.x, x + 12.5f);
    EXPECT_NE(sprite->cel, cel);
}

// A picture that cannot be loaded leaves the sprite without image, and the game goes on: no box,
// no quitting.
TEST_F(SpriteAnimaTest, AMissingPictureLeavesNoImageAndNoBox)
{
    AnimaInfo d = Description();
    d.path = "gone.png";
    SpriteAnimaPtr sprite = new SpriteAnima(d, nullptr);
    EXPECT_FALSE(sprite->HasImage());
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_FALSE(app.IsShuttingDown());
}

// A cel grid side beyond the image's 16 bits is cut to 65535 and logged, not wrapped round.
TEST_F(SpriteAnimaTest, ACelGridSideBeyondSixteenBitsIsCutAndLogged)
{
    AnimaInfo d = Description();
    d.fps = 10;
    d.rows = 65536 + 4;
    d.cols = 70000;
    SpriteAnimaPtr sprite = new SpriteAnima(d, nullptr);
    ASSERT_TRUE(sprite->HasImage());
    EXPECT_EQ(sprite->image->mRows, 65535);
    EXPECT_EQ(sprite->image->mCols, 65535);
    EXPECT_EQ(
        Logged("\"./pxs/PX_test/grid.png\": rows 65540 is more than a cel grid holds, cut to 65535"), 1);
    EXPECT_EQ(Logged("\"./pxs/PX_test/grid.png\": cols 70000 is more than a cel grid holds"), 1);
}

} // namespace
