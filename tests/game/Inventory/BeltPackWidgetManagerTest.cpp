#include "InventoryFixture.h"

#include "game/Profile/RecordIo.h"

#include "game/Inventory/BeltPackWidgetManager.h"
#include "velk/_tesk/anima/AnimaControl.h"
#include "velk/core/DeveloperMode.h"

#include <cmath>

namespace {

using namespace Tesk;

// The location's click filter.
class FakeLocationHook : public HookInterface {
public:
    bool MouseHook(int x, int y, int button, int, int sourceKind) override
    {
        clicks.push_back({ x, y, button, sourceKind });
        return takeClicks;
    }
    std::string GetLocationName() const override { return name; }
    bool IsHoverBlocked(const Fw::Widget*) const override { return blockHover; }
    bool HasOpenPopupLevel() const override { return popupOpen; }

    struct Click {
        int x, y, button, source;
        bool operator==(const Click&) const = default;
    };
    std::vector<Click> clicks;
    std::string name = "lighthouse";
    bool takeClicks = false;
    bool blockHover = false;
    bool popupOpen = false;
};

class BeltPackWidgetManagerTest : public InventoryFixture {
protected:
    BeltPackWidgetManagerTest()
        : InventoryFixture("BeltPackWidgetManagerTest")
    {
        AddItem("key", "lighthouse");
        AddItem("oil_can", "lighthouse").fenix = "empty_can";
        GetBeltPackItems().back().die1by1 = true;
        AddItem("empty_can", "lighthouse");
        AddItem("letter", "village");
        AddItem("gear", "lighthouse").sound_appled = "gear_used";
        props.Set("BP_Rect", Fw::TRect<int>(100, 680, 480, 60));
        props.Set("BP2_Rect", Fw::TRect<int>(900, 100, 60, 400));
        props.Set("BP2_Orientation", std::string("TToB"));
        props.Set("BP2_HidingOffset", Fw::TPoint<int>(100, 0));
        props.Set("BP2_HidingTime", 0.8f);
        props.Set("BP2_HidingDelay", 1.0f);
    }

    // An item whose picture has the sub-group "Normal" (shown) with the animation "Normal/Shine".
    static BeltPackItemInfo& AddItem(const std::string& id, const std::string& location)
    {
        std::vector<BeltPackItemInfo>& items = GetBeltPackItems();
        BeltPackItemInfo& info = items.emplace_back();
        info.id = id;
        info.location = location;
        auto* shine = new SGxAnimaControl(nullptr, new AnimaControl(0, 1));
        auto* group = new SGxVecGroup();
        group->AddChild(new SGxName(new SGxVisibility(new SGxName(shine, "Shine"), 1), "Normal"));
        group->AddChild(new SGxName(new SGxVisibility(nullptr, 0), "Selected"));
        info.node = new BeltPackItemNode(static_cast<int>(items.size()) - 1, {}, group);
        return info;
    }

    static AnimaControl& Shine(const std::string& id)
    {
        return *GetBeltPackItem(FindBeltPackItemIndex(id))
                    .node->Find<SGxAnimaControl>("Normal/Shine")
                    ->control;
    }

    static void Send(
        int action, const std::string& id, int pack = -1, const std::string& name = "", float rate = 0)
    {
        GameEvent_BeltPack event;
        event.action = action;
        event.id = id;
        event.bp_number = pack;
        event.string_value = name;
        event.float_value = rate;
        Tesk::EmitGlobal(event);
    }

    std::unique_ptr<BeltPackWidgetManager> MakeManager()
    {
        auto manager = std::make_unique<BeltPackWidgetManager>();
        manager->SetupBeltPacks(&hook, "ignored when the hook names it");
        return manager;
    }

    static void Update(BeltPackWidgetManager& manager, float units = 10)
    {
        for (const std::shared_ptr<BeltPackWidget>& pack : manager.GetPacks())
            pack->Advance(units);
    }

