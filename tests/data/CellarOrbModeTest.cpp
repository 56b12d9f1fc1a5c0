// The demo's cellar under its orb mode, in the lighthouse as the game builds it from the staged
// demo files inside the in-level screen, shown on the screen: dark until the HUD's flash-light
// button is pressed, then lit through the lens window where the light points. Drawn by the
// software renderer against an expected picture, and by the OpenGL device (offscreen) against the
// software picture.

#include "game/App/AppTitles.h"
#include "game/App/GameApp.h"
#include "game/Aquarium/AquariumRandom.h"
#include "game/GAME/Level_Board.h"
#include "game/GAME/LocationBoard.h"
#include "game/Hints/Orb.h"
#include "game/Hints/VisualMode.h"
#include "game/InLevel/Game_Board.h"
#include "game/InLevel/Gui_Board.h"
#include "game/Profile/ProfileManager.h"
#include "game/Profile/ProfileRecord.h"
#include "game/Profile/ProfileServices.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeMessageBox.h"
#include "support/DeviceFixtures.h"
#include "support/GameResourceManager.h"
#include "support/GoldenImage.h"
#include "support/LogicalScreen.h"
#include "support/OffscreenVideo.h"
#include "support/ResourceFixtures.h"
#include "support/WorkingDirectory.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/core/Threads.h"
#include "velk/framework/display/DDInterface.h"
#include "velk/framework/image/AppImageFactories.h"
#include "velk/framework/image/ImageLibDecoders.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/render/SoftwareRender.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

constexpr float kLightX = 600; // where the light points: on the floating key
constexpr float kLightY = 450;
constexpr int kCellar = 2; // among the lighthouse's normal levels: yard, study, cellar, lamp room
const char* const kLevelDir = "locations/lighthouse/cellar/";

const testing::Environment* const gVideo = testing::AddGlobalTestEnvironment(new TestSupport::OffscreenVideo);

// The cellar's picture as the player sees it without the darkness.
Fw::ImagePtr LoadCellarPicture()
{
    Fw::ImagePtr picture;
    Velk::ImageFileFactory::Instance()->GetImage(picture, std::string(kLevelDir) + "pics/cellar", nullptr);
    return picture;
}

// The application with the game's resources, as its start-up gives them.
class CellarApp : public GameApp {
public:
    explicit CellarApp(Fw::ResourceManager* resources) { SetResourceManager(resources); }
    ~CellarApp() override { SetResourceManager(nullptr); }
};

// The player, who left the lighthouse in the cellar, comes back: the in-level screen builds the
// lighthouse (the cellar its current level) with its HUD and shows it on the screen.
class CellarOrbModeTest : public ::testing::Test {
protected:
    CellarOrbModeTest()
    {
        SetAppTitle("CellarOrbModeTest");
        // The fish swim as on the program's start, whatever tests built the tank before.
        AquariumRandom().seed = 7;
        work.files.SetExternalSearch(true);
        SetAppProps(&props);
    }
    ~CellarOrbModeTest() override
    {
        for (const Plat::FakeMessageBox::Box& box : boxes.Boxes()) {
            ADD_FAILURE() << "a message box stopped the player: " << box.text;
        }
        if (board && board->mParent != nullptr) {
            screen.RemoveChild(board.get());
        }
        board.reset();
        app.reset();
        SetAppProps(nullptr);
        SetAppTitle("");
    }

