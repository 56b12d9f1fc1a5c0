/*
 * Exercises a belt pack widget on top of the item table and profile that the shared fixture sets
 * up. A typical test writes entries into the lighthouse record, advances the pack and reads back
 * its slots, counters, scene or emitted events. An entry holds a pack number, an item index and a
 * count. The pack takes up a changed list during Advance, so an expectation on the slots needs
 * that call first. Advance counts in hundredths of a second. Pointer positions are relative to the
 * pack's corner, while slot positions are screen coordinates.
 */
#include "InventoryFixture.h"

#include "game/App/GameApp.h"
#include "game/GAME/GameEvents.h"
#include "game/InLevel/WidgetResources.h"
#include "game/Inventory/BeltPackWidget.h"
#include "support/FakeSoundManager.h"
#include "support/RecordingRender.h"
#include "velk/_tesk/resources/ResourceManager.h"
#include "velk/_tesk/scene/SGxVisitor.h"
#include "velk/core/DeveloperMode.h"
#include "velk/framework/image/MemoryImage.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/widgets/ButtonWidget.h"

#include <algorithm>

namespace {

using namespace Tesk;

// Counts the slot position nodes a pack's scene hands to a visitor.
class SlotCounter final : public SGxVisitor {
public:
    using SGxVisitor::Visit;
    // A link without a child is not counted, and the visitor is not passed on to the child from
    // here.
    void Visit(SGxLink& link) override { nodes += link.child ? 1 : 0; }
    int nodes = 0;
};

// Subscribes on construction and keeps each event as "name:kind", in order of arrival. In the
// expectations below kind 1 is entering an item, 2 leaving it and 0 clicking it.
class GenVirtListener final : public Tesk::Subscriber<GameEvent_GenVirtEvent> {
public:
    GenVirtListener() { Tesk::Generator<GameEvent_GenVirtEvent>::Instance().Subscribe(this, 0); }
    void OnEvent(GameEvent_GenVirtEvent& event) override
    {
        events.push_back(event.obj_name + ":" + std::to_string(event.kind));
    }
    std::vector<std::string> events;
};

class BeltPackWidgetTest : public InventoryFixture {
protected:
    BeltPackWidgetTest()
        : InventoryFixture("BeltPackWidgetTest")
    {
        // The order fixes the indexes that the entries use: a is item 0, b is 1, and so on up to j
        // at 9.
        for (const char* id : { "a", "b", "c", "d", "e", "f", "g", "h", "i", "j" })
            AddLighthouseItem(id, 1);
        // Only c needs more than one unit, so its counter has the form "2/3" where the other items
        // show a plain number or nothing.
        GetBeltPackItems()[2].count = 3;
        pack.SetBounds(100, 680, 480, 60);
        pack.SetLocation("lighthouse");
    }

    // Replaces the whole live list of the record; the slots follow at the next Advance.
    static void Hold(std::vector<BeltPackItemEntry> entries)
    {
        Record("lighthouse").LiveBeltPackItems = std::move(entries);
    }
    // Gives each slot as id, units present and units in total: "c2/3" means two units of c have
    // landed and a third is still on its way.
    std::vector<std::string> SlotItems() const
    {
        std::vector<std::string> ids;
        for (const ItemSlot& slot : pack.GetImpl().slots)
            ids.push_back(GetBeltPackItem(slot.item).id + std::to_string(slot.present) + "/"
                + std::to_string(slot.total));
        return ids;
    }
    std::vector<std::string> Counters() const
    {
        std::vector<std::string> texts;
        for (const BeltPackWidget::Counter& counter : pack.GetCounters())
            texts.push_back(std::to_string(counter.slot) + ":" + counter.text);
        return texts;
    }