    FakeLocationHook hook;
};

TEST_F(BeltPackWidgetManagerTest, PacksComeFromTheirPropertiesUntilOneIsMissing)
{
    props.Set("BP4_Rect", Fw::TRect<int>(0, 0, 60, 60)); // after the gap at BP3: not read
    props.Set("BP_Orientation", std::string("rtol")); // letter case matters
    props.Set("BP2_SlotWidth", 80);
    GetCurrentProfileForWrite().Progress.AutoHideBeltpacks = { 0, 1 };
    const auto manager = MakeManager();
    ASSERT_EQ(manager->GetPacks().size(), 2u);
    const BeltPackWidget& first = *manager->GetPacks()[0];
    const BeltPackWidget& second = *manager->GetPacks()[1];
    EXPECT_EQ(first.GetRect(), (Fw::TRect<int>(100, 680, 480, 60)));
    EXPECT_EQ(first.GetImpl().geometry.orientation, BeltPackGeometry::LToR);
    EXPECT_EQ(first.GetImpl().geometry.slotWidth, 60);
    EXPECT_EQ(first.GetImpl().geometry.maxShowSlots, 8);
    EXPECT_EQ(first.GetState(), CMovingWidget::NoPath);
    EXPECT_FALSE(first.IsAutoHide());
    EXPECT_EQ(second.GetImpl().geometry.orientation, BeltPackGeometry::TToB);
    EXPECT_EQ(second.GetImpl().geometry.slotWidth, 80);
    EXPECT_EQ(second.GetState(), CMovingWidget::AtStart);
    EXPECT_EQ(second.GetDuration(), 0.8f);
    EXPECT_TRUE(second.IsAutoHide());
    EXPECT_EQ(second.GetLockButton(), nullptr); // no lock image
    EXPECT_EQ(manager->GetLocationName(), "lighthouse");
    // The full-screen manager lets clicks outside the packs through.
    EXPECT_TRUE(manager->IsOpaqueAt(120, 700));
    EXPECT_FALSE(manager->IsOpaqueAt(500, 300));
}

TEST_F(BeltPackWidgetManagerTest, APackThatCannotSlideKeepsItsSavedHidingChoice)
{
    // The first pack has no hiding offset here, as when damaged properties lost its placement: the
    // player cannot set its lock, so the choice saved for it stays; the sliding pack saves its own.
    GetCurrentProfileForWrite().Progress.AutoHideBeltpacks = { 1, 1 };
    const auto manager = MakeManager();
    ASSERT_EQ(manager->GetPacks().size(), 2u);
    ASSERT_EQ(manager->GetPacks()[0]->GetState(), CMovingWidget::NoPath);
    manager->GetPacks()[1]->SetAutoHide(false);
    manager->SaveState();
    EXPECT_EQ(GetCurrentProfile().Progress.AutoHideBeltpacks, (std::vector<int> { 1, 0 }));
}

TEST_F(BeltPackWidgetManagerTest, EventsReachThePackThatMustApplyThem)
{
    const auto manager = MakeManager();
    BeltPackWidget& first = *manager->GetPacks()[0];
    BeltPackWidget& second = *manager->GetPacks()[1];

    // A birth without a pack number goes to the first pack.
    Send(GameEvent_BeltPack::born, "key");
    EXPECT_EQ(Held("lighthouse"), (std::vector<std::string> { "0:keyx1" }));
    // A second birth naming another pack adds to the stack where it is.
    Send(GameEvent_BeltPack::born, "key", 1);
    Send(GameEvent_BeltPack::born, "gear", 1);
    EXPECT_EQ(Held("lighthouse"), (std::vector<std::string> { "0:keyx2", "1:gearx1" }));
    Update(*manager);
    ASSERT_EQ(first.GetImpl().slots.size(), 1u);
    ASSERT_EQ(second.GetImpl().slots.size(), 1u);

    // An item of another location is reported and dropped.
    Send(GameEvent_BeltPack::born, "letter");
    EXPECT_NE(Log().find("BeltPackItem 'letter' is only for location 'village'"), std::string::npos);
    // Unknown ids and packs beyond the packs are dropped silently.
    Send(GameEvent_BeltPack::born, "no_such_item");
    Send(GameEvent_BeltPack::born, "key", 7);
    EXPECT_EQ(Held("lighthouse"), (std::vector<std::string> { "0:keyx2", "1:gearx1" }));

    // A death without a pack number goes to the pack holding the item; the whole stack goes.
    Send(GameEvent_BeltPack::die, "gear");
    EXPECT_EQ(Held("lighthouse"), (std::vector<std::string> { "0:keyx2" }));
    Send(GameEvent_BeltPack::die, "gear"); // nobody holds it: dropped
    // A death naming a pack without the item leaves the item where it is.
    Send(GameEvent_BeltPack::die, "key", 1);
    EXPECT_EQ(Held("lighthouse"), (std::vector<std::string> { "0:keyx2" }));
    Update(*manager);
    EXPECT_TRUE(second.GetImpl().slots.empty());
}

TEST_F(BeltPackWidgetManagerTest, GroupAndAnimationEventsAreKeptPerItem)
{
    const auto manager = MakeManager();
    BeltPackWidget& pack = *manager->GetPacks()[0];
    Send(GameEvent_BeltPack::born, "key");
    Update(*manager);
    AnimaControl& shine = Shine("key");

    Send(GameEvent_BeltPack::animation, "key", -1, "Normal/Shine", 1.5f);
    EXPECT_TRUE(shine.IsPlaying());
    EXPECT_EQ(shine.playRate, 1.5f);
    // Without "play_rate" the animation stops.
    Send(GameEvent_BeltPack::animation, "key", -1, "Normal/Shine");
    EXPECT_FALSE(shine.IsPlaying());

    // A sub-group that is shown already: no change recorded, but the event is kept (replacing the
    // item's earlier one) and stops the animation under the sub-group.
    shine.Play();
    Send(GameEvent_BeltPack::group_show, "key", -1, "Normal");
    EXPECT_TRUE(pack.GetNodeChanges().empty());
    ASSERT_EQ(pack.GetAnimationEvents().size(), 1u);
    EXPECT_EQ(pack.GetAnimationEvents()[0].action, GameEvent_BeltPack::group_show);
    EXPECT_FALSE(shine.IsPlaying());

    Send(GameEvent_BeltPack::group_show, "key", -1, "Selected");
    ASSERT_EQ(pack.GetNodeChanges().size(), 1u);
    EXPECT_EQ(pack.GetNodeChanges()[0].SubGroupID, "Selected");
    Send(GameEvent_BeltPack::group_hide, "key", -1, "Selected"); // back as the file has it
    EXPECT_TRUE(pack.GetNodeChanges().empty());
}

TEST_F(BeltPackWidgetManagerTest, AnAnimationOfAnItemThatLeftIsKeptAndReplayedWhenItComesBack)
{
    auto manager = MakeManager();
    Send(GameEvent_BeltPack::born, "key");
    Update(*manager);
    Send(GameEvent_BeltPack::animation, "key", -1, "Normal/Shine", 1.5f);
    Send(GameEvent_BeltPack::die, "key");
    Update(*manager);
    EXPECT_TRUE(manager->GetPacks()[0]->GetImpl().slots.empty());
    manager->SaveState();
    ASSERT_EQ(Record("lighthouse").BeltPackAnimas.size(), 1u);
    EXPECT_EQ(Record("lighthouse").BeltPackAnimas[0].id, "key");

    // The location entered again: the next load gives the key its picture, at rest.
    const BeltPackItemNodePtr picture = GetBeltPackItem(0).node;
    manager.reset();
    GetBeltPackItems()[0].node = picture;
    Shine("key").Stop();
    manager = MakeManager();
    Update(*manager);
    EXPECT_FALSE(Shine("key").IsPlaying());
    Send(GameEvent_BeltPack::born, "key");
    Update(*manager);
    EXPECT_TRUE(Shine("key").IsPlaying());
    EXPECT_EQ(Shine("key").playRate, 1.5f);
}

TEST_F(BeltPackWidgetManagerTest, TheLastSavedLocationDecidesHowManyAutoHideChoicesThereAre)
{
    // Here three packs, all sliding and all set to hide.
    props.Set("BP_HidingOffset", Fw::TPoint<int>(0, 100));
    props.Set("BP3_Rect", Fw::TRect<int>(0, 0, 60, 300));
    props.Set("BP3_HidingOffset", Fw::TPoint<int>(-100, 0));
    auto manager = MakeManager();
    for (const std::shared_ptr<BeltPackWidget>& pack : manager->GetPacks())
        pack->SetAutoHide(true);
    manager->SaveState();
    EXPECT_EQ(GetCurrentProfile().Progress.AutoHideBeltpacks, (std::vector<int> { 1, 1, 1 }));
    manager.reset();

    // Another location with two packs, saved after it.
    Velk::AppProps village;
    village.Set("BP_Rect", Fw::TRect<int>(100, 680, 480, 60));
    village.Set("BP_HidingOffset", Fw::TPoint<int>(0, 100));
    village.Set("BP2_Rect", Fw::TRect<int>(900, 100, 60, 400));
    village.Set("BP2_HidingOffset", Fw::TPoint<int>(100, 0));
    SetAppProps(&village);
    hook.name = "village";
    manager = MakeManager();
    ASSERT_EQ(manager->GetPacks().size(), 2u);
    EXPECT_TRUE(manager->GetPacks()[1]->IsAutoHide());
    manager->SaveState();
    EXPECT_EQ(GetCurrentProfile().Progress.AutoHideBeltpacks, (std::vector<int> { 1, 1 }));
    manager.reset();

    // Back here, the third pack has lost its choice.
    SetAppProps(&props);
    hook.name = "lighthouse";
    manager = MakeManager();
    ASSERT_EQ(manager->GetPacks().size(), 3u);
    EXPECT_TRUE(manager->GetPacks()[1]->IsAutoHide());
    EXPECT_FALSE(manager->GetPacks()[2]->IsAutoHide());
}

TEST_F(BeltPackWidgetManagerTest, OneByOneItemsLoseUnitsAndTheirFenixIsBornWhenTheLastGoes)
{
    const auto manager = MakeManager();
    for (int i = 0; i < 3; ++i)
        Send(GameEvent_BeltPack::born, "oil_can");
    Update(*manager);
    GetBeltPackItem(1).node->position = { 130, 710, -10 };
    Send(GameEvent_BeltPack::die, "oil_can");
    Send(GameEvent_BeltPack::die, "oil_can");
    EXPECT_EQ(Held("lighthouse"), (std::vector<std::string> { "0:oil_canx1" }));
    Send(GameEvent_BeltPack::die, "oil_can");
    EXPECT_EQ(Held("lighthouse"), (std::vector<std::string> { "0:empty_canx1" }));
    // The empty can starts where the oil can rested.
    EXPECT_EQ(GetBeltPackItem(2).node->position, (Vector3(130, 710, -10)));
}

TEST_F(BeltPackWidgetManagerTest, AStackHolds25UnitsAndTheNextIsReported)
{
    const auto manager = MakeManager();
    for (int i = 0; i < 26; ++i)
        Send(GameEvent_BeltPack::born, "key");
    EXPECT_EQ(Held("lighthouse"), (std::vector<std::string> { "0:keyx25" }));
    EXPECT_NE(Log().find("BeltPackItem 'key': the stack holds 25 units already"), std::string::npos);
    EXPECT_TRUE(boxes.Boxes().empty()); // only logged outside developer mode
}

TEST_F(BeltPackWidgetManagerTest, TheHintsRevealRequestAnswersTheSlideTime)
{
    const auto manager = MakeManager();
    BeltPackWidget& sliding = *manager->GetPacks()[1];
    GameEvent_BeltPack reveal;
    reveal.action = BeltPackWidget::kRevealAction;
    reveal.id = "gear";
    reveal.bp_number = 1;
    EXPECT_EQ(Tesk::EmitGlobal(reveal).delay, 0.0f);
    EXPECT_NEAR(sliding.GetHoldOpenTime(), 1.2f, 1e-6f);

    sliding.SetAutoHide(true);
    for (int i = 0; i < 30; ++i)
        sliding.Advance(10); // the hold runs out, then the pack slides away
    // Hidden: driven towards the end every update, it rests there.
    EXPECT_EQ(sliding.GetElapsed(), 0.8f);
    EXPECT_EQ(sliding.GetRect().mX, 1000);
    EXPECT_EQ(Tesk::EmitGlobal(reveal).delay, 0.8f);
    sliding.Advance(10);
    EXPECT_EQ(sliding.GetState(), CMovingWidget::ToStart); // held open: it comes back
}

TEST_F(BeltPackWidgetManagerTest, DelayedEventsWaitTheirTimeAndSurviveLeaving)
{
    // Update units are hundredths of a second.
    const struct {
        float delay;
        float unitsBeforeLeaving;
        float secondsLeft;
    } cases[] = { { 1.5f, 140, 0.1f }, { 5.0f, 200, 3.0f } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delay);
        LocationRecord& record = Record("lighthouse");
        record.BeltPackItems.clear();
        record.BeltPackItemIds.clear();
        record.LiveBeltPackItems.clear();
        record.GE_BeltPackItems.clear();
        auto manager = MakeManager();
        GameEvent_BeltPack born;
        born.id = "gear";
        born.delay = c.delay;
        Tesk::EmitGlobal(born);
        Update(*manager, c.unitsBeforeLeaving);
        EXPECT_TRUE(Held("lighthouse").empty());
        manager->SaveState();
        manager.reset();

        manager = MakeManager();
        ASSERT_EQ(manager->GetPacks()[0]->GetDelayedEvents().size(), 1u);
        EXPECT_NEAR(manager->GetPacks()[0]->GetDelayedEvents()[0].delay, c.secondsLeft, 1e-5f);
        Update(*manager, c.secondsLeft * 100 - 5);
        EXPECT_TRUE(Held("lighthouse").empty());
        Update(*manager, 10);
        EXPECT_EQ(Held("lighthouse"), (std::vector<std::string> { "0:gearx1" }));
    }
}

