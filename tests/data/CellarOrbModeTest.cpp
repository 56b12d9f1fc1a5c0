// The demo's cellar under its orb mode, read from the staged demo files: dark until the flash
// light is switched on, then lit through the lens window where the light points. Drawn by the
// software renderer against an expected picture, and by the OpenGL device (offscreen) against the
// software picture.

#include "game/GAME/GameEvents.h"
#include "game/GAME/Level_Board.h"
#include "game/GAME/LocationBoard.h"
#include "game/GAME/LocationInfo.h"
#include "game/Hints/Orb.h"
#include "game/Hints/VisualMode.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeMessageBox.h"
#include "support/DeviceFixtures.h"
#include "support/GoldenImage.h"
#include "support/OffscreenVideo.h"
#include "support/ResourceFixtures.h"
#include "support/WorkingDirectory.h"
#include "velk/_tesk/scene/SGxWidget.h"
#include "velk/framework/display/DDInterface.h"
#include "velk/framework/image/AppImageFactories.h"
#include "velk/framework/image/ImageLibDecoders.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/render/SoftwareRender.h"
#include "velk/framework/resources/XmlParser.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr float kLightX = 600; // where the light points: on the floating key
constexpr float kLightY = 450;
const char* const kLevelDir = "locations/lighthouse/cellar/";

const testing::Environment* const gVideo = testing::AddGlobalTestEnvironment(new TestSupport::OffscreenVideo);

// The cellar's picture as the player sees it without the darkness.
Fw::ImagePtr LoadCellarPicture()
{
    Fw::ImagePtr picture;
    Velk::ImageFileFactory::Instance()->GetImage(picture, std::string(kLevelDir) + "pics/cellar", nullptr);
    return picture;
}

// One frame's update of the game, dt seconds long.
void Step(float dt)
{
    Game_Update update { dt };
    Tesk::Generator<Game_Update>::Instance().Emit(update);
}

// The root-level OrbMode element of the level's gameobjects.xml.
bool FindOrbModeElement(const std::string& path, Fw::XMLElement& found)
{
    Fw::XMLParser parser;
    if (!parser.OpenFile(path)) {
        return false;
    }
    Fw::XMLElement element;
    while (parser.NextElement(element)) {
        if (element.mType == Fw::XMLElement::TYPE_START && element.mSection.GetPath().empty()
            && element.mValue == "OrbMode") {
            found = element;
            return true;
        }
    }
    return false;
}

class CellarOrbModeTest : public ::testing::Test {
protected:
    CellarOrbModeTest() { work.files.SetExternalSearch(true); }

    // Builds the cellar's orb mode over the cellar picture and lets its darkness come in.
    void Build()
    {
        Fw::XMLElement element;
        ASSERT_TRUE(FindOrbModeElement(std::string(kLevelDir) + "gameobjects.xml", element));
        orb = std::make_unique<Orb>();
        mode = new OrbMode(orb.get());
        mode->ReadAttributes(element, "cellar", kLevelDir);
        mode->AttachToGroup(scene);
        mode->LoadImages();
        background = LoadCellarPicture();
        ASSERT_TRUE(background);
        ASSERT_EQ(background->GetWidth(), kWidth);
        Step(0.5f);
    }
    // What the level does each frame while the light points at (x, y).
    void PointAt(float x, float y)
    {
        orb->PointAt(x, y);
        mode->FollowCursor(x, y);
    }
    // The cellar's overlay, then, drawn over the level's scene while it is on, the flash light's
    // beam (unless left out) and orb.
    void DrawFrame(Velk::RenderInterface& renderer, bool withBeam = true)
    {
        Graphics g(&renderer);
        widget.DrawNodeTree(g, scene.get());
        if (orb->IsFlashLightOn()) {
            widget.DrawNodeTree(
                g, withBeam ? static_cast<Tesk::SGxNode*>(orb->GetGroup().get()) : orb->GetOrbPosition());
        }
    }
    // The software renderer's frame: the picture is set as pixels (the renderer draws no quad
    // that reaches its target's edge), the scene drawn over it.
    boost::intrusive_ptr<Fw::MemoryImage> SoftwareFrame(bool withBeam = true)
    {
        boost::intrusive_ptr<Fw::MemoryImage> target(new Fw::MemoryImage);
        target->Create(kWidth, kHeight);
        Fw::MemoryImageRender renderer(*target);
        target->SetBits(background->LockBits(true), kWidth, kHeight, true);
        background->UnlockBits();
        DrawFrame(renderer, withBeam);
        return target;
    }

