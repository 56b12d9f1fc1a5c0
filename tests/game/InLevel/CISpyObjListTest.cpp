/*
 * Checks the list of objects sought in a search level, from reading its XML through filling the
 * rows to saving them. A typical test calls MakeLevel with a number of objects and the XML text,
 * which loads the list and leaves the groups waiting in mGroups, sorted by priority. Build then
 * moves groups into mRows, taking the names saved in Record().SpyList first and the highest
 * priorities after them, and Save writes the row names back. Saved names, finished objects and the
 * random seed therefore have to be set before Build, since it reads them there.
 */
#include "game/InLevel/CISpyObjList.h"

#include "ISpyLevelFixture.h"
#include "support/WorkingDirectory.h"
#include "velk/_tesk/vfs/VfsMp.h"

#include <algorithm>
#include <set>

namespace {

using CISpyObjListTest = ISpyLevelFixture;
using Names = std::vector<std::string>;

TEST_F(CISpyObjListTest, ReadsGroupsObjectsAndProperties)
{
    // Three objects exist, o0 to o2. The odd values are deliberate: a hexadecimal number, a word
    // where a number belongs, colours with too few and too many parts, and elements of the wrong
    // name or depth.
    MakeLevel(3, R"(<GameObjects>
  <Properties>
    <GUI_ISPY_StartPos point="50"/>
    <GUI_ISPY_DX int="0x20"/>
    <GUI_ISpyRow int="two"/>
    <GUI_ISpyCol int="-0"/>
    <GUI_ISpyOrdinaryColor rect="10,20"/>
    <GUI_ISpyComplexColor rect="1,2,3,4,5"/>
  </Properties>
  <Group name="g0" Imperative="True" Priority="7"><Object name="o0"/><Object name="o1"/></Group>
  <Group name="g1" Imperative="true" Priority="high"><Object name="o2"/></Group>
  <group name="g2"><Object name="o0"/></group>
  <Object name="o1"/>
  <Group name="g3"><Inner><Object name="o1"/></Inner></Group>
  <BackToLevel LevelName="study"/>
</GameObjects>)");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(list->mStartPos, Fw::TPoint<int>(50, 0));
    EXPECT_EQ(list->mCellWidth, 32);
    EXPECT_EQ(list->mRowCount, 3); // not a number: unchanged
    EXPECT_EQ(list->mColumnCount, 1); // 0 is raised to 1
    // Two given parts replace the first two of the default 255, 242, 226, 255 and the rest stay.
    EXPECT_EQ(list->mOrdinaryColor, Tesk::Color(10, 20, 226, 255));
    // The fifth number is dropped.
    EXPECT_EQ(list->mComplexColor, Tesk::Color(1, 2, 3, 4));
    EXPECT_EQ(list->backToLevel, "study");
    // Element names are matched by case, so the lower-case "group" g2 is not read, and the Object
    // outside a group adds nothing either.
    EXPECT_EQ(WaitingNames(), (Names { "g0", "g1", "g3" }));
    // Sums the direct entries: two in g0, one in g1, and none in g3, whose object lies one element
    // too deep.
    EXPECT_EQ(list->totalCount, 3);
    const ISpyGroup& first = list->mGroups[0];
    EXPECT_EQ(first.text, "Group 0");
    // The flag is matched by case too: "True" sets it here, while the "true" of g1 leaves it off
    // below.
    EXPECT_TRUE(first.imperative);
    EXPECT_EQ(first.priority, 7);
    ASSERT_EQ(first.entries.size(), 2u);
    // Entry names carry the level's name in front, although the XML gives the bare "o1"; lookups
    // by name need the long form.
    EXPECT_EQ(first.entries[1].name, "yard.o1");
    EXPECT_FALSE(list->mGroups[1].imperative);
    // A priority that is no number counts as 0.
    EXPECT_EQ(list->mGroups[1].priority, 0);
    EXPECT_TRUE(list->mGroups[2].entries.empty());
}

TEST_F(CISpyObjListTest, StartPositionOfOneOrNoValues)
{
    // One number sets x and leaves y at 0, no number gives the origin, and a blank after the comma
    // does no harm.
    for (const auto& [text, expected] : { std::pair { "50", Fw::TPoint<int>(50, 0) },
             std::pair { "", Fw::TPoint<int>(0, 0) }, std::pair { "7, 9", Fw::TPoint<int>(7, 9) } }) {
        MakeLevel(0,
            std::string("<GameObjects><Properties><GUI_ISPY_StartPos point=\"") + text
                + "\"/></Properties></GameObjects>");
        EXPECT_EQ(list->mStartPos, expected) << text;
    }
}

TEST_F(CISpyObjListTest, WithoutAFileTheListStaysEmpty)
{
    // With an empty text MakeLevel writes no file at all, so the load fails.
    MakeLevel(2, "");
    EXPECT_FALSE(loaded);
    // Build must cope with a list whose load failed: it adds no rows and counts nothing.
    list->Build();
    EXPECT_TRUE(list->mRows.empty());
    EXPECT_EQ(list->foundCount, 0);
    EXPECT_EQ(list->totalCount, 0);
}

// The location plays the level as a search, so its list must be there and hold something: a
// missing or emptied file is named in a box, and the rows saved before stay for the mended file.
TEST_F(CISpyObjListTest, AMissingOrEmptiedFileIsNamedAndKeepsTheSavedRows)
{
    // The missing case has to run first, because the emptied file written in the second pass stays
    // in the directory.
    for (const bool emptied : { false, true }) {
        SCOPED_TRACE(emptied ? "emptied" : "missing");
        if (emptied)
            log.Dir().Write("loc/yard/ISpy.xml", "");
        // Set anew in each pass, so that the check after Save shows the names were left alone and
        // not merely restored by the pass before.
        Record().SpyList = { "g1", "g0" };
        // Boxes add up over both passes, so the new one is recognised by the count growing by one.
        const std::size_t before = boxes.Boxes().size();
        MakeLevel(2, "");
        EXPECT_FALSE(loaded);
        list->Build();
        // Saving after a failed load must not replace the stored names with the empty row list.
        list->Save();
        EXPECT_TRUE(list->mRows.empty());
        EXPECT_EQ(Record().SpyList, (Names { "g1", "g0" }));
        ASSERT_EQ(boxes.Boxes().size(), before + 1);
        const std::string text = boxes.Boxes().back().text;
        EXPECT_NE(text.find("yard/ISpy.xml\": the file is " + std::string(emptied ? "empty" : "missing")),
            std::string::npos)
            << text;
        EXPECT_NE(text.find("search cannot be played until the file is mended"), std::string::npos) << text;
    }
}

TEST_F(CISpyObjListTest, HigherPriorityAlwaysFirstEqualOnesInEitherOrder)
{
    std::set<Names> orders;
    // g1 has the highest priority and g0 and g2 are equal, so two orders are possible.
    MakeLevel(3, OneObjectGroups({ 1, 2, 1 }));
    // Two hundred seeds make it practically certain that both orders of the equal pair turn up.
    for (unsigned seed = 1; seed <= 200; ++seed) {
        // Build uses up the waiting groups, so each seed needs a newly loaded list.
        list = std::make_unique<CISpyObjList>();
        list->Load(level.get(), level->GetSettings().directory);
        // Seeded after loading and right before Build, so that the draws of Build start from this
        // value.
        EngineRandom().seed = seed;
        list->Build();
        const Names rows = RowNames();
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[0], "g1") << "seed " << seed;
        orders.insert(rows);
    }
    // Comparing the whole set proves two things: both orders occurred, and no third one did.
    EXPECT_EQ(orders, (std::set<Names> { { "g1", "g0", "g2" }, { "g1", "g2", "g0" } }));
}

