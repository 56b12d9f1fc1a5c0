#pragma once

#include "game/Dialogues/CDialog.h"
#include "game/GAME/GameEvents.h"
#include "game/ME/SceneFade.h"
#include "velk/core/Events.h"
#include "velk/framework/widgets/Widget.h"

#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class StringTable;
struct GameEvent_Dialog;

namespace GameDialog {

// The character dialogs of the running location: starts dialogs by the path of their file, shows
// at most one current dialog, lets dialogs that were ended play out their last leave animations,
// keeps the requests that may not start yet in a queue, and dims the screen while the game is
// paused (GameEvent_OnPause). While paused, the dialogs stand still. A dialog may start when the
// in-level screen answers GameEvent_IsMustShowDialog with yes. The application holds one for its
// whole life; its widget joins the screen above each in-level screen. Main thread, except the
// string table, which a location being built on the loading thread hands over (own lock).
class DialogManager : public Fw::Widget, public Tesk::Subscriber<GameEvent_OnPause> {
public:
    // Results of StartDialog.
    enum Result : int {
        esdrCurrent = 1, // a dialog of that name is the current one
        esdrClosing = 2, // a dialog of that name is still closing
        esdrStarted = 3,
        esdrQueued = 4,
        esdrInvalid = 5, // the file does not open, or is invalid or empty
    };
    struct Request {
        std::string path;
        bool dontSkip = false;
    };
    // Requests kept waiting at most; more are refused with a report.
    static constexpr std::size_t kMaxQueuedRequests = 32;

    DialogManager();
    ~DialogManager() override;

    // Starts the dialog of the file at path, or queues the request while another dialog is current
    // or none may start. True only when it started (result esdrStarted).
    bool StartDialog(const std::string& path, bool dontSkip, int& result);
    // A level's request: with hide, ends the dialog of that path when it is current; otherwise
    // starts it. A path that is empty, names a folder, is absolute or climbs out with ".." is
    // refused with a report. True when a dialog started.
    bool HandleDialogEvent(const GameEvent_Dialog& event);
    // all false (a click): the current dialog's next speech leaves; true when it was the last, and
    // the dialog then closes. all true: every dialog closes at once; true.
    bool EndDialogs(bool all);
    bool EndDialogIfCurrent(const std::string& name);
    // Ends every dialog and, while on the screen, removes them before returning.
    void CloseAllNow();
    // The running location's dialog texts: looked up before the application's "STR_DIALOGS".
    // ForgetStringTable drops the table only while it is the current one (a location going after
    // the next one was built leaves that one's table alone).
    void SetStringTable(std::shared_ptr<const StringTable> table);
    void ForgetStringTable(const StringTable* table);
    std::shared_ptr<const StringTable> GetStringTable() const;
    // A current dialog may be skipped: not started with dontSkip, at its last speech.
    bool IsSkippable() const;
    // The current dialog's last speech shows its last text and the player has seen it in full
    // (CDialog::IsLastSpeechShown).
    bool IsLastSpeechShown() const;
    // A dialog on the screen, current or closing, darkens the level behind it.
    bool DimsTheLevel() const;
    // With currentOnly whether a dialog is current; else whether one is current or closing.
    bool HasDialog(bool currentOnly) const;
    // Whether (x, y) lies on the box of a speech that appears or talks, in the current dialog or,
    // unless currentOnly, in a closing one.
    bool HitTest(int x, int y, bool currentOnly = false) const;
    CDialogPtr GetCurrentDialog() const { return mCurrent; }
    std::string GetCurrentDialogName() const { return mCurrent ? mCurrent->GetName() : std::string(); }
    const std::vector<CDialogPtr>& GetClosingDialogs() const { return mClosing; }
    std::deque<Request>& GetQueuedRequests() { return mQueue; }
    const SceneFade& GetDimmer() const { return mDimmer; }
    bool IsPaused() const { return mPaused; }

    void OnAttachedToManager(Fw::WidgetManager* manager) override;
    void OnDetachedFromManager(Fw::WidgetManager* manager) override;
    // Once per frame: moves the dimmer and, unless paused, the dialogs on; closes and removes
    // finished dialogs and starts a queued request when it may.
    void AdvanceTree(Fw::ModeFlagsRecord& flags, float units) override;
    // A click acts on the speech the player saw as he pressed: a press on one that comes up shows
    // it in full at once; the release of a press on a text shown in full for a moment moves it on
    // to the speech's next text, or the speech leaves (CDialog::AnswerPress, AnswerRelease). In
    // developer mode the release of another button than the left ends all.
    void MouseDown(int x, int y, int button, int clicks) override;
    void MouseUp(int x, int y, int button, int clicks) override;
    // The manager takes the mouse while the dimmer fades in, while a dialog darkens the level,
    // while the current dialog has two or more speeches to come, and over the box of a speech that
    // appears or talks; elsewhere during the last speech of a dialog that leaves the level light,
    // clicks reach the level below.
    bool IsOpaqueAt(int x, int y) override;

    void OnEvent(GameEvent_OnPause& event) override;

protected:
    // Makes the dialog to play; tests replace what it is made of.
    virtual CDialogPtr MakeDialog(const DialogDescription& description, bool dontSkip);
    // Reads the dialog file (LoadDialogDescription with the current string table).
    virtual bool LoadDescription(DialogDescription& description, const std::string& path, std::string& error);

private:
    // One update of the dialogs: the current one moves to the closing list once its speeches are
    // all leaving, finished closing dialogs are removed, a queued request starts when it may.
    void UpdateDialogs();
    void Queue(const std::string& path, bool dontSkip);
    // The current dialog joins the closing ones.
    void CloseCurrent();

    SceneFade mDimmer;
    CDialogPtr mCurrent;
    std::vector<CDialogPtr> mClosing;
    std::deque<Request> mQueue;
    CDialog::PressedText mPressed; // what the last press landed on, until its release
    bool mPaused = false;
    bool mQueueFullReported = false;
    mutable std::mutex mStringsLock; // over mStrings
    std::shared_ptr<const StringTable> mStrings;
};

} // namespace GameDialog
