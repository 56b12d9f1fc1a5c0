/*
 * Checks the main menu's slideshow by its timing, by the primitives it draws and by one rendered
 * frame. Pictures are generated into the world's folder, described as slides and handed to a show.
 * The show's first update only starts the first slide, so its step is not counted and runs need
 * one extra update to reach a given time. A slide's time covers its show time and then its change,
 * and progress p runs from 0 to 1 over the change. The ripple is also checked alone, on a bare
 * mesh.
 */
#include "game/FrontEnd/Mesh2GridManager.h"

#include "MainMenuWorld.h"
#include "support/DeviceFixtures.h"
#include "support/GoldenImage.h"
#include "support/ImageFixtures.h"
#include "support/OffscreenVideo.h"
#include "support/RecordingRender.h"
#include "velk/framework/display/DDInterface.h"
#include "velk/framework/render/Graphics.h"

#include <gtest/gtest.h>

#include <png.h>

#include <cmath>

namespace {

// The namespace-scope initializer registers the environment before main can call RUN_ALL_TESTS, as
// GoogleTest requires. GoogleTest takes ownership of the object, so nothing here deletes it.
const testing::Environment* const gSlideshowVideo
    = testing::AddGlobalTestEnvironment(new TestSupport::OffscreenVideo);

// An opaque picture with detail everywhere: bands across and down in the colours of its seed.
std::string SlidePng(int width, int height, int seed)
{
    TestSupport::PngFixture png;
    png.width = width;
    png.height = height;
    png.colorType = PNG_COLOR_TYPE_RGB;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Seeds 0 and 1 keep the three channels within a byte; seed 2 would already wrap red,
            // as 180 + 80 is 260. With seed 1 the pixel at (16, 0) is (170, 100, 130).
            png.rows.push_back(std::uint8_t(seed * 90 + (x / 16 % 2) * 80));
            png.rows.push_back(std::uint8_t(60 + (y * 3 + seed * 40) % 150));
            png.rows.push_back(std::uint8_t(200 - seed * 70 + ((x + y) / 24 % 2) * 40));
        }
    return TestSupport::WritePngBytes(png);
}

// Goes through the same text attributes a VEInfo is read from, so the parsing is exercised too.
// The path is relative to the mainmenu folder, and x and y give the picture's centre, not its
// corner.
VEInfo Slide(const std::string& path, int x, int y, float show, float change)
{
    VEInfo info;
    info.Read({ { "path", path }, { "pos", std::to_string(x) + "," + std::to_string(y) },
        { "show_time", std::to_string(show) }, { "changing_time", std::to_string(change) } });
    return info;
}

// Each test gets a fresh world with both pictures already written, since the member is constructed
// before the constructor's body runs. The shows are locals of the test bodies and so are destroyed
// before it.
class Mesh2GridManagerTest : public ::testing::Test {
protected:
    Mesh2GridManagerTest()
    {
        world.work.Write("mainmenu/sea.png", SlidePng(256, 192, 0));
        world.work.Write("mainmenu/cliff.png", SlidePng(256, 192, 1));
    }

    // Updates in steps of step seconds (20 ms by default) until the show has run for seconds.
    void Run(Mesh2GridManager& show, float seconds, float step = 0.02f)
    {
        // Rounds because a float quotient such as 4.82 / 0.02 can fall just below 241, and a plain
        // cast would then lose an update.
        for (int i = 0; i < int(std::lround(seconds / step)); ++i)
            show.Update(step);
    }

    MainMenuTest::MainMenuWorld world;
};

