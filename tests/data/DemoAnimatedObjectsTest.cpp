// The demo's animated objects: the yard's gulls load their flight from an anima-container file of
// the level, and their picture strip, bound to it, is drawn by the software renderer at two clock
// times; the lamp room's lamp holds its beam sweep, still until the lamp is done. Built as the
// location builds its levels, both show on their level's scene.

#include "game/App/AppTitles.h"
#include "game/App/GameApp.h"
#include "game/GAME/Level_Board.h"
#include "game/GAME/LocationInfo.h"
#include "game/GameObjects/BoardAnimaContainer.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeMessageBox.h"
#include "support/GoldenImage.h"
#include "support/ResourceFixtures.h"
#include "support/WorkingDirectory.h"
#include "velk/_tesk/anima/AnimaClock.h"
#include "velk/_tesk/anima/AnimaContainer.h"
#include "velk/_tesk/scene/SGxWidget.h"
#include "velk/core/Debug.h"
#include "velk/framework/image/ImageLib.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/render/SoftwareRender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using MemoryImagePtr = boost::intrusive_ptr<Fw::MemoryImage>;

class DemoAnimatedObjectsTest : public ::testing::Test {
protected:
    DemoAnimatedObjectsTest() { work.files.SetExternalSearch(true); }

    // The objects of one level of the lighthouse, loaded as the location loads them.
    void LoadLevel(Level_Board& level, const std::string& path)
    {
        LocationInfo lighthouse { 0 };
        ASSERT_TRUE(lighthouse.Load("./locations/", "lighthouse"));
        const auto entry = std::find_if(lighthouse.Levels.begin(), lighthouse.Levels.end(),
            [&path](const LocationLevelEntry& level) { return level.Path == path; });
        ASSERT_NE(entry, lighthouse.Levels.end());
        ASSERT_TRUE(level.GetSettings().Init(lighthouse, *entry, level.GetObjects()));
        for (const GameObjectPtr& object : level.GetObjects()) {
            object->Load(&level);
        }
    }
    // The level as the location builds it, with its objects' visuals.
    static std::unique_ptr<Level_Board> BuildLevel(const std::string& path)
    {
        LocationInfo lighthouse { 0 };
        EXPECT_TRUE(lighthouse.Load("./locations/", "lighthouse"));
        const auto entry = std::find_if(lighthouse.Levels.begin(), lighthouse.Levels.end(),
            [&path](const LocationLevelEntry& level) { return level.Path == path; });
        auto level = std::make_unique<Level_Board>(nullptr, lighthouse, *entry, nullptr);
        level->Load(nullptr);
        return level;
    }
    // The named object of the level, which has that one anima, with its root on the level's scene.
    static GameAnimaPtr ShownAnima(
        Level_Board& level, const std::string& name, const std::string& id, GameObject*& owner)
    {
        GameAnimaPtr anima = OnlyAnima(level, name, id, &owner);
        const auto& children = level.GetSceneGroup()->GetChildren();
        EXPECT_TRUE(owner == nullptr
            || std::find(children.begin(), children.end(), owner->GetRoot()) != children.end())
            << name << " is not on the scene";
        return anima;
    }
    // The one anima of the named object of the loaded level, with its own container; null (failed)
    // otherwise. owner, when given, receives the object.
    static GameAnimaPtr OnlyAnima(
        Level_Board& level, const std::string& name, const std::string& id, GameObject** owner = nullptr)
    {
        const auto object = std::find_if(level.GetObjects().begin(), level.GetObjects().end(),
            [&name](const GameObjectPtr& object) { return object->GetName() == name; });
        if (object == level.GetObjects().end() || (*object)->GetAnimas().size() != 1) {
            ADD_FAILURE() << name << " is missing or has not one anima";
            return nullptr;
        }
        if (owner) {
            *owner = object->get();
        }
        const GameAnimaPtr anima = (*object)->GetAnimas().front();
        EXPECT_EQ(anima->GetId(), id);
        EXPECT_TRUE(anima->container);
        return anima->container ? anima : nullptr;
    }
    // Advances the anima clock by steps of 0.1 s, then draws the node into a 1024 x 160 picture.
    MemoryImagePtr DrawAfter(const Tesk::SGxNodePtr& root, int steps)
    {
        for (int i = 0; i <= steps; ++i) {
            clock.Advance(100);
            TickAnimaClock();
            widget.sceneTime = 10;
            Graphics quiet(nullptr);
            widget.DrawNodeTree(quiet, root.get());
        }
        MemoryImagePtr target(new Fw::MemoryImage);
        target->Create(1024, 160);
        Fw::MemoryImageRender render(*target);
        Graphics g(&render);
        widget.DrawNodeTree(g, root.get());
        return target;
    }