TEST_F(BeltPackWidgetManagerTest, SavedCountsAndEventsOutsideTheirRangesAreMendedAndReported)
{
    LocationRecord& record = Record("lighthouse");
    record.BeltPackItems = { { 0, 0, 40 }, { 0, 4, 0 }, { 0, 2, 3 } };
    record.BeltPackItemIds = { "key", "gear", "empty_can" };
    GameEvent_BeltPack lost;
    lost.id = "oil_can";
    lost.delay = std::nanf("");
    lost.x = std::nanf("");
    record.GE_BeltPackItems = { lost };
    auto manager = MakeManager();
    EXPECT_EQ(Held("lighthouse"), (std::vector<std::string> { "0:keyx25", "0:empty_canx3" }));
    EXPECT_NE(Log().find("the saved item 'key' has 40 units; it keeps 25"), std::string::npos);
    EXPECT_NE(Log().find("the saved item 'gear' has 0 units; it is dropped"), std::string::npos);
    EXPECT_NE(Log().find("the saved event of item 'oil_can' had a delay or place that is not a number"),
        std::string::npos);
    Update(*manager, 1);
    EXPECT_EQ(Held("lighthouse"), (std::vector<std::string> { "0:keyx25", "0:empty_canx3", "0:oil_canx1" }));
}

