/*
 * Checks that the renderer that draws nothing still saves and restores its draw state around a
 * clip and leaves the pixels alone, and that a Graphics given no renderer falls back to the same
 * shared instance.
 */
#include "velk/framework/render/GraphicsNullRender.h"

#include "velk/framework/image/MemoryImage.h"
#include "velk/framework/render/Graphics.h"

#include <gtest/gtest.h>

#include <boost/intrusive_ptr.hpp>

TEST(GraphicsNullRenderTest, DrawsNothingWhileClipsStillSaveAndRestoreTheState)
{
    GraphicsNullRender& render = GraphicsNullRender::Instance();
    EXPECT_EQ(&render, &GraphicsNullRender::Instance());

    boost::intrusive_ptr<Fw::MemoryImage> image(new Fw::MemoryImage);
    image->SetBits(std::vector<std::uint32_t>(4, 0xFF00FF00).data(), 2, 2, true);

    render.BeginFrame(image.get(), 0);
    // Set before the push, so this is the colour PopClip has to bring back; the black set inside
    // the clip must be lost.
    render.mDrawState.color = Tesk::Color(1, 2, 3, 4);
    render.PushClipAt({ 0, 0, 2, 2 });
    render.mDrawState.color = Tesk::Color::Black;
    render.BlitImage(image.get(), 0, 0, { 0, 0, 2, 2 });
    render.DrawImageTransformed(image.get(), nullptr, false);
    const float at[2] = { 0, 0 };
    render.DrawImageScaled(image.get(), at, nullptr, false, nullptr);
    render.PopClip();
    EXPECT_EQ(render.mDrawState.color, Tesk::Color(1, 2, 3, 4));
    render.EndFrame();
    EXPECT_EQ(render.GetClipTop(), -1);

    const std::uint32_t* bits = image->GetBits();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(bits[i], 0xFF00FF00u);
}

TEST(GraphicsNullRenderTest, IsTheRendererOfAContextMadeWithoutOne)
{
    Graphics g(nullptr);
    EXPECT_EQ(g.GetRenderer(), &GraphicsNullRender::Instance());
    // Even here the first draw pushes the context's clip.
    g.FillRect(0, 0, 10, 10);
    EXPECT_TRUE(g.IsClipPushed());
}