    Plat::FakeClock clock { 5000 };
    Plat::FakeMessageBox boxes;
    TestSupport::ResourceWorkspace work { "DemoAnimatedObjectsTest" };
    Tesk::SGxWidgetBase widget;
};

TEST_F(DemoAnimatedObjectsTest, TheGullsFlyFromTheirAnimaContainerFile)
{
    SetAppTitle("Yard");
    GameApp app;
    const TestSupport::WorkingDirectory demo(QUORVIN_BINARY_DIR "/data/demo-staged");
    Level_Board level("yard", nullptr);
    LoadLevel(level, "yard");
    GameObject* gulls = nullptr;
    const GameAnimaPtr flight = OnlyAnima(level, "yard.gulls", "flight", &gulls);
    ASSERT_TRUE(flight);
    EXPECT_TRUE(flight->IsRunning()); // auto_play

    Fw::ImagePtr strip(new Fw::MemoryImage);
    ASSERT_TRUE(ImageLib::LoadImageWithAlpha(*strip, "images/scenes/gulls.png", false, "!"));
    AnimaInfo info;
    info.cols = 3;
    info.x = 720.0f;
    info.y = 100.0f;
    const BoardAnimaPtr anima(new BoardAnima(info, strip));
    gulls->SetVisual(new BoardAnimaContainer(anima));
    flight->SetTime(0.0f);

    TestSupport::ExpectMatchesGolden(*DrawAfter(gulls->GetRoot(), 0), "scenes/yard_gulls_0s.png");
    TestSupport::ExpectMatchesGolden(*DrawAfter(gulls->GetRoot(), 24), "scenes/yard_gulls_2.5s.png");
    Debug::FlushLog();
    const std::string log = work.log.Content();
    for (const char* complaint : { "does not open", "names no node", "left out", "Unknown" }) {
        EXPECT_EQ(log.find(complaint), std::string::npos) << complaint << " in\n" << log;
    }
}

TEST_F(DemoAnimatedObjectsTest, TheLampHoldsItsBeamSweepUntilItIsDone)
{
    SetAppTitle("Lamp room");
    GameApp app;
    const TestSupport::WorkingDirectory demo(QUORVIN_BINARY_DIR "/data/demo-staged");
    Level_Board level("lamp_room", nullptr);
    LoadLevel(level, "lamp_room");
    const GameAnimaPtr beam = OnlyAnima(level, "lamp_room.lamp", "beam");
    ASSERT_TRUE(beam);
    EXPECT_EQ(beam->container->animas.size(), 2u);
    EXPECT_FALSE(beam->IsRunning());
}

TEST_F(DemoAnimatedObjectsTest, TheYardShowsTheGullsFlyingOnTheirPictureStrip)
{
    SetAppTitle("Yard");
    GameApp app;
    const TestSupport::WorkingDirectory demo(QUORVIN_BINARY_DIR "/data/demo-staged");
    const std::unique_ptr<Level_Board> level = BuildLevel("yard");
    GameObject* gulls = nullptr;
    const GameAnimaPtr flight = ShownAnima(*level, "yard.gulls", "flight", gulls);
    ASSERT_TRUE(flight);
    flight->SetTime(0.0f);
    TestSupport::ExpectMatchesGolden(*DrawAfter(gulls->GetRoot(), 0), "scenes/yard_gulls_0s.png");
    TestSupport::ExpectMatchesGolden(*DrawAfter(gulls->GetRoot(), 24), "scenes/yard_gulls_2.5s.png");
}