TEST_F(BeltPackWidgetManagerTest, SavedItemsFollowTheirIdsAndOlderSavesTheirIndices)
{
    auto manager = MakeManager();
    Send(GameEvent_BeltPack::born, "gear");
    Send(GameEvent_BeltPack::born, "key", -1);
    manager->SaveState();
    manager.reset();
    LocationRecord& record = Record("lighthouse");
    EXPECT_EQ(record.BeltPackItemIds, (std::vector<std::string> { "gear", "key" }));
    // The ids go into the profile file beside the entries, and not into its signature.
    const LocationRecord stored = RecordIo::RoundTrip(record);
    EXPECT_EQ(stored.BeltPackItemIds, record.BeltPackItemIds);
    EXPECT_EQ(RecordIo::Dump(record).find("gear"), std::string::npos);
    EXPECT_EQ(GetCurrentProfile().Progress.AutoHideBeltpacks, (std::vector<int> { 0, 0 }));

    // The item file was reordered: the key and the gear changed places.
    std::swap(GetBeltPackItems()[0], GetBeltPackItems()[4]);
    manager = MakeManager();
    EXPECT_EQ(Held("lighthouse"), (std::vector<std::string> { "0:gearx1", "0:keyx1" }));
    manager.reset();

    // A save without ids is read by index. An id the file lost is reported and stays out of the
    // pack, but in the saved game, for the mended file.
    record.BeltPackItemIds.clear();
    manager = MakeManager();
    EXPECT_EQ(Held("lighthouse"), (std::vector<std::string> { "0:keyx1", "0:gearx1" }));
    manager.reset();
    record.BeltPackItemIds = { "gear", "sextant" };
    manager = MakeManager();
    EXPECT_EQ(Held("lighthouse"), (std::vector<std::string> { "0:gearx1" }));
    EXPECT_NE(Log().find("the saved items 'sextant' are not in the item file: they stay in the saved game"),
        std::string::npos);
    manager->SaveState();
    EXPECT_EQ(record.BeltPackItemIds, (std::vector<std::string> { "gear", "sextant" }));
    EXPECT_EQ(record.BeltPackItems.size(), 2u);
}

