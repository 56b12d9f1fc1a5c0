/*
 * Checks how an XML item list fills the belt pack item table and how the pictures in it follow the
 * location being loaded. The fixture writes the picture scenes and a string table, the tests write
 * the item list and call Load, and the results are read back from the shared table. A first load
 * sets the entries' values; a later one can append entries and exchange nodes. The missing-file
 * test expects an empty table, so entries must not carry over from one test to the next.
 */
#include "InventoryFixture.h"

#include "game/Inventory/BeltPackItemNode.h"
#include "game/Inventory/BeltPackWidgetManager.h"
#include "velk/_tesk/archive/StringTable.h"

#include <memory>
#include <thread>

namespace {

class BeltPackItemInfoTest : public InventoryFixture {
protected:
    BeltPackItemInfoTest()
        : InventoryFixture("BeltPackItemInfoTest")
    {
        // The item lists below set initial_path to "items", so a path such as "key.xml" resolves
        // to this place beside the list itself.
        Write("locations/items/key.xml", kItemScene);
        Write("locations/items/gear.xml", kItemScene);
        Write("locations/items/lens.xml", kItemScene);
        Write("locations/items/letter.xml", kItemScene);
        strings->Add("A brass key", "TT_KEY");
        // The lambda reads the strings through the fixture at call time, also from the loading
        // thread, so that thread must be joined before the test ends. The null for other locations
        // is what leaves TT_LETTER untranslated.
        context.strings
            = [this](const std::string& location) { return location == "lighthouse" ? strings : nullptr; };
    }

    bool Load(const std::string& location) { return LoadBeltPackItems(kFile, location, context); }

    static constexpr const char* kFile = "./locations/BeltPackItems.xml";
    std::shared_ptr<StringTable> strings = std::make_shared<StringTable>();
    BeltPackItemsContext context;
};

// The tests address these items by position, so a new one belongs at the end. The lens stands
// first on purpose: the links of items 2 and 3 then have the index 0, which must not be mistaken
// for no link.
constexpr const char* kItems = R"(<BeltPackItems initial_path="items">
  <Item id="lens" path="lens.xml" location="lighthouse" count="2"/>
  <Item id="key" path="key.xml" location="lighthouse" tooltip="TT_KEY" sound_taken="NO" die1by1="1"/>
  <Item id="lens_left" path="lens.xml" location="lighthouse" child="lens"/>
  <Item id="lens_right" path="lens.xml" location="lighthouse" child="lens"/>
  <Item id="letter" path="letter.xml" location="village" tooltip="TT_LETTER" child="nothing_of_that_name"/>
</BeltPackItems>)";

TEST_F(BeltPackItemInfoTest, TwoLoadsFillTheTableOnceAndMovePicturesToTheLoadedLocation)
{
    Write("locations/BeltPackItems.xml", kItems);
    ASSERT_TRUE(Load("lighthouse"));
    // The reference is to the vector itself and stays good when the second load grows it; a
    // reference to an element might not survive that growth.
    std::vector<BeltPackItemInfo>& items = GetBeltPackItems();
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[1].tooltip, "A brass key");
    // A location the game does not know keeps the raw key.
    EXPECT_EQ(items[4].tooltip, "TT_LETTER");
    for (int i : { 0, 1, 2, 3 }) {
        ASSERT_TRUE(items[i].node) << i;
        EXPECT_EQ(items[i].node->itemIndex, i);
        EXPECT_EQ(&items[i].node->GetItemInfo(), &items[i]);
    }
    EXPECT_FALSE(items[4].node);

    // Content that changed since: the second load appends nothing and keeps the first values.
    Write("locations/BeltPackItems.xml",
        R"(<BeltPackItems initial_path="items"><Item id="lens" path="lens.xml" location="village"/>
           <Item id="x" path="key.xml" tooltip="TT_KEY"/><Item/><Item/>
           <Item id="letter" path="letter.xml" location="village"/><Item id="extra"/></BeltPackItems>)");
    // Elements meet the table by position, not by id: "x" at index 1 leaves the entry named "key",
    // and the two empty items hold places 2 and 3 so that the letter stays at 4. Only "extra", at
    // index 5, has no entry yet.
    ASSERT_TRUE(Load("village"));
    ASSERT_EQ(items.size(), 6u); // the sixth element is new; the first five stay as they were
    EXPECT_EQ(items[1].id, "key");
    EXPECT_EQ(items[1].tooltip, "A brass key");
    // The field keeps the first file's value although the node is now loaded for the village, so
    // it does not tell which location the node belongs to.
    EXPECT_EQ(items[0].location, "lighthouse");
    // Nodes now follow the second file's locations: the lens and the letter have pictures.
    EXPECT_TRUE(items[0].node);
    // Element 1 of the second file gives no location, so the key's earlier picture goes and none
    // replaces it.
    EXPECT_FALSE(items[1].node);
    EXPECT_TRUE(items[4].node);
}

