#pragma once

#include "game/InLevel/PSOwnerWidget.h"
#include "velk/framework/image/Image.h"
#include "velk/framework/widgets/ButtonListener.h"

#include <memory>
#include <string>

class LocationBoard;
class PSButtonWidget;

// The front end's confirmation dialogs: a caption made from a "STR_COMMON" text and two buttons
// (OK or Yes first, Cancel or No second) over the whole logical screen. Attached to the widget
// manager, a dialog covers (0, 0, 1024, 768) and adds its buttons; detached, it removes them. The
// answer goes to the dialog's owner or the application. Main thread only.
class ConfirmationDialog : public PSOwnerWidget, public Fw::ButtonListener {
public:
    ~ConfirmationDialog() override;

    void OnAttachedToManager(Fw::WidgetManager* manager) override;
    void OnDetachedFromManager(Fw::WidgetManager* manager) override;
    void Draw(Graphics& g) override;

    PSButtonWidget* GetFirstButton() const { return mFirst.get(); }
    PSButtonWidget* GetSecondButton() const { return mSecond.get(); }
    Fw::Image* GetCaption() const { return mCaption.get(); }
    float GetCaptionCentreY() const { return mCaptionY; }

protected:
    // The caption of captionKey in captionFont and the colour property captionColor, centred on
    // (512, captionY).
    ConfirmationDialog(const std::string& captionKey, const std::string& captionFont,
        const char* captionColor, float captionY);
    // The two mini buttons (firstId labelled firstLabel, secondId labelled secondLabel).
    void CreateButtons(int firstId, const char* firstLabel, Fw::TPoint<int> first, int secondId,
        const char* secondLabel, Fw::TPoint<int> second);
    // Takes the dialog out of its parent, if it has one.
    void Leave();

    std::unique_ptr<PSButtonWidget> mFirst;
    std::unique_ptr<PSButtonWidget> mSecond;
    Fw::ImagePtr mCaption;
    float mCaptionY;

private:
    std::string mCaptionKey;
};

// A confirmation over a dimmed screen, its background image under the caption: the black veil
// rises to alpha 190 in 0.5 s. The background's top is 186 while the main menu exists, else it is
// centred vertically; the caption's centre lies 90 below it and the buttons 216 and 261 below it.
class DimmedConfirmationDialog : public ConfirmationDialog {
public:
    void Draw(Graphics& g) override;
    // units: the elapsed time in units of 10 ms.
    void Advance(float units) override;

    // Alpha of the black veil: the fade level × 2 × 190, within 0..190.
    int GetVeilAlpha() const;

    int GetBackgroundTop() const { return mBackgroundTop; }
    // 0 to 0.5.
    float GetFade() const { return mFadeUnits * 0.01f; }

protected:
    DimmedConfirmationDialog(const std::string& captionKey, const std::string& captionFont,
        const char* captionColor, int firstId, const char* firstLabel, int secondId, const char* secondLabel);

    // True while the dialog fades out; it fades in otherwise.
    virtual bool FadesOut() const { return false; }
    // The fade has reached 0 while fading out.
    virtual void OnFadedOut() { }

    Fw::ImagePtr mBackground;
    int mBackgroundTop;
    // The fade level in units of 10 ms of fading (0 to 50), kept in whole steps so that the level
    // reaches its end exactly.
    float mFadeUnits = 0;
};

// "Leave the game?": OK quits the application, Cancel closes the dialog through the application.
class QuitDialog : public DimmedConfirmationDialog {
public:
    static constexpr int kOk = 21;
    static constexpr int kCancel = 22;

    QuitDialog();
    void ButtonDepress(int id) override;
};

// The owner of the new-game question (the main menu): it removes the dialog and acts on the answer.
class NewGameDialogOwner {
public:
    virtual ~NewGameDialogOwner() = default;
    virtual void OnNewGameAnswer(bool ok) = 0;
};

// "Start the game again from the beginning?", opened by the main menu over its own modal veil:
// the answer goes to the owner; presses go on to the owner's listener.
class NewGameDialog : public ConfirmationDialog {
public:
    static constexpr int kOk = 21;
    static constexpr int kCancel = 22;

    // owner and listener are not owned (listener may be null).
    NewGameDialog(NewGameDialogOwner& owner, Fw::ButtonListener* listener);
    void ButtonPress(int id) override;
    void ButtonDepress(int id) override;

private:
    NewGameDialogOwner& mOwner;
    Fw::ButtonListener* mListener;
};

// What the new game's OK does to the current player before the difficulty is chosen again: the
// progress is reset and the player starts anew (its first location deletes the previous game's
// photos); the profile is marked as changed.
void ResetProgressForNewGame();

// The in-game menu's confirmations: OK (kExitOk or kRestartOk) and Cancel (kCancel) go to the
// owner (the in-game menu), which deletes the dialog.
class InGameConfirmationDialog : public ConfirmationDialog {
public:
    static constexpr int kCancel = 1;
    static constexpr int kExitOk = 6;
    static constexpr int kRestartOk = 10;

    void ButtonDepress(int id) override;

protected:
    // owner (not owned) may be null: every answer is then reported as a fault.
    InGameConfirmationDialog(const std::string& captionKey, int okId, Fw::ButtonListener* owner);
    // Whether the answer takes the dialog off the screen before the owner hears it.
    virtual bool LeavesOn(int id) const = 0;

    Fw::ButtonListener* mOwner;
};

// "Leave the lighthouse for the main menu?"
class ExitMainMenuDialog : public InGameConfirmationDialog {
public:
    explicit ExitMainMenuDialog(Fw::ButtonListener* owner);

protected:
    bool LeavesOn(int id) const override { return id == kCancel || id == kExitOk; }
};

// "Start the location again?"; OK stays on the screen until the owner deletes the dialog.
class RestartLocation_Dialog : public InGameConfirmationDialog {
public:
    explicit RestartLocation_Dialog(Fw::ButtonListener* owner);

protected:
    bool LeavesOn(int id) const override { return id == kCancel; }
};

// The tutorial question of the first location, shown by the location once its levels have run
// 1.5 s: Yes and No switch the tutorial on or off (GameEvent_SwitchTutorial), mark the location's
// question as answered and disable both buttons; the dialog then fades out and leaves its parent.
class TutorialCloseDlg : public DimmedConfirmationDialog {
public:
    static constexpr int kYes = 21;
    static constexpr int kNo = 22;

    // answered is the location's flag (not owned), set by either answer.
    explicit TutorialCloseDlg(bool& answered);
    void ButtonDepress(int id) override;

protected:
    bool FadesOut() const override { return mAnswered; }
    void OnFadedOut() override { Leave(); }

private:
    bool& mAnswered;
};
