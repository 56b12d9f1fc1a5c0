// The demo's lamp-room scene file, read from the staged demo files through the game's own
// resources, and drawn by the software renderer at three clock times.

#include "game/App/AppResources.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeMessageBox.h"
#include "support/GoldenImage.h"
#include "support/LogicalScreen.h"
#include "support/ResourceFixtures.h"
#include "support/WorkingDirectory.h"
#include "velk/_tesk/anima/AnimaClock.h"
#include "velk/_tesk/archive/LoaderXml.h"
#include "velk/_tesk/particles/ParticleRandom.h"
#include "velk/_tesk/resources/ResourceManager.h"
#include "velk/_tesk/scene/EngineRandom.h"
#include "velk/_tesk/scene/SGxNodeIO.h"
#include "velk/_tesk/scene/SGxSound.h"
#include "velk/_tesk/scene/SGxVisitor.h"
#include "velk/_tesk/scene/SGxWidget.h"
#include "velk/core/Debug.h"
#include "velk/core/Threads.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/render/SoftwareRender.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

using namespace Tesk;
using MemoryImagePtr = boost::intrusive_ptr<Fw::MemoryImage>;

class LampRoomSceneTest : public ::testing::Test {
protected:
    // The particles drawn come from the process-wide generators: each run starts them where the
    // game starts them, so that the pictures do not depend on what ran before in this process.
    LampRoomSceneTest()
    {
        work.files.SetExternalSearch(true);
        EngineRandom().seed = 1;
        ParticleGenerator().SetState(kParticleGeneratorSeed);
        SecondParticleGenerator().SetState(kSecondParticleGeneratorSeed);
    }

    // Advances the scene by steps of 0.1 s, drawing each step without a renderer as the game's
    // update-then-draw loop does, then draws it into a new picture.
    MemoryImagePtr DrawAfter(const SGxNodePtr& root, int steps)
    {
        for (int i = 0; i < steps; ++i) {
            Step();
            Graphics quiet(nullptr);
            widget.DrawNodeTree(quiet, root.get());
        }
        Step();
        MemoryImagePtr target(new Fw::MemoryImage);
        target->Create(kScreenWidth, kScreenHeight);
        Fw::MemoryImageRender render(*target);
        Graphics g(&render);
        widget.DrawNodeTree(g, root.get());
        return target;
    }
    std::string Log() const
    {
        Debug::FlushLog();
        return work.log.Content();
    }

    Plat::FakeClock clock { 5000 };
    // The software renderer draws no shapes: the primitives' fans are reported once and ignored.
    Plat::FakeMessageBox boxes { Plat::kMsgIgnore };
    TestSupport::ResourceWorkspace work { "LampRoomSceneTest" };
    SGxWidgetBase widget;

private:
    void Step()
    {
        clock.Advance(100);
        TickAnimaClock();
        widget.sceneTime = 10;
    }
};

TEST_F(LampRoomSceneTest, LoadsWithoutComplaintAndMatchesTheExpectedPictures)
{
    const TestSupport::WorkingDirectory demo(QUORVIN_BINARY_DIR "/data/demo-staged");
    AppResources resources(&work.sounds);
    ASSERT_TRUE(resources.InitResources()) << resources.GetManager()->GetErrorText();
    LoadProgress progress;
    std::atomic<bool> stop { false };
    progress.Bind(stop, 0, resources.CountGameResources());
    ASSERT_TRUE(resources.LoadGameResources(progress)) << resources.GetManager()->GetErrorText();
    progress.Unbind();

    VFS::LoaderXml loader("scenes/lamp_room.xml");
    ASSERT_FALSE(loader.HasError()) << loader.GetErrorText();
    SGxNodePtr root;
    ASSERT_TRUE(VFS::Load(loader, root, resources.GetManager()->GetImpl()));
    const std::string log = Log();
    EXPECT_NE(log.find("  Load( scenes/lamp_room.xml, Tesk::SGxNodePtr& ) OK"), std::string::npos) << log;
    for (const char* complaint :
        { "could not be loaded", "Unknown", "names no node", "not found", "Assertion" })
        EXPECT_EQ(log.find(complaint), std::string::npos) << complaint << " in\n" << log;

    // What the game reaches by name.
    for (const char* path :
        { "LampRoom/Lamp/Gear", "LampRoom/Lamp/Beam", "LampRoom/Spray", "LampRoom/Dust", "LampRoom/Caption" })
        EXPECT_NE(root->Find<SGxPosition>(path), nullptr) << path;
    EXPECT_EQ(root->Find<SGxUserProps>("LampRoom/LevelProps")->props.Get<float>("BeamPeriod", 0), 2.0f);
    EXPECT_TRUE(root->Find<SGxAnimaControl>("LampRoom/Lamp/Gear")->control->IsPlaying());
    EXPECT_FALSE(root->Find<SGxAnimaControl>("LampRoom/Lamp/LensWarmth")->control->IsPlaying());
    const SGxAnimaControl* seaControl = root->Find<SGxAnimaControl>("LampRoom/Sea");
    ASSERT_NE(seaControl, nullptr);
    auto* sea = dynamic_cast<SGxSound*>(seaControl->child.get());
    ASSERT_NE(sea, nullptr);

    const struct {
        int steps; // 0.1 s each since the previous picture
        const char* fixture;
    } pictures[] = {
        { 0, "scenes/lamp_room_0s.png" },
        { 14, "scenes/lamp_room_1.5s.png" },
        { 25, "scenes/lamp_room_4s.png" },
    };
    for (const auto& picture : pictures) {
        MemoryImagePtr drawn = DrawAfter(root, picture.steps);
        TestSupport::ExpectMatchesGolden(*TestSupport::HalfSize(*drawn), picture.fixture);
    }
    EXPECT_TRUE(sea->playing);
}

} // namespace