    Plat::FakeClock clock { 5000 };
    Plat::FakeMessageBox boxes { Plat::kMsgIgnore };
    TestSupport::ResourceWorkspace work { "CellarOrbModeTest" };
    TestSupport::WorkingDirectory demo { QUORVIN_BINARY_DIR "/data/demo-staged" };
    Tesk::SGxWidgetBase widget;
    Tesk::SGxVecGroupPtr scene { new Tesk::SGxVecGroup };
    std::unique_ptr<Orb> orb;
    boost::intrusive_ptr<OrbMode> mode;
    Fw::ImagePtr background;
};

// The average brightness (sum of the three channels) of a rectangle of the frame.
double Brightness(Fw::MemoryImage& frame, const Fw::TRect<int>& r)
{
    const std::uint32_t* bits = frame.LockBits(true);
    double sum = 0;
    for (int y = r.mY; y < r.mY + r.mHeight; ++y) {
        for (int x = r.mX; x < r.mX + r.mWidth; ++x) {
            const std::uint32_t p = bits[y * kWidth + x];
            sum += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
        }
    }
    frame.UnlockBits();
    return sum / (r.mWidth * r.mHeight);
}

// The part of the frame around the light, where the lens window, the orb and the beam's end lie.
boost::intrusive_ptr<Fw::MemoryImage> AroundTheLight(Fw::MemoryImage& frame)
{
    constexpr int w = 384;
    constexpr int h = 320;
    const int x0 = int(kLightX) - w / 2;
    const int y0 = int(kLightY) - h / 2;
    std::vector<std::uint32_t> part(std::size_t(w) * h);
    const std::uint32_t* bits = frame.LockBits(true);
    for (int y = 0; y < h; ++y) {
        std::copy_n(bits + (y0 + y) * kWidth + x0, w, part.begin() + std::ptrdiff_t(y) * w);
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
    const Fw::TRect<int> lens { int(kLightX) - 30, int(kLightY) - 30, 60, 60 };
    const auto dark = SoftwareFrame();
    Fw::MemoryImage plain;
    plain.SetBits(background->LockBits(true), kWidth, kHeight, true);
    background->UnlockBits();
    const double lit = Brightness(plain, lens);
    EXPECT_LT(Brightness(*dark, lens), lit * 0.25);
    EXPECT_LT(
        Brightness(*dark, { 0, 0, kWidth, kHeight }), Brightness(plain, { 0, 0, kWidth, kHeight }) * 0.15);

    // The HUD's button or a reaction switches the light on: the window opens where it points.
    GameEvent_VisualMode on { "cellar.Orb", 1, 8 + 4, "" };
    Tesk::Generator<GameEvent_VisualMode>::Instance().Emit(on);
    ASSERT_TRUE(orb->IsFlashLightOn());
    PointAt(kLightX, kLightY);
    const auto light = SoftwareFrame();
    EXPECT_GT(Brightness(*light, lens), lit * 0.8);
    EXPECT_LT(Brightness(*light, { 0, 0, 200, 200 }), Brightness(plain, { 0, 0, 200, 200 }) * 0.15);
    TestSupport::ExpectMatchesGolden(*AroundTheLight(*light), "scenes/cellar_orb_lens.png");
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
    GameEvent_VisualMode on { "cellar.Orb", 1, 8 + 4, "" };
    Tesk::Generator<GameEvent_VisualMode>::Instance().Emit(on);
    PointAt(kLightX, kLightY);

    // The device's frame read back from its back buffer, opaque (the back buffer keeps no alpha).
    Fw::D3DInterface& renderer = *display.GetRenderer();
    auto deviceFrame = [&](bool withBeam) {
        std::vector<std::uint32_t> frame(std::size_t(kWidth) * kHeight);
        EXPECT_TRUE(renderer.BeginFrame(nullptr, 0xFF000000));
        renderer.BlitImage(background.get(), 0, 0, { 0, 0, kWidth, kHeight });
        DrawFrame(renderer, withBeam);
        renderer.EndFrame();
        std::shared_ptr<Plat::Surface> backBuffer;
        Plat::LockedRect locked;
        const Plat::DeviceRect area { 0, 0, kWidth, kHeight };
        if (Plat::DeviceFailed(renderer.GetDevice()->GetBackBuffer(0, backBuffer))
            || Plat::DeviceFailed(backBuffer->LockRect(locked, &area, Plat::LockReadOnly))) {
            ADD_FAILURE() << "no back buffer";
            return frame;
        }
        for (int y = 0; y < kHeight; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(locked.bits) + std::size_t(y) * std::size_t(locked.pitch));
            for (int x = 0; x < kWidth; ++x) {
                frame[std::size_t(y) * kWidth + std::size_t(x)] = row[x] | 0xFF000000u;
            }
        }
        backBuffer->UnlockRect();
        return frame;
    };
    std::vector<std::uint32_t> device = deviceFrame(true);
    Fw::MemoryImage shot;
    shot.SetBits(device.data(), kWidth, kHeight, false);
    ASSERT_TRUE(ImageLib::WritePNG(std::string(QUORVIN_BINARY_DIR) + "/cellar_device.png", shot));

    // The software renderer draws no turned or stretched picture, so the frames are compared
    // without the beam: the cellar, the darkness, the lens window and the orb agree within the
    // rounding of the blends.
    const std::vector<std::uint32_t> withoutBeam = deviceFrame(false);
    const auto software = SoftwareFrame(false);
    ASSERT_TRUE(ImageLib::WritePNG(std::string(QUORVIN_BINARY_DIR) + "/cellar_software.png", *software));
    const std::uint32_t* expected = software->LockBits(true);
    auto sum = [](std::uint32_t p) { return int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF); };
    int worst = 0;
    int beyondTwo = 0;
    long beamGain = 0;
    for (std::size_t i = 0; i < withoutBeam.size(); ++i) {
        int distance = 0;
        for (int shift : { 0, 8, 16 }) {
            distance = std::max(distance,
                std::abs(int((withoutBeam[i] >> shift) & 0xFF) - int((expected[i] >> shift) & 0xFF)));
        }
        worst = std::max(worst, distance);
        beyondTwo += distance > 2;
        beamGain += sum(device[i]) - sum(withoutBeam[i]);
    }
    software->UnlockBits();
    EXPECT_LE(worst, 8);
    EXPECT_LE(beyondTwo, kWidth * kHeight / 100);
    // The beam lights the water between the emitter and the orb on the device.
    const std::size_t onBeam = std::size_t(609) * kWidth + 556; // half way up the beam
    EXPECT_GT(sum(device[onBeam]), sum(withoutBeam[onBeam]) + 60);
    EXPECT_GT(beamGain, 0);
}

