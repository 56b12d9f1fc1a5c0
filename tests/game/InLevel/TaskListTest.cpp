/*
 * Tests the in-level task list: loading tasks from a location's XML file, moving them through
 * their states by global events, drawing them, and saving them with the queue of delayed events. A
 * test writes the file and sets properties first, then calls Make, which loads a list against the
 * saved record. Send reaches each living list, so an old one is destroyed before its successor is
 * used. Run advances time in small frames, State looks up a task by id, and Drawn returns the
 * lines of a single frame.
 */
#include "game/InLevel/TaskList.h"

#include "InLevelFixture.h"
#include "game/GAME/LocationInfo.h"
#include "support/WorkingDirectory.h"
#include "velk/_tesk/archive/StringTable.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/Debug.h"
#include "velk/framework/render/Graphics.h"

#include <memory>

namespace {

// A location "loc" whose texts are "<id>" -> "Text <id>", with the task-list properties of a
// 300 x 100 panel of line count lines and a fade of 1 s.
class TaskListTest : public InLevelFixture {
protected:
    TaskListTest()
    {
        location.Name = "loc";
        location.Strings = std::make_shared<StringTable>();
        for (const char* id : { "a", "b", "c", "gear", "lamp" }) {
            location.Strings->Add(std::string("Text ") + id, id);
        }
        location.Strings->Finalize();
        // The global pointer refers to a member of this fixture, so the destructor clears it
        // before the member is destroyed.
        SetAppProps(&props);
        props.Set("TaskListRect", Fw::TRect<int>(10, 20, 300, 100));
        props.Set("TaskFadeTime", 1.0f);
        SetLines(4);
    }
    ~TaskListTest() override { SetAppProps(nullptr); }

    // Call it before Make, as the tests do, so that the new list is laid out with this count.
    void SetLines(int lines) { props.Set("TaskList_MaxNumLines", lines); }
    void WriteTasks(const std::string& body)
    {
        log.Dir().Write("locations/loc/TaskList.xml", "<TaskList>\n" + body + "</TaskList>\n");
    }
    // The three tasks a, b, c, born on "a+", "b+", "c+" and dying on "a-", "b-", "c-".
    void WriteAbc(const std::string& extraOfB = "")
    {
        WriteTasks(R"(<Task text="a" born="a+" die="a-"/>
<Task text="b" born="b+" die="b-" )"
            + extraOfB + R"(/>
<Task text="c" born="c+" die="c-"/>
)");
    }
    // A new list (as after loading the location again) with the test font.
    std::unique_ptr<TaskList> Make()
    {
        auto made = std::make_unique<TaskList>();
        // The font is set before loading, so that the list has the test's metrics from the start.
        made->mFont = &font;
        made->Load(log.Dir().Str() + "/locations", "loc", &location);
        return made;
    }
    static void Send(const std::string& id, float delay = 0.0f)
    {
        Tesk::EmitGlobal(GameEvent_TaskList { delay, id });
    }
    // Frames of 1/64 s until seconds have passed.
    static void Run(TaskList& target, float seconds)
    {
        // The frame count is rounded: 0.45 s gives 29 frames, 0.1 s gives 6. A frame is 1.5625
        // units of 10 ms, which a float holds exactly, so the steps add no rounding error of their
        // own.
        for (int i = 0; i < static_cast<int>(seconds * 64.0f + 0.5f); ++i) {
            target.Advance(100.0f / 64.0f);
        }
    }
    static TaskState State(const TaskList& target, const std::string& id)
    {
        // The first match counts, so ids should be unique where this is used. An unknown id fails
        // the test and returns TaskHidden only to have a value.
        for (const TaskEntry& task : target.GetTasks()) {
            if (task.id == id) {
                return task.state;
            }
        }
        ADD_FAILURE() << "no task " << id;
        return TaskHidden;
    }
    std::vector<std::string> Drawn(TaskList& target)
    {
        // The font keeps collecting, so the list is emptied first and the result holds this one
        // frame only.
        font.drawn.clear();
        TestSupport::RecordingRender render;
        Graphics graphics(&render);
        target.Draw(graphics);
        return font.Texts();
    }

    Velk::AppProps props;
    LocationInfo location { 0 };
    RecordingFont font;
};

