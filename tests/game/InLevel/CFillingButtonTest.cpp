#include "game/InLevel/CFillingButton.h"

#include "ButtonWorld.h"
#include "support/ImageFixtures.h"
#include "velk/_tesk/particles/ParticleSystemDesc.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/framework/render/Graphics.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using InLevelTest::DrawnImage;
using TestSupport::MakeFilled;

class CFillingButtonTest : public ::testing::Test {
protected:
    CFillingButtonTest()
    {
        button.SetBounds(100, 200, 40, 80);
        button.mNormalImage = MakeFilled(40, 80, 0xFF203040);
        button.SetSound(CFillingButton::SoundEmptied, "SOUND_EMPTIED");
        button.SetSound(CFillingButton::SoundFull, "SOUND_FULL");
        button.SetSound(CFillingButton::SoundNotReady, "SOUND_NOT_READY");
        button.SetFillTime(10.0f);
        manager.AddChild(&button);
    }
    ~CFillingButtonTest() override { manager.RemoveChild(&button); }

    // Updates of 10 ms until the button is full, at most limit.
    int UpdatesUntilFull(int limit)
    {
        int updates = 0;
        while (!button.IsFull() && updates < limit) {
            button.Advance(1.0f);
            ++updates;
        }
        return updates;
    }
    void Click()
    {
        manager.MouseMove(120, 240);
        manager.MouseDown(120, 240, Fw::ClickLeft);
        manager.MouseUp(120, 240, Fw::ClickLeft);
        manager.MouseMove(0, 0);
    }

    InLevelTest::ButtonWorld world;
    InLevelTest::ScreenManager manager;
    InLevelTest::ClickRecorder listener;
    CFillingButton button { 3, "hint", &listener, CFillingButton::GrowUp, MakeFilled(40, 80, 0xFFFFD000),
        nullptr };
};

TEST_F(CFillingButtonTest, TenSecondsFillInAboutAThousandUpdatesAndTheFullSoundPlaysOnce)
{
    const int updates = UpdatesUntilFull(2000);
    EXPECT_NEAR(updates, 1000, 2);
    EXPECT_EQ(button.GetFill(), 10.0f) << "clamped to the fill time exactly";
    EXPECT_EQ(world.Plays("SOUND_FULL"), 1);
    for (int i = 0; i < 100; ++i)
        button.Advance(1.0f);
    EXPECT_EQ(world.Plays("SOUND_FULL"), 1) << "once, at the update that fills it";
}

// While filling, a press does not act and the button does not light up, but the click is answered
// with the not-ready sound (not while the button is held); full, it clicks. "spent" for this
// button empties it with its sound; for another name nothing happens.
TEST_F(CFillingButtonTest, OnlyAFullButtonClicksAndSpentEmptiesIt)
{
    button.SetFill(5.0f);
    manager.MouseMove(120, 240);
    EXPECT_FALSE(button.mHovered);
    manager.MouseDown(120, 240, Fw::ClickLeft);
    EXPECT_FALSE(button.mPressed);
    manager.MouseUp(120, 240, Fw::ClickLeft);
    manager.MouseMove(0, 0);
    EXPECT_TRUE(listener.clicks.empty());
    EXPECT_EQ(world.Plays("SOUND_BUTTON_MOUSE_PRESS"), 0);
    EXPECT_EQ(world.Plays("SOUND_BUTTON_MOUSE_OVER"), 0);
    EXPECT_EQ(world.Plays("SOUND_NOT_READY"), 1) << "the click on the filling button is answered";
    button.Pause(true);
    Click();
    button.Pause(false);
    button.SetEnabled(false);
    Click();
    button.SetEnabled(true);
    EXPECT_EQ(world.Plays("SOUND_NOT_READY"), 1) << "a held button does not answer";

    button.Fill();
    Click();
    EXPECT_EQ(listener.clicks, std::vector<int> { 3 });
    EXPECT_EQ(world.Plays("SOUND_BUTTON_MOUSE_PRESS"), 1);
    EXPECT_EQ(world.Plays("SOUND_NOT_READY"), 1);

    Tesk::EmitGlobal(GameEvent_Button("skip", "spent"));
    Tesk::EmitGlobal(GameEvent_Button("hint", "used"));
    EXPECT_TRUE(button.IsFull());
    Tesk::EmitGlobal(GameEvent_Button("hint", "spent"));
    EXPECT_EQ(button.GetFill(), 0.0f);
    EXPECT_EQ(world.Plays("SOUND_EMPTIED"), 1);
}

