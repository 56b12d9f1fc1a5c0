// The demo's key played through the belt pack: a click takes it from the yard's boat and it flies
// into the pack; after a restart it is still there, is taken out into the hand and opens the study's
// drawer, which uses it up; after another restart the pack stays empty and the drawer open. The oil
// can, shown once the drawer is open, flies into the pack as well and is carried out of it onto the
// lamp, which refuses it while it still lacks its gear.

#include "LighthouseFixture.h"

#include "game/GAME/GameObj_SelectionManager.h"
#include "game/GAME/HookInterface.h"
#include "game/GAME/Selected_Obj.h"
#include "game/GameObjects/GameObjectPro.h"
#include "game/InLevel/BPI_Selectable.h"
#include "game/Inventory/BeltPackItemInfo.h"
#include "game/Inventory/BeltPackRecord.h"
#include "game/Inventory/BeltPackWidgetManager.h"
#include "game/Profile/LocationRecord.h"
#include "velk/_tesk/properties/AppProps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Tesk::BeltPackWidget;
using Tesk::ItemSlot;

// The location's click filter as the packs meet it in a level that shows no popup: it leaves every
// click to them.
struct LighthouseHook : HookInterface {
    bool MouseHook(int, int, int, int, int) override { return false; }
    std::string GetLocationName() const override { return "lighthouse"; }
    bool IsHoverBlocked(const Fw::Widget*) const override { return false; }
};

// The lighthouse as the in-level screen puts it together: its levels, its belt packs and the hand
// that both serve, with the carried belt-pack item kept in step with the hand every frame.
class PlayedLighthouse {
public:
    PlayedLighthouse()
    {
        EXPECT_TRUE(LoadBeltPackItems("./locations/BeltPackItems.xml", "lighthouse"));
        packs.SetupBeltPacks(&hook, "lighthouse");
        for (Level_Board* level : { &levels.Yard(), &levels.Study() }) {
            level->GetSelectionManager().AttachToHand(&hand);
            level->GetSelectionManager().SetEnabled(true);
        }
        Frame(); // the packs fill from the saved contents
    }

    BeltPackWidget& Pack() { return *packs.GetPacks().at(0); }
    // One frame of 10 ms.
    void Frame()
    {
        for (const auto& pack : packs.GetPacks()) {
            pack->Advance(1);
        }
        carried.Update(0.01f, packs, hand);
    }
    // The pointer onto (x, y) of the level, a step of its hover, and a left click there.
    Selectable* Click(Level_Board& level, float x, float y)
    {
        GameObj_SelectionManager& pointer = level.GetSelectionManager();
        pointer.MouseMove(x, y);
        pointer.UpdateHover();
        Selectable* hovered = pointer.GetHoveredIfEnabled();
        pointer.MouseDown();
        EXPECT_TRUE(pointer.MouseUp(x, y, 0));
        return hovered;
    }
    // The pointer into the pack over its first slot, a frame for the hover, and a left click.
    void ClickFirstSlot()
    {
        BeltPackWidget& pack = Pack();
        const Vector3 slot = pack.GetSlotPosition(0);
        const int x = static_cast<int>(slot.x) - pack.GetRect().mX;
        const int y = static_cast<int>(slot.y) - pack.GetRect().mY;
        pack.OnMouseMove(x, y);
        pack.MouseEnter();
        Frame();
        pack.MouseUp(x, y, 0, 1);
        pack.MouseLeave();
    }
    // Whether the key still lies in the yard; a taken key leaves it for good.
    bool KeyOnTheBoat()
    {
        return levels.Yard().FindGameObject("yard.key") != levels.Yard().GetObjects().end();
    }
    void Save()
    {
        packs.SaveState();
        levels.Save();
    }

    BPI_Selectable carried;
    Selected_Obj hand;
    LighthouseLevels levels;
    LighthouseHook hook;
    Tesk::BeltPackWidgetManager packs;
};