TEST_F(CISpyObjListTest, NineRowsAndThreeWaitingOnlyShownObjectsEnterTheList)
{
    // Falling priorities without equals leave nothing to chance, so g0 to g11 is the exact order
    // expected.
    MakeLevel(12, OneObjectGroups({ 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1 }));
    list->Build();
    EXPECT_EQ(RowNames(), (Names { "g0", "g1", "g2", "g3", "g4", "g5", "g6", "g7", "g8" }));
    EXPECT_EQ(WaitingNames(), (Names { "g9", "g10", "g11" }));
    for (int i = 0; i < 12; ++i) {
        // An object is marked when its group gets a row; those of the three waiting groups stay
        // unmarked.
        EXPECT_EQ(Object(i).mInList, i < 9) << i;
    }
    for (const ISpyRow& row : list->mRows) {
        EXPECT_EQ(row.state, RowShown);
        // The priority serves to pick the group and is 0 once the group sits in a row, even for
        // g0, which started with 12.
        EXPECT_EQ(row.group.priority, 0);
        EXPECT_EQ(row.tracks.size(), 1u);
        EXPECT_EQ(row.tracks[0].timer, -1.0f);
    }
}

TEST_F(CISpyObjListTest, MissingDoneAndEmptyGroupsAreNeverShown)
{
    // "gone" and "nowhere" are not among the level's three objects. g0 keeps one object to find,
    // g1 has a finished one, g2 a missing one, g3 none, and g4 is ordinary.
    MakeLevel(3, R"(<GameObjects>
  <Group name="g0" Priority="5"><Object name="gone"/><Object name="o0"/></Group>
  <Group name="g1" Priority="4"><Object name="o1"/></Group>
  <Group name="g2" Priority="3"><Object name="nowhere"/></Group>
  <Group name="g3" Priority="2"/>
  <Group name="g4" Priority="1"><Object name="o2"/></Group>
</GameObjects>)");
    // Must come before Build, which looks at the state of each object to decide what is left to
    // find.
    Object(1).BecomeDone();
    list->Build();
    // The total counts entries whether or not their object exists: gone, o0, o1, nowhere and o2.
    EXPECT_EQ(list->totalCount, 5);
    EXPECT_EQ(list->foundCount, 3); // gone, o1, nowhere
    // g1, g2 and g3 have nothing left to find and are passed over despite priorities above that of
    // g4.
    EXPECT_EQ(RowNames(), (Names { "g0", "g4" }));
    // A missing object counts as found, otherwise its row could not be completed.
    EXPECT_TRUE(list->mRows[0].group.entries[0].found);
    EXPECT_FALSE(list->mRows[0].group.entries[1].found);
    // The groups passed over are dropped too and do not stay behind as waiting ones.
    EXPECT_TRUE(list->mGroups.empty());
}