// The pointer rests on the button while it fills, or while it is held: once it can act, a click
// there acts, without the pointer going away and back.
TEST_F(CFillingButtonTest, AButtonThatFillsOrIsLetGoUnderTheRestingPointerClicks)
{
    const auto press = [&] {
        manager.MouseDown(120, 240, Fw::ClickLeft);
        manager.MouseUp(120, 240, Fw::ClickLeft);
    };
    button.SetFill(9.9f);
    manager.MouseMove(120, 240);
    press();
    EXPECT_TRUE(listener.clicks.empty());
    UpdatesUntilFull(20);
    button.Advance(1.0f);
    press();
    EXPECT_EQ(listener.clicks, std::vector<int> { 3 });

    button.Pause(true);
    manager.MouseMove(0, 0);
    manager.MouseMove(120, 240);
    button.Advance(1.0f);
    press();
    EXPECT_EQ(listener.clicks.size(), 1u) << "held";
    button.Pause(false);
    button.Advance(1.0f);
    press();
    EXPECT_EQ(listener.clicks.size(), 2u) << "let go";
    manager.MouseMove(0, 0);
}

TEST_F(CFillingButtonTest, HintAlwaysSolidKeepsItFull)
{
    Velk::AppProps props;
    props.Set("HintAlwaysSolid", true);
    SetAppProps(&props);
    button.Fill();
    Tesk::EmitGlobal(GameEvent_Button("hint", "spent"));
    EXPECT_TRUE(button.IsFull());
    props.Set("HintAlwaysSolid", false);
    Tesk::EmitGlobal(GameEvent_Button("hint", "spent"));
    EXPECT_FALSE(button.IsFull());
    SetAppProps(nullptr);
}

// A paused or disabled button keeps its fill, hides the overlay and stops its particles.
TEST_F(CFillingButtonTest, PausedOrDisabledFreezesTheFill)
{
    ParticleSystemDesc desc;
    desc.EmitTime = -1;
    const Tesk::particle_system_definition shared(desc);
    const TVector2<float> sharedHalf = shared.emitter.shape->GetHalfSize();
    button.mParticleDefinition = &shared;
    button.Fill();
    button.Advance(1.0f);
    ASSERT_TRUE(button.mParticles);
    EXPECT_FALSE(button.mParticles->finished) << "a full button's particles run";
    EXPECT_EQ(button.mParticles->definition.emitter.shape->GetHalfSize(), TVector2<float>(20, 40));
    EXPECT_EQ(shared.emitter.shape->GetHalfSize(), sharedHalf) << "the shared definition is not resized";

    for (const bool pause : { true, false }) {
        SCOPED_TRACE(pause ? "paused" : "disabled");
        button.SetFill(4.0f);
        if (pause)
            button.Pause(true);
        else
            button.SetEnabled(false);
        for (int i = 0; i < 50; ++i)
            button.Advance(1.0f);
        EXPECT_EQ(button.GetFill(), 4.0f);
        EXPECT_TRUE(button.mParticles->finished);
        TestSupport::RecordingRender render;
        Graphics g(&render);
        button.DrawButton(g);
        EXPECT_EQ(InLevelTest::DrawnImages(render).size(), 1u) << "the normal image only";
        if (pause)
            button.Pause(false);
        else
            button.SetEnabled(true);
        button.Advance(1.0f);
        EXPECT_FLOAT_EQ(button.GetFill(), 4.01f);
    }
}

TEST_F(CFillingButtonTest, TheLockKeepsItEnabledAndItsEndBringsBackTheStateFromBefore)
{
    button.SetEnabled(true);
    button.LockEnabled(true);
    button.SetEnabled(false); // the HUD's direct call bypasses the lock
    EXPECT_FALSE(button.IsEnabled());
    button.LockEnabled(false);
    EXPECT_TRUE(button.IsEnabled());

    button.SetEnabled(false);
    button.LockEnabled(true);
    EXPECT_TRUE(button.IsEnabled());
    button.SetEnabledDeferred(true);
    EXPECT_TRUE(button.IsEnabled());
    button.SetEnabledDeferred(false);
    EXPECT_TRUE(button.IsEnabled()) << "only remembered while locked";
    button.LockEnabled(false);
    EXPECT_FALSE(button.IsEnabled());
    button.SetEnabledDeferred(true);
    EXPECT_TRUE(button.IsEnabled());
}

// A fill time of 0 or less counts as full: no meter to fill, no division by it.
TEST_F(CFillingButtonTest, AFillTimeOfZeroOrLessMeansFull)
{
    for (const float fillTime : { 0.0f, -3.0f }) {
        button.SetFillTime(fillTime);
        button.SetFill(5.0f);
        EXPECT_TRUE(button.IsFull()) << fillTime;
        button.Advance(1.0f);
        EXPECT_EQ(button.GetFill(), 5.0f) << fillTime;
        TestSupport::RecordingRender render;
        Graphics g(&render);
        button.DrawButton(g);
        const std::vector<DrawnImage> drawn = InLevelTest::DrawnImages(render);
        ASSERT_EQ(drawn.size(), 2u) << fillTime;
        EXPECT_EQ(drawn[1].source, Fw::TRect<int>(0, 0, 40, 80)) << "the whole overlay";
    }
    EXPECT_EQ(world.Plays("SOUND_FULL"), 0);
}