TEST_F(Mesh2GridManagerTest, ASlideIsStillForItsShowTimeThenChangesForItsChangeTime)
{
    EXPECT_EQ(VEInfo().showTime, 0.0f);
    Mesh2GridManager show;
    show.SetSlides({ Slide("sea.png", 128, 96, 4, 2), Slide("cliff.png", 128, 96, 4, 2) }, false);
    EXPECT_EQ(show.GetCurrent(), -1) << "nothing before the first update";
    // Starts the slide at time 0, whatever the step.
    show.Update(0.25f);
    EXPECT_EQ(show.GetCurrent(), 0);
    EXPECT_EQ(show.GetNext(), 1);
    EXPECT_EQ(show.GetMesh()->GetCols(), 24);
    EXPECT_EQ(show.GetMesh()->GetRows(), 18);
    // The 256 by 192 picture centred on (128, 96) begins at (0, 0).
    EXPECT_EQ(show.GetMesh()->GetDestination(), Fw::TRect<int>(0, 0, 256, 192));
    // 23 updates of 0.25 s, a step that floats hold exactly, so the times can be compared for
    // equality.
    Run(show, 5.75f, 0.25f);
    EXPECT_EQ(show.GetTime(), 5.75f);
    // 5.75 + 0.5 would be 6.25; the time stops at 4 + 2 = 6 so that the end of the change is shown
    // before the switch.
    show.Update(0.5f);
    EXPECT_EQ(show.GetCurrent(), 0);
    EXPECT_EQ(show.GetTime(), 6.0f) << "held at the end of the change";
    show.Update(0.25f);
    EXPECT_EQ(show.GetCurrent(), 1) << "the update that sees 6 s shows the next slide";
    EXPECT_EQ(show.GetNext(), 0) << "after the last comes the first";
    EXPECT_EQ(show.GetTime(), 0.25f);
    // From 0.25 s, 23 updates reach 6 s and the 24th switches back to the first slide.
    Run(show, 6.0f, 0.25f);
    EXPECT_EQ(show.GetCurrent(), 0);
}

// Every vertex drawn lies at a finite place.
void ExpectFiniteDrawing(Mesh2GridManager& show)
{
    // The helper returns void because ASSERT macros need it; a failure leaves only this function,
    // and the calling test goes on.
    TestSupport::RecordingRender render;
    Graphics g(&render);
    show.Draw(g);
    for (const auto& call : render.calls)
        for (std::size_t i = 0; i < call.vertices.size(); ++i)
            ASSERT_TRUE(std::isfinite(call.Target(i).x) && std::isfinite(call.Target(i).y));
}

TEST_F(Mesh2GridManagerTest, AChangeTimeOfZeroOrLessShowsTheNextSlideAtOnce)
{
    for (const float change : { 0.0f, -1.0f }) {
        Mesh2GridManager show;
        show.SetSlides({ Slide("sea.png", 128, 96, 1, change), Slide("cliff.png", 128, 96, 1, 2) }, false);
        Run(show, 1.5f, 0.25f);
        EXPECT_EQ(show.GetCurrent(), 1) << change;
        ExpectFiniteDrawing(show);
    }
    // Slides replaced in the middle of a change by ones without a change time: no progress to
    // divide by, the next picture shows.
    Mesh2GridManager show;
    show.SetSlides({ Slide("sea.png", 128, 96, 4, 2), Slide("cliff.png", 128, 96, 4, 2) }, false);
    // 21 updates, the first only starting the slide, put the time at 5 s, halfway through the
    // change. No update follows the replacement, so Draw itself has to cope with the new times.
    Run(show, 5.25f, 0.25f);
    show.SetSlides({ Slide("sea.png", 128, 96, 4, 0), Slide("cliff.png", 128, 96, 4, 0) }, false);
    ExpectFiniteDrawing(show);
}

// A frame of the change at p drawn into the recording renderer: the mesh (the only strip) and the
// flash (the fill drawn in mode 1).
struct ChangeFrame {
    const TestSupport::RecordingRender::Call* mesh = nullptr;
    const TestSupport::RecordingRender::Call* flash = nullptr;
};

// The pointers refer into the recording's calls, so they hold only while the renderer lives and
// records nothing more. A part that was not drawn stays null.
ChangeFrame Frame(const TestSupport::RecordingRender& render)
{
    ChangeFrame frame;
    for (const auto& call : render.calls) {
        if (call.kind == Velk::PrimIndexedTriangleStrip)
            frame.mesh = &call;
        else if (call.state.drawMode == 1)
            frame.flash = &call;
    }
    return frame;
}

