/*
 * Tests the task page that shows open tasks as one block of text in a scene node. The fixture
 * writes a page file and a task file into a temporary folder, makes that the working folder, and
 * only then creates the list, because its constructor already reads the page. Events with a task's
 * born or die id change the tasks; PageText reads the resulting text back from the scene. Further
 * tests cover clicks, a missing page file, the visitor that translates scene texts, and the staged
 * demo data.
 */
#include "game/InLevel/Ruvo_TaskList.h"

#include "InLevelFixture.h"
#include "game/GAME/LocationInfo.h"
#include "game/InLevel/SGxTextSTVisitor.h"
#include "support/WorkingDirectory.h"
#include "velk/_tesk/archive/StringTable.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <memory>

namespace {

// The page file with its text node, and the tasks a, b, c (born "a+" .., dying "a-" ..) of "loc"
// in a working folder of their own.
class Ruvo_TaskListTest : public InLevelFixture {
protected:
    Ruvo_TaskListTest()
    {
        log.Dir().Write("locations/!Ruvo_TaskList/page.obj.xml",
            R"(<SceneGraph><Resources/><Group><Node name="Taskas" vis="1"><Node name="TaskText" vis="1">)"
            R"(<Text text="empty"/></Node></Node></Group></SceneGraph>)");
        log.Dir().Write("locations/loc/TaskList.xml", R"(<TaskList>
<Task text="a" born="a+" die="a-"/><Task text="b" born="b+" die="b-"/><Task text="c" born="c+" die="c-"/>
</TaskList>)");
        location.Strings = std::make_shared<StringTable>();
        for (const char* id : { "a", "b", "c" }) {
            // The text comes first and the id second: id "a" stands for "Task a".
            location.Strings->Add(std::string("Task ") + id, id);
        }
        location.Strings->Finalize();
        // Created here and not as a plain member, since the page file must exist by the time the
        // constructor runs.
        list = std::make_unique<Ruvo_TaskList>();
        list->Load("./locations", "loc", &location);
    }

    std::string PageText() const
    {
        return list->GetTextNode() != nullptr ? list->GetTextNode()->text : "(none)";
    }
    static void Send(const std::string& id) { Tesk::EmitGlobal(GameEvent_TaskList { 0.0f, id }); }

    // The working folder is changed before the file system below is set up, and the list, declared
    // last, is destroyed before the things it uses.
    TestSupport::WorkingDirectory folder { log.Dir().Str() };
    VFS::MP files { true };
    LocationInfo location { 0 };
    std::unique_ptr<Ruvo_TaskList> list;
};

TEST_F(Ruvo_TaskListTest, ThePageListsTheNewestTaskFirst)
{
    EXPECT_EQ(list->GetRect(), Fw::TRect<int>(0, 0, 1024, 768));
    EXPECT_EQ(list->GetPage().GetRect(), Fw::TRect<int>(0, 0, 1024, 768));
    Send("a+");
    Send("b+");
    Send("c+");
    // The page text holds a backslash and an n, two characters, after each task, not a real line
    // break.
    EXPECT_EQ(PageText(), "Task c\\nTask b\\nTask a\\n");
    EXPECT_EQ(list->openCount, 3);
    Send("b-");
    EXPECT_EQ(PageText(), "Task c\\nTask a\\n") << "completed at once, without a fade";
    EXPECT_EQ(list->doneCount, 1);
}

TEST_F(Ruvo_TaskListTest, TasksGivenWhileThePageIsOpenShowAfterItIsOpenedAgain)
{
    Send("a+");
    list->Show(true);
    // The text of an open page is left as it is. The new task is kept and enters the text when the
    // page is shown again after a click has closed it.
    Send("b+");
    EXPECT_EQ(PageText(), "Task a\\n");
    list->OnMouseUpAt(3, 4);
    EXPECT_FALSE(list->IsShown());
    list->Show(true);
    EXPECT_EQ(PageText(), "Task b\\nTask a\\n");
}

TEST_F(Ruvo_TaskListTest, OnlyTheOpenPageTakesClicks)
{
    EXPECT_FALSE(list->IsOpaqueAt(500, 300));
    list->Show(true);
    EXPECT_TRUE(list->IsOpaqueAt(500, 300));
    list->OnMouseUpAt(500, 300);
    EXPECT_FALSE(list->IsOpaqueAt(500, 300));
}

TEST_F(Ruvo_TaskListTest, WithoutAPageFileOnlyTheFlagChanges)
{
    // This folder has no "locations" below it, so the page's relative path leads nowhere and both
    // nodes stay null.
    TestSupport::WorkingDirectory elsewhere { log.Dir().Str() + "/locations" };
    Ruvo_TaskList bare;
    EXPECT_EQ(bare.GetTextNode(), nullptr);
    EXPECT_EQ(bare.GetOpenControl(), nullptr);
    bare.Show(true);
    // Without Load the list has no tasks and without a page no text node; adding must cope with
    // both.
    bare.AddTask("a+");
    EXPECT_TRUE(bare.IsShown());
}

TEST(SGxTextSTVisitorTest, ReplacesTextsByTheTableOnlyWhenThereIsOne)
{
    StringTable table;
    table.Add("Close", "CLOSE");
    table.Finalize();
    boost::intrusive_ptr<Tesk::SGxText> text(new Tesk::SGxText("CLOSE"));
    // The text sits below a position node, so the visitor has to descend to reach it. The separate
    // pointer lets the test read the text afterwards.
    Tesk::SGxNodePtr tree(new Tesk::SGxPosition(text, 1.0f, 2.0f, 0.0f));
    SGxTextSTVisitor none(nullptr);
    tree->Accept(none);
    EXPECT_EQ(text->text, "CLOSE");
    SGxTextSTVisitor visitor(&table);
    tree->Accept(visitor);
    EXPECT_EQ(text->text, "Close");
}

TEST_F(Ruvo_TaskListTest, ThePageWidgetLetsClicksThroughToTheLevelBelow)
{
    // As the board lays them out: the level first, the page widget over it, the task list on top.
    Fw::WidgetManager manager;
    Fw::Widget board;
    Fw::Widget level;
    board.SetBounds(0, 0, 1024, 768);
    level.SetBounds(0, 0, 1024, 768);
    manager.AddChild(&board);
    board.AddChild(&level);
    board.AddChild(&list->GetPage());
    board.AddChild(list.get());
    int x = 0, y = 0;
    // The page widget has the full 1024 x 768 bounds, yet the point reaches the level; once shown,
    // the task list on top takes it.
    EXPECT_EQ(manager.GetWidgetAt(300, 200, x, y), &level);
    list->Show(true);
    EXPECT_EQ(manager.GetWidgetAt(300, 200, x, y), list.get());
    // The widgets belong to this function and to the fixture, so they are detached without being
    // deleted.
    manager.RemoveAllChildren(false, false);
    board.RemoveAllChildren(false, false);
}

TEST(Ruvo_TaskListDemoTest, TheDemosTaskPageHasItsTextAndItsOpeningFade)
{
    // The working folder must be the demo's before the list is made, as its constructor looks for
    // the page there.
    const TestSupport::WorkingDirectory demo(QUORVIN_BINARY_DIR "/data/demo-staged");
    VFS::MP files { true };
    Ruvo_TaskList list;
    EXPECT_NE(list.GetTextNode(), nullptr);
    ASSERT_NE(list.GetOpenControl(), nullptr);
    list.Show(true);
    EXPECT_TRUE(list.GetOpenControl()->IsPlaying());
}

} // namespace
