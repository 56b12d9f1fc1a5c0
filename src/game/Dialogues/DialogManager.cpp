#include "game/Dialogues/DialogManager.h"

#include "game/App/GameErrors.h"
#include "game/App/ScreenFlow.h"
#include "game/Misc/GameHelpers.h"
#include "game/Profile/PendingEvents.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/Debug.h"
#include "velk/core/DeveloperMode.h"
#include "velk/core/PathUtils.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <algorithm>
#include <utility>

namespace GameDialog {

namespace {

const Tesk::Color kDimmerStart(0, 0, 0, 0);
const Tesk::Color kDimmerTarget(0, 0, 0, 150);
constexpr float kDimmerSeconds = 1.0f;

void Report(const std::string& text)
{
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << text << '\n';
}

bool MayShowDialog()
{
    return Tesk::EmitGlobal(GameEvent_IsMustShowDialog {}).answer;
}

// Why a requested path is refused, or empty when it may be opened: dialog files lie inside the
// game's folders, so a path that is absolute or climbs out of them is not one.
std::string RefusalOf(const std::string& path)
{
    if (path.empty() || path.back() == '/' || path.back() == '\\')
        return "names no file";
    if (path.front() == '/' || path.front() == '\\' || (path.size() > 1 && path[1] == ':'))
        return "is absolute";
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find_first_of("/\\", start), path.size());
        if (path.compare(start, end - start, "..") == 0)
            return "climbs out of the game's folders";
        start = end + 1;
    }
    return "";
}

// Every level may have an opening dialog, but need not: a missing one is no content error.
bool IsMissingOpeningDialog(const std::string& path, const std::string& error)
{
    return path.ends_with("/Dialogs/dialog_begin.xml") && error == kDialogFileDoesNotOpen;
}

bool KillAllDialogs()
{
    const Velk::AppProps* props = GetAppProps();
    return Velk::gDeveloperMode.load() && props != nullptr && props->Get<bool>("KillAllDialogs", false);
}

} // namespace

DialogManager::DialogManager()
    : mDimmer(kDimmerStart, kDimmerTarget, kDimmerSeconds)
{
    SetBounds(0, 0, 1024, 768);
    // Only the manager itself answers the hit test: a full-screen child that lets the pointer
    // through would still end the search there and keep the clicks from the level below.
    mDimmer.mHitTestable = false;
    Tesk::Generator<GameEvent_OnPause>::Instance().Subscribe(this, 0);
}

DialogManager::~DialogManager()
{
    Tesk::Subscriber<GameEvent_OnPause>::UnsubscribeAll();
    RemoveAllChildren(false, false);
    mQueue.clear();
    mCurrent = nullptr;
    mClosing.clear();
}

CDialogPtr DialogManager::MakeDialog(const DialogDescription& description, bool dontSkip)
{
    return new CDialog(description, dontSkip);
}

bool DialogManager::LoadDescription(
    DialogDescription& description, const std::string& path, std::string& error)
{
    const std::shared_ptr<const StringTable> strings = GetStringTable();
    return LoadDialogDescription(description, strings.get(), path, &error);
}

void DialogManager::SetStringTable(std::shared_ptr<const StringTable> table)
{
    std::lock_guard hold(mStringsLock);
    mStrings = std::move(table);
}

void DialogManager::ForgetStringTable(const StringTable* table)
{
    std::lock_guard hold(mStringsLock);
    if (mStrings.get() == table)
        mStrings.reset();
}

std::shared_ptr<const StringTable> DialogManager::GetStringTable() const
{
    std::lock_guard hold(mStringsLock);
    return mStrings;
}