// An overlay of w x h whose visible part is the box (x, y, vw, vh); the rest is clear.
TestSupport::MemoryImagePtr MarginedOverlay(int w, int h, const Fw::TRect<int>& visible)
{
    auto overlay = MakeFilled(w, h, 0x00FFFFFF);
    std::uint32_t* bits = overlay->GetBits();
    for (int y = visible.mY; y < visible.mY + visible.mHeight; ++y) {
        for (int x = visible.mX; x < visible.mX + visible.mWidth; ++x)
            bits[y * w + x] = 0xFFFFFFFF;
    }
    return overlay;
}

// The part of the overlay drawn for each direction, and where it goes: the share grows over the
// overlay's visible part, so that its last line comes with the full button, and it is dimmed
// until then.
TEST(CFillingButtonDrawTest, TheOverlayGrowsFromTheEdgeOfItsDirection)
{
    InLevelTest::ButtonWorld world;
    struct Case {
        int direction;
        int buttonW, buttonH, overlayW, overlayH;
        Fw::TRect<int> visible; // of the overlay
        float fill; // of 10 s
        Fw::TRect<int> source;
        int x, y, alpha;
    };
    const Case cases[] = {
        { CFillingButton::GrowUp, 40, 80, 40, 80, { 0, 0, 40, 80 }, 2.5f, { 0, 60, 40, 20 }, 0, 60, 128 },
        { CFillingButton::GrowLeft, 50, 20, 30, 20, { 0, 0, 30, 20 }, 5.0f, { 15, 0, 15, 20 }, 25, 0, 128 },
        { CFillingButton::GrowRight, 50, 20, 30, 20, { 0, 0, 30, 20 }, 5.0f, { 0, 0, 15, 20 }, 10, 0, 128 },
        { CFillingButton::GrowDown, 40, 40, 20, 30, { 0, 0, 20, 30 }, 3.0f, { 0, 0, 20, 9 }, 10, 5, 128 },
        { CFillingButton::GrowUp, 40, 40, 20, 30, { 0, 0, 20, 30 }, 3.0f, { 0, 21, 20, 9 }, 10, 26, 128 },
        { CFillingButton::GrowLeft, 40, 40, 20, 30, { 0, 0, 20, 30 }, 10.0f, { 0, 0, 20, 30 }, 10, 5, 255 },
        // Visible rows 10 to 29 of 40 (columns 5 to 24 of 30): half the fill shows half of them,
        // with the clear margin on the side it grows from.
        { CFillingButton::GrowUp, 20, 40, 20, 40, { 2, 10, 16, 20 }, 5.0f, { 0, 20, 20, 20 }, 0, 20, 128 },
        { CFillingButton::GrowDown, 20, 40, 20, 40, { 2, 10, 16, 20 }, 5.0f, { 0, 0, 20, 20 }, 0, 0, 128 },
        { CFillingButton::GrowRight, 30, 10, 30, 10, { 5, 0, 20, 10 }, 5.0f, { 0, 0, 15, 10 }, 0, 0, 128 },
        { CFillingButton::GrowLeft, 30, 10, 30, 10, { 5, 0, 20, 10 }, 5.0f, { 15, 0, 15, 10 }, 15, 0, 128 },
        { CFillingButton::GrowUp, 20, 40, 20, 40, { 2, 10, 16, 20 }, 9.9f, { 0, 11, 20, 29 }, 0, 11, 128 },
    };
    for (const Case& c : cases) {
        const auto overlay = MarginedOverlay(c.overlayW, c.overlayH, c.visible);
        CFillingButton button(3, "hint", nullptr, c.direction, overlay, nullptr);
        button.SetBounds(0, 0, c.buttonW, c.buttonH);
        button.SetFillTime(10.0f);
        button.SetFill(c.fill);
        TestSupport::RecordingRender render;
        Graphics g(&render);
        button.DrawButton(g);
        const std::vector<DrawnImage> drawn = InLevelTest::DrawnImages(render);
        ASSERT_EQ(drawn.size(), 1u) << c.direction << " " << c.fill;
        EXPECT_EQ(drawn[0].source, c.source) << c.direction << " " << c.fill;
        EXPECT_EQ(drawn[0].x, c.x) << c.direction << " " << c.fill;
        EXPECT_EQ(drawn[0].y, c.y) << c.direction << " " << c.fill;
        EXPECT_EQ(drawn[0].alpha, c.alpha) << c.direction << " " << c.fill;
    }
    CFillingButton empty(3, "hint", nullptr, CFillingButton::GrowUp, MakeFilled(4, 4, 0xFFFFFFFF), nullptr);
    empty.SetFillTime(10.0f);
    TestSupport::RecordingRender render;
    Graphics g(&render);
    empty.DrawButton(g);
    EXPECT_TRUE(InLevelTest::DrawnImages(render).empty()) << "nothing at 0 %";
}

} // namespace
