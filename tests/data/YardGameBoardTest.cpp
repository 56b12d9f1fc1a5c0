// The demo's yard inside the in-level screen: the screen built on a loading thread while the main
// thread keeps drawing, attached, past its start veil, then drawn by the software renderer (against the
// yard's expected picture) and by the OpenGL device offscreen, read back and compared with the software
// frame. The location that builds the yard stands in for the location code here.

#include "game/App/AppTitles.h"
#include "game/App/FrameShots.h"
#include "game/GAME/Level_Board.h"
#include "game/GAME/LocationBoard.h"
#include "game/GAME/LocationInfo.h"
#include "game/GameObjects/CISpyObj.h"
#include "game/InLevel/Game_Board.h"
#include "game/Profile/ProfileManager.h"
#include "platform/fake/FakeMessageBox.h"
#include "support/DeviceFixtures.h"
#include "support/GoldenImage.h"
#include "support/ImageFixtures.h"
#include "support/LogicalScreen.h"
#include "support/OffscreenVideo.h"
#include "support/ResourceFixtures.h"
#include "support/WorkingDirectory.h"
#include "velk/core/Threads.h"
#include "velk/framework/display/DDInterface.h"
#include "velk/framework/image/ImageLibDecoders.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/render/SoftwareRender.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace YardGameBoardTest {

namespace {

// Registered while the program's globals are initialised, so that it is in place before the tests
// run; Google Test owns the object and deletes it.
const testing::Environment* const gVideo = testing::AddGlobalTestEnvironment(new TestSupport::OffscreenVideo);

// The lighthouse with the yard as its only level: built with the location, shown at its start.
class YardLighthouse : public LocationBoard {
public:
    // When the location cannot be read or lists no level, yard stays null; the other methods here
    // allow for that. The emptiness check must come before Levels[0] is used.
    YardLighthouse(const std::string& name, LoadProgress& progress)
        : LocationBoard(name)
        , info(0)
    {
        if (!info.Load("./locations/", name) || info.Levels.empty())
            return;
        yard = std::make_unique<Level_Board>(this, info, info.Levels[0], &progress);
        yard->Load(&progress);
    }
    // The level is owned here but is also a child of another widget. It is taken out of that
    // parent before yard is destroyed, or the parent would keep a pointer to a deleted child.
    ~YardLighthouse() override
    {
        if (yard && yard->mParent)
            yard->mParent->RemoveChild(yard.get());
    }
    bool Start(LoadProgress*) override
    {
        if (!yard)
            return true;
        // Every hidden object is marked as listed, so none is left out by a choice of lines.
        for (const GameObjectPtr& object : yard->GetObjects()) {
            if (auto* spy = dynamic_cast<CISpyObj*>(object.get()))
                spy->mInList = true;
        }
        yard->SetBounds(0, 0, kScreenWidth, kScreenHeight);
        mBoard->AddChild(yard.get());
        return true;
    }
    Level_Board* GetActiveLevel() const override { return yard.get(); }
    Level_Board* GetCurrentLevel() const override { return yard.get(); }

    LocationInfo info;
    // Declared after info, so the level is destroyed before the info it was built from.
    std::unique_ptr<Level_Board> yard;
};

class YardBoard : public Game_Board {
protected:
    // Puts the single-level location in the place of the board's usual one, handing on the
    // progress so that loading the yard is counted.
    LocationBoard* CreateLocationBoard(const std::string& name, LoadProgress& progress) override
    {
        return new YardLighthouse(name, progress);
    }
};

class YardGameBoardTest : public ::testing::Test {
protected:
    YardGameBoardTest()
    {
        SetAppTitle("YardGameBoard");
        work.files.SetExternalSearch(true);
        screen.SetMouseMapping({ 0, 0, kScreenWidth, kScreenHeight }, { 0, 0, kScreenWidth, kScreenHeight });
    }

    ~YardGameBoardTest() override { SetAppTitle(""); }

    // Draws the whole widget tree into a new image on each call, so a frame kept by the caller is
    // not overwritten by the next one.
    boost::intrusive_ptr<Fw::MemoryImage> SoftwareFrame()
    {
        TestSupport::MemoryImagePtr target = TestSupport::MakeFilled(kScreenWidth, kScreenHeight, 0);
        Fw::MemoryImageRender render(*target);
        Graphics g(&render);
        screen.DrawWidgets(g);
        return target;
    }