TEST_F(DemoAnimatedObjectsTest, TheLampRoomShowsTheBeamTurningOnceTheLampIsDone)
{
    SetAppTitle("Lamp room");
    GameApp app;
    const TestSupport::WorkingDirectory demo(QUORVIN_BINARY_DIR "/data/demo-staged");
    const std::unique_ptr<Level_Board> level = BuildLevel("lamp_room");
    GameObject* lamp = nullptr;
    ASSERT_TRUE(ShownAnima(*level, "lamp_room.lamp", "beam", lamp));
    // The beam's band of the screen (y 256 to 384) moved up into the picture drawn.
    const Tesk::SGxNodePtr band(new Tesk::SGxPosition(lamp->GetRoot(), 0.0f, -240.0f, 0.0f));
    const auto pixels = [](const MemoryImagePtr& image) {
        const std::uint32_t* bits = image->LockBits(true);
        std::vector<std::uint32_t> copy(bits, bits + 1024 * 160);
        image->UnlockBits();
        return copy;
    };
    const auto still = pixels(DrawAfter(band, 0));
    EXPECT_NE(std::count(still.begin(), still.end(), 0u), 1024 * 160); // the beam shows
    EXPECT_EQ(still, pixels(DrawAfter(band, 3)));
    lamp->BecomeDone(); // its Done reaction plays the beam
    const auto turning = pixels(DrawAfter(band, 0));
    EXPECT_NE(turning, pixels(DrawAfter(band, 3)));
}

// The lamp's glow is an object of its own shown as a particle system: still while the lamp stands,
// warm light rising off the lens once the lamp is done.
TEST_F(DemoAnimatedObjectsTest, TheLampRoomGlowsOnceTheLampIsDone)
{
    SetAppTitle("Lamp room");
    GameApp app;
    const TestSupport::WorkingDirectory demo(QUORVIN_BINARY_DIR "/data/demo-staged");
    const std::unique_ptr<Level_Board> level = BuildLevel("lamp_room");
    const auto find = [&level](const std::string& name) {
        const auto found = level->FindGameObject(name);
        return found == level->GetObjects().end() ? nullptr : found->get();
    };
    GameObject* lamp = find("lamp_room.lamp");
    GameObject* glow = find("lamp_room.lamp_glow");
    ASSERT_NE(lamp, nullptr);
    ASSERT_NE(glow, nullptr);
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Boxes().front().text;
    for (const GameObjectPtr& object : level->GetObjects()) // in their first states, as the level starts
        object->PreStart();
    // The glow's band of the screen (y 220 to 380) moved up into the picture drawn; the lamp's own
    // beam is left out, so that only the glow can change the lens's place.
    level->GetSceneGroup()->RemoveChild(lamp->GetRoot().get());
    const Tesk::SGxNodePtr band(new Tesk::SGxPosition(level->GetSceneGroup(), 0.0f, -220.0f, 0.0f));
    const auto lens = [](const MemoryImagePtr& image) {
        const std::uint32_t* bits = image->LockBits(true);
        std::vector<std::uint32_t> copy;
        for (int y = 20; y < 140; ++y)
            copy.insert(copy.end(), bits + y * 1024 + 452, bits + y * 1024 + 572);
        image->UnlockBits();
        return copy;
    };
    const auto standing = lens(DrawAfter(band, 0));
    EXPECT_EQ(standing, lens(DrawAfter(band, 10))) << "it glows while the lamp stands";
    lamp->BecomeDone();
    const auto turning = lens(DrawAfter(band, 10));
    long changed = 0;
    for (std::size_t i = 0; i < standing.size(); ++i)
        changed += standing[i] != turning[i] ? 1 : 0;
    EXPECT_GT(changed, 200) << "no glow once the lamp turns";
}

} // namespace