    void Build()
    {
        ASSERT_EQ(props.LoadAll("./localized/en/"), Velk::AppProps::BaseFile::Read);
        ASSERT_TRUE(resources->ParseResourcesFile("./localized/en/properties/resources.xml"))
            << resources->GetErrorText();
        ASSERT_TRUE(resources->LoadResources("App.Init")) << resources->GetErrorText();
        ASSERT_TRUE(resources->LoadResources("Game")) << resources->GetErrorText();
        app = std::make_unique<CellarApp>(resources.get());
        app->ReloadGameStructure();
        profiles.Get().CreateProfile("Ann", true);
        GetCurrentProfileForWrite().Progress.GetLocationRecord("lighthouse").CurrentLevel = kCellar;
        // The hint lamp still charging: the sparkle of a charged one is drawn anew by each renderer.
        GetCurrentProfileForWrite().Progress.HintPercent = 50;
        board = std::make_unique<Game_Board>();
        LoadProgress progress;
        std::atomic<bool> stop { false };
        progress.Bind(stop, 0, 0);
        ASSERT_TRUE(board->Init("lighthouse", progress));
        progress.Unbind();
        ASSERT_NE(board->mLocationBoard->GetOrb(), nullptr);
        level = board->mLocationBoard->GetCurrentLevel();
        ASSERT_NE(level, nullptr);
        ASSERT_EQ(level->GetName(), "cellar");
        ASSERT_NE(level->mOrbMode, nullptr);
        ASSERT_NE(level->mOrbMode->GetOverlay().GetNode(), nullptr);
        EXPECT_TRUE(level->GetSceneGroup()->Contains(level->mOrbMode->GetOverlay().GetNode()));
        screen.SetMouseMapping({ 0, 0, kScreenWidth, kScreenHeight }, { 0, 0, kScreenWidth, kScreenHeight });
        board->SetBounds(0, 0, kScreenWidth, kScreenHeight);
        screen.AddChild(board.get()); // shown: the mode loads its pictures
        background = LoadCellarPicture();
        ASSERT_TRUE(background);
        ASSERT_EQ(background->GetWidth(), kScreenWidth);
        Run(2.0f); // past the screen's start veil
    }
    // Steps of the game of 20 ms: the active level, then the screen's widgets.
    void Run(float seconds)
    {
        for (float t = 0; t < seconds; t += 0.02f) {
            Send(Game_Update { 0.02f });
            screen.AdvanceWidgets(2);
        }
    }
    // The pointer over (x, y) for a step: the level points the light and its mode there.
    void PointAt(float x, float y)
    {
        screen.MouseMove(static_cast<int>(x), static_cast<int>(y));
        Run(0.02f);
    }
    // The player presses the HUD's flash-light button.
    void PressFlashLight()
    {
        const int x = 64; // the middle of the button
        const int y = 700;
        screen.MouseMove(x, y);
        Run(0.1f);
        screen.MouseDown(x, y, Fw::ClickLeft);
        screen.MouseUp(x, y, Fw::ClickLeft);
    }
    // The screen as the player sees it, drawn by the renderer.
    void DrawScreen(Velk::RenderInterface& renderer)
    {
        Graphics g(&renderer);
        screen.DrawWidgets(g);
    }
    // The software renderer's frame: the picture is set as pixels (the renderer draws no quad
    // that reaches its target's edge), the screen drawn over it.
    boost::intrusive_ptr<Fw::MemoryImage> ScreenFrame()
    {
        boost::intrusive_ptr<Fw::MemoryImage> target(new Fw::MemoryImage);
        target->Create(kScreenWidth, kScreenHeight);
        target->SetBits(background->LockBits(true), kScreenWidth, kScreenHeight, true);
        background->UnlockBits();
        Fw::MemoryImageRender renderer(*target);
        DrawScreen(renderer);
        return target;
    }
    // The cellar picture alone.
    Fw::MemoryImage& Plain()
    {
        if (plain.GetWidth() == 0) {
            plain.SetBits(background->LockBits(true), kScreenWidth, kScreenHeight, true);
            background->UnlockBits();
        }
        return plain;
    }

    Plat::FakeClock clock { 5000 };
    Plat::FakeMessageBox boxes;
    TestSupport::ResourceWorkspace work { "CellarOrbModeTest" };
    TestSupport::WorkingDirectory demo { QUORVIN_BINARY_DIR "/data/demo-staged" };
    Velk::AppProps props;
    std::unique_ptr<Fw::ResourceManager> resources = TestSupport::MakeGameResourceManager(&work.sounds);
    std::unique_ptr<CellarApp> app;
    ProfileManagerHolder profiles { "Profiles.xml" };
    Fw::WidgetManager screen { nullptr };
    std::unique_ptr<Game_Board> board;
    Level_Board* level = nullptr;
    Fw::ImagePtr background;
    Fw::MemoryImage plain;
};