    Plat::FakeMessageBox boxes { Plat::kMsgIgnore };
    TestSupport::ResourceWorkspace work { "YardGameBoardTest" };
    // Members are built in the order written: the profile holder comes after the change of folder,
    // and the screen comes last and is destroyed first.
    TestSupport::WorkingDirectory demo { QUORVIN_BINARY_DIR "/data/demo-staged" };
    ProfileManagerHolder holder { "Profiles.xml" };
    Fw::WidgetManager screen { nullptr };
};

TEST_F(YardGameBoardTest, BuiltOnALoadingThreadFadedInAndDrawn)
{
    YardBoard board;
    LoadProgress progress;
    std::atomic<bool> stop { false };
    std::atomic<bool> built { false };
    // A plain bool is enough: the loader writes it before it sets built, and the main thread reads
    // it only after the join.
    bool initialised = false;
    // Bound before the thread starts and unbound after it has ended, so the loader has the binding
    // for its whole run. Nothing here sets stop.
    progress.Bind(stop, 0, 0);
    std::thread loader([&] {
        initialised = board.Init("lighthouse", progress);
        built = true;
    });
    Fw::Widget loading;
    loading.SetBounds(0, 0, kScreenWidth, kScreenHeight);
    screen.AddChild(&loading);
    // Draws at least two frames even if the loader is done at once: with built already true,
    // frames 0 and 1 are drawn and the loop ends at 2. The board is not on the screen yet, so
    // these draws touch only the loading widget.
    for (int frame = 0; !built || frame < 2; ++frame) {
        SoftwareFrame();
        // The count done may run ahead of total by one at most: with a total of 10, 11 still
        // passes.
        EXPECT_LE(progress.done.load(), progress.total.load() + 1);
    }
    loader.join();
    progress.Unbind();
    ASSERT_TRUE(initialised);
    screen.RemoveChild(&loading);
    board.SetBounds(0, 0, kScreenWidth, kScreenHeight);
    screen.AddChild(&board);
    ASSERT_TRUE(board.mAttached);

    // The yard once the start veil has gone.
    for (int step = 0; step < 110; ++step)
        board.Advance(2.0f);
    // The 110 steps add up to 220, yet the veil's time must read 2, so it stops there instead of
    // running on.
    ASSERT_FLOAT_EQ(board.mStartVeilTime, 2.0f);
    const auto software = SoftwareFrame();
    TestSupport::ExpectMatchesGolden(*TestSupport::HalfSize(*software), "yard_board_golden.png");

    TestSupport::TestDisplayHost host;
    Fw::DDInterface display(host);
    if (!display.GetRenderer()->GetDevice()) {
        // The skip returns from the test, and board is destroyed before the fixture's screen, so
        // it has to leave the screen first.
        screen.RemoveChild(&board);
        GTEST_SKIP() << "no OpenGL context: " << display.mErrorText;
    }
    ASSERT_EQ(display.Init(nullptr, true), Fw::ResultOk) << display.mErrorText;
    Fw::D3DInterface& renderer = *display.GetRenderer();
    ASSERT_TRUE(renderer.BeginFrame(nullptr, 0xFF000000));
    {
        // The inner block ends the Graphics before the frame is ended.
        Graphics g(&renderer);
        screen.DrawWidgets(g);
    }
    renderer.EndFrame();
    const boost::intrusive_ptr<Fw::MemoryImage> shot = ReadBackFrame(renderer);
    ASSERT_TRUE(shot);
    // Written before the comparison, so that the device's picture is on disk even when it does not
    // match.
    ASSERT_TRUE(ImageLib::WritePNG(std::string(QUORVIN_BINARY_DIR) + "/yard_game_board_device.png", *shot));
    // The device and the software renderer agree within the rounding of their blends and filters.
    TestSupport::ExpectNearGolden(
        *TestSupport::HalfSize(*shot), "yard_board_golden.png", 12, 512 * 384 / 100);
    screen.RemoveChild(&board);
}

} // namespace

} // namespace YardGameBoardTest
