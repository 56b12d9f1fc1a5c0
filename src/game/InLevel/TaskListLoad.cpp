/*
 * Fills the list from a location's TaskList.xml and merges in what the profile holds. The short
 * overloads lead to the last one, which takes over the saved queue, opens the file and makes an
 * entry of each task element, with state, order and counts from the matching profile record. If
 * the file cannot be opened, its path stays in mMissingFile, which makes OnEvent and Advance hold
 * the events back.
 */
#include "game/InLevel/TaskList.h"

#include "game/App/GameApp.h"
#include "game/App/GameErrors.h"
#include "game/GAME/LocationInfo.h"
#include "game/Misc/DataFileReader.h"
#include "game/Profile/ProfileRecord.h"
#include "game/Profile/ProfileServices.h"
#include "velk/_tesk/archive/StringTable.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/PathUtils.h"

#include <algorithm>

void TaskList::LoadLocation(const std::string& locationName)
{
    Load("./locations", locationName);
}

bool TaskList::Load(const std::string& folder, const std::string& locationName)
{
    const GameApp* app = GameApp::Instance();
    // Without the application there is no description; loading goes on, and each task then shows
    // its id as its text.
    return Load(
        folder, locationName, app != nullptr ? app->GetGameStructure().FindLocation(locationName) : nullptr);
}

bool TaskList::Load(const std::string& folder, const std::string& locationName, const LocationInfo* location)
{
    mLocationName = locationName;
    mMissingFile.clear();
    mMissingReported = false;
    mDescriptionName = location != nullptr ? location->Name : std::string();
    // A copy: the table must outlive a reload of the location's description.
    std::shared_ptr<const StringTable> strings = location != nullptr && location->Strings
        ? std::make_shared<StringTable>(*location->Strings)
        : nullptr;
    const std::string path = VFS::AddSlash(folder) + locationName + "/TaskList.xml";

    const LocationRecord& record = GetCurrentProfileForWrite().Progress.GetLocationRecord(locationName);
    // Taken over before the file is opened, so that a failed open does not lose the saved events
    // at the next SaveState.
    mQueue.insert(mQueue.end(), record.GE_TaskLists.begin(), record.GE_TaskLists.end());

    DataFileReader reader(path);
    if (!reader.Open()) {
        // The tasks the location's steps give and complete are kept, unapplied, for the mended file.
        mMissingFile = path;
        if (!record.Tasks.empty() || !mQueue.empty())
            ReportMissingFile();
        return false;
    }
    taskCount = 0;
    openCount = 0;
    doneCount = 0;
    // Restored orders start at 1, so a location without saved tasks gives its first task order 1
    // as well.
    orderCounter = 0;
    bool restored = false;
    Fw::XMLElement element;
    while (reader.NextStart(element)) {
        const std::string section = element.mSection.GetPath();
        // The section is the path of the enclosing elements: empty for the root itself, "TaskList"
        // for its direct children.
        if (section.empty() && element.mValue == "TaskList") {
            continue;
        }
        // Names are compared exactly; only tasks directly inside the root count.
        if (section != "TaskList" || element.mValue != "Task") {
            reader.ReportUnknown(element);
            continue;
        }
        reader.CheckAttributes(element, { "text", "born", "die", "NeedSave" });
        TaskEntry& task = mTasks.emplace_back();
        task.id = element.GetAttribute("text");
        task.born = element.GetAttribute("born");
        task.die = element.GetAttribute("die");
        task.save = element.GetAttribute("NeedSave") != "false";
        if (strings != nullptr) {
            task.text = strings->Get(task.id);
            if (strings->FindIndex(task.id.c_str()) < 0) {
                reader.Report(element, "the text \"" + task.id + "\" is not in the location's string table");
            }
        } else {
            task.text = task.id;
        }
        ++taskCount;
        // Such a task starts hidden on each load, even if the profile has a record of it.
        if (!task.save) {
            continue;
        }
        const auto saved = std::find_if(record.Tasks.begin(), record.Tasks.end(),
            [&task](const TaskRecord& entry) { return entry.ID == task.id; });
        if (saved == record.Tasks.end()) {
            continue;
        }
        if (saved->Done != 0) {
            task.state = TaskDone;
            ++doneCount;
        } else {
            task.state = TaskShown;
            // Gives full opacity at once, without burst or sound, and lets a later completion fade
            // out over the whole time.
            task.fade = mFadeTime;
            ++openCount;
        }
        // The position in the record gives the order: the third saved task gets 3. Keeping the
        // highest in orderCounter makes GiveOrder continue after it.
        task.order = static_cast<std::int32_t>(saved - record.Tasks.begin()) + 1;
        orderCounter = std::max(orderCounter, task.order);
        restored = true;
    }
    // With nothing restored, the entries read here have order -1 and stay in file order.
    if (restored) {
        SortTasks();
    }
    return true;
}

void TaskList::ReportMissingFile()
{
    // Load and each event that arrives without the file can come here; the flag, reset by Load,
    // lets one report through.
    if (mMissingReported)
        return;
    mMissingReported = true;
    if (VFS::WasRefusedForSize(mMissingFile))
        return; // reported as too large
    const std::string cost
        = ": the location's tasks cannot be shown until it is there; the steps that give or "
          "complete them are kept for it";
    // The file is called missing only if ReportDamagedFile returns false.
    if (!VFS::ReportDamagedFile(mMissingFile, "\"" + ShownPath(mMissingFile) + "\": ", cost))
        GameErrors::ReportError("\"" + ShownPath(mMissingFile) + "\": the file is missing" + cost, false);
}