bool DialogManager::StartDialog(const std::string& path, bool dontSkip, int& result)
{
    if (mCurrent && mCurrent->GetName() == path) {
        result = esdrCurrent;
        return false;
    }
    if (std::any_of(mClosing.begin(), mClosing.end(),
            [&path](const CDialogPtr& d) { return d->GetName() == path; })) {
        result = esdrClosing;
        return false;
    }
    if (mCurrent || !MayShowDialog()) {
        Queue(path, dontSkip);
        result = esdrQueued;
        return false;
    }
    DialogDescription description;
    std::string error;
    if (!LoadDescription(description, path, error)) {
        // The content asks for the dialog, so its file must be there; only a level's opening dialog
        // may be left out. A file refused for its size was reported as too large.
        const bool notOpened = error == kDialogFileDoesNotOpen;
        const bool nothingToSay
            = IsMissingOpeningDialog(path, error) || (notOpened && VFS::WasRefusedForSize(path));
        const std::string cost = ": the dialog cannot be played until it is there";
        if (!nothingToSay && notOpened
            && !VFS::ReportDamagedFile(path, "\"" + ShownPath(path) + "\": ", cost))
            GameErrors::ReportError("\"" + ShownPath(path) + "\": the file is missing" + cost, false);
        else if (!nothingToSay)
            Report("Dialog \"" + path + "\" cannot be played: " + error);
        result = esdrInvalid;
        return false;
    }
    const std::string cut = TrimDialogDescription(description);
    if (description.speakers.empty()) {
        Report("Dialog \"" + path + "\" cannot be played: it has no speech"
            + (cut.empty() ? "" : " (" + cut + ")"));
        result = esdrInvalid;
        return false;
    }
    if (!cut.empty())
        Report("Dialog \"" + path + "\" is shortened: " + cut);
    if (description.holdHint)
        Tesk::EmitGlobal(GameEvent_Hint { true });
    mCurrent = MakeDialog(description, dontSkip);
    mCurrent->Advance(0);
    AddChild(mCurrent.get());
    // From now on clicks skip its speeches: one given before it showed was aimed at the level.
    if (mManager != nullptr)
        mManager->NoteScreenChanged();
    if (IsParentOf(&mDimmer))
        MoveChildToFront(&mDimmer);
    result = esdrStarted;
    if (KillAllDialogs())
        EndDialogs(true);
    return true;
}

void DialogManager::Queue(const std::string& path, bool dontSkip)
{
    if (mQueue.size() >= kMaxQueuedRequests) {
        if (!mQueueFullReported)
            Report("Dialog \"" + path + "\" refused: " + std::to_string(kMaxQueuedRequests)
                + " dialogs wait already; further requests are dropped until some have played");
        mQueueFullReported = true;
        return;
    }
    mQueue.push_back({ path, dontSkip });
}

bool DialogManager::HandleDialogEvent(const GameEvent_Dialog& event)
{
    // One spelling for every request: a dialog is its name, and levels and hints may write the
    // same file with either separator.
    const std::string path = ShownPath(event.path);
    const std::string refusal = RefusalOf(path);
    if (!refusal.empty()) {
        Report("Dialog \"" + path + "\" refused: the path " + refusal);
        return false;
    }
    if (event.hide) {
        Report("Dialog \"" + path + "\" ended");
        EndDialogIfCurrent(path);
        return false;
    }
    int result = 0;
    const bool started = StartDialog(path, event.dont_skip, result);
    Report("Dialog \"" + path + "\" asked for: result " + std::to_string(result));
    return started;
}

void DialogManager::CloseCurrent()
{
    mClosing.push_back(mCurrent);
    mCurrent = nullptr;
}

bool DialogManager::EndDialogs(bool all)
{
    if (!all) {
        if (!mCurrent || !mCurrent->SkipSpeech())
            return false;
        CloseCurrent();
        return true;
    }
    if (mCurrent) {
        Report("Dialog \"" + mCurrent->GetName() + "\" ended with all others");
        CloseCurrent();
    }
    for (const CDialogPtr& dialog : mClosing) {
        for (const MonologPtr& speech : dialog->GetMonologs())
            speech->Leave(false);
    }
    return true;
}

bool DialogManager::EndDialogIfCurrent(const std::string& name)
{
    return mCurrent && mCurrent->GetName() == name && EndDialogs(false);
}

void DialogManager::CloseAllNow()
{
    EndDialogs(true);
    if (mManager != nullptr) {
        // Also while the game is paused (leaving by the in-game menu): the ended dialogs go now,
        // so that a location started again can play them from the beginning.
        Fw::ModeFlagsRecord flags;
        flags.aboveFlags = flags.belowFlags = Fw::WidgetFlagTick;
        Fw::Widget::AdvanceTree(flags, 0);
        UpdateDialogs();
    }
}

bool DialogManager::IsSkippable() const
{
    return mCurrent && !mCurrent->IsDontSkip() && mCurrent->IsLastSpeech();
}

bool DialogManager::IsLastSpeechShown() const
{
    return mCurrent && mCurrent->IsLastSpeechShown();
}

bool DialogManager::DimsTheLevel() const
{
    const auto dims = [](const CDialogPtr& dialog) { return dialog->GetBackground() != nullptr; };
    return (mCurrent && dims(mCurrent)) || std::any_of(mClosing.begin(), mClosing.end(), dims);
}