// The average brightness (sum of the three channels) of a rectangle of the frame.
double Brightness(Fw::MemoryImage& frame, const Fw::TRect<int>& r)
{
    const std::uint32_t* bits = frame.LockBits(true);
    double sum = 0;
    for (int y = r.mY; y < r.mY + r.mHeight; ++y) {
        for (int x = r.mX; x < r.mX + r.mWidth; ++x) {
            const std::uint32_t p = bits[y * kScreenWidth + x];
            sum += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
        }
    }
    frame.UnlockBits();
    return sum / (r.mWidth * r.mHeight);
}

// The part of the frame around the light, where the lens window, the orb and the beam's end lie,
// opaque as the player sees it.
boost::intrusive_ptr<Fw::MemoryImage> AroundTheLight(Fw::MemoryImage& frame)
{
    constexpr int w = 384;
    constexpr int h = 320;
    const int x0 = int(kLightX) - w / 2;
    const int y0 = int(kLightY) - h / 2;
    std::vector<std::uint32_t> part(std::size_t(w) * h);
    const std::uint32_t* bits = frame.LockBits(true);
    for (int y = 0; y < h; ++y) {
        std::transform(bits + (y0 + y) * kScreenWidth + x0, bits + (y0 + y) * kScreenWidth + x0 + w,
            part.begin() + std::ptrdiff_t(y) * w, [](std::uint32_t p) { return p | 0xFF000000u; });
    }
    frame.UnlockBits();
    boost::intrusive_ptr<Fw::MemoryImage> result(new Fw::MemoryImage);
    result->SetBits(part.data(), w, h, true);
    return result;
}

TEST_F(CellarOrbModeTest, DarkUntilTheFlashLightShinesThroughTheLens)
{
    Build();
    PointAt(kLightX, kLightY);
    const Fw::TRect<int> corner { 0, 0, 200, 200 };
    const Fw::TRect<int> lens { int(kLightX) - 30, int(kLightY) - 30, 60, 60 };
    const double lit = Brightness(Plain(), lens);
    const auto dark = ScreenFrame();
    EXPECT_LT(Brightness(*dark, lens), lit * 0.25);
    EXPECT_LT(Brightness(*dark, corner), Brightness(Plain(), corner) * 0.15);
    // The whole cellar between the HUD's title at the top and its buttons at the bottom, right of
    // its column of buttons on the left and left of the stairs on the right.
    const Fw::TRect<int> cellar { 110, 60, 640, 580 };
    EXPECT_LT(Brightness(*dark, cellar), Brightness(Plain(), cellar) * 0.15);
    // The stairs up, the only way out, catch the study's light through the trapdoor: they are seen
    // in the dark.
    const Fw::TRect<int> stairs { 880, 80, 120, 220 };
    EXPECT_GT(Brightness(*dark, stairs), Brightness(Plain(), stairs) * 0.3);

    // The HUD's button switches the light on: the window opens where it points.
    PressFlashLight();
    ASSERT_TRUE(board->mLocationBoard->GetOrb()->IsFlashLightOn());
    PointAt(kLightX, kLightY);
    const auto light = ScreenFrame();
    EXPECT_GT(Brightness(*light, lens), lit * 0.8) << "the window and the orb";
    EXPECT_LT(Brightness(*light, corner), Brightness(Plain(), corner) * 0.15);
    TestSupport::ExpectMatchesGolden(*AroundTheLight(*light), "scenes/cellar_orb_lens.png");

    // Hidden, the level lets its pictures go; shown again, the darkness is back at once.
    screen.RemoveChild(board.get());
    screen.AddChild(board.get());
    EXPECT_LT(Brightness(*ScreenFrame(), corner), Brightness(Plain(), corner) * 0.15);
}