// The lighthouse with its flash light, playing the cellar.
class CellarLocation : public LocationBoard {
public:
    Orb* GetOrb() const override { return orb.get(); }
    Level_Board* GetActiveLevel() const override { return cellar; }
    Level_Board* GetCurrentLevel() const override { return cellar; }

    std::unique_ptr<Orb> orb;
    Level_Board* cellar = nullptr;
};

// The cellar built as its location builds it and shown on a screen.
class CellarLevelTest : public ::testing::Test {
protected:
    CellarLevelTest() { work.files.SetExternalSearch(true); }
    ~CellarLevelTest() override
    {
        if (level && level->mParent != nullptr) {
            screen.RemoveChild(level.get());
        }
    }

    void Build()
    {
        location.orb = std::make_unique<Orb>();
        LocationInfo info(0);
        ASSERT_TRUE(info.Load("./locations/", "lighthouse"));
        const auto entry = std::find_if(info.Levels.begin(), info.Levels.end(),
            [](const LocationLevelEntry& level) { return level.Path == "cellar"; });
        ASSERT_NE(entry, info.Levels.end());
        level = std::make_unique<Level_Board>(&location, info, *entry, nullptr);
        level->Load(nullptr);
        location.cellar = level.get();
        ASSERT_NE(level->mOrbMode, nullptr);
        ASSERT_NE(level->mOrbMode->GetOverlay().GetNode(), nullptr);
        EXPECT_TRUE(level->GetSceneGroup()->Contains(level->mOrbMode->GetOverlay().GetNode()));
        screen.SetMouseMapping({ 0, 0, kWidth, kHeight }, { 0, 0, kWidth, kHeight });
        screen.AddChild(level.get()); // shown: the mode loads its pictures
        background = LoadCellarPicture();
        ASSERT_TRUE(background);
        ASSERT_EQ(background->GetWidth(), kWidth);
        Step(0.5f);
    }
    // The pointer over (x, y) for a step: the level points the light and its mode there.
    void PointAt(float x, float y)
    {
        screen.mPointerX = static_cast<int>(x);
        screen.mPointerY = static_cast<int>(y);
        Step(0.0f);
    }
    // The screen as the player sees it: the cellar picture under the level's own drawing.
    boost::intrusive_ptr<Fw::MemoryImage> ScreenFrame()
    {
        boost::intrusive_ptr<Fw::MemoryImage> target(new Fw::MemoryImage);
        target->Create(kWidth, kHeight);
        target->SetBits(background->LockBits(true), kWidth, kHeight, true);
        background->UnlockBits();
        Fw::MemoryImageRender renderer(*target);
        Graphics g(&renderer);
        screen.DrawWidgets(g);
        return target;
    }