class DemoKeyInBeltPackTest : public LighthouseTest {
protected:
    DemoKeyInBeltPackTest()
        : LighthouseTest("DemoKeyInBeltPackTest")
    {
        GetBeltPackItems().clear();
        SetAppProps(&props);
        EXPECT_EQ(props.LoadAll("./localized/en/"), Velk::AppProps::BaseFile::Read);
    }
    ~DemoKeyInBeltPackTest() override
    {
        SetAppProps(nullptr);
        GetBeltPackItems().clear();
    }

    // The items of the lighthouse's working list, as "id×count".
    static std::vector<std::string> Held()
    {
        std::vector<std::string> held;
        for (const BeltPackItemEntry& e : GetBeltPackLocationRecord("lighthouse").LiveBeltPackItems) {
            held.push_back(GetBeltPackItem(e.item).id + "x" + std::to_string(e.count));
        }
        return held;
    }

    Velk::AppProps props;
};

TEST_F(DemoKeyInBeltPackTest, TheYardKeyFliesIntoThePackSurvivesARestartAndOpensTheDrawer)
{
    {
        PlayedLighthouse lighthouse;
        auto& key = dynamic_cast<GameObjectPro&>(lighthouse.levels.Object("yard.key"));
        const Selectable::Position boat = key.GetPos();
        // Only the key's own pixels take it: the clear corner of its picture is the boat.
        EXPECT_FALSE(key.HitTest(858, 592));
        EXPECT_EQ(lighthouse.Click(lighthouse.levels.Yard(), 880, 600), &key);
        EXPECT_TRUE(key.IsDone());
        EXPECT_EQ(Held(), (std::vector<std::string> { "keyx1" }));

        // It pops up where it lay on the boat, then flies into the first slot.
        lighthouse.Frame();
        BeltPackWidget& pack = lighthouse.Pack();
        ASSERT_EQ(pack.GetImpl().slots.size(), 1u);
        const ItemSlot& slot = pack.GetImpl().slots[0];
        ASSERT_TRUE(slot.animations);
        EXPECT_FLOAT_EQ(slot.animations->itemNode->position.x, boat.x);
        EXPECT_FLOAT_EQ(slot.animations->itemNode->position.y, boat.y);
        int frames = 1;
        for (; slot.present == 0 && frames < 300; ++frames) {
            lighthouse.Frame();
        }
        // The appear takes 0.8 s, then the first flight from the boat crosses at 1500 pixels a second.
        const Vector3 into = pack.GetSlotPosition(0);
        const float flight = std::hypot(into.x - boat.x, into.y - boat.y) / 1500.0f;
        EXPECT_NEAR(frames, (0.8f + flight) * 100.0f, 2.0f);
        EXPECT_EQ(slot.present, 1);
        EXPECT_EQ(slot.total, 1);
        EXPECT_EQ(slot.itemNode->position, pack.GetSlotPosition(0));
        lighthouse.Save();
    }
    Restart();
    {
        PlayedLighthouse lighthouse;
        EXPECT_FALSE(lighthouse.KeyOnTheBoat());
        // Back in its slot at once, with no flight.
        BeltPackWidget& pack = lighthouse.Pack();
        ASSERT_EQ(pack.GetImpl().slots.size(), 1u);
        const ItemSlot& slot = pack.GetImpl().slots[0];
        EXPECT_EQ(GetBeltPackItem(slot.item).id, "key");
        EXPECT_EQ(slot.present, 1);
        EXPECT_FALSE(slot.animations);
        EXPECT_EQ(slot.itemNode->position, pack.GetSlotPosition(0));

        // Taken out of the pack, the key reaches the hand on the next frame.
        lighthouse.ClickFirstSlot();
        EXPECT_TRUE(pack.HasTakenItem());
        lighthouse.Frame();
        ASSERT_EQ(lighthouse.hand.GetSelected(), &lighthouse.carried);
        EXPECT_EQ(lighthouse.carried.GetName(), "BeltPack.key");

        // The drawer takes it, opens and uses it up; the hand empties on the next frame.
        auto& drawer = dynamic_cast<GameObjectPro&>(lighthouse.levels.Object("study.drawer"));
        GameObj_SelectionManager& study = lighthouse.levels.Study().GetSelectionManager();
        study.MouseMove(360, 575);
        study.UpdateHover();
        EXPECT_TRUE(lighthouse.hand.mApply);
        EXPECT_EQ(lighthouse.Click(lighthouse.levels.Study(), 360, 575), &drawer);
        EXPECT_EQ(drawer.GetStateText(), "[2]open");
        EXPECT_TRUE(Held().empty());
        lighthouse.Frame();
        EXPECT_TRUE(pack.GetImpl().slots.empty());
        EXPECT_FALSE(pack.HasTakenItem());
        EXPECT_EQ(lighthouse.hand.GetSelected(), nullptr);
        lighthouse.Save();
    }
    Restart();
    PlayedLighthouse lighthouse;
    EXPECT_TRUE(Held().empty());
    EXPECT_TRUE(lighthouse.Pack().GetImpl().slots.empty());
    EXPECT_EQ(lighthouse.levels.Object("study.drawer").GetStateText(), "[2]open");
    EXPECT_FALSE(lighthouse.KeyOnTheBoat());
    // The demo's lines for the key read without complaint.
    for (const auto& box : boxes.Boxes()) {
        EXPECT_EQ(box.text.find("BeltPack"), std::string::npos) << box.text;
    }
}

