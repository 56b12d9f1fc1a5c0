// The demo's study drawer lock and the workbench's lens jigsaw, loaded from the staged demo: the
// lens goes together by dragging its pieces with the level's pointer controller, and the lock
// takes the key from the yard, carried out of the belt pack, into its slot.

#include "game/App/AppTitles.h"
#include "game/App/GameApp.h"
#include "game/GAME/GameObj_SelectionManager.h"
#include "game/GAME/Level_Board.h"
#include "game/GAME/LocationInfo.h"
#include "game/GAME/Selected_Obj.h"
#include "game/GameObjects/JigsawPuzzle_Obj.h"
#include "game/GameObjects/Key_Obj.h"
#include "platform/fake/FakeMessageBox.h"
#include "support/GameEventLog.h"
#include "support/ResourceFixtures.h"
#include "support/WorkingDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// The key from the yard, carried out of the belt pack.
class CarriedKey : public Selectable {
public:
    const std::string& GetName() const override { return name; }
    bool CanSelect(const SelectionPointerState&) override { return false; }
    float GetZ() override { return 0; }

    std::string name = "BeltPack.key";
};

class DemoLockAndLensTest : public ::testing::Test {
protected:
    DemoLockAndLensTest()
    {
        SetAppTitle("Lighthouse");
        work.files.SetExternalSearch(true);
    }
    ~DemoLockAndLensTest() override { SetAppTitle(""); }

    // One level of the lighthouse with its objects loaded, registered and given their pictures.
    Level_Board& LoadLevel(const std::string& path)
    {
        level = std::make_unique<Level_Board>(path, nullptr);
        LocationInfo lighthouse { 0 };
        EXPECT_TRUE(lighthouse.Load("./locations/", "lighthouse"));
        const auto entry = std::find_if(lighthouse.Levels.begin(), lighthouse.Levels.end(),
            [&path](const LocationLevelEntry& level) { return level.Path == path; });
        EXPECT_NE(entry, lighthouse.Levels.end());
        EXPECT_TRUE(level->GetSettings().Init(lighthouse, *entry, level->GetObjects()));
        for (const GameObjectPtr& object : level->GetObjects()) {
            object->Load(level.get());
        }
        level->AttachObjects();
        level->BuildObjects(nullptr);
        level->GetSelectionManager().SetEnabled(true);
        return *level;
    }
    JigsawPuzzle_Obj& Piece(const std::string& name)
    {
        return dynamic_cast<JigsawPuzzle_Obj&>(*level->GetSelectionManager().FindByName("workbench." + name));
    }
    // Presses on the middle of the piece, drags it in two steps to where it lies by offset from
    // the other piece, give or take (jx, jy), and lets go.
    void DragNextTo(const std::string& name, const std::string& other, float ox, float oy, float jx, float jy)
    {
        GameObj_SelectionManager& manager = level->GetSelectionManager();
        const Fw::TRect<int> rect = Piece(name).GetRect();
        const float x = static_cast<float>(rect.mX + rect.mWidth / 2) - manager.GetOffsetX();
        const float y = static_cast<float>(rect.mY + rect.mHeight / 2) - manager.GetOffsetY();
        const float dx = Piece(other).GetPos().x + ox + jx - Piece(name).GetPos().x;
        const float dy = Piece(other).GetPos().y + oy + jy - Piece(name).GetPos().y;
        manager.MouseMove(x, y);
        manager.UpdateHover();
        manager.MouseDown();
        manager.MouseDrag(x + dx / 2, y + dy / 2);
        manager.MouseDrag(x + dx, y + dy);
        manager.MouseUp(x + dx, y + dy, 0);
    }
    // The pieces lie as the assembled lens, taking lens_1 as the reference.
    void ExpectAssembled()
    {
        const Selectable::Position first = Piece("lens_1").GetPos();
        const struct {
            const char* name;
            float x;
            float y;
        } places[] = { { "lens_2", 120, 0 }, { "lens_3", 0, 116 }, { "lens_4", 120, 116 } };
        for (const auto& place : places) {
            EXPECT_FLOAT_EQ(Piece(place.name).GetPos().x, first.x + place.x) << place.name;
            EXPECT_FLOAT_EQ(Piece(place.name).GetPos().y, first.y + place.y) << place.name;
            EXPECT_EQ(Piece(place.name).GetConnected().size(), 3u) << place.name;
        }
    }
    int LensMended() const
    {
        return static_cast<int>(std::count_if(events.begin(), events.end(),
            [](const std::string& line) { return line.rfind("ChangeState study.bench_lens", 0) == 0; }));
    }

    Plat::FakeMessageBox boxes;
    TestSupport::ResourceWorkspace work { "DemoLockAndLensTest" };
    GameApp app;
    const TestSupport::WorkingDirectory demo { QUORVIN_BINARY_DIR "/data/demo-staged" };
    std::unique_ptr<Level_Board> level;
    TestSupport::Log events;
    TestSupport::HearAll<GameEvent_ChangeState, GameEvent_setDone> hear { events };
};

TEST_F(DemoLockAndLensTest, TheWorkbenchLensGoesTogetherByDragging)
{
    LoadLevel("workbench");
    for (const char* name : { "lens_1", "lens_2", "lens_3", "lens_4" }) {
        EXPECT_EQ(Piece(name).GetRect().mWidth, 120) << name; // its picture
    }
    DragNextTo("lens_2", "lens_1", 120, 0, 5, -4);
    EXPECT_EQ(Piece("lens_1").GetConnected().size(), 1u);
    DragNextTo("lens_3", "lens_1", 0, 116, -7, 3);
    DragNextTo("lens_4", "lens_3", 120, 0, 50, 0); // too far off: stays loose
    EXPECT_TRUE(Piece("lens_4").GetConnected().empty());
    EXPECT_EQ(LensMended(), 0);
    DragNextTo("lens_4", "lens_3", 120, 0, 30, -25); // dropped near its place: snaps into it
    ExpectAssembled();
    EXPECT_EQ(LensMended(), 1);
}

TEST_F(DemoLockAndLensTest, TheStudyDrawerLockTakesTheKey)
{
    Level_Board& study = LoadLevel("study");
    auto& lock = dynamic_cast<Key_Obj&>(*study.GetSelectionManager().FindByName("study.drawer_lock"));
    lock.LoadVisibility();
    ASSERT_EQ(lock.mCircles.size(), 1u);
    EXPECT_NE(lock.mCircles[0].outline->image, nullptr);
    EXPECT_NE(lock.mCircles[0].placed->image, nullptr);

    CarriedKey key;
    Selected_Obj hand;
    GameObj_SelectionManager& manager = study.GetSelectionManager();
    manager.AttachToHand(&hand);
    hand.Select(&key);
    Send(GameEvent_isSelected { "BeltPack.key", true });
    lock.Update(1.0f);
    EXPECT_GT(lock.mGlow, 0.0f); // the ring unfolds while the key is carried
    manager.MouseMove(540, 560);
    manager.UpdateHover();
    EXPECT_EQ(manager.GetHoveredIfEnabled(), &lock);
    EXPECT_TRUE(manager.MouseUp(540, 560, 0));
    EXPECT_EQ(lock.mCircles[0].state, 1);
    EXPECT_NE(std::find(events.begin(), events.end(), "setDone BeltPack.key from "), events.end());
    manager.Detach();
}

} // namespace