// Leaving a location destroys its belt packs on the main thread while the next location loads its
// item pictures on the loading thread: the packs let go of their own pictures only, whichever
// thread comes first (run under ThreadSanitizer too).
TEST_F(BeltPackItemInfoTest, PacksLeftBehindNeverTakeThePicturesOfTheLocationBeingLoaded)
{
    Write("locations/BeltPackItems.xml", kItems);
    props.Set("BP_Rect", Fw::TRect<int>(100, 680, 480, 60));
    const std::vector<BeltPackItemInfo>& items = GetBeltPackItems();
    for (const bool leaveWhileLoading : { true, false }) {
        SCOPED_TRACE(leaveWhileLoading ? "left while loading" : "left after loading");
        ASSERT_TRUE(Load("lighthouse"));
        // Pack 0 holds two units of item 0, the lens, and one of item 1, the key.
        Record("lighthouse").BeltPackItems = { { 0, 0, 2 }, { 0, 1, 1 } };
        auto left = std::make_unique<Tesk::BeltPackWidgetManager>();
        left->SetupBeltPacks(nullptr, "lighthouse");
        left->GetPacks()[0]->Advance(10);
        // The pack must really hold a picture in its second slot before it is left, or its
        // destruction would have nothing to let go of and the test would prove little.
        ASSERT_TRUE(left->GetPacks()[0]->GetSlotNode(1));

        std::thread loading([this] { EXPECT_TRUE(Load("village")); });
        // Exactly one of the two joins runs in each round. Joining first puts the destruction
        // strictly after the load; joining last lets both overlap. Either way the thread has ended
        // before the nodes are read.
        if (!leaveWhileLoading)
            loading.join();
        left.reset();
        if (leaveWhileLoading)
            loading.join();

        EXPECT_TRUE(items[4].node);
        for (int i : { 0, 1, 2, 3 })
            EXPECT_FALSE(items[i].node) << i;
    }
}

TEST_F(BeltPackItemInfoTest, ChildrenCountTheirParentsAlsoAtIndexZero)
{
    Write("locations/BeltPackItems.xml", kItems);
    ASSERT_TRUE(Load("lighthouse"));
    const std::vector<BeltPackItemInfo>& items = GetBeltPackItems();
    // Both lens_left and lens_right name the lens as their child, so the count of 2 is kept on the
    // named item, while each of them stores its index.
    EXPECT_EQ(items[0].parent_count, 2);
    EXPECT_EQ(items[2].child_index, 0);
    EXPECT_EQ(items[3].child_index, 0);
    EXPECT_EQ(items[1].parent_count, 0);
    // The letter names an id that no item has, which gives the same -1 as a search that fails.
    EXPECT_EQ(items[4].child_index, -1);
    EXPECT_EQ(FindBeltPackItemIndex("lens_right"), 3);
    EXPECT_EQ(FindBeltPackItemIndex("Lens"), -1); // ids are exact
}