TEST_F(DemoKeyInBeltPackTest, TheDrawersOilCanGoesIntoThePackAndTheBareLampRefusesIt)
{
    PlayedLighthouse lighthouse;
    auto& can = lighthouse.levels.Object("study.oil_can");
    EXPECT_TRUE(can.mLinksPending) << "the can lies in the locked drawer";
    lighthouse.levels.Object("study.drawer").SetStateByName("open"); // as the key opens it
    EXPECT_FALSE(can.mLinksPending) << "the open drawer shows the can";
    Selectable* hit = lighthouse.Click(lighthouse.levels.Study(), 470, 545);
    EXPECT_EQ(hit, dynamic_cast<Selectable*>(&can))
        << (hit ? dynamic_cast<GameObject*>(hit)->GetName() : "none");
    EXPECT_TRUE(can.IsDone());
    EXPECT_EQ(Held(), (std::vector<std::string> { "oil_canx1" }));
    lighthouse.Frame();
    ASSERT_EQ(lighthouse.Pack().GetImpl().slots.size(), 1u);
    for (int frame = 0; frame < 300 && lighthouse.Pack().GetImpl().slots.at(0).present == 0; ++frame)
        lighthouse.Frame();
    ASSERT_EQ(lighthouse.Pack().GetImpl().slots.at(0).present, 1);

    // The lamp still lacks its gear and lens: the clockwork takes the click, the lamp stays dark
    // and the can is not used up.
    Level_Board& lampRoom = lighthouse.levels.Level("lamp_room");
    lampRoom.GetSelectionManager().AttachToHand(&lighthouse.hand);
    lampRoom.GetSelectionManager().SetEnabled(true);
    lighthouse.ClickFirstSlot();
    lighthouse.Frame();
    ASSERT_EQ(lighthouse.hand.GetSelected(), &lighthouse.carried);
    EXPECT_EQ(lighthouse.carried.GetName(), "BeltPack.oil_can");
    auto& clockwork = dynamic_cast<GameObjectPro&>(lighthouse.levels.Object("lamp_room.lamp_clockwork"));
    EXPECT_EQ(lighthouse.Click(lampRoom, 512, 320), &clockwork);
    EXPECT_FALSE(clockwork.IsDone());
    EXPECT_FALSE(lighthouse.levels.Object("lamp_room.lamp").IsDone());
    EXPECT_TRUE(lighthouse.levels.Object("lamp_room.lamp").mLinksPending);
    EXPECT_EQ(Held(), (std::vector<std::string> { "oil_canx1" })) << "the refused can was used up";
}

} // namespace