TEST_F(TaskListTest, ADelayedEventFiresAfterTheTimeLeftAcrossASave)
{
    WriteAbc();
    auto list = Make();
    Send("a+", 1.5f);
    Run(*list, 1.0f);
    EXPECT_EQ(State(*list, "a"), TaskHidden);
    list->SaveState();
    ASSERT_EQ(Record().GE_TaskLists.size(), 1u);
    // Of the 1.5 s delay 1 s has passed, and the record keeps the remaining 0.5 s, not the
    // original delay.
    EXPECT_NEAR(Record().GE_TaskLists[0].delay, 0.5f, 0.02f);
    // The old list would still receive global events, so it goes before the new one is loaded.
    list.reset();

    auto loaded = Make();
    ASSERT_EQ(loaded->GetQueue().size(), 1u);
    // 29 frames are about 0.453 s, just short of the 0.5 s left; the 6 frames after them bring it
    // to about 0.547 s and the event fires.
    Run(*loaded, 0.45f);
    EXPECT_EQ(State(*loaded, "a"), TaskHidden);
    Run(*loaded, 0.1f);
    EXPECT_EQ(State(*loaded, "a"), TaskAppearing);
    EXPECT_TRUE(loaded->GetQueue().empty());
    // No frame runs between this event and the check, so it is handled within the call itself.
    Send("b+", -3.0f);
    EXPECT_EQ(State(*loaded, "b"), TaskAppearing) << "a negative delay fires at once";
}

TEST_F(TaskListTest, TasksFadeInAndOutOverTheFadeTime)
{
    WriteAbc();
    auto list = Make();
    Send("a+");
    EXPECT_EQ(list->openCount, 1);
    // 61 frames are about 0.953 s of the 1 s fade; 6 more take it past the end.
    Run(*list, 0.95f);
    EXPECT_EQ(State(*list, "a"), TaskAppearing);
    Run(*list, 0.1f);
    EXPECT_EQ(State(*list, "a"), TaskShown);
    Send("a-");
    EXPECT_EQ(State(*list, "a"), TaskVanishing);
    // The counts change as soon as the die event arrives, while the task itself is still fading
    // out.
    EXPECT_EQ(list->openCount, 0);
    EXPECT_EQ(list->doneCount, 1);
    Run(*list, 1.1f);
    EXPECT_EQ(State(*list, "a"), TaskDone);
    EXPECT_TRUE(Drawn(*list).empty());
}

TEST_F(TaskListTest, TheNewestTaskStandsOnTopAndTwoLinesHideTheOldest)
{
    WriteAbc();
    for (const int lines : { 4, 2 }) {
        SetLines(lines);
        // With an empty record the second pass starts from hidden tasks. Records of completed
        // tasks would bring them back as done, and the born events below would then change
        // nothing.
        Record().Tasks.clear();
        auto list = Make();
        Send("a+");
        Send("b+");
        Send("c+");
        Run(*list, 1.0f);
        const std::vector<std::string> expected = lines == 4
            ? std::vector<std::string> { "Text c", "Text b", "Text a" }
            : std::vector<std::string> { "Text c", "Text b" };
        EXPECT_EQ(Drawn(*list), expected) << lines << " lines";
        // The next line indexes two entries, so a shorter list must end the test here.
        ASSERT_GE(font.drawn.size(), 2u);
        EXPECT_LT(font.drawn[0].y, font.drawn[1].y);
        // The panel's height of 100 is shared by the lines: 25 pixels each for four, 50 for two.
        EXPECT_EQ(list->GetLineHeight(), 100 / lines);
        Send("a-");
        Send("b-");
        Send("c-");
    }
}

