// The demo's inventory: its item file, its pictures and its belt pack, filled as the items of the
// lighthouse are born.

#include "InventoryFixture.h"

#include "game/App/MemoryImageFactories.h"
#include "game/Inventory/BeltPackWidgetManager.h"
#include "support/FakeSoundManager.h"
#include "velk/_tesk/resources/ResourceManager.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <utility>

namespace {

using namespace Tesk;

class DemoHook : public HookInterface {
public:
    bool MouseHook(int, int, int, int, int) override { return false; }
    std::string GetLocationName() const override { return name; }
    bool IsHoverBlocked(const Fw::Widget*) const override { return false; }
    std::string name = "lighthouse";
};

class DemoBeltPackTest : public InventoryFixture {
protected:
    DemoBeltPackTest()
        : InventoryFixture("DemoBeltPackTest")
    {
    }

    std::vector<std::string> SlotIds(const BeltPackWidget& pack) const
    {
        std::vector<std::string> ids;
        for (const ItemSlot& slot : pack.GetImpl().slots)
            ids.push_back(GetBeltPackItem(slot.item).id + (slot.present == slot.total ? "" : "~"));
        return ids;
    }
    static void Born(const std::string& id)
    {
        GameEvent_BeltPack event;
        event.id = id;
        event.bp_number = -1;
        Tesk::EmitGlobal(event);
    }

    TestSupport::WorkingDirectory demo { QUORVIN_BINARY_DIR "/data/demo-staged" };
    DemoHook hook;
    // What the item pictures load their images with.
    MemoryImageFactories images;
    TestSupport::FakeSoundManager sounds;
    Tesk::ResourceManager resources { &sounds };
};

TEST_F(DemoBeltPackTest, ThePackFillsAsTheItemsAreBornAndTheLensHalvesMerge)
{
    ASSERT_EQ(props.LoadAll("./localized/en/"), Velk::AppProps::BaseFile::Read);
    BeltPackItemsContext context;
    context.resources = resources.GetResMap();
    ASSERT_TRUE(LoadBeltPackItems("./locations/BeltPackItems.xml", "lighthouse", context));
    const std::vector<BeltPackItemInfo>& items = GetBeltPackItems();
    ASSERT_EQ(items.size(), 7u); // the lamp's mended lens last
    for (const BeltPackItemInfo& item : items)
        ASSERT_TRUE(item.node) << item.id;
    EXPECT_EQ(items[5].parent_count, 2);

    Fw::WidgetManager screen(nullptr); // outlives the packs, which leave it as they go
    screen.SetMouseMapping({ 0, 0, 1024, 768 }, { 0, 0, 1024, 768 });
    BeltPackWidgetManager manager;
    manager.SetupBeltPacks(&hook, "lighthouse");
    ASSERT_EQ(manager.GetPacks().size(), 1u);
    BeltPackWidget& pack = *manager.GetPacks()[0];
    EXPECT_EQ(pack.GetRect(), (Fw::TRect<int>(608, 700, 300, 68)));
    // On the screen, where the main loop's updates reach the pack.
    screen.AddChild(&manager);
    const auto update = [&] {
        for (int i = 0; i < 20; ++i) // an appear and a flight in take at most 1.5 s
            screen.AdvanceWidgets(10);
    };
    update();
    EXPECT_TRUE(pack.GetImpl().slots.empty());

    Born("key");
    screen.AdvanceWidgets(10);
    EXPECT_EQ(SlotIds(pack), (std::vector<std::string> { "key~" })); // on its way in
    update();
    Born("gear");
    update();
    Born("oil_can");
    update();
    EXPECT_EQ(SlotIds(pack), (std::vector<std::string> { "key", "gear", "oil_can" }));
    EXPECT_EQ(pack.GetSlotPosition(2), (Vector3(758, 730, -10)));
    EXPECT_EQ(items[2].node->position, (Vector3(758, 730, -10)));

    // The first half waits for the second; together they fly into the whole lens.
    Born("lens_left");
    update();
    EXPECT_EQ(SlotIds(pack), (std::vector<std::string> { "key", "gear", "oil_can", "lens_left" }));
    Born("lens_right");
    update();
    update();
    EXPECT_EQ(SlotIds(pack), (std::vector<std::string> { "key", "gear", "oil_can", "lens" }));
    EXPECT_EQ(
        Held("lighthouse"), (std::vector<std::string> { "0:keyx1", "0:gearx1", "0:oil_canx1", "0:lensx1" }));

    // The gear taken into the hand shows its carried look, and put back its resting look.
    const auto looks = [&items](std::size_t item) {
        const SGxVisibility* selected = items[item].node->Find<SGxVisibility>("Selected");
        const SGxVisibility* normal = items[item].node->Find<SGxVisibility>("Normal");
        return std::make_pair(selected ? selected->visibility : -1.0f, normal ? normal->visibility : -1.0f);
    };
    // A click on its slot takes it, a second click puts it back.
    const auto click = [&screen, &pack](int slot) {
        const Vector3 at = pack.GetSlotPosition(slot);
        const int x = static_cast<int>(at.x);
        const int y = static_cast<int>(at.y);
        screen.MouseMove(x, y);
        screen.AdvanceWidgets(1);
        screen.MouseDown(x, y, Fw::ClickLeft);
        screen.MouseUp(x, y, Fw::ClickLeft);
    };
    EXPECT_EQ(looks(1), std::make_pair(0.0f, 1.0f));
    click(1);
    EXPECT_EQ(looks(1), std::make_pair(1.0f, 0.0f));
    click(1);
    EXPECT_EQ(looks(1), std::make_pair(0.0f, 1.0f));

    // Using the key frees its slot; the others move up.
    GameEvent_BeltPack die;
    die.action = GameEvent_BeltPack::die;
    die.id = "key";
    die.bp_number = -1;
    Tesk::EmitGlobal(die);
    update();
    EXPECT_EQ(SlotIds(pack), (std::vector<std::string> { "gear", "oil_can", "lens" }));
    const std::string logged = Log();
    for (const char* complaint : { "cannot be loaded", "could not be loaded", "not found" })
        EXPECT_EQ(logged.find(complaint), std::string::npos) << complaint << " in\n" << logged;
}

} // namespace
