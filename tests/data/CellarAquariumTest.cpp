// The demo's cellar tank: the lighthouse built by its location from the staged demo files, the
// cellar's fish made by the cellar as it loads, then swimming for three seconds of level updates.
// The OpenGL device (offscreen) draws the tank, and its frame read back is compared with the
// expected picture: the game's first aquarium starts from the generator's first state, so the frame
// is the same in every run.

#include "LighthouseFixture.h"

#include "game/Aquarium/AquariumRandom.h"
#include "support/DeviceFixtures.h"
#include "support/GoldenImage.h"
#include "support/OffscreenVideo.h"
#include "velk/_tesk/scene/SGxWidget.h"
#include "velk/framework/display/DDInterface.h"
#include "velk/framework/render/Graphics.h"

#include <set>

namespace {

const testing::Environment* const gAquariumVideo
    = testing::AddGlobalTestEnvironment(new TestSupport::OffscreenVideo);

// The tank's part of the screen, around the fish's area (340, 506, 520, 100).
constexpr Fw::TRect<int> kTankView { 270, 450, 660, 220 };
constexpr std::uint32_t kTankWater = 0xFF0B2340;

// The device's back buffer inside the rectangle, opaque (the back buffer keeps no alpha).
boost::intrusive_ptr<Fw::MemoryImage> ReadBackTank(Fw::D3DInterface& renderer)
{
    std::vector<std::uint32_t> pixels(std::size_t(kTankView.mWidth) * std::size_t(kTankView.mHeight));
    std::shared_ptr<Plat::Surface> backBuffer;
    Plat::LockedRect locked;
    const Plat::DeviceRect area { kTankView.mX, kTankView.mY, kTankView.mX + kTankView.mWidth,
        kTankView.mY + kTankView.mHeight };
    if (Plat::DeviceFailed(renderer.GetDevice()->GetBackBuffer(0, backBuffer))
        || Plat::DeviceFailed(backBuffer->LockRect(locked, &area, Plat::LockReadOnly))) {
        ADD_FAILURE() << "no back buffer";
        return nullptr;
    }
    for (int y = 0; y < kTankView.mHeight; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(locked.bits) + std::size_t(y) * std::size_t(locked.pitch));
        for (int x = 0; x < kTankView.mWidth; ++x) {
            pixels[std::size_t(y) * std::size_t(kTankView.mWidth) + std::size_t(x)] = row[x] | 0xFF000000u;
        }
    }
    backBuffer->UnlockRect();
    boost::intrusive_ptr<Fw::MemoryImage> picture(new Fw::MemoryImage);
    picture->SetBits(pixels.data(), kTankView.mWidth, kTankView.mHeight, false);
    return picture;
}

class CellarAquariumTest : public LighthouseTest {
protected:
    CellarAquariumTest()
        : LighthouseTest("CellarAquariumTest")
    {
    }
};

TEST_F(CellarAquariumTest, TheTankAfterThreeSecondsIsTheSameInEveryRun)
{
    TestSupport::TestDisplayHost host;
    Fw::DDInterface display(host);
    if (!display.GetRenderer()->GetDevice()) {
        GTEST_SKIP() << "no OpenGL context: " << display.mErrorText;
    }
    ASSERT_EQ(display.Init(nullptr, true), Fw::ResultOk) << display.mErrorText;

    AquariumRandom().seed = 7; // as the program starts: no aquarium has drawn yet
    LighthouseLevels lighthouse;
    Level_Board& cellar = lighthouse.Level("cellar");
    FishManager& tank = *cellar.mFishManager;
    ASSERT_EQ(tank.GetKinds().size(), 3u);
    ASSERT_GE(tank.GetFishCount(), 9);
    ASSERT_LE(tank.GetFishCount(), 15);
    std::set<const Fw::Image*> kinds;
    bool near = false;
    bool far = false;
    std::vector<float> startX;
    for (int i = 0; i < tank.GetFishCount(); ++i) {
        const Fish& fish = tank.GetFish(i);
        kinds.insert(fish.GetSwimSheet().get());
        near = near || fish.GetScale() >= 2;
        far = far || fish.GetScale() < 2;
        startX.push_back(fish.GetX());
    }
    EXPECT_EQ(kinds.size(), 3u);
    EXPECT_TRUE(near && far) << "the fish swim at one depth";

    for (int step = 0; step < 150; ++step) {
        cellar.Update(0.02f);
    }
    int moved = 0;
    for (int i = 0; i < tank.GetFishCount(); ++i) {
        moved += tank.GetFish(i).GetX() != startX[std::size_t(i)] ? 1 : 0;
    }
    EXPECT_GE(moved, tank.GetFishCount() - 1);

    Fw::D3DInterface& renderer = *display.GetRenderer();
    ASSERT_TRUE(renderer.BeginFrame(nullptr, kTankWater));
    {
        Graphics g(&renderer);
        Tesk::SGxWidgetBase widget;
        widget.DrawNodeTree(g, &tank);
    }
    renderer.EndFrame();
    const auto frame = ReadBackTank(renderer);
    ASSERT_TRUE(frame);
    TestSupport::ExpectNearGolden(*frame, "scenes/cellar_aquarium.png", 6, 40);
    // The tank's files are all there: nothing was reported.
    for (const Plat::FakeMessageBox::Box& box : boxes.Boxes()) {
        ADD_FAILURE() << box.text;
    }
}

} // namespace