TEST_F(TaskListTest, SavedTasksComeBackInTheirOrderExceptThoseNotToSave)
{
    WriteAbc(R"(NeedSave="false")");
    auto list = Make();
    // Born in the order c, b, a, the reverse of the file, so the test can tell the order of birth
    // from the order of the elements.
    Send("c+");
    Send("b+");
    Send("a+");
    Send("c-");
    // Two seconds outlast the 1 s fade, so a is fully shown and c is done when the state is saved.
    Run(*list, 2.0f);
    list->SaveState();
    ASSERT_EQ(Record().Tasks.size(), 3u);
    list.reset();

    auto loaded = Make();
    EXPECT_EQ(State(*loaded, "a"), TaskShown);
    EXPECT_EQ(State(*loaded, "b"), TaskHidden) << "NeedSave false starts hidden again";
    EXPECT_EQ(State(*loaded, "c"), TaskDone);
    // The counts are rebuilt on loading: b is hidden and counts neither as open nor as done.
    EXPECT_EQ(loaded->taskCount, 3);
    EXPECT_EQ(loaded->openCount, 1);
    EXPECT_EQ(loaded->doneCount, 1);
    Send("b+");
    // Born again after loading, b is now newer than the restored a and stands above it. It is
    // drawn although its fade has only just begun.
    EXPECT_EQ(Drawn(*loaded), (std::vector<std::string> { "Text b", "Text a" }));
}

TEST_F(TaskListTest, ADieForATaskNeverBornCountsItDoneAndItNeverShows)
{
    WriteTasks(R"(<Task text="a" born="go" die="a-"/><Task text="b" born="same" die="same"/>)");
    auto list = Make();
    Send("a-");
    // One event matches both the born and the die id of task b. It must not end up open, so
    // openCount stays at 0.
    Send("same");
    EXPECT_EQ(list->doneCount, 2);
    EXPECT_EQ(list->openCount, 0);
    // A single frame is enough to reach TaskDone, since a task that was never visible has nothing
    // to fade out.
    Run(*list, 0.02f);
    EXPECT_EQ(State(*list, "a"), TaskDone);
    EXPECT_EQ(State(*list, "b"), TaskDone) << "born and completed by one id: completed only";
    // A born event that comes after completion does not reopen the task.
    Send("go");
    EXPECT_EQ(State(*list, "a"), TaskDone);
    EXPECT_TRUE(Drawn(*list).empty());
}

TEST_F(TaskListTest, NoFileLeavesNoTasksButTheQueueComesBack)
{
    Record().GE_TaskLists.push_back(GameEvent_TaskList { 2.0f, "a+" });
    auto list = Make();
    EXPECT_TRUE(list->GetTasks().empty());
    // With no tasks loaded the counter stands at -1.
    EXPECT_EQ(list->orderCounter, -1);
    EXPECT_EQ(list->GetQueue().size(), 1u);
}

// A location that gives tasks (in its saved record, or by a step the player takes) needs its task
// list: without the file the list is named once, and every step waits in the saved queue until
// the mended file gives its task.
TEST_F(TaskListTest, AMissingFileOfALocationThatGivesTasksIsNamedAndItsStepsWaitForIt)
{
    // A location with tasks saved before is named at once, a new player's at the first step.
    for (const std::string name : { "saved", "new" }) {
        SCOPED_TRACE(name);
        const bool saved = name == "saved";
        if (saved)
            Record(name).Tasks.push_back(TaskRecord { "a", 0 });
        const std::string missing = name + "/TaskList.xml\": the file is missing";
        const auto load = [&] {
            auto made = std::make_unique<TaskList>();
            made->mFont = &font;
            made->Load(log.Dir().Str() + "/locations", name, &location);
            return made;
        };
        auto list = load();
        EXPECT_EQ(Reported(missing), saved ? 1 : 0);
        // One event is due at once and one after 1 s. Both are past due after the 2 s run, yet
        // stay queued because there are no tasks to give them to.
        Send("b+");
        Send("c+", 1.0f);
        Run(*list, 2.0f);
        EXPECT_EQ(Reported(missing), 1) << "named once";
        list->SaveState();
        list.reset();
        ASSERT_EQ(Record(name).GE_TaskLists.size(), 2u);
        // Saving without a task file must not wipe what was saved before: the record of task a
        // survives.
        EXPECT_EQ(Record(name).Tasks.size(), saved ? 1u : 0u);

        log.Dir().Write("locations/" + name + "/TaskList.xml",
            "<TaskList><Task text=\"a\" born=\"a+\"/><Task text=\"b\" born=\"b+\"/>"
            "<Task text=\"c\" born=\"c+\"/></TaskList>");
        auto mended = load();
        // The waiting events fire and their tasks complete the 1 s fade within this time.
        Run(*mended, 2.0f);
        EXPECT_EQ(State(*mended, "b"), TaskShown);
        EXPECT_EQ(State(*mended, "c"), TaskShown);
        // No event was sent for a, so only the saved record can bring it back.
        EXPECT_EQ(State(*mended, "a"), saved ? TaskShown : TaskHidden);
        EXPECT_TRUE(mended->GetQueue().empty());
    }
}