    Plat::FakeClock clock { 5000 };
    Plat::FakeMessageBox boxes { Plat::kMsgIgnore };
    TestSupport::ResourceWorkspace work { "CellarLevelTest" };
    TestSupport::WorkingDirectory demo { QUORVIN_BINARY_DIR "/data/demo-staged" };
    CellarLocation location;
    std::unique_ptr<Level_Board> level;
    Fw::WidgetManager screen { nullptr };
    Fw::ImagePtr background;
};

TEST_F(CellarLevelTest, TheShownCellarIsDarkOnTheScreenAndTheLightOpensItsWindow)
{
    Build();
    PointAt(kLightX, kLightY);
    Fw::MemoryImage plain;
    plain.SetBits(background->LockBits(true), kWidth, kHeight, true);
    background->UnlockBits();
    const Fw::TRect<int> corner { 0, 0, 200, 200 };
    const Fw::TRect<int> lens { int(kLightX) - 30, int(kLightY) - 30, 60, 60 };
    const auto dark = ScreenFrame();
    EXPECT_LT(Brightness(*dark, corner), Brightness(plain, corner) * 0.15);
    EXPECT_LT(Brightness(*dark, lens), Brightness(plain, lens) * 0.25);

    // The HUD's flash-light button: the location's orb switches, then the shown level follows it.
    location.orb->SwitchFlashLight();
    level->SetOrbMode(location.orb->IsFlashLightOn());
    ASSERT_TRUE(location.orb->IsFlashLightOn());
    PointAt(kLightX, kLightY);
    const auto light = ScreenFrame();
    EXPECT_GT(Brightness(*light, lens), Brightness(plain, lens) * 0.8) << "the window and the orb";
    EXPECT_LT(Brightness(*light, corner), Brightness(plain, corner) * 0.15);

    // Hidden, the level lets its pictures go; shown again, the darkness is back at once.
    screen.RemoveChild(level.get());
    screen.AddChild(level.get());
    EXPECT_LT(Brightness(*ScreenFrame(), corner), Brightness(plain, corner) * 0.15);
}

} // namespace