bool DialogManager::HasDialog(bool currentOnly) const
{
    return mCurrent || (!currentOnly && !mClosing.empty());
}

bool DialogManager::HitTest(int x, int y, bool currentOnly) const
{
    if (mCurrent && mCurrent->HitTest(x, y))
        return true;
    return !currentOnly && std::any_of(mClosing.begin(), mClosing.end(), [x, y](const CDialogPtr& d) {
        return d->HitTest(x, y);
    });
}

void DialogManager::OnAttachedToManager(Fw::WidgetManager* manager)
{
    Fw::Widget::OnAttachedToManager(manager);
    // The manager joins each location's screen unpaused: the in-game menu's Main menu and Restart
    // leave the previous location while the game is paused and send no event that ends the pause.
    mPaused = false;
    mDimmer.Reset();
    if (!IsParentOf(&mDimmer))
        AddChild(&mDimmer);
}

void DialogManager::OnDetachedFromManager(Fw::WidgetManager* manager)
{
    Fw::Widget::OnDetachedFromManager(manager);
    mDimmer.Reset();
}

void DialogManager::AdvanceTree(Fw::ModeFlagsRecord& flags, float units)
{
    if (mPaused) {
        // The dialogs stand still while the game is paused; only the dimmer moves.
        if (IsParentOf(&mDimmer))
            mDimmer.AdvanceTree(flags, units);
        return;
    }
    Fw::Widget::AdvanceTree(flags, units);
    UpdateDialogs();
}

void DialogManager::UpdateDialogs()
{
    const bool dimmed = DimsTheLevel();
    if (mCurrent
        && std::none_of(mCurrent->GetMonologs().begin(), mCurrent->GetMonologs().end(),
            [](const MonologPtr& speech) { return speech->GetState() <= Monolog::Talking; }))
        CloseCurrent();
    for (auto it = mClosing.begin(); it != mClosing.end();) {
        if ((*it)->HasUnfinishedSpeech()) {
            ++it;
            continue;
        }
        if ((*it)->GetDescription().holdHint)
            Tesk::EmitGlobal(GameEvent_Hint { false });
        if (IsParentOf(it->get()))
            RemoveChild(it->get());
        it = mClosing.erase(it);
    }
    // The level is light again: a click given while the player still saw it darkened is not meant
    // for it.
    if (dimmed && !DimsTheLevel() && mManager != nullptr)
        mManager->NoteScreenChanged();
    if (!mCurrent && !mQueue.empty() && MayShowDialog()) {
        const Request request = mQueue.front();
        mQueue.pop_front();
        mQueueFullReported = false;
        int result = 0;
        if (StartDialog(request.path, request.dontSkip, result)) {
            if (ScreenFlow* flow = ScreenFlow::Get())
                flow->DisableHudButtons(true);
        } else if (result != esdrQueued) {
            Report(
                "Dialog \"" + request.path + "\" waited and was dropped: result " + std::to_string(result));
        }
    }
}

void DialogManager::MouseDown(int, int, int button, int)
{
    mPressed = {};
    if (mCurrent && !(Velk::gDeveloperMode.load() && button != 0))
        mPressed = mCurrent->AnswerPress();
}

void DialogManager::MouseUp(int, int, int button, int)
{
    const CDialog::PressedText pressed = std::exchange(mPressed, {});
    if (Velk::gDeveloperMode.load() && button != 0)
        EndDialogs(true);
    else if (mCurrent && mCurrent->AnswerRelease(pressed))
        CloseCurrent();
}

bool DialogManager::IsOpaqueAt(int x, int y)
{
    // A darkened level is out of the player's reach: a click on it is meant for the dialog, also
    // during its last speech and while that leaves.
    if ((mDimmer.IsRunning() && mDimmer.IsFadingIn()) || DimsTheLevel())
        return true;
    // The words of a speech take the click that lands on them, also during the last speech: it
    // skips them instead of acting on what lies beneath (a level object, the open diary's cover).
    return mCurrent && (!mCurrent->HasFewActiveSpeeches() || mCurrent->HitTest(x, y));
}

void DialogManager::OnEvent(GameEvent_OnPause& event)
{
    if (event.flag != 0)
        return;
    mPaused = event.pause;
    if (event.pause)
        mDimmer.FadeIn();
    else
        mDimmer.FadeOut();
}

} // namespace GameDialog
