#pragma once

#include "game/Profile/PendingEvents.h"
#include "velk/_tesk/particles/ParticleSystemManager.h"
#include "velk/_tesk/scene/SGxWidget.h"
#include "velk/core/Color.h"
#include "velk/core/Events.h"
#include "velk/framework/widgets/Widget.h"

#include <boost/intrusive_ptr.hpp>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class StringTable;
struct LocationInfo;
namespace Fw {
class Font;
}

enum TaskState : std::int32_t {
    TaskHidden = 0, // not given yet
    TaskAppearing = 1, // fading in
    TaskShown = 2,
    TaskVanishing = 3, // done, fading out
    TaskDone = 4,
};

// One task of a location's "TaskList.xml".
struct TaskEntry {
    TaskState state = TaskHidden;
    std::string id; // key of its text in the location's string table; its name in the profile
    std::string text;
    std::string born; // event id that makes it appear
    std::string die; // event id that completes it
    std::int32_t order = -1; // order in which it was given; -1 until then
    float fade = 0.0f; // seconds
    bool save = true; // restored from the profile ("NeedSave" not "false")
};

// The task panel of a location: tasks appear on a GameEvent_TaskList naming their "born" id, with
// a burst and a sound, and fade away on one naming their "die" id. The newest task stands on the
// top line. Events with a delay wait in a queue; the queue and the given tasks are kept in the
// location's record of the player's profile. Main thread only.
class TaskList : public Tesk::SGxWidget<Fw::Widget>, public Tesk::Subscriber<GameEvent_TaskList> {
public:
    // Bounds, line count, fade time and colour from the application properties "TaskListRect",
    // "TaskList_MaxNumLines", "TaskFadeTime" and "GUI_TasklistColor"; the font "FONT_TASK_LIST".
    TaskList();
    ~TaskList() override;
    TaskList(const TaskList&) = delete;
    TaskList& operator=(const TaskList&) = delete;

    // Load with "./locations" and the game structure's description of the location.
    void LoadLocation(const std::string& locationName);
    bool Load(const std::string& folder, const std::string& locationName);
    // Reads folder + locationName + "/TaskList.xml" with the texts of location (may be null),
    // brings back the queued events and the tasks saved in the profile. False when the file
    // cannot be opened: the list then has no tasks, and the events the location sends it wait in
    // the queue (and so in the profile) for the mended file; the missing file is reported once the
    // location shows that it gives tasks (saved tasks or events, or a new event).
    bool Load(const std::string& folder, const std::string& locationName, const LocationInfo* location);

    // Applies the event at once when its delay is 0 or less, else queues it.
    void OnEvent(GameEvent_TaskList& event) override;
    // Completes the tasks that die on id and gives those born on it.
    virtual void AddTask(const std::string& id);
    // units: elapsed time in units of 10 ms: the queue and the fades.
    void Advance(float units) override;
    void Draw(Graphics& g) override;
    // The queue and every task given so far into the location's record.
    void SaveState();
    void SaveTask(const std::string& id, bool done);
    boost::intrusive_ptr<Tesk::particle_system_manager> GetParticleGroup() const { return mParticleGroup; }

    const std::vector<TaskEntry>& GetTasks() const { return mTasks; }
    const std::deque<GameEvent_TaskList>& GetQueue() const { return mQueue; }
    std::int32_t GetLineCount() const { return mLineCount; }
    std::int32_t GetLineHeight() const { return mLineHeight; }

    std::int32_t orderCounter = -1;
    std::int32_t taskCount = 0;
    std::int32_t openCount = 0;
    std::int32_t doneCount = 0;
    Fw::Font* mFont = nullptr;

protected:
    // Stable by order: tasks never given (-1) first.
    void SortTasks();
    // A die event for the task: it goes to state to, unless it is vanishing or done already.
    void Complete(TaskEntry& task, TaskState to);
    // Gives the task its order number after every task given before.
    void GiveOrder(TaskEntry& task);

    std::vector<TaskEntry> mTasks;
    std::string mDescriptionName;
    std::string mLocationName;
    std::deque<GameEvent_TaskList> mQueue;
    std::string mMissingFile; // the path of a TaskList.xml that could not be opened
    bool mMissingReported = false;
    float mFadeTime = 1.0f;
    std::int32_t mLineCount = 5;
    std::int32_t mLineHeight = 10;
    Tesk::Color mColor;

private:
    void SpawnBurst(const TaskEntry& task, int line);
    void ReportMissingFile();

    boost::intrusive_ptr<Tesk::particle_system_manager> mParticleGroup;
};