    BeltPackWidget pack { nullptr, 0, BeltPackGeometry() };
};

TEST_F(BeltPackWidgetTest, CounterTexts)
{
    // With a need above 1 the text is "present/need". With a need of 1 it is the bare count, and
    // empty for 0 or 1 units.
    struct Case {
        int present, need;
        const char* text;
    } cases[]
        = { { 2, 3, "2/3" }, { 1, 1, "" }, { 2, 1, "2" }, { 1, 3, "1/3" }, { 0, 1, "" }, { 25, 1, "25" } };
    for (const Case& c : cases)
        EXPECT_EQ(BeltPackWidget::CounterText(c.present, c.need), c.text) << c.present << "/" << c.need;
}

TEST_F(BeltPackWidgetTest, TheFirstUpdateFillsSilentlyAndLaterChangesAnimate)
{
    // The entry of b belongs to pack 1, so this pack skips it and c gets slot 1, not slot 2.
    Hold({ { 0, 0, 1 }, { 1, 1, 1 }, { 0, 2, 2 } });
    pack.Advance(1);
    EXPECT_EQ(SlotItems(), (std::vector<std::string> { "a1/1", "c2/2" }));
    // On the first fill the node already stands in its place after one step, with no flight.
    EXPECT_EQ(pack.GetSlotNode(1)->position, pack.GetSlotPosition(1));
    // Slots are 60 wide and the position is a slot's centre: x is 100 + 60 + 30 = 190, y is 680 +
    // 30 = 710.
    EXPECT_EQ(pack.GetSlotPosition(1), (Vector3(190, 710, -10)));
    EXPECT_EQ(Counters(), (std::vector<std::string> { "1:2/3" }));

    // One more unit of c and a new item d: each appears and then flies in.
    GetBeltPackItem(3).node->position = { 512, 384, -500 };
    Hold({ { 0, 0, 1 }, { 1, 1, 1 }, { 0, 2, 3 }, { 0, 3, 1 } });
    pack.Advance(1);
    // The total follows the list at once, while the present count waits for the landing.
    EXPECT_EQ(SlotItems(), (std::vector<std::string> { "a1/1", "c2/3", "d0/1" }));
    EXPECT_EQ(pack.GetImpl().slots[2].running, 1);
    // 160 steps make 1.6 s, just past that limit.
    for (int step = 0; step < 160; ++step) // the appear and the flight in: at most 1.5 s
        pack.Advance(1);
    EXPECT_EQ(SlotItems(), (std::vector<std::string> { "a1/1", "c3/3", "d1/1" }));
    EXPECT_EQ(Counters(), (std::vector<std::string> { "1:3/3" }));
}

TEST_F(BeltPackWidgetTest, RemovingAnEntryInTheMiddleMovesTheLaterItemsDown)
{
    Hold({ { 0, 0, 1 }, { 0, 1, 2 }, { 0, 3, 1 } });
    pack.Advance(1);
    const Vector3 secondPlace = pack.GetSlotPosition(1);
    pack.TakeSlot(2); // d is in the hand
    Hold({ { 0, 0, 1 }, { 0, 3, 1 } });
    pack.Advance(1);
    // A unit in the hand counts in the total but not as present, hence "d0/1".
    EXPECT_EQ(SlotItems(), (std::vector<std::string> { "a1/1", "d0/1" }));
    EXPECT_EQ(pack.GetSlotPosition(1), secondPlace); // places stay, contents move
    // The taken index follows its item from slot 2 to slot 1. If it kept the old number, it would
    // point past the two slots that are left.
    EXPECT_EQ(pack.GetImpl().takenSlot, 1); // the hand still holds d
    EXPECT_EQ(pack.GetTakenNode(), GetBeltPackItem(3).node);
    pack.TakeSlot(-1); // d flies from its old place into the slot it moved to
    for (int step = 0; step < 15; ++step) // 60 pixels: 0.1 s
        pack.Advance(1);
    EXPECT_EQ(SlotItems(), (std::vector<std::string> { "a1/1", "d1/1" }));

    // The unit in the hand goes back when its own slot is removed.
    pack.TakeSlot(0);
    Hold({ { 0, 3, 1 } });
    pack.Advance(1);
    // The taken slot of a is gone and d has moved to index 0, so the index must be cleared, or d
    // would now count as taken.
    EXPECT_EQ(pack.GetImpl().takenSlot, -1);
    EXPECT_EQ(SlotItems(), (std::vector<std::string> { "d1/1" }));
}

TEST_F(BeltPackWidgetTest, OnlyMaxShowSlotsSlotsAreDrawnAndCounted)
{
    // Two units of each item give every slot a counter text, so the counter total below is cut by
    // the display limit alone.
    std::vector<BeltPackItemEntry> ten;
    for (int i = 0; i < 10; ++i)
        ten.push_back({ 0, i, 2 });
    Hold(ten);
    pack.Advance(1);
    // The slots beyond the eighth are kept, though neither drawn nor counted.
    EXPECT_EQ(pack.GetImpl().slots.size(), 10u);
    EXPECT_EQ(pack.GetCounters().size(), 8u);
    SlotCounter counter;
    pack.AcceptScene(counter);
    EXPECT_EQ(counter.nodes, 8);
}

// The developer view 1 outlines the pack in opaque blue; other views and play draw no outline.
TEST_F(BeltPackWidgetTest, TheDeveloperViewOneOutlinesThePack)
{
    // Draws the pack into a recorder and looks at the first vertex colour of each call: full
    // alpha, no red or green, and blue of at least 250, as in 0xFF0000FF. A call without vertices
    // yields 0 and fails the alpha test.
    const auto outlined = [&] {
        TestSupport::RecordingRender render;
        Graphics g(&render);
        pack.Draw(g);
        return std::any_of(render.calls.begin(), render.calls.end(), [](const auto& call) {
            const std::uint32_t c = call.vertices.empty() ? 0 : call.Color(0);
            return (c >> 24) == 0xFF && (c & 0xFFFF00u) == 0 && (c & 0xFFu) >= 250;
        });
    };
    struct Case {
        bool developer;
        int view;
        bool outline;
    };
    for (const Case& c : { Case { true, 1, true }, Case { true, 0, false }, Case { true, 3, false },
             Case { false, 1, false } }) {
        Velk::gDeveloperMode = c.developer;
        SetDeveloperViewLevel(c.view);
        EXPECT_EQ(outlined(), c.outline) << "developer " << c.developer << ", view " << c.view;
    }
    // Both settings are global and would carry over into later tests.
    Velk::gDeveloperMode = false;
    SetDeveloperViewLevel(0);
}

TEST_F(BeltPackWidgetTest, TheLockButtonSwitchesAutoHideAndForcesTheSlideAway)
{
    Fw::ImagePtr lock(new Fw::MemoryImage());
    lock->Create(20, 20);
    Fw::ImagePtr unlock(new Fw::MemoryImage());
    unlock->Create(20, 20);
    // Shown at y 680, hidden at 740, which is the pack's own height of 60 further down.
    pack.SetPath({ 100, 680 }, { 100, 740 }, 0.5f);
    pack.CreateLockButton(lock, unlock, { 460, 30 });
    pack.SetAutoHide(false);
    ASSERT_NE(pack.GetLockButton(), nullptr);
    // The given point is the button's centre: 460 - 10 = 450 and 30 - 10 = 20 for a picture of 20
    // by 20.
    EXPECT_EQ(pack.GetLockButton()->GetRect(), (Fw::TRect<int>(450, 20, 20, 20)));
    EXPECT_EQ(pack.GetLockButton()->mNormalImage, lock);

    pack.ButtonDepress(BeltPackWidget::kLockButtonIdBase + 1); // another pack's button
    EXPECT_FALSE(pack.IsAutoHide());
    pack.ButtonDepress(BeltPackWidget::kLockButtonIdBase);
    EXPECT_TRUE(pack.IsAutoHide());
    EXPECT_EQ(pack.GetLockButton()->mNormalImage, unlock);
    EXPECT_NEAR(pack.GetForceHideTime(), 0.7f, 1e-6f);
    pack.Advance(10);
    // Only 0.1 s has passed, so the slide is still under way.
    EXPECT_EQ(pack.GetState(), CMovingWidget::ToEnd);

    // Not while a unit is in the hand.
    Hold({ { 0, 0, 1 } });
    for (int i = 0; i < 3; ++i)
        pack.Advance(1); // the unit appears and lands
    pack.TakeSlot(0);
    pack.ButtonDepress(BeltPackWidget::kLockButtonIdBase);
    // The press is ignored; had it worked, auto-hide would have switched back to off.
    EXPECT_TRUE(pack.IsAutoHide());
}

TEST_F(BeltPackWidgetTest, ClickingAnItemTakesItOrTellsItsLinkedObject)
{
    GetBeltPackItems()[1].link_game_obj = "hall.chest";
    Hold({ { 0, 0, 1 }, { 0, 1, 1 } });
    pack.Advance(1);
    pack.MouseEnter();
    GenVirtListener listener;

    // x 90 is the middle of slot 1, which covers 60 to 119.
    pack.OnMouseMove(90, 30);
    pack.Advance(1);
    ASSERT_NE(pack.GetHoveredNode(), nullptr);
    pack.MouseUp(90, 30, 0, 1);
    // enter (1), then the click (0) instead of taking
    EXPECT_EQ(listener.events, (std::vector<std::string> { "hall.chest:1", "hall.chest:0" }));
    // The click on a linked item goes out as an event and leaves the hand empty.
    EXPECT_EQ(pack.GetImpl().takenSlot, -1);

    pack.OnMouseMove(30, 30);
    pack.Advance(1);
    EXPECT_EQ(listener.events.back(), "hall.chest:2");
    pack.MouseUp(30, 30, 1, 1); // right button outside developer mode: nothing
    EXPECT_EQ(pack.GetImpl().takenSlot, -1);
    pack.MouseUp(30, 30, 0, 1);
    EXPECT_EQ(pack.GetImpl().takenSlot, 0);
    EXPECT_EQ(pack.GetHoveredNode(), nullptr);
    // x 300 falls in slot 5, which is empty here.
    pack.MouseUp(300, 30, 0, 1); // a click anywhere puts it back
    EXPECT_EQ(pack.GetImpl().takenSlot, -1);
    EXPECT_EQ(SlotItems(), (std::vector<std::string> { "a1/1", "b1/1" }));

    // From one linked item straight to another in one update: the leave goes first.
    GetBeltPackItems()[0].link_game_obj = "hall.door";
    pack.OnMouseMove(90, 30);
    pack.Advance(1);
    listener.events.clear();
    pack.OnMouseMove(30, 30);
    pack.Advance(1);
    // Both events come from a single Advance, so their order is that of the pack's own handling.
    EXPECT_EQ(listener.events, (std::vector<std::string> { "hall.chest:2", "hall.door:1" }));
}

TEST_F(BeltPackWidgetTest, OpaqueInsideThePackOnTheScreenAndOnItsBackground)
{
    EXPECT_TRUE(pack.IsOpaqueAt(0, 0));
    EXPECT_FALSE(pack.IsOpaqueAt(480, 10));
    EXPECT_FALSE(pack.IsOpaqueAt(10, -1));
    pack.SetBounds(900, 680, 480, 60); // reaches beyond the screen's right edge
    // The screen is 1024 wide: 900 + 123 = 1023 is its last column, and 124 is already outside.
    EXPECT_TRUE(pack.IsOpaqueAt(123, 10));
    EXPECT_FALSE(pack.IsOpaqueAt(124, 10));

    Fw::ImagePtr back(new Fw::MemoryImage());
    std::vector<std::uint32_t> pixels(4 * 2, 0xFF000000u);
    // The second pixel of the top row is white with zero alpha, so the answer must come from alpha
    // and not from colour.
    pixels[1] = 0x00FFFFFFu;
    back->SetBits(pixels.data(), 4, 2, true);
    pack.SetBackImage(back, { 50, 50 }); // the offset plays no part in the test
    EXPECT_TRUE(pack.IsOpaqueAt(0, 0));
    EXPECT_FALSE(pack.IsOpaqueAt(1, 0));
    EXPECT_FALSE(pack.IsOpaqueAt(4, 0)); // beyond the picture
}

// The application the pack plays its sounds through, with the game's resources.
class SoundingApp : public GameApp {
public:
    explicit SoundingApp(Fw::ResourceManager* resources) { SetResourceManager(resources); }
};

TEST_F(BeltPackWidgetTest, AnItemSoundIsItsFileThenTheDefaultResourceAndNoIsSilent)
{
    // Declared before the resources and the application that use it, so it is destroyed after
    // them.
    TestSupport::FakeSoundManager sounds;
    Tesk::ResourceManager resources { &sounds };
    Write("sounds/taken.ogg", "sound");
    Write("default.ogg", "sound");
    Write("resources.xml",
        "<ResourceManifest><Resources id=\"G\">"
        "<Sound path=\"default.ogg\" id=\"SOUND_BELTPACK_APPLY_TAKEN\"/></Resources></ResourceManifest>");
    ASSERT_TRUE(resources.ParseResourcesFile("resources.xml")) << resources.GetErrorText();
    ASSERT_TRUE(resources.LoadResources("G")) << resources.GetErrorText();
    SoundingApp app(&resources);
    const Fw::SoundSourcePtr file = sounds.GetSound("./sounds/taken.ogg");
    const Fw::SoundSourcePtr fallback = resources.GetSound("SOUND_BELTPACK_APPLY_TAKEN");
    // The loop dereferences both sources, so a missing one has to end the test here.
    ASSERT_TRUE(file && fallback);

    const struct {
        const char* resourceId;
        const char* fileName;
        int filePlays;
        int fallbackPlays;
    } cases[] = {
        { "SOUND_BELTPACK_APPLY_TAKEN", "taken.ogg", 1, 0 },
        { "SOUND_BELTPACK_APPLY_TAKEN", "", 0, 1 },
        { "SOUND_BELTPACK_APPLY_TAKEN", "missing.ogg", 0, 1 },
        { "SOUND_BELTPACK_APPLY_TAKEN", "NO", 0, 0 },
        { "", "missing.ogg", 0, 0 },
        { "SOUND_UNKNOWN", "", 0, 0 },
    };
    // The same two sources serve every case, so plays are measured as the growth of the instance
    // count. A file that is found wins, an empty or missing one falls back to the resource id, and
    // "NO" silences even an item with a valid default.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.resourceId) + "/" + c.fileName);
        const int fileBefore = file->GetInstanceCount();
        const int fallbackBefore = fallback->GetInstanceCount();
        pack.PlayItemSound(c.resourceId, c.fileName);
        EXPECT_EQ(file->GetInstanceCount() - fileBefore, c.filePlays);
        EXPECT_EQ(fallback->GetInstanceCount() - fallbackBefore, c.fallbackPlays);
    }
}

} // namespace