TEST_F(TaskListTest, BadContentIsReportedOrClampedWithoutACrash)
{
    // A line count of 0 would divide the panel's height by zero. It is reported and raised to 1,
    // which gives one line of 100 pixels.
    SetLines(0);
    std::string tasks = R"(<Task text="nope" born="x" die="y" colour="red"/><Other/>
<Group><Task text="a" born="x"/></Group>
)";
    for (int i = 0; i < 10000; ++i) {
        tasks += "<Task text=\"a\" born=\"many\" die=\"gone\"/>\n";
    }
    WriteTasks(tasks);
    auto list = Make();
    EXPECT_EQ(Reported("TaskList_MaxNumLines is 0"), 1);
    EXPECT_EQ(list->GetLineCount(), 1);
    EXPECT_EQ(list->GetLineHeight(), 100);
    // The 10000 generated tasks and "nope" count; Other and the Task inside Group do not.
    EXPECT_EQ(list->taskCount, 10001) << "only Task elements directly inside TaskList count";
    // Buffered lines must reach the log before its content is read.
    Debug::FlushLog();
    const std::string logged = log.Content();
    EXPECT_NE(
        logged.find("TaskList.xml\": element TaskList/Other (line 2): unknown element"), std::string::npos)
        << logged;
    EXPECT_NE(logged.find("element TaskList/Group/Task (line 3): unknown element"), std::string::npos)
        << logged;
    EXPECT_NE(logged.find("\"nope\" is not in the location's string table"), std::string::npos);
    EXPECT_NE(logged.find("colour"), std::string::npos);

    Send("many");
    // One event opens all the tasks that share its id, though the single line has room for only
    // one of them.
    EXPECT_EQ(list->openCount, 10000);
    EXPECT_EQ(Drawn(*list).size(), 1u);
    Send("gone");
    EXPECT_EQ(list->doneCount, 10000);
    list->SaveState();
    // The 10000 tasks have the same text id, so they share a record.
    EXPECT_EQ(Record().Tasks.size(), 1u) << "one record per task name";
}

TEST_F(TaskListTest, TheDemoYardAndStudyGiveTheirTasks)
{
    const TestSupport::WorkingDirectory demo(QUORVIN_BINARY_DIR "/data/demo-staged");
    VFS::MP files { true };
    LocationInfo lighthouse { 0 };
    ASSERT_TRUE(lighthouse.Load("./locations/", "lighthouse"));
    {
        TaskList list;
        list.mFont = &font;
        ASSERT_TRUE(list.Load("./locations", "lighthouse", &lighthouse));
        EXPECT_EQ(list.taskCount, 7);
        // A single event opens two tasks here.
        Send("find_ten");
        EXPECT_EQ(
            Drawn(list), (std::vector<std::string> { "Take the keeper's key", "Clear the way to the door" }));
        // The key taken and the search done, the way in is the open step: the list never runs out
        // of open tasks.
        Send("key_taken");
        Send("yard_searched");
        // No frame has run since the two were completed, so they are still drawn, fading out,
        // below the new task.
        EXPECT_EQ(Drawn(list),
            (std::vector<std::string> {
                "Go into the keeper's study", "Take the keeper's key", "Clear the way to the door" }));
        EXPECT_EQ(list.doneCount, 2);
    }
    // The first list ended with the block above, so these events reach this list only.
    TaskList list;
    list.mFont = &font;
    ASSERT_TRUE(list.Load("./locations", "lighthouse", &lighthouse));
    Send("yard_searched");
    Send("study_tasks");
    // The way in, opened and done at once here, is never shown.
    EXPECT_EQ(Drawn(list),
        (std::vector<std::string> { "Set the lamp turning again", "Mend the lamp's lens",
            "Search the keeper's shelves", "Find the lamp's missing gear" }));
    for (const char* done : { "gear_found", "shelves_searched", "lens_mended", "lamp_oiled" })
        Send(done);
    // Also the yard's search (its end was sent) and the way in.
    EXPECT_EQ(list.doneCount, 6);
}

} // namespace