TEST_F(Mesh2GridManagerTest, FlashAlphaAndScaleFollowTheChangesProgress)
{
    // With 4 s of show and 2 s of change, p is (seconds - 4) / 2, and the expected scale is 1 +
    // 0.2 p: 5.5 s gives p = 0.75 and 1.15.
    const struct {
        float seconds; // shown since the slide started
        int meshAlpha;
        int flashAlpha; // -1: no flash drawn
        float scale;
    } cases[] = {
        { 4.5f, 255, 109, 1.05f }, // p = 0.25: flash 127
        { 5.5f, 128, 110, 1.15f }, // p = 0.75: alpha 128
        { 6.0f, 0, -1, 1.2f }, // p = 1
    };
    for (const auto& c : cases) {
        Mesh2GridManager show;
        show.SetSlides({ Slide("sea.png", 300, 200, 4, 2), Slide("cliff.png", 300, 200, 4, 2) }, false);
        Run(show, c.seconds + 0.25f, 0.25f); // the first update starts the slide
        TestSupport::RecordingRender render;
        Graphics g(&render);
        show.Draw(g);
        const ChangeFrame frame = Frame(render);
        ASSERT_NE(frame.mesh, nullptr) << c.seconds;
        EXPECT_EQ(int(frame.mesh->Color(0) >> 24), c.meshAlpha) << c.seconds;
        if (c.flashAlpha < 0) {
            EXPECT_EQ(frame.flash, nullptr) << c.seconds;
        } else {
            ASSERT_NE(frame.flash, nullptr) << c.seconds;
            EXPECT_EQ(frame.flash->state.color, Tesk::Color(165, 165, 165, c.flashAlpha)) << c.seconds;
        }
        // The border's corners: the picture grown about its centre.
        const auto first = frame.mesh->Target(0);
        // The strip's first and last vertices are the top left and bottom right corners. The
        // ripple leaves the border alone, so they show the scale only: at 1.05 the left edge is
        // 300 - 134.4 = 165.6.
        const auto last = frame.mesh->Target(std::size_t(frame.mesh->vertices.size() - 1));
        EXPECT_NEAR(first.x, 300 - 128 * c.scale, 0.01) << c.seconds;
        EXPECT_NEAR(first.y, 200 - 96 * c.scale, 0.01) << c.seconds;
        EXPECT_NEAR(last.x, 300 + 128 * c.scale, 0.01) << c.seconds;
        EXPECT_NEAR(last.y, 200 + 96 * c.scale, 0.01) << c.seconds;
    }
}

TEST(SlideRippleTest, BorderVerticesStayInnerOnesMoveAndEveryVertexIsShaded)
{
    Velk::Grid2dMesh mesh;
    const Fw::TRect<int> rect(0, 0, 240, 180);
    // 24 by 18 cells make 25 by 19 vertices, hence the row stride of 25 below, with cells of 10 by
    // 10 pixels.
    mesh.SetGrid(24, 18, rect, rect);
    for (const float p : { 0.0f, 0.3f, 1.0f }) {
        mesh.mColor = Tesk::Color(255, 255, 255, 77);
        // Puts the vertices back on the plain grid, as the ripple of the previous p has moved them
        // in place.
        mesh.BuildVertices(mesh.GetVertices(), rect, rect);
        ApplySlideRipple(mesh, p, 0.5f, 0.5f);
        int moved = 0;
        for (int i = 0; i <= 18; ++i)
            for (int j = 0; j <= 24; ++j) {
                const Velk::TriVertex& v = mesh.GetVertices()[i * 25 + j];
                const bool border = i == 0 || j == 0 || i == 18 || j == 24;
                if (border) {
                    EXPECT_FLOAT_EQ(v.x, float(j * 10)) << p;
                    EXPECT_FLOAT_EQ(v.y, float(i * 10)) << p;
                } else {
                    moved += v.x != float(j * 10) || v.y != float(i * 10) ? 1 : 0;
                }
                // The distance from the centre vertex (12, 9) in cells, not pixels; the added 0.1
                // keeps it above zero at the centre itself.
                const float d = std::sqrt(float((j - 12) * (j - 12) + (i - 9) * (i - 9))) + 0.1f;
                // The grey stays between 146 and 254, so it fits a byte. At the centre with p = 0
                // it is 200 + 53.6, cut to 253. The comparison is exact, so the cut matters; the
                // alpha 77 set above is the 0x4D.
                const auto grey = std::uint32_t(int(200.0f + 54.0f * std::cos(9.0f * p - 1.2f * d)));
                EXPECT_EQ(v.color, 0x4D000000u | grey << 16 | grey << 8 | grey) << p;
            }
        // There are 23 * 17 = 391 inner vertices; the bound leaves room for those where the wave
        // is close to zero.
        EXPECT_GT(moved, 300) << p;
    }
    // At p = 0 the amplitude is 2: a vertex one cell right of the centre moves by 2 cos(0.66) / 1.1.
    mesh.BuildVertices(mesh.GetVertices(), rect, rect);
    ApplySlideRipple(mesh, 0.0f, 0.5f, 0.5f);
    // Vertex 13 of row 9 rests at x = 130 and its distance is 1 + 0.1 = 1.1, so it should land
    // near 131.44.
    EXPECT_NEAR(mesh.GetVertices()[9 * 25 + 13].x, 130.0f + 2.0f * std::cos(0.66f) / 1.1f, 1e-4);
}