TEST_F(CellarOrbModeTest, DeviceFrameMatchesTheSoftwareFrame)
{
    TestSupport::TestDisplayHost host;
    Fw::DDInterface display(host);
    if (!display.GetRenderer()->GetDevice()) {
        GTEST_SKIP() << "no OpenGL context: " << display.mErrorText;
    }
    ASSERT_EQ(display.Init(nullptr, true), Fw::ResultOk) << display.mErrorText;
    Build();
    PressFlashLight();
    PointAt(kLightX, kLightY);

    // The device's frame read back from its back buffer, opaque (the back buffer keeps no alpha).
    Fw::D3DInterface& renderer = *display.GetRenderer();
    std::vector<std::uint32_t> device(std::size_t(kScreenWidth) * kScreenHeight);
    ASSERT_TRUE(renderer.BeginFrame(nullptr, 0xFF000000));
    DrawScreen(renderer);
    renderer.EndFrame();
    std::shared_ptr<Plat::Surface> backBuffer;
    Plat::LockedRect locked;
    const Plat::DeviceRect area { 0, 0, kScreenWidth, kScreenHeight };
    ASSERT_FALSE(Plat::DeviceFailed(renderer.GetDevice()->GetBackBuffer(0, backBuffer)));
    ASSERT_FALSE(Plat::DeviceFailed(backBuffer->LockRect(locked, &area, Plat::LockReadOnly)));
    for (int y = 0; y < kScreenHeight; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(locked.bits) + std::size_t(y) * std::size_t(locked.pitch));
        for (int x = 0; x < kScreenWidth; ++x) {
            device[std::size_t(y) * kScreenWidth + std::size_t(x)] = row[x] | 0xFF000000u;
        }
    }
    backBuffer->UnlockRect();
    Fw::MemoryImage shot;
    shot.SetBits(device.data(), kScreenWidth, kScreenHeight, false);
    ASSERT_TRUE(ImageLib::WritePNG(std::string(QUORVIN_BINARY_DIR) + "/cellar_device.png", shot));

    // The software renderer draws no turned or stretched picture, so the beam is left out of the
    // comparison: everywhere off the band between the emitter and the orb, the cellar, the
    // darkness, the lens window, the orb and the HUD agree within the rounding of the blends.
    const auto software = ScreenFrame();
    ASSERT_TRUE(ImageLib::WritePNG(std::string(QUORVIN_BINARY_DIR) + "/cellar_software.png", *software));
    const Orb& orb = *board->mLocationBoard->GetOrb();
    const float fromX = orb.GetEmitterX();
    const float fromY = orb.GetEmitterY();
    const auto offTheBeam = [&](int x, int y) {
        constexpr float kBand = 80; // pixels on either side of the beam's middle
        const float dx = kLightX - fromX;
        const float dy = kLightY - fromY;
        const float along
            = std::clamp(((x - fromX) * dx + (y - fromY) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
        return std::hypot(x - (fromX + along * dx), y - (fromY + along * dy)) > kBand;
    };
    const std::uint32_t* expected = software->LockBits(true);
    auto sum = [](std::uint32_t p) { return int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF); };
    int worst = 0;
    int beyondTwo = 0;
    long beamGain = 0;
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            const std::size_t i = std::size_t(y) * kScreenWidth + std::size_t(x);
            if (!offTheBeam(x, y)) {
                beamGain += sum(device[i]) - sum(expected[i]);
                continue;
            }
            int distance = 0;
            for (int shift : { 0, 8, 16 }) {
                distance = std::max(distance,
                    std::abs(int((device[i] >> shift) & 0xFF) - int((expected[i] >> shift) & 0xFF)));
            }
            worst = std::max(worst, distance);
            beyondTwo += distance > 2;
        }
    }
    // The beam lights the water between the emitter and the orb on the device.
    const std::size_t onBeam = std::size_t(609) * kScreenWidth + 556; // half way up the beam
    EXPECT_GT(sum(device[onBeam]), sum(expected[onBeam]) + 60);
    software->UnlockBits();
    // The tank's near fish are drawn at twice their size, which the two renderers filter a little
    // apart; everything else stays within a few steps.
    EXPECT_LE(worst, 12);
    EXPECT_LE(beyondTwo, kScreenWidth * kScreenHeight / 100);
    EXPECT_GT(beamGain, 0);
}

} // namespace