TEST_F(BeltPackItemInfoTest, AbsentAttributesKeepTheirDefaults)
{
    Write("locations/BeltPackItems.xml", kItems);
    ASSERT_TRUE(Load("lighthouse"));
    const BeltPackItemInfo& lens = GetBeltPackItems()[0];
    const BeltPackItemInfo& key = GetBeltPackItems()[1];
    EXPECT_EQ(lens.count, 2);
    EXPECT_EQ(key.count, 1);
    EXPECT_FALSE(lens.die1by1);
    EXPECT_TRUE(key.die1by1);
    EXPECT_TRUE(lens.tooltip.empty());
    // The text is stored as written, so "NO" stays distinct from an absent attribute, which gives
    // an empty string.
    EXPECT_EQ(key.sound_taken, "NO");
    EXPECT_TRUE(key.sound_born.empty()); // the pack plays its default sound
    EXPECT_TRUE(key.fenix.empty());
    EXPECT_TRUE(key.link_game_obj.empty());
}

TEST_F(BeltPackItemInfoTest, TheNodeChainCarriesOrientationColourAndScale)
{
    Write("locations/BeltPackItems.xml", kItems);
    ASSERT_TRUE(Load("lighthouse"));
    const Tesk::BeltPackItemNode& node = *GetBeltPackItems()[1].node;
    EXPECT_EQ(node.child, node.oriNode);
    EXPECT_EQ(node.oriNode->child, node.colorNode);
    EXPECT_EQ(node.colorNode->child, node.scaleNode);
    // The loaded picture hangs below the three wrapper nodes; it must exist before the search
    // further down dereferences it.
    ASSERT_TRUE(node.scaleNode->child);
    EXPECT_EQ(node.scaleNode->scale, (TVector2<float>(1, 1)));
    EXPECT_EQ(node.colorNode->color, Tesk::Color::White);
    EXPECT_EQ(node.oriNode->c, 1.0f);
    EXPECT_EQ(node.oriNode->s, 0.0f);
    EXPECT_NE(node.scaleNode->child->Find<Tesk::SGxVisibility>("Item/Selected"), nullptr);
}

TEST_F(BeltPackItemInfoTest, AMissingOrMalformedFileIsReportedAndFails)
{
    EXPECT_FALSE(Load("lighthouse"));
    Write("locations/BeltPackItems.xml", "<BeltPackItems><Item id=\"key\"</BeltPackItems>");
    EXPECT_FALSE(Load("lighthouse"));
    Write("locations/BeltPackItems.xml", "<Items><Item id=\"key\"/></Items>");
    EXPECT_FALSE(Load("lighthouse"));
    // The third file holds a well-formed item, but under another root element, so it must not
    // reach the table either.
    EXPECT_TRUE(GetBeltPackItems().empty());
    const std::string logged = Log();
    EXPECT_NE(logged.find("BeltPackItems.xml"), std::string::npos) << logged;
    EXPECT_NE(logged.find("no \"BeltPackItems\" element"), std::string::npos) << logged;
}

TEST_F(BeltPackItemInfoTest, BadItemsAreReportedAndTheRestLoads)
{
    Write("locations/BeltPackItems.xml", R"(<BeltPackItems initial_path="items">
        <Item id="key" path="key.xml" location="lighthouse"/>
        <Item id="key" path="gear.xml" location="lighthouse"/>
        <Item id="none" count="0"/>
        <Item id="many" count="10000" child="key"/>
        <Item id="orphan" child="missing"/>
        <Item id="lost" path="no_such_picture.xml" location="lighthouse"/>
      </BeltPackItems>)");
    ASSERT_TRUE(Load("lighthouse"));
    const std::vector<BeltPackItemInfo>& items = GetBeltPackItems();
    // Reported items still take their places, so the indices keep matching the file's order.
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(FindBeltPackItemIndex("key"), 0);
    // The link from "many" counts on the first "key", the entry that the search by id finds too.
    EXPECT_EQ(items[0].parent_count, 1);
    // Counts that are reported are still stored as given, neither clamped nor replaced by the
    // default of 1.
    EXPECT_EQ(items[2].count, 0);
    EXPECT_EQ(items[3].count, 10000);
    EXPECT_FALSE(items[5].node);
    const std::string logged = Log();
    for (const char* report : { "the item id \"key\" is given twice", "has the count 0",
             "has the count 10000", "names the child \"missing\"", "no_such_picture.xml" })
        EXPECT_NE(logged.find(report), std::string::npos) << report << " in\n" << logged;
}

} // namespace
