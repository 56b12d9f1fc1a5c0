/*
 * Checks the developer widget that lays out one location's items as a grid of cells and sends a
 * belt pack event when a cell is clicked. The tests fill the process-wide item table, build the
 * widget for one location, drive it by pointer calls and compare the events that the fixture,
 * itself a subscriber, has collected. The table is shared, so each test uses location names of its
 * own.
 */
#include "game/InLevel/BeltPackDeveloperWidget.h"

#include "InLevelFixture.h"
#include "game/Inventory/BeltPackItemInfo.h"
#include "velk/framework/render/Graphics.h"

namespace {

class BeltPackDeveloperWidgetTest : public InLevelFixture, public Tesk::Subscriber<GameEvent_BeltPack> {
protected:
    BeltPackDeveloperWidgetTest() { Tesk::Generator<GameEvent_BeltPack>::Instance().Subscribe(this, 0); }
    ~BeltPackDeveloperWidgetTest() override { UnsubscribeAll(); }
    // Stores a copy, since the reference is to the sender's record.
    void OnEvent(GameEvent_BeltPack& event) override { sent.push_back(event); }

    // count items "<location>_<n>" of that location in the process-wide item table.
    static void AddItems(const std::string& location, int count)
    {
        for (int i = 0; i < count; ++i) {
            // Fetched anew in each round, because emplace_back can move the entries.
            BeltPackItemInfo& item = GetBeltPackItems().emplace_back();
            item.id = location + "_" + std::to_string(i);
            item.location = location;
        }
    }

    std::vector<GameEvent_BeltPack> sent;
};

TEST_F(BeltPackDeveloperWidgetTest, TwelveCellsARowAndAClickBearsTheItemInThatPack)
{
    // These come first and share the prefix "grid", so the widget has to match the whole location,
    // and a cell's item index is not its place in the grid.
    AddItems("grid_other", 2);
    AddItems("grid", 13);
    BeltPackDeveloperWidget widget("grid");
    const auto& cells = widget.GetCells();
    ASSERT_EQ(cells.size(), 13u);
    EXPECT_EQ(cells[0].centreX, 150.0f);
    EXPECT_EQ(cells[0].left, 119);
    EXPECT_EQ(cells[0].top, 69);
    // Cells are 62 apart: 150 + 11 * 62 = 832. Cell 12 starts the second row at x = 150 again.
    EXPECT_EQ(cells[11].centreX, 832.0f);
    EXPECT_EQ(cells[12].centreX, 150.0f);
    EXPECT_EQ(cells[12].centreY, 162.0f);
    EXPECT_EQ(GetBeltPackItem(cells[12].item).id, "grid_12");

    EXPECT_TRUE(widget.IsOpaqueAt(119, 69));
    EXPECT_FALSE(widget.IsOpaqueAt(118, 69));
    widget.OnMouseMove(200, 100);
    ASSERT_NE(widget.GetHovered(), nullptr);
    EXPECT_EQ(widget.GetHovered()->item, cells[1].item);
    widget.OnMouseMove(5, 5);
    EXPECT_NE(widget.GetHovered(), nullptr) << "outside the cells the hover stays";
    EXPECT_FALSE(widget.IsOpaqueAt(5, 5));
    EXPECT_EQ(widget.GetHovered(), nullptr) << "until the pointer is let through";

    widget.MouseDown(160, 170, 1, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].action, GameEvent_BeltPack::born);
    EXPECT_EQ(sent[0].id, "grid_12");
    EXPECT_EQ(sent[0].bp_number, 1);
    // The event carries the centre of the cell, not the pointer's (160, 170).
    EXPECT_EQ(sent[0].x, 150.0f);
    EXPECT_EQ(sent[0].y, 162.0f);
    widget.MouseDown(5, 5, 0, 1);
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(BeltPackDeveloperWidgetTest, ALocationWithoutItemsDrawsNothingAndCatchesNothing)
{
    BeltPackDeveloperWidget widget("no_items_here");
    EXPECT_TRUE(widget.GetCells().empty());
    // The first cell would be here if the location had an item.
    EXPECT_FALSE(widget.IsOpaqueAt(150, 100));
    TestSupport::RecordingRender render;
    Graphics graphics(&render);
    widget.Draw(graphics);
    EXPECT_TRUE(render.calls.empty());
}

} // namespace