// A restart finds the objects found before removed from the level, as their records say: no note
// for them; names the level never had are noted, in one line.
TEST_F(CISpyObjListTest, OnlyNamesTheLevelNeverHadAreNotedInOneLine)
{
    // Of the four names here the level has just o0.
    MakeLevel(1, R"(<GameObjects>
  <Group name="g0"><Object name="found_before"/><Object name="o0"/></Group>
  <Group name="g1"><Object name="nowhere"/><Object name="lost"/></Group>
</GameObjects>)");
    // Both names have a record, but only the first is marked as done. A record without that mark
    // does not excuse the missing object, so "lost" is still noted.
    Record().GameObjects
        = { GameObjectRecord("yard.found_before", true), GameObjectRecord("yard.lost", false) };
    list->Build();
    EXPECT_EQ(list->foundCount, 3);
    // The log has to be flushed before its content is read, or the note may not be in it yet.
    Debug::FlushLog();
    const std::string logged = log.Content();
    EXPECT_EQ(logged.find("found_before"), std::string::npos) << logged;
    const std::string note = "names objects the level does not have";
    const std::size_t at = logged.find(note);
    ASSERT_NE(at, std::string::npos) << logged;
    // Searching on behind the first note shows there is no second one.
    EXPECT_EQ(logged.find("does not have", at + note.size()), std::string::npos) << logged;
    EXPECT_NE(logged.find("\"yard.nowhere\" (group \"g1\"), \"yard.lost\" (group \"g1\")"), std::string::npos)
        << logged;
}

// The saved order wins over the priorities (and over the random order of equal ones).
TEST_F(CISpyObjListTest, RestoredRowsComeFirstInSavedOrderThenTheGridFills)
{
    MakeLevel(12, OneObjectGroups({ 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1 }));
    // The empty name stands for a row that was empty when saved and takes no place among the
    // restored ones.
    Record().SpyList = { "g10", "", "g3" };
    list->Build();
    // g10 has the low priority 2 and still leads. The seven places left go to the highest
    // priorities not yet shown, so g3 is not taken twice.
    EXPECT_EQ(RowNames(), (Names { "g10", "g3", "g0", "g1", "g2", "g4", "g5", "g6", "g7" }));
    EXPECT_EQ(WaitingNames(), (Names { "g8", "g9", "g11" }));
    // A restored row marks its objects just as a newly filled one does.
    EXPECT_TRUE(Object(10).mInList);
}

TEST_F(CISpyObjListTest, AnEmptySavedNameBringsBackNoNamelessGroup)
{
    // The first group has no name, which reads as an empty one, and the grid is cut to a single
    // place.
    MakeLevel(2, R"(<GameObjects><Group Priority="1"><Object name="o0"/></Group>
  <Group name="g1"><Object name="o1"/></Group>
  <Properties><GUI_ISpyRow int="1"/><GUI_ISpyCol int="1"/></Properties></GameObjects>)");
    Record().SpyList = { "g1", "" };
    list->Build();
    // A match of "" with the nameless group would show as a second row, since saved rows are
    // restored even beyond the size of the grid.
    EXPECT_EQ(RowNames(), (Names { "g1" }));
    EXPECT_EQ(WaitingNames(), (Names { "" }));
}