// The device's back buffer inside the rectangle, opaque.
boost::intrusive_ptr<Fw::MemoryImage> ReadBack(Fw::D3DInterface& renderer, const Fw::TRect<int>& view)
{
    std::vector<std::uint32_t> pixels(std::size_t(view.mWidth) * std::size_t(view.mHeight));
    std::shared_ptr<Plat::Surface> backBuffer;
    Plat::LockedRect locked;
    // The device's rectangle takes right and bottom edges, not a width and height.
    const Plat::DeviceRect area { view.mX, view.mY, view.mX + view.mWidth, view.mY + view.mHeight };
    if (Plat::DeviceFailed(renderer.GetDevice()->GetBackBuffer(0, backBuffer))
        || Plat::DeviceFailed(backBuffer->LockRect(locked, &area, Plat::LockReadOnly)))
        return nullptr;
    for (int y = 0; y < view.mHeight; ++y) {
        // The locked bits begin at the area's own corner, so rows count from 0. The pitch is in
        // bytes and may exceed the row's pixels, so each row is found through it.
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(locked.bits) + std::size_t(y) * std::size_t(locked.pitch));
        for (int x = 0; x < view.mWidth; ++x)
            pixels[std::size_t(y) * std::size_t(view.mWidth) + std::size_t(x)] = row[x] | 0xFF000000u;
    }
    backBuffer->UnlockRect();
    boost::intrusive_ptr<Fw::MemoryImage> picture(new Fw::MemoryImage);
    picture->SetBits(pixels.data(), view.mWidth, view.mHeight, false);
    return picture;
}

// A frame in the middle of a change (p = 0.4), drawn by the OpenGL device: the next picture under
// the rippled, grown and brightened current one.
TEST_F(Mesh2GridManagerTest, AFrameInTheMiddleOfAChangeMatchesTheExpectedPicture)
{
    TestSupport::TestDisplayHost host;
    Fw::DDInterface display(host);
    // Tested before Init, so that a machine without OpenGL skips the test while a failing Init on
    // a working device still fails it.
    if (!display.GetRenderer()->GetDevice())
        GTEST_SKIP() << "no OpenGL context: " << display.mErrorText;
    ASSERT_EQ(display.Init(nullptr, true), Fw::ResultOk) << display.mErrorText;
    Mesh2GridManager show;
    show.SetSlides({ Slide("sea.png", 160, 120, 4, 2), Slide("cliff.png", 160, 120, 4, 2) }, false);
    // 241 updates, the first only starting the slide: 240 * 0.02 = 4.8 s, so p = 0.8 / 2 = 0.4.
    Run(show, 4.82f);
    Fw::D3DInterface& renderer = *display.GetRenderer();
    ASSERT_TRUE(renderer.BeginFrame(nullptr, 0xFF000000u));
    {
        Graphics g(&renderer);
        show.Draw(g);
    }
    renderer.EndFrame();
    // Grown by 1.08 about (160, 120), the picture spans about 276 by 207 pixels, so the whole of
    // it lies inside this area.
    const auto frame = ReadBack(renderer, { 0, 0, 320, 240 });
    ASSERT_TRUE(frame);
    TestSupport::ExpectNearGolden(*frame, "frontend/slideshow_change.png", 6, 60);
}

} // namespace
