// The demo's inventory: its item file, its pictures and its belt pack, filled as the items of the
// lighthouse are born.

#include "InventoryFixture.h"

#include "game/App/GameApp.h"
#include "game/App/MemoryImageFactories.h"
#include "game/Inventory/BeltPackWidgetManager.h"
#include "support/FakeSoundManager.h"
#include "support/GameResourceManager.h"
#include "velk/_tesk/resources/ResourceManager.h"
#include "velk/framework/widgets/ButtonWidget.h"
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

// The application whose resources hold the pack's pictures.
class DemoApp : public GameApp {
public:
    explicit DemoApp(Fw::ResourceManager* resources) { SetResourceManager(resources); }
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

// Where a player's pointer is on the picture, given as the window or the desktop shows it: the
// middle of the picture's pixel in the window, mapped back as the game maps the clicks.
struct ShownPicture {
    const char* name;
    Fw::TRect<int> area; // the picture's place in the window
    Fw::TPoint<int> WindowPoint(int x, int y) const
    {
        return { area.mX + (2 * x + 1) * area.mWidth / 2048, area.mY + (2 * y + 1) * area.mHeight / 1536 };
    }
};

// Slid away, the pack leaves the top of its bar and of its lock on the screen's bottom edge. The
// pointer resting anywhere on that strip brings it back, in a window and in full screen on other
// desktops, in the short frames of an idle machine and the long ones of a busy one. Two quick
// clicks on the lock, the second while the pack slides away, leave it locked: it turns back at
// once and stays shown.
TEST_F(DemoBeltPackTest, TheHiddenPackComesBackUnderThePointerOnItsStrip)
{
    ASSERT_EQ(props.LoadAll("./localized/en/"), Velk::AppProps::BaseFile::Read);
    const std::unique_ptr<Fw::ResourceManager> game = TestSupport::MakeGameResourceManager(&sounds);
    ASSERT_TRUE(game->ParseResourcesFile("./localized/en/properties/resources.xml")) << game->GetErrorText();
    ASSERT_TRUE(game->LoadResources("Game")) << game->GetErrorText();
    const DemoApp app(game.get());
    Fw::WidgetManager screen(nullptr); // outlives the packs, which leave it as they go
    BeltPackWidgetManager manager;
    manager.SetupBeltPacks(&hook, "lighthouse");
    ASSERT_EQ(manager.GetPacks().size(), 1u);
    BeltPackWidget& pack = *manager.GetPacks()[0];
    screen.AddChild(&manager);
    ASSERT_NE(pack.GetLockButton(), nullptr);
    EXPECT_FALSE(pack.IsOpaqueAt(0, 0)) << "the bar's picture is missing: its rounded corner is not clear";
    EXPECT_FALSE(pack.IsAutoHide()) << "a new player's pack is not locked";

    constexpr int kShown = 700;
    constexpr int kHidden = 750; // the bar's top 18 rows stay on the screen
    // On the strip: the bar's top edge, its middle and the screen's last row, both ends, and the
    // lock's top.
    const Fw::TPoint<int> strip[] = { { 720, 754 }, { 724, 763 }, { 720, 767 }, { 612, 760 }, { 904, 766 },
        { 878, 763 }, { 878, 767 } };
    const Fw::TPoint<int> away { 500, 300 };
    const Fw::TPoint<int> lock { 878, 745 }; // the lower part of the lock, still under it as it slides
    const ShownPicture shown[]
        = { { "a window", { 0, 0, 1024, 768 } }, { "full screen at 1280 x 1024", { 0, 0, 1280, 1024 } },
              { "full screen at 1920 x 1080, its aspect kept", { 240, 0, 1440, 1080 } },
              { "full screen at 1366 x 768", { 0, 0, 1366, 768 } },
              { "a window on a small desktop", { 0, 0, 800, 600 } } };
    for (const ShownPicture& picture : shown) {
        for (const float frame : { 1.0f, 25.0f }) { // 10 ms, and the 250 ms of a busy machine
            const std::string where
                = std::string(picture.name) + ", frames of " + std::to_string(frame / 100) + " s";
            screen.SetMouseMapping({ 0, 0, 1024, 768 }, picture.area);
            const auto moveTo = [&](Fw::TPoint<int> at) {
                const Fw::TPoint<int> window = picture.WindowPoint(at.mX, at.mY);
                const Fw::TPoint<int> mapped = screen.MapWindowPoint(window.mX, window.mY);
                screen.MouseMove(mapped.mX, mapped.mY);
                return mapped;
            };
            const auto wait = [&](float seconds) {
                for (float left = seconds * 100; left > 0; left -= frame)
                    screen.AdvanceWidgets(frame);
            };
            // A press held over one frame.
            const auto click = [&](Fw::TPoint<int> at) {
                const Fw::TPoint<int> mapped = moveTo(at);
                screen.MouseDown(mapped.mX, mapped.mY, Fw::ClickLeft);
                screen.AdvanceWidgets(frame);
                screen.MouseUp(mapped.mX, mapped.mY, Fw::ClickLeft);
            };

            click(lock);
            ASSERT_TRUE(pack.IsAutoHide()) << where;
            moveTo(away);
            wait(1);
            ASSERT_EQ(pack.GetRect().mY, kHidden) << where;
            for (const Fw::TPoint<int> at : strip) {
                moveTo(at);
                wait(1);
                EXPECT_EQ(pack.GetRect().mY, kShown)
                    << where << ": the pointer at " << at.mX << ", " << at.mY;
                moveTo(away);
                wait(1);
                EXPECT_EQ(pack.GetRect().mY, kHidden) << where;
            }

            // The lock's top, clicked on the strip, locks the pack: it comes back and stays.
            click({ 878, 765 });
            moveTo(away);
            wait(1);
            EXPECT_FALSE(pack.IsAutoHide()) << where;
            EXPECT_EQ(pack.GetRect().mY, kShown) << where << ": locked from the strip";

            // Two quick clicks: the second locks the pack again as it slides away. From the frame
            // that sees the lock on, the pack comes back, never sliding further away first.
            click(lock);
            screen.AdvanceWidgets(frame);
            ASSERT_EQ(pack.GetState(), CMovingWidget::ToEnd)
                << where << ": the second click comes as it slides";
            click(lock);
            moveTo(away);
            for (float left = 100; left > 0; left -= frame) {
                const int before = pack.GetRect().mY;
                screen.AdvanceWidgets(frame);
                ASSERT_LE(pack.GetRect().mY, before) << where << ": locked as it slid away, it slid on";
            }
            EXPECT_FALSE(pack.IsAutoHide()) << where;
            EXPECT_EQ(pack.GetRect().mY, kShown) << where << ": locked as it slid away";
        }
    }
    screen.RemoveChild(&manager);
}

} // namespace