TEST_F(CISpyObjListTest, ASavedListLongerThanTheGridIsRestoredWhole)
{
    MakeLevel(12, OneObjectGroups({ 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1 }));
    // Saved in reverse, so the result cannot be mistaken for the order by priority.
    for (int i = 11; i >= 0; --i) {
        Record().SpyList.push_back("g" + std::to_string(i));
    }
    list->Build();
    // Twelve rows although the grid holds nine: its size limits the filling, not the restoring.
    EXPECT_EQ(list->mRows.size(), 12u);
    EXPECT_EQ(list->mRows[0].group.name, "g11");
    EXPECT_EQ(list->mRows[11].group.name, "g0");
    EXPECT_TRUE(list->mGroups.empty());
}

TEST_F(CISpyObjListTest, ZeroRowsOrColumnsBecomeOneWithAContentError)
{
    // Both sizes are 0 in the file and each is raised to 1, which makes a grid of one place.
    MakeLevel(3, OneObjectGroups({ 0, 0, 0 }, R"(<GUI_ISpyRow int="0"/><GUI_ISpyCol int="0"/>)"));
    EXPECT_EQ(list->mRowCount, 1);
    EXPECT_EQ(list->mColumnCount, 1);
    list->Build();
    EXPECT_EQ(list->mRows.size(), 1u);
    EXPECT_EQ(list->mGroups.size(), 2u);
    int reports = 0;
    // Each of the two settings must be named in one box, so the sum is 2; a report given twice
    // would push it higher.
    for (const auto& box : boxes.Boxes()) {
        reports += box.text.find("ISpy.xml: GUI_ISpyRow is 0") != std::string::npos ? 1 : 0;
        reports += box.text.find("ISpy.xml: GUI_ISpyCol is 0") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(reports, 2);
}

TEST_F(CISpyObjListTest, AThousandGroupsOfHugePriorities)
{
    std::vector<int> priorities;
    for (int i = 0; i < 1000; ++i) {
        // The two values lie 4000000000 apart, more than a 32-bit int holds, so comparing
        // priorities by subtraction would sort them wrongly.
        priorities.push_back(i % 2 == 0 ? 2000000000 : -2000000000);
    }
    MakeLevel(1000, OneObjectGroups(priorities));
    list->Build();
    ASSERT_EQ(list->mRows.size(), 9u);
    EXPECT_EQ(list->mGroups.size(), 991u);
    for (const ISpyRow& row : list->mRows) {
        // Groups with an even number got the high priority; the number follows the "g" of the
        // name.
        EXPECT_EQ(std::stoi(row.group.name.substr(1)) % 2, 0) << row.group.name;
    }
    // The 991 groups left waiting keep falling priorities, so later picks can go on from the
    // front.
    EXPECT_TRUE(std::is_sorted(list->mGroups.begin(), list->mGroups.end(),
        [](const ISpyGroup& a, const ISpyGroup& b) { return a.priority > b.priority; }));
}

TEST_F(CISpyObjListTest, SaveWritesTheRowsInRowOrder)
{
    MakeLevel(4, OneObjectGroups({ 4, 3, 2, 1 }));
    list->Build();
    // Cleared after Build, so that the flag checked at the end comes from Save alone.
    GetCurrentProfile().Changed = false;
    Record().SpyList = { "old" };
    // Empties the second row in place, as a row without a group.
    list->mRows[1] = ISpyRow();
    list->mRows[1].state = RowEmpty;
    list->Save();
    // The old names are replaced, and the empty row is written as "" to keep its position in the
    // list.
    EXPECT_EQ(Record().SpyList, (Names { "g0", "", "g2", "g3" }));
    EXPECT_TRUE(GetCurrentProfile().Changed);
}

TEST_F(CISpyObjListTest, ForgetObjectFindsTheFirstEntryOfWaitingGroupsAndOfRows)
{
    // With one place in the grid g0 gets the row and g1 waits. o1 is in both, and twice in g1.
    MakeLevel(3, R"(<GameObjects><Properties><GUI_ISpyRow int="1"/><GUI_ISpyCol int="1"/></Properties>
  <Group name="g0" Priority="2"><Object name="o0"/><Object name="o1"/></Group>
  <Group name="g1" Priority="1"><Object name="o2"/><Object name="o1"/><Object name="o1"/></Group>
</GameObjects>)");
    list->Build();
    // One call has to reach the waiting groups and the rows alike, since either may hold a pointer
    // to the object.
    list->ForgetObject(&Object(1));
    const ISpyGroup& waiting = list->mGroups.at(0);
    EXPECT_TRUE(waiting.entries[1].found);
    EXPECT_EQ(waiting.entries[1].object, nullptr);
    // Within a group the search stops at the first match, so the duplicate entry keeps its
    // pointer.
    EXPECT_FALSE(waiting.entries[2].found);
    EXPECT_EQ(waiting.entries[2].object, &Object(1));
    EXPECT_TRUE(list->mRows[0].group.entries[1].found);
    EXPECT_EQ(list->mRows[0].group.entries[1].object, nullptr);
    // Forgetting marks the entries as found but leaves the count of found objects as it was.
    EXPECT_EQ(list->foundCount, 0);
}

TEST_F(CISpyObjListTest, RowColourTellsWhetherEveryObjectCanBeReached)
{
    MakeLevel(
        2, R"(<GameObjects><Group name="g0"><Object name="o0"/><Object name="o1"/></Group></GameObjects>)");
    // The container starts closed, which puts the second object out of reach.
    TestSupport::TestContainer box("box");
    Object(1).SetContainer(&box);
    list->Build();
    const ISpyColor ordinary { 255, 242, 226, 255 };
    const ISpyColor complex { 255, 208, 46, 255 };
    EXPECT_EQ(list->mRows[0].color, complex);
    // A count of -1 is worked out from the row's entries, while 0 or more is used as given.
    EXPECT_EQ(list->RowColor(0, -1, 0), complex);
    box.open = true;
    EXPECT_EQ(list->RowColor(0, -1, -1), ordinary);
    // A disabled object cannot be reached either, even with the box open.
    Object(0).mEnabled = false;
    EXPECT_EQ(list->RowColor(0, -1, -1), complex);
    // A found entry needs no reaching any more, so the row is ordinary again though the object is
    // still disabled.
    list->mRows[0].group.entries[0].found = true;
    EXPECT_EQ(list->RowColor(0, -1, -1), ordinary);
    EXPECT_EQ(list->RowColor(0, 0, 2), ordinary); // given counts are taken as they are
    // Entry 0 is found by now, so counting would give the ordinary colour as above; the given 0
    // and 1 fall short of the two entries.
    EXPECT_EQ(list->RowColor(0, 0, 1), complex);
}

TEST_F(CISpyObjListTest, TheDemoYardListsItsTenObjects)
{
    // Changes into the staged demo data for the length of the test. It has to precede the file
    // system and the relative "./locations/" path below.
    const TestSupport::WorkingDirectory demo(QUORVIN_BINARY_DIR "/data/demo-staged");
    VFS::MP files { true };
    LocationInfo lighthouse { 0 };
    ASSERT_TRUE(lighthouse.Load("./locations/", "lighthouse"));
    const auto yard = std::find_if(lighthouse.Levels.begin(), lighthouse.Levels.end(),
        [](const LocationLevelEntry& entry) { return entry.Path == "yard"; });
    ASSERT_NE(yard, lighthouse.Levels.end());
    ASSERT_TRUE(yard->ISpy);
    level = std::make_unique<Level_Board>("yard", nullptr);
    ASSERT_TRUE(level->GetSettings().Init(lighthouse, *yard, level->GetObjects()));
    list = std::make_unique<CISpyObjList>();
    ASSERT_TRUE(list->Load(level.get(), level->GetSettings().directory));
    list->Build();
    EXPECT_EQ(list->totalCount, 10);
    EXPECT_EQ(list->foundCount, 0);
    ASSERT_EQ(list->mRows.size(), 9u);
    EXPECT_EQ(list->mGroups.size(), 1u);
    std::set<std::string> shore;
    // The first five rows are compared as a set because groups of equal priority come in random
    // order.
    for (int i = 0; i < 5; ++i) {
        shore.insert(list->mRows[i].group.text);
    }
    EXPECT_EQ(shore, (std::set<std::string> { "Shell", "Gull feather", "Crab", "Starfish", "Bottle" }));
    for (const ISpyRow& row : list->mRows) {
        // Each shown row must have found its object in the level, which catches names that differ
        // between the demo's files.
        EXPECT_NE(row.group.entries.at(0).object, nullptr) << row.group.name;
    }
}

} // namespace
