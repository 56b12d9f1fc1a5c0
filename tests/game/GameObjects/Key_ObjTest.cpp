/*
 * Exercises a key object, a ring of slots around a centre that takes carried items, using a level
 * written to disk as XML and loaded through the level's settings. The fixture builds a one-object
 * level and drives it with clicks through a selection manager and hand, with sent events and with
 * Update, then checks the object's fields and the logged events. Click points on slots come from
 * the object's own GetSlotPosition, whose geometry one test compares with separate trigonometry.
 * The last test builds its own level, with rings of no slots and of a thousand.
 */
#include "game/GameObjects/Key_Obj.h"

#include "game/App/AppTitles.h"
#include "game/App/GameApp.h"
#include "game/App/GroupImageBindings.h"
#include "game/GAME/GameObj_SelectionManager.h"
#include "game/GAME/Level_Board.h"
#include "game/GAME/LocationInfo.h"
#include "game/GAME/Selected_Obj.h"
#include "game/Profile/GameObjectRecord.h"
#include "platform/fake/FakeMessageBox.h"
#include "support/GameEventLog.h"
#include "support/ScopedLog.h"
#include "velk/framework/image/MemoryImage.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <string>
#include <vector>

namespace Key_ObjTest {

namespace {

// A picture of size × size pixels whose opaque pixels form a disc.
Fw::ImagePtr Disc(int size)
{
    boost::intrusive_ptr<Fw::MemoryImage> image(new Fw::MemoryImage);
    image->Create(size, size);
    std::uint32_t* bits = image->LockBits(false);
    const float r = size / 2.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = x + 0.5f - r;
            const float dy = y + 0.5f - r;
            // Each pixel is judged by its centre. For size 30 the radius is 15 and the corner
            // pixel lies at (-14.5, -14.5); its squared distance 420.5 exceeds 225, so it gets
            // alpha 0.
            bits[y * size + x] = dx * dx + dy * dy <= r * r ? 0xFFFFFFFFu : 0x00FFFFFFu;
        }
    }
    image->UnlockBits();
    return image;
}

// A carried thing of a given name.
class Item : public Selectable {
public:
    explicit Item(std::string name)
        : name(std::move(name))
    {
    }
    const std::string& GetName() const override { return name; }
    // An item only lends its name to the hand here and is no target for the pointer.
    bool CanSelect(const SelectionPointerState&) override { return false; }
    float GetZ() override { return 0; }

    std::string name;
};

constexpr float kPi = 3.14159265f;

// A key object centred on (500, 400) (its collision box) with offset (10, -20): ring centre
// (510, 380). Slots: the key, the coin and the ring of the level "yard"; coin and ring are
// interchangeable. A 40-pixel centre disc, 30-pixel slot discs.
class Key_ObjTest : public ::testing::Test {
protected:
    // The pictures and the XML must be in place before Init and LoadVisibility run, because the
    // object gets its slots and sprites from them.
    Key_ObjTest()
    {
        SetAppTitle("Key");
        centreImage = Disc(40);
        slotImage = Disc(30);
        gImageMenuCircleBig.store(centreImage.get());
        gImageMenuCircleSmall.store(slotImage.get());
        gImageMenuFound.store(slotImage.get());
        log.Dir().Write("loc/yard/gameobjects.xml", R"(<GameObjects>
  <GameObject name="lock" type="KeyObj" tooltip="LOCK" offset="10,-20" angle="x" step="fast">
    <Collision><CollisionRect rect="500,400,300,300"/></Collision>
    <State name="s"/>
    <Objects>
      <Object name="key" tooltip="KEY"><SetHintState name="key in"/></Object>
      <Object name="coin" path="coin" tooltip="COIN"/>
      <Object name="ring" path="ring" tooltip="RING"/>
    </Objects>
    <WrongObjects><Default><SetHintState name="wrong"/></Default></WrongObjects>
  </GameObject>
</GameObjects>)");
        // Directory plus the level name "yard" must lead to the folder where the XML was just
        // written.
        location.Name = "loc";
        location.Directory = log.Dir().Str() + "/loc/";
        EXPECT_TRUE(
            level.GetSettings().Init(location, { "yard", "", false, false, true }, level.GetObjects()));
        key = dynamic_cast<Key_Obj*>(level.GetObjects().at(0).get());
        key->LoadVisibility();
        manager.AttachToHand(&hand);
        manager.SetEnabled(true);
    }
    ~Key_ObjTest() override
    {
        // This body runs before the members are destroyed, so the globals drop their raw pointers
        // while centreImage and slotImage still hold the pictures.
        for (auto* slot : { &gImageMenuCircleBig, &gImageMenuCircleSmall, &gImageMenuFound }) {
            slot->store(nullptr);
        }
        SetAppTitle("");
    }

