/*
 * Shows the location's tasks as text on a page loaded from a scene file. The constructor calls
 * BuildPage, which finds the open control and the text node; either may stay null, and Show and
 * RebuildText then leave it out. AddTask changes the states of the tasks, and RebuildText turns
 * those states into the page's text.
 */
#include "game/InLevel/Ruvo_TaskList.h"

#include "game/App/ScreenNotes.h"
#include "game/InLevel/InLevelResources.h"
#include "game/InLevel/SGxTextSTVisitor.h"
#include "game/Misc/DataFileReader.h"
#include "velk/_tesk/archive/LoaderXml.h"
#include "velk/_tesk/resources/ResourceManager.h"
#include "velk/_tesk/scene/SGxNodeIO.h"
#include "velk/_tesk/vfs/VfsMp.h"

#include <algorithm>

namespace {

constexpr const char* kPagePath = "locations/!Ruvo_TaskList/page.obj.xml";
constexpr const char* kOpenControlPath = "animas/anima_open";
constexpr const char* kTextPath = "Taskas/TaskText";

} // namespace

Ruvo_TaskList_DrawResident::Ruvo_TaskList_DrawResident()
    : mGroup(new Tesk::SGxVecGroup)
{
    // It only draws the page over the whole screen: clicks go through it to the level (the task
    // list itself takes them while the page is open).
    mHitTestable = false;
}

void Ruvo_TaskList_DrawResident::Draw(Graphics& g)
{
    DrawNodeTree(g, mGroup.get());
}

Ruvo_TaskList::Ruvo_TaskList()
{
    BuildPage();
    SetBounds(0, 0, 1024, 768);
    mPage.SetBounds(0, 0, 1024, 768);
}

// The members go in reverse order: the text node, the open control, then the page widget.
Ruvo_TaskList::~Ruvo_TaskList() = default;

void Ruvo_TaskList::BuildPage()
{
    VFS::LoaderXml loader(kPagePath);
    Tesk::ResourceManager* resources = GetInLevelResources();
    Tesk::SGxNodePtr page;
    if (loader.HasError() || !VFS::Load(loader, page, resources != nullptr ? resources->GetResMap() : nullptr)
        || page == nullptr) {
        VFS::MP* files = VFS::MP::Instance();
        if (files != nullptr && !files->Open(kPagePath))
            DataFileReader::ReportMissing(kPagePath, "the task page shows nothing until it is there");
        return;
    }
    // Translates the texts that the scene file names by key. What RebuildText writes later does
    // not pass through this table.
    if (const StringTable* common = FindCommonStrings()) {
        SGxTextSTVisitor visitor(common);
        page->Accept(visitor);
    }
    if (auto* control = page->Find<Tesk::SGxAnimaControl>(kOpenControlPath)) {
        mOpenControl = control->control;
        if (mOpenControl != nullptr) {
            mOpenControl->QueueBoundAnimas();
        }
    }
    mTextNode = page->Find<Tesk::SGxText>(kTextPath);
    // Puts the page's origin at the middle of the 1024 by 768 screen: 1024 / 2 = 512 and 768 / 2 =
    // 384.
    mPage.mGroup->AddChild(new Tesk::SGxPosition(page, 512.0f, 384.0f, 0.0f));
}

void Ruvo_TaskList::OnAttachedToManager(Fw::WidgetManager* manager)
{
    TaskList::OnAttachedToManager(manager);
    // Load fills mTasks without touching the text node, so tasks restored before attaching reach
    // the page here.
    RebuildText();
}

void Ruvo_TaskList::OnMouseUpAt(int x, int y)
{
    TaskList::OnMouseUpAt(x, y);
    Show(false);
}

bool Ruvo_TaskList::IsOpaqueAt(int /*x*/, int /*y*/)
{
    return mShown;
}

void Ruvo_TaskList::AddTask(const std::string& id)
{
    for (TaskEntry& task : mTasks) {
        // The die test comes first: a task completed while still hidden becomes TaskDone, and its
        // born id can no longer show it.
        if (task.die == id) {
            Complete(task, TaskDone);
        }
        if (task.born == id && task.state == TaskHidden) {
            task.state = TaskShown;
            GiveOrder(task);
        }
    }
    std::sort(mTasks.begin(), mTasks.end(),
        [](const TaskEntry& a, const TaskEntry& b) { return a.order < b.order; });
    // An open page keeps its text; the next Show(true) brings it up to date.
    if (!mShown) {
        RebuildText();
    }
}

void Ruvo_TaskList::Show(bool show)
{
    if (show != mShown)
        NoteScreen(show ? "Task page opens" : "Task page closes");
    mShown = show;
    if (show) {
        RebuildText();
    }
    if (mOpenControl != nullptr) {
        mOpenControl->Stop();
        // The sign sets the direction: closing plays the opening backwards.
        mOpenControl->playRate = show ? 1.0f : -1.0f;
        mOpenControl->Play();
    }
}

void Ruvo_TaskList::RebuildText()
{
    if (mTextNode == nullptr) {
        return;
    }
    std::string text;
    // Walks backwards because mTasks is sorted oldest first. The range test relies on the visible
    // states being the consecutive values 1 to 3.
    for (auto task = mTasks.rbegin(); task != mTasks.rend(); ++task) {
        if (task->state >= TaskAppearing && task->state <= TaskVanishing) {
            text += task->text + "\\n";
        }
    }
    mTextNode->text = text;
}
