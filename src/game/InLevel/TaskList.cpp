/*
 * Keeps a location's tasks and moves them from hidden through appearing, shown and vanishing to
 * done. OnEvent applies an event through AddTask or queues it until Advance has counted down its
 * delay. Advance also steps the fades, from which Draw takes each text's opacity. Sorting by order
 * puts the oldest task first, so Draw walks the list backwards. SaveState copies the queue and the
 * given tasks into the profile, in a form that Load can merge back.
 */
#include "game/InLevel/TaskList.h"

#include "game/App/GameApp.h"
#include "game/InLevel/InLevelResources.h"
#include "game/Misc/GameHelpers.h"
#include "game/Profile/ProfileRecord.h"
#include "game/Profile/ProfileServices.h"
#include "velk/_tesk/particles/PSystemResourceSource.h"
#include "velk/_tesk/particles/ParticleSystemDefinition.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/core/DeveloperMode.h"
#include "velk/framework/font/ColorText.h"
#include "velk/framework/font/Font.h"
#include "velk/framework/font/TextLayout.h"
#include "velk/framework/render/Graphics.h"

#include <algorithm>

namespace {

// Depth of the new-task bursts in the HUD's particle group.
constexpr float kBurstDepth = -200.0f;

int LineSpacing(const Fw::Font* font)
{
    return font != nullptr ? font->mHeight + font->mLineSpacing : 0;
}

} // namespace

TaskList::TaskList()
    : mColor(255, 242, 226, 255)
    , mParticleGroup(new Tesk::particle_system_manager)
{
    Fw::TRect<int> rect(0, 0, 100, 50);
    if (const Velk::AppProps* props = GetAppProps()) {
        rect = props->Get<Fw::TRect<int>>("TaskListRect", rect);
        mLineCount = props->Get<int>("TaskList_MaxNumLines", mLineCount);
        mFadeTime = props->Get<float>("TaskFadeTime", mFadeTime);
    }
    GetPropColor("GUI_TasklistColor", mColor, Tesk::Color(255, 242, 226, 255));
    SetBounds(rect.mX, rect.mY, rect.mWidth, rect.mHeight);
    if (mLineCount < 1) {
        // The line height divides by the count.
        GameApp::ReportError("The application properties: TaskList_MaxNumLines is "
                + std::to_string(mLineCount) + "; the task list needs at least 1 and uses 1",
            false);
        mLineCount = 1;
    }
    // Needs the bounds set above. The division drops any remainder: the default height of 50 with
    // 5 lines gives 10.
    mLineHeight = mHeight / mLineCount;
    mFont = FindInLevelFont("FONT_TASK_LIST", "The task list");
    // Subscribing last means that no event finds the list without its font and line sizes.
    Tesk::Generator<GameEvent_TaskList>::Instance().Subscribe(this, 0);
}

TaskList::~TaskList()
{
    // Built on the loading thread, possibly destroyed on another: unsubscribe before the members go.
    UnsubscribeAll();
}

void TaskList::OnEvent(GameEvent_TaskList& event)
{
    if (!mMissingFile.empty()) {
        // The location gives tasks, so its task list is missing: the step waits in the queue, which
        // the location's record keeps.
        ReportMissingFile();
        mQueue.push_back(event);
        return;
    }
    if (event.delay <= 0.0f) {
        AddTask(event.task);
    } else {
        mQueue.push_back(event);
    }
}

void TaskList::SortTasks()
{
    std::stable_sort(mTasks.begin(), mTasks.end(),
        [](const TaskEntry& a, const TaskEntry& b) { return a.order < b.order; });
}

void TaskList::GiveOrder(TaskEntry& task)
{
    // Raised before use: after a load that restored orders up to 3, the next task given gets 4.
    ++orderCounter;
    task.order = orderCounter;
    ++openCount;
}

void TaskList::Complete(TaskEntry& task, TaskState to)
{
    if (task.state == TaskVanishing || task.state == TaskDone) {
        return;
    }
    // A task that was never given was not counted as open.
    openCount -= task.state != TaskHidden ? 1 : 0;
    // Tasks completed while still hidden count as done too.
    ++doneCount;
    task.state = to;
}

void TaskList::AddTask(const std::string& id)
{
    int line = 0;
    for (TaskEntry& task : mTasks) {
        if (task.state >= TaskAppearing && task.state <= TaskVanishing) {
            ++line;
        }
        // Tested before the born id, so a task with the same id for both is completed without
        // being given. A hidden task completed here has fade 0, and the next Advance moves it on
        // to TaskDone.
        if (task.die == id) {
            Complete(task, TaskVanishing);
        }
        if (task.born == id && task.state == TaskHidden) {
            task.state = TaskAppearing;
            GiveOrder(task);
            SpawnBurst(task, line);
            ++line;
            if (GameApp* app = GameApp::Instance()) {
                app->PlaySoundById("SOUND_GUI_TASK_APPEARED", 0.0f, false, true, false);
            }
        }
    }
    // Only after the loop, since sorting moves the entries that the loop is walking over.
    SortTasks();
}