    // A left click at (x, y) carrying the item of that plain name; empty: nothing carried.
    bool ClickWith(const std::string& item, float x, float y)
    {
        // Slots store names with the level in front, so "key" has to be carried as "yard.key".
        Item carried("yard." + item);
        if (!item.empty()) {
            hand.Select(&carried);
        }
        // OnClick is given no coordinates; the pointer position reaches it through the manager, so
        // the move has to come first.
        manager.MouseMove(x, y);
        const bool taken = key->OnClick(manager, 0);
        // The carried item is a local of this call, so the hand must let go of it before the
        // return.
        hand.Deselect();
        return taken;
    }
    // One number per slot in ring order, 0 for empty and 1 for filled.
    std::vector<int> States() const
    {
        std::vector<int> states;
        for (const KeyCircle& circle : key->mCircles) {
            states.push_back(circle.state);
        }
        return states;
    }
    // Sets the fully open state directly. Getting there through Update at 40 a second would take
    // 255 / 40, or about 6.4 seconds of updates.
    void Unfold()
    {
        key->mOpened = true;
        key->mGlow = 255;
    }

    TestSupport::ScopedLog log { "Key_ObjTest" };
    Plat::FakeMessageBox boxes;
    GameApp app;
    Fw::ImagePtr centreImage;
    Fw::ImagePtr slotImage;
    LocationInfo location { 0 };
    Level_Board level { "yard", nullptr };
    Key_Obj* key = nullptr;
    Selected_Obj hand;
    GameObj_SelectionManager manager;
    TestSupport::Log events;
    // Declared after events because it writes into that log, and so it is destroyed first.
    TestSupport::HearAll<GameEvent_setDone, GameEvent_HintState> hear { events };
};

TEST_F(Key_ObjTest, ReadsItsRingAndGivesEverySlotItsNames)
{
    EXPECT_EQ(key->mAngle, 30); // not a number
    EXPECT_EQ(key->mRad, 103);
    EXPECT_FLOAT_EQ(key->mStep, 0.71f); // not a number
    EXPECT_FLOAT_EQ(key->GetCentre().x, 510.0f);
    EXPECT_FLOAT_EQ(key->GetCentre().y, 380.0f);
    ASSERT_EQ(key->mCircles.size(), 3u);
    EXPECT_EQ(key->mCircles[0].names, (std::set<std::string> { "yard.key" }));
    const std::set<std::string> either { "yard.coin", "yard.ring" };
    // Coin and ring each accept both names, which is what makes the fill order in the click tests
    // worth checking.
    EXPECT_EQ(key->mCircles[1].names, either);
    EXPECT_EQ(key->mCircles[2].names, either);
    // The outline and placed pictures are missing: the slot exists with empty sprites.
    EXPECT_EQ(key->mCircles[1].outline->image, nullptr);
    EXPECT_EQ(key->mCircles[1].found->image, slotImage);
}

