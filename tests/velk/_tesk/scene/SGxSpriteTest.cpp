/*
 * Renders sprites into a recording renderer and checks what arrives there: the quads with their
 * image, colour, texture position and clip, or the log entry when there is nothing to draw.
 * SpriteSheet supplies blank sheets cut into cels, and At supplies a context that only translates.
 * Params added to a sprite change how its next Render call draws. Drawing must leave the renderer
 * as it found it, so some tests also compare its state and look for an empty stack, which reads as
 * -1.
 */
#include "velk/_tesk/scene/SGxSprite.h"

#include "support/RecordingRender.h"
#include "support/ScopedLog.h"
#include "velk/_tesk/scene/SGxSpriteParams.h"
#include "velk/core/Debug.h"
#include "velk/framework/image/MemoryImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using namespace Tesk;
using TestSupport::RecordingRender;

Fw::ImagePtr SpriteSheet(int width, int height, int cols = 1, int rows = 1)
{
    Fw::ImagePtr image(new Fw::MemoryImage);
    image->Create(width, height);
    image->mCols = static_cast<std::uint16_t>(cols);
    image->mRows = static_cast<std::uint16_t>(rows);
    return image;
}

SGxContext At(float x, float y)
{
    SGxContext context;
    context.transform = Transform2D::Translation(x, y);
    return context;
}

TEST(SGxSpriteTest, CelSizes)
{
    // 130 / 4 is cut down to 32, so the last two pixel columns belong to no cel.
    SGxSprite sprite(SpriteSheet(130, 32, 4, 1));
    EXPECT_EQ(sprite.GetCelWidth(), 32);
    EXPECT_EQ(sprite.GetCelHeight(), 32);
    EXPECT_EQ(sprite.GetCelCount(), 4);
    sprite.cel = 3;
    // The new sheet has a single cel, where index 3 would point outside it, so changing the image
    // has to reset cel.
    sprite.SetImage(SpriteSheet(8, 8));
    EXPECT_EQ(sprite.cel, 0);
    SGxSprite empty;
    EXPECT_EQ(empty.GetCelWidth(), 0);
}

TEST(SGxSpriteTest, DrawsTheCelCentredTurnedAndScaled)
{
    SGxSpritePtr sprite(new SGxSprite(SpriteSheet(40, 20, 2, 1), true));
    sprite->cel = 1;
    sprite->angle = std::numbers::pi_v<float> / 2;
    sprite->AddParam(new SGxSpriteScale(2, 3));
    sprite->AddParam(new SGxSpriteColor(Color(255, 255, 255, 128)));
    RecordingRender render;
    sprite->Render(render, At(100, 50));
    ASSERT_EQ(render.calls.size(), 1u);
    const auto& call = render.calls[0];
    EXPECT_EQ(call.kind, Velk::PrimQuadList);
    EXPECT_EQ(call.image, sprite->image.get());
    EXPECT_EQ(call.state.drawMode, 1);
    // The values match a product divided by 256 and cut down: 255 * 255 / 256 gives 254, and 128 *
    // 255 / 256 gives 127.
    EXPECT_EQ(call.state.color, Color(254, 254, 254, 127));
    EXPECT_FLOAT_EQ(call.vertices[0].u, 20); // cel 1 of a 2 × 1 sheet
    // The 20 × 20 cel, centred, scaled by (2, 3): corner (-10, -10) becomes (-20, -30), turned by
    // -90 degrees (screen y grows downwards) to (-30, 20).
    EXPECT_NEAR(call.Target(0).x, 70, 1e-3);
    // With the context's translation added, the corner lands at (100 - 30, 50 + 20) = (70, 70).
    EXPECT_NEAR(call.Target(0).y, 70, 1e-3);
    EXPECT_EQ(render.mDrawState, Velk::DrawState());
    EXPECT_EQ(render.GetTransformTop(), -1);
}

TEST(SGxSpriteTest, WhiteKeepsTheRendererColour)
{
    SGxSprite sprite(SpriteSheet(4, 4));
    RecordingRender render;
    // Multiplying by white would cost one step per channel (10 * 255 / 256 gives 9), so the exact
    // values below show that white skips the multiplication.
    render.mDrawState.color = Color(10, 20, 30, 40);
    sprite.Render(render, At(0, 0));
    EXPECT_EQ(render.calls[0].state.color, Color(10, 20, 30, 40));
}