void TaskList::SpawnBurst(const TaskEntry& task, int line)
{
    PSystemResourceSource* source = GetPSystemResourceSource();
    const Tesk::particle_system_definition* definition
        = source != nullptr ? source->GetParticleSystem("PS_NEW_TASK") : nullptr;
    if (definition == nullptr) {
        if (Velk::gDeveloperMode.load()) {
            GameApp::ReportError("Can't find ParticleSystem  PS_NEW_TASK", false);
        }
        return;
    }
    // A copy: the shared definition keeps its emitter size for every other user.
    Tesk::particle_system_definition sized(*definition);
    const int width
        = mFont != nullptr ? mFont->StringWidth(task.text.c_str(), static_cast<int>(task.text.size()), 0) : 0;
    if (sized.emitter.shape) {
        sized.emitter.shape->SetSize({ static_cast<float>(width), static_cast<float>(LineSpacing(mFont)) });
    }
    const TVector2<float> position { static_cast<float>(mX) + static_cast<float>(width) / 2.0f,
        static_cast<float>(mY) + (static_cast<float>(line) + 0.5f) * static_cast<float>(mLineHeight) };
    mParticleGroup->CreateSystem(&sized, position, kBurstDepth, { 0.0f, 0.0f });
}

void TaskList::Advance(float units)
{
    Tesk::SGxWidget<Fw::Widget>::Advance(units);
    const float dt = units * 0.01f;
    // AddTask sends no events, so the queue does not change while it is walked. Without the file
    // the queue waits for it.
    if (mMissingFile.empty()) {
        for (GameEvent_TaskList& event : mQueue) {
            event.delay -= dt;
            if (event.delay <= 0.0f) {
                AddTask(event.task);
            }
        }
        // Removes the applied events together after the walk; erasing inside the loop would
        // invalidate its iterators.
        std::erase_if(mQueue, [](const GameEvent_TaskList& event) { return event.delay <= 0.0f; });
    }
    // Both directions share one fade value, so a task completed while its fade is only 0.4 fades
    // out from 0.4 instead of jumping to full opacity first.
    for (TaskEntry& task : mTasks) {
        if (task.state == TaskAppearing) {
            task.fade += dt;
            if (task.fade >= mFadeTime) {
                task.state = TaskShown;
            }
        } else if (task.state == TaskVanishing) {
            task.fade -= dt;
            if (task.fade <= 0.0f) {
                task.state = TaskDone;
            }
        }
    }
}

void TaskList::Draw(Graphics& g)
{
    if (mFont == nullptr) {
        return;
    }
    // At least 1, because the height of the drawn text is divided by it below.
    const int spacing = std::max(1, LineSpacing(mFont));
    int line = 0;
    for (auto task = mTasks.rbegin(); task != mTasks.rend() && line <= mLineCount - 1; ++task) {
        if (task->state < TaskAppearing || task->state > TaskVanishing) {
            continue;
        }
        // A fade time of 0 means full opacity and avoids the division. Half way through a fade,
        // 0.5 * 255 is cut to an alpha of 127; the clamp catches a fade that has overshot its end.
        const float fraction = mFadeTime > 0.0f ? task->fade / mFadeTime : 1.0f;
        const int alpha = std::clamp(static_cast<int>(fraction * 255.0f), 0, 255);
        g.SetFont(mFont);
        g.SetColor(Tesk::Color(mColor.r, mColor.g, mColor.b, alpha));
        const int y = static_cast<int>((static_cast<float>(line) + 0.5f) * static_cast<float>(mLineHeight)
            - static_cast<float>(spacing / 2));
        const int height = DrawTextWrapped(g, task->text.c_str(), { 0, y }, TextAlignLeft | TextTop, mWidth);
        // A wrapped text uses up several lines: height 40 at spacing 20 takes 2. The minimum of 1
        // keeps an empty text from sharing its line with the next task.
        line += std::max(1, height / spacing);
    }
}

void TaskList::SaveState()
{
    LocationRecord& record = GetCurrentProfileForWrite().Progress.GetLocationRecord(mLocationName);
    // Advance counts the delays down in place, so the time still left is what gets saved.
    record.GE_TaskLists.assign(mQueue.begin(), mQueue.end());
    for (const TaskEntry& task : mTasks) {
        if (task.state != TaskHidden) {
            // A task that is still fading out is saved as done, so a load does not bring it back.
            SaveTask(task.id, task.state == TaskVanishing || task.state == TaskDone);
        }
    }
}

void TaskList::SaveTask(const std::string& id, bool done)
{
    std::vector<TaskRecord>& tasks
        = GetCurrentProfileForWrite().Progress.GetLocationRecord(mLocationName).Tasks;
    const auto found
        = std::find_if(tasks.begin(), tasks.end(), [&id](const TaskRecord& entry) { return entry.ID == id; });
    // New ids go to the end and known ones keep their place, because Load derives a task's order
    // from its position in the record.
    if (found == tasks.end()) {
        tasks.push_back(TaskRecord { id, done ? 1 : 0 });
    } else {
        found->Done = done ? 1 : 0;
    }
}