TEST_F(Key_ObjTest, TheRingGrowsTurnsAndWidensFromFoldedToOpen)
{
    struct Case {
        float glow;
        int slot;
        float degrees; // direction from straight up, clockwise
        float radius;
    };
    // The slot spacing is held in radians: 0.71 is about 40.7 degrees, so slot 2 of the open ring
    // stands at 30 + 81.4 = 111.4 degrees.
    const float step = 0.71f * 180.0f / kPi;
    for (const Case& c : { Case { 255, 0, 30, 103 }, Case { 255, 2, 30 + 2 * step, 103 },
             Case { 0, 0, 30 - 117, 25 }, Case { 0, 1, 30 + step - 117, 25 } }) {
        const Key_Obj::Point at = key->GetSlotPosition(c.slot, c.glow);
        // Taking off 90 degrees turns "clockwise from straight up" into an angle from the x axis
        // with y pointing down. Folded slot 0 is at 30 - 117 = -87 degrees with radius 25, which
        // puts it almost straight left of the centre, near (485.0, 378.7).
        const float a = (c.degrees - 90.0f) * kPi / 180.0f;
        EXPECT_NEAR(at.x, 510.0f + c.radius * std::cos(a), 0.01f) << c.glow << " " << c.slot;
        EXPECT_NEAR(at.y, 380.0f + c.radius * std::sin(a), 0.01f) << c.glow << " " << c.slot;
    }
    EXPECT_FLOAT_EQ(Key_Obj::Unfold(0), 0.35f);
    EXPECT_FLOAT_EQ(Key_Obj::Unfold(255), 1.0f);
}

TEST_F(Key_ObjTest, UnfoldsWhileItsItemIsCarriedAndFoldsAgain)
{
    GameEvent_isSelected carried { "yard.ring", true };
    Send(carried);
    key->Update(1.0f); // CircleSpeed 40 a second
    EXPECT_FLOAT_EQ(key->mGlow, 40.0f);
    // Letting go of an item that no slot takes must not clear the carried flag set by the ring.
    Send(GameEvent_isSelected { "yard.other", false });
    EXPECT_TRUE(key->mItemCarried);
    Send(GameEvent_isSelected { "yard.ring", false });
    key->Update(0.5f);
    EXPECT_FLOAT_EQ(key->mGlow, 20.0f);
    // Ten seconds would take off 400 from a glow of 20, so this shows the value stopping at 0.
    key->Update(10.0f);
    EXPECT_FLOAT_EQ(key->mGlow, 0.0f);
}

// Slots 1 and 2 both accept the ring, and a hit on the centre picks the lower index. The glow is
// still 0, so the centre takes items before the ring is shown.
TEST_F(Key_ObjTest, ACentreHitFillsTheFirstSlotThatTakesTheItemEvenFolded)
{
    EXPECT_FALSE(key->IsShown());
    EXPECT_TRUE(ClickWith("ring", 510, 380));
    EXPECT_EQ(States(), (std::vector<int> { 0, 1, 0 }));
    EXPECT_TRUE(key->mOpened);
    EXPECT_EQ(events, (TestSupport::Log { "setDone yard.ring from " }));
}

TEST_F(Key_ObjTest, ElsewhereOnTheObjectTheLastSlotThatTakesTheItemIsFilled)
{
    // This point is inside the collision box but about 163 pixels from the ring centre, beyond the
    // open ring's reach of 103 + 15, so it hits neither a slot nor the centre disc.
    EXPECT_TRUE(ClickWith("coin", 400, 500));
    EXPECT_EQ(States(), (std::vector<int> { 0, 0, 1 }));
    // A slot hit on the shown ring takes the item into that slot.
    Unfold();
    const Key_Obj::Point slot = key->GetSlotPosition(0, 255);
    EXPECT_TRUE(ClickWith("key", slot.x, slot.y));
    EXPECT_EQ(States(), (std::vector<int> { 1, 0, 1 }));
}