TEST_F(BeltPackWidgetManagerTest, ClicksAndHoverGoThroughTheManagerToTheLocation)
{
    const auto manager = MakeManager();
    BeltPackWidget& pack = *manager->GetPacks()[0];
    hook.takeClicks = true;
    pack.MouseUp(10, 20, 0, 1);
    EXPECT_EQ(
        hook.clicks, (std::vector<FakeLocationHook::Click> { { 110, 700, 0, HookInterface::kBeltPacks } }));

    EXPECT_FALSE(manager->IsHoverBlocked(&pack));
    hook.blockHover = true;
    EXPECT_TRUE(manager->IsHoverBlocked(&pack));
    pack.MouseEnter();
    EXPECT_FALSE(pack.GetImpl().mouseInside);

    // Without a location to ask, the manager takes the click itself.
    BeltPackWidgetManager alone;
    alone.SetupBeltPacks(nullptr, "lighthouse");
    EXPECT_TRUE(alone.MouseHook(110, 700, 0, 1, HookInterface::kBeltPacks));
}

// The key rests in the first pack, the gear (two units) in the second.
TEST_F(BeltPackWidgetManagerTest, ACarriedUnitShowsSelectedAndAClickElsewhereOnlyPutsItBack)
{
    props.Set("BP3_Rect", Fw::TRect<int>(0, 0, 60, 300));
    Record("lighthouse").BeltPackItems = { { 0, 0, 1 }, { 1, 4, 2 }, { 2, 2, 1 } };
    const auto manager = MakeManager();
    Update(*manager);
    BeltPackWidget& first = *manager->GetPacks()[0];
    BeltPackWidget& second = *manager->GetPacks()[1];
    const BeltPackItemNodePtr key = GetBeltPackItem(0).node;
    const auto shown = [&](const char* group) { return key->Find<SGxVisibility>(group)->visibility; };

    second.OnMouseMove(30, 30);
    second.MouseEnter();
    first.TakeSlot(0);
    EXPECT_EQ(manager->GetTakenItem(), key);
    EXPECT_EQ(shown("Selected"), 1.0f);
    EXPECT_EQ(shown("Normal"), 0.0f);

    // A click into the second pack puts the key back; the second pack takes nothing with it.
    second.MouseUp(30, 30, 0, 1);
    EXPECT_FALSE(first.HasTakenItem());
    EXPECT_FALSE(second.HasTakenItem());
    EXPECT_EQ(shown("Selected"), 0.0f);
    EXPECT_EQ(shown("Normal"), 1.0f);
    EXPECT_TRUE(hook.clicks.empty());
    manager->DropCarriedItems(); // nothing in the hand: nothing changes
    EXPECT_EQ(shown("Normal"), 1.0f);

    // A unit of the gear in the hand is still counted when the location is saved.
    Update(*manager);
    second.MouseUp(30, 30, 0, 1);
    ASSERT_TRUE(second.HasTakenItem());
    EXPECT_EQ(manager->GetTakenItem(), GetBeltPackItem(4).node);
    manager->SaveState();
    EXPECT_EQ(Record("lighthouse").BeltPackItems[1].count, 2);
    manager->DropCarriedItems();
    EXPECT_FALSE(second.HasTakenItem());

    // While a popup level is open, clicks on the third pack are ignored, even with a unit in the hand.
    first.TakeSlot(0);
    hook.popupOpen = true;
    EXPECT_TRUE(manager->MouseHook(30, 30, 0, 1, HookInterface::kBeltPacks));
    EXPECT_TRUE(first.HasTakenItem());
    hook.popupOpen = false;
    EXPECT_TRUE(manager->MouseHook(30, 30, 0, 1, HookInterface::kBeltPacks));
    EXPECT_FALSE(first.HasTakenItem());
    // Without a unit in the hand the location's hook decides.
    EXPECT_FALSE(manager->MouseHook(30, 30, 0, 1, HookInterface::kBeltPacks));
    EXPECT_EQ(hook.clicks.size(), 2u);
}

TEST_F(BeltPackWidgetManagerTest, ASubGroupHiddenAndShownAgainLeavesNoChangeToSave)
{
    Record("lighthouse").BeltPackItems = { { 0, 0, 1 } };
    const auto manager = MakeManager();
    Update(*manager);
    Send(GameEvent_BeltPack::group_hide, "key", -1, "Normal");
    manager->SaveState();
    ASSERT_EQ(Record("lighthouse").BPINodeChanges.size(), 1u);
    EXPECT_EQ(Record("lighthouse").BPINodeChanges[0].Show, 0);
    Send(GameEvent_BeltPack::group_show, "key", -1, "Normal");
    manager->SaveState();
    EXPECT_TRUE(Record("lighthouse").BPINodeChanges.empty());
}

} // namespace