TEST(SGxSpriteTest, NothingIsDrawnHiddenOrWithoutImage)
{
    TestSupport::ScopedLog log("Sprite");
    RecordingRender render;
    SGxSprite hidden(SpriteSheet(4, 4));
    hidden.flags |= SGxSprite::FlagHidden;
    hidden.Render(render, At(0, 0));
    SGxSprite none;
    none.Render(render, At(0, 0));
    EXPECT_TRUE(render.calls.empty());
    // Flushed first, so that Content sees what has been logged so far.
    Debug::FlushLog();
    EXPECT_NE(log.Content().find("!\"RTNEVER\""), std::string::npos) << log.Content();
}

// Outside developer mode a sprite without image is logged once, not on every frame it is drawn;
// another such sprite is a fault of its own and is logged too.
TEST(SGxSpriteTest, EachSpriteWithoutImageIsReportedOnce)
{
    TestSupport::ScopedLog log("Sprite");
    RecordingRender render;
    SGxSprite first;
    SGxSprite second;
    // Three frames with two sprites make six failing draws, of which two may be reported.
    for (int frame = 0; frame < 3; ++frame) {
        first.Render(render, At(0, 0));
        second.Render(render, At(0, 0));
    }
    Debug::FlushLog();
    const std::string text = log.Content();
    int reports = 0;
    for (auto at = text.find("A sprite without image"); at != std::string::npos;
         at = text.find("A sprite without image", at + 1)) {
        ++reports;
    }
    EXPECT_EQ(reports, 2) << text;
}

TEST(SGxSpriteTest, TilerCoversItsRectangle)
{
    SGxSpritePtr sprite(new SGxSprite(SpriteSheet(10, 8)));
    // The gaps widen the grid step to 10 + 2 = 12 across and 8 + 0 = 8 down.
    sprite->AddParam(new SGxSpriteTiler({ 3, 4, 25, 20 }, 2, 0));
    RecordingRender render;
    // The 10 × 8 cel is centred on (5, 4), so its corner is at (5 - 5, 4 - 4).
    sprite->Render(render, At(5, 4)); // the grid is anchored at (0, 0)
    // Columns at 0, 12, 24 (each reaching into x 3 .. 28), rows at 0, 8, 16 (into y 4 .. 24).
    ASSERT_EQ(render.calls.size(), 9u);
    for (const auto& call : render.calls) {
        ASSERT_TRUE(call.clip);
        // The order is left, right, top, bottom: 3 + 25 = 28 and 4 + 20 = 24. The rectangle is not
        // shifted by the context's translation.
        EXPECT_EQ(*call.clip, (RecordingRender::Clip { 3, 28, 4, 24 }));
    }
    EXPECT_FLOAT_EQ(render.calls[0].Target(0).x, 0);
    EXPECT_FLOAT_EQ(render.calls[0].Target(0).y, 0);
    EXPECT_FLOAT_EQ(render.calls[8].Target(0).x, 24);
    EXPECT_FLOAT_EQ(render.calls[8].Target(0).y, 16);
    EXPECT_EQ(render.GetClipTop(), -1);
}

TEST(SGxSpriteTest, ParamsAttachAndDetach)
{
    struct Counting : SGxSpriteParam {
        void OnAttach(SGxSprite&) override { ++attached; }
        void OnDetach(SGxSprite&) override { ++detached; }
        int attached = 0;
        int detached = 0;
    };
    // This reference keeps the counters readable after the sprite is gone.
    boost::intrusive_ptr<Counting> param(new Counting);
    {
        SGxSpritePtr sprite(new SGxSprite(SpriteSheet(4, 4)));
        sprite->AddParam(param);
        // A param may be added twice: it is attached once per entry, and RemoveParam takes out
        // both entries, which leaves just the colour param.
        sprite->AddParam(param);
        sprite->AddParam(new SGxSpriteColor);
        sprite->RemoveParam(param);
        EXPECT_EQ(param->attached, 2);
        EXPECT_EQ(param->detached, 2);
        EXPECT_EQ(sprite->GetParams().size(), 1u);
        // Still attached when the scope ends, so the sprite's destruction accounts for the third
        // detach.
        sprite->AddParam(param);
    }
    EXPECT_EQ(param->detached, 3);
}

} // namespace