// The coin on the key's slot is the telling case. That point, about (561, 291), is also inside the
// collision box, yet the hit slot decides alone and the coin does not fall through to slot 2.
TEST_F(Key_ObjTest, AnItemNoEmptySlotTakesIsRefusedWithoutAnyReaction)
{
    Unfold();
    const Key_Obj::Point keySlot = key->GetSlotPosition(0, 255);
    struct Case {
        const char* item;
        float x;
        float y;
    };
    // A stranger at the centre; the coin on the key's slot; the coin beside the object.
    for (const Case& c :
        { Case { "stone", 510, 380 }, Case { "coin", keySlot.x, keySlot.y }, Case { "coin", 900, 100 } }) {
        EXPECT_FALSE(ClickWith(c.item, c.x, c.y)) << c.item;
        EXPECT_EQ(States(), (std::vector<int> { 0, 0, 0 })) << c.item;
    }
    // The object's WrongObjects reaction would have logged a "wrong" hint state, so an empty log
    // shows that it did not run.
    EXPECT_TRUE(events.empty());
    // Once both interchangeable slots are filled the third coin has nowhere to go.
    EXPECT_TRUE(ClickWith("coin", 510, 380));
    EXPECT_TRUE(ClickWith("ring", 510, 380));
    // The key's slot is still empty at this point, but it does not accept a coin.
    EXPECT_FALSE(ClickWith("coin", 510, 380));
}

// The query takes the full item name and a pointer state, so nothing needs to be in the hand.
// Slots and log must stay untouched after both answers.
TEST_F(Key_ObjTest, TheApplyQueryMirrorsTheClickWithoutFillingAnything)
{
    SelectionPointerState state;
    state.x = 510;
    state.y = 380;
    EXPECT_TRUE(key->TryApplyItem("yard.key", state));
    EXPECT_FALSE(key->TryApplyItem("yard.stone", state));
    EXPECT_EQ(States(), (std::vector<int> { 0, 0, 0 }));
    EXPECT_TRUE(events.empty());
}

TEST_F(Key_ObjTest, AnEmptyHandTogglesTheRingAndRunsMouseClickEveryTime)
{
    EXPECT_TRUE(ClickWith("", 400, 500));
    EXPECT_TRUE(key->mOpened);
    EXPECT_TRUE(ClickWith("", 400, 500));
    EXPECT_FALSE(key->mOpened);
    EXPECT_FALSE(key->OnClick(manager, 1)); // no developer mode: nothing
    EXPECT_EQ(States(), (std::vector<int> { 0, 0, 0 }));
}

TEST_F(Key_ObjTest, TheShownRingsFreeSlotsAndCentreCountAsTheObject)
{
    // The ring centre moves to (500, 200), above the box's top edge at 250, so a hit there can
    // only come from the ring and not from the collision box.
    key->mOffset = { 0, -200 }; // the ring lies above the collision box
    key->mGlow = 255;
    const Key_Obj::Point slot = key->GetSlotPosition(0, 255);
    SelectionPointerState onSlot;
    onSlot.x = slot.x;
    onSlot.y = slot.y;
    SelectionPointerState onCentre;
    onCentre.x = key->GetCentre().x;
    onCentre.y = key->GetCentre().y;
    // Full glow alone is not enough; the ring counts as a target only while mOpened is set.
    EXPECT_FALSE(key->CanSelect(onSlot)); // not opened
    EXPECT_FALSE(key->CanSelect(onCentre));
    key->mOpened = true;
    EXPECT_TRUE(key->CanSelect(onSlot));
    EXPECT_TRUE(key->CanSelect(onCentre));
    key->mCircles[0].state = 1;
    EXPECT_FALSE(key->CanSelect(onSlot)); // a filled slot is no target
    SelectionPointerState onBox;
    onBox.x = 400;
    onBox.y = 500;
    key->mCaptured = true;
    EXPECT_TRUE(key->CanSelect(onBox));
    // Being disabled overrides even a point inside the collision box.
    key->mEnabled = false;
    EXPECT_FALSE(key->CanSelect(onBox));
}

TEST_F(Key_ObjTest, TooltipsNameTheSlotUnderThePointer)
{
    Unfold();
    std::string text;
    const Key_Obj::Point coin = key->GetSlotPosition(1, 255);
    key->GetTooltip(text, coin.x, coin.y);
    EXPECT_EQ(text, "COIN");
    key->GetTooltip(text, 0, 0);
    EXPECT_EQ(text, "LOCK");
    key->GetTooltip(text, 400, 500);
    EXPECT_EQ(text, "LOCK");
    // The glow stays at 255 here, so the slot's own tooltip is seen to depend on mOpened as well.
    key->mOpened = false;
    key->GetTooltip(text, coin.x, coin.y);
    EXPECT_EQ(text, "LOCK");
}

// A save holds the indices of the filled slots rather than a state for each slot, so loading has
// to check every index against the ring's size.
TEST_F(Key_ObjTest, SavesFilledSlotsAndIgnoresIndicesOutsideTheRing)
{
    key->mCircles[2].state = 1;
    key->mOpened = true;
    GameObjectRecord saved;
    key->SaveState(saved);
    EXPECT_EQ(saved.KeyCircles, (std::vector<std::int32_t> { 2 }));
    EXPECT_TRUE(saved.KeyIsOpened);

    // Cleared first so that whatever is set afterwards can only come from the load.
    key->mCircles[2].state = 0;
    key->mOpened = false;
    // With three slots the valid indices are 0 to 2, so only the 0 in this list may fill anything.
    saved.KeyCircles = { -1, 0, 3, 1000 };
    key->LoadState(saved);
    EXPECT_EQ(States(), (std::vector<int> { 1, 0, 0 }));
    EXPECT_TRUE(key->mOpened);
}

// Stands outside the fixture because it needs a different level file with two objects.
TEST(Key_ObjSlotCountTest, NoSlotsOrAThousandLoadWithoutHarm)
{
    SetAppTitle("Key");
    TestSupport::ScopedLog log { "Key_ObjSlotCountTest" };
    Plat::FakeMessageBox boxes;
    GameApp app;
    std::string many;
    for (int i = 0; i < 1000; ++i) {
        many += "<Object name=\"i" + std::to_string(i) + "\"/>";
    }
    log.Dir().Write("loc/yard/gameobjects.xml",
        "<GameObjects><GameObject name=\"empty\" type=\"KeyObj\"><State name=\"s\"/>"
        "<Collision><CollisionRect rect=\"100,100,50,50\"/></Collision></GameObject>"
        "<GameObject name=\"crowded\" type=\"KeyObj\"><State name=\"s\"/><Collision><CollisionRect "
        "rect=\"100,100,50,50\"/>"
        "</Collision><Objects>"
            + many + "</Objects></GameObject></GameObjects>");
    LocationInfo location { 0 };
    location.Name = "loc";
    location.Directory = log.Dir().Str() + "/loc/";
    Level_Board level("yard", nullptr);
    ASSERT_TRUE(level.GetSettings().Init(location, { "yard", "", false, false, true }, level.GetObjects()));
    auto& empty = dynamic_cast<Key_Obj&>(*level.GetObjects().at(0));
    auto& crowded = dynamic_cast<Key_Obj&>(*level.GetObjects().at(1));
    empty.LoadVisibility();
    crowded.LoadVisibility();
    EXPECT_TRUE(empty.mCircles.empty());
    EXPECT_EQ(crowded.mCircles.size(), 1000u);
    // The crowded ring is loaded with all its slots, and its size is reported in the error list
    // instead of being cut down.
    const std::vector<std::string> errors = TestSupport::ReadLines(log.Dir().Str() + "/error_list.txt");
    // Besides the slots' missing pictures, each named.
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const std::string& error) {
        return error.find("yard.crowded: the key object has 1000 slots") != std::string::npos;
    }));
    empty.mOpened = true;
    crowded.mOpened = true;
    empty.Update(0.1f);
    crowded.Update(0.1f);
    // No hand is attached to this manager, so the click counts as one with nothing carried.
    GameObj_SelectionManager manager;
    EXPECT_TRUE(empty.OnClick(manager, 0)); // empty hand: toggles
    SetAppTitle("");
}

} // namespace

} // namespace Key_ObjTest
