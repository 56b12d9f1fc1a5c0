/*
 * Asks the player to confirm an action and passes the answer on. A constructor renders the caption
 * once and places both buttons relative to the caption or the background; attaching makes the
 * buttons children, and a released button comes back through ButtonDepress. From there the answer
 * goes to ScreenFlow, to an owner or listener, or out as a global event. The dimmed dialogs also
 * keep a fade level, which Advance moves and Draw turns into the veil. Nothing here deletes a
 * dialog: it is only unlinked, by Leave or by whoever receives the answer.
 */
#include "game/FrontEnd/QuitDialog.h"

#include "game/App/ScreenFlow.h"
#include "game/App/ScreenNotes.h"
#include "game/FrontEnd/FrontEndParts.h"
#include "game/GAME/GameEvents.h"
#include "game/InLevel/PSButtonWidget.h"
#include "game/Profile/ProfileRecord.h"
#include "game/Profile/ProfileServices.h"
#include "velk/core/Events.h"
#include "velk/framework/render/Graphics.h"

#include <algorithm>

namespace {

constexpr int kConfirmScreenW = 1024;
constexpr int kConfirmScreenH = 768;
constexpr int kConfirmCentreX = 512;
// The dimmed dialogs' background top while the main menu exists.
constexpr int kTopOverMainMenu = 186;
constexpr int kConfirmVeilAlpha = 190;
constexpr const char* kConfirmButtonImages = "IMAGE_BUTTON_MINI";
constexpr const char* kConfirmButtonFont = "FONT_MENU_BUTTON";
constexpr const char* kConfirmCaptionFont = "FONT_GUI_CONFIRM_AND_CAPTION";
constexpr const char* kConfirmCaptionColor = "GUI_ConfCaptColor";

int ConfirmBackgroundTop(const Fw::ImagePtr& background)
{
    ScreenFlow* flow = ScreenFlow::Get();
    if (flow != nullptr && flow->GetMainScreen() != nullptr)
        return kTopOverMainMenu;
    // A missing background counts as height 0 and gives 384; an image 400 high gives (768 - 400) /
    // 2 = 184.
    return (kConfirmScreenH - (background ? background->GetHeight() : 0)) / 2;
}

Fw::TPoint<int> ConfirmButtonSize()
{
    Fw::ImagePtr image = FrontImage(kConfirmButtonImages);
    return image ? Fw::TPoint<int>(image->GetWidth(), image->GetHeight()) : Fw::TPoint<int>(0, 0);
}

int ConfirmCaptionHeight(const Fw::ImagePtr& caption)
{
    return caption ? caption->GetHeight() : 0;
}

} // namespace

// Makes no buttons, because their places depend on sizes that only the derived constructors work
// out. Each of those has to call CreateButtons, since OnAttachedToManager hands both pointers
// straight to AddChild.
ConfirmationDialog::ConfirmationDialog(
    const std::string& captionKey, const std::string& captionFont, const char* captionColor, float captionY)
    : mCaption(RenderCaption(captionKey, captionFont, captionColor))
    , mCaptionY(captionY)
    , mCaptionKey(captionKey)
{
}

ConfirmationDialog::~ConfirmationDialog()
{
    // The buttons belong to mFirst and mSecond, which are destroyed before the base class.
    // Unlinking them here keeps the base destructor from meeting freed children.
    RemoveAllChildren(false, false);
}

void ConfirmationDialog::CreateButtons(int firstId, const char* firstLabel, Fw::TPoint<int> first,
    int secondId, const char* secondLabel, Fw::TPoint<int> second)
{
    mFirst.reset(CreateMenuButton(firstId, firstLabel, kConfirmButtonImages, float(first.mX), float(first.mY),
        this, kConfirmButtonFont, false));
    mSecond.reset(CreateMenuButton(secondId, secondLabel, kConfirmButtonImages, float(second.mX),
        float(second.mY), this, kConfirmButtonFont, false));
}

void ConfirmationDialog::OnAttachedToManager(Fw::WidgetManager* manager)
{
    SetBounds(0, 0, kConfirmScreenW, kConfirmScreenH);
    PSOwnerWidget::OnAttachedToManager(manager);
    AddChild(mFirst.get());
    AddChild(mSecond.get());
    NoteScreen("Question \"" + mCaptionKey + "\" shown");
}

void ConfirmationDialog::OnDetachedFromManager(Fw::WidgetManager* manager)
{
    // This only unlinks the buttons. They stay owned by the dialog, so it can be attached again
    // with the same ones.
    RemoveChild(mFirst.get());
    RemoveChild(mSecond.get());
    PSOwnerWidget::OnDetachedFromManager(manager);
    NoteScreen("Question \"" + mCaptionKey + "\" gone");
}

void ConfirmationDialog::Draw(Graphics& g)
{
    if (mCaption)
        g.DrawImage(mCaption.get(), kConfirmCentreX, int(mCaptionY), true);
    PSOwnerWidget::Draw(g);
}

// Unlinks without destroying: InGameConfirmationDialog::ButtonDepress still reads mOwner after
// this call.
void ConfirmationDialog::Leave()
{
    if (mParent != nullptr)
        mParent->RemoveChild(this);
}

// mBackgroundTop is computed from mBackground, so mBackground has to stay declared before it in
// the class.
DimmedConfirmationDialog::DimmedConfirmationDialog(const std::string& captionKey,
    const std::string& captionFont, const char* captionColor, int firstId, const char* firstLabel,
    int secondId, const char* secondLabel)
    : ConfirmationDialog(captionKey, captionFont, captionColor, 0)
    , mBackground(FrontImage("IMAGE_CONFIRM_EXIT_GAME_BACKGR"))
    , mBackgroundTop(ConfirmBackgroundTop(mBackground))
{
    // The base was given 0 because the background's top was not known yet. With a top of 186 the
    // caption's centre is 276 and the buttons are at 402 and 447.
    mCaptionY = float(mBackgroundTop + 90);
    CreateButtons(firstId, firstLabel, { kConfirmCentreX, mBackgroundTop + 216 }, secondId, secondLabel,
        { kConfirmCentreX, mBackgroundTop + 261 });
    mModal = true;
}

// The product is cut to a whole number: 1 unit gives 3 (from 3.8), 25 units give 95 and the full
// 50 give 190.
int DimmedConfirmationDialog::GetVeilAlpha() const
{
    // Counted in whole units, so that the veil is exact at every step.
    return std::clamp(int(mFadeUnits * 2 * kConfirmVeilAlpha / 100), 0, kConfirmVeilAlpha);
}

void DimmedConfirmationDialog::Draw(Graphics& g)
{
    g.SetColor(Tesk::Color(0, 0, 0, GetVeilAlpha()));
    g.FillRect(0, 0, kConfirmScreenW, kConfirmScreenH);
    // Puts white back, so that the veil's black and its alpha do not stay set for the drawing that
    // follows.
    g.SetColor(Tesk::Color::White);
    if (mBackground)
        g.DrawImage(mBackground.get(), kConfirmCentreX - mBackground->GetWidth() / 2, mBackgroundTop);
    ConfirmationDialog::Draw(g);
}

// The direction is asked for anew on each call, so a fade can turn round halfway and goes on from
// the level it has reached.
void DimmedConfirmationDialog::Advance(float units)
{
    PSOwnerWidget::Advance(units);
    const bool out = FadesOut();
    mFadeUnits = std::clamp(mFadeUnits + (out ? -units : units), 0.0f, 50.0f);
    // The clamp yields exactly 0 at the lower end, so the comparison is reliable even when a long
    // step overshoots. The call comes last because it may take the dialog out of its parent; while
    // the dialog stays attached, it is repeated on every further step.
    if (out && mFadeUnits == 0)
        OnFadedOut();
}

QuitDialog::QuitDialog()
    : DimmedConfirmationDialog("CAPTION_CONFIRM_QUIT", kConfirmButtonFont, "GUI_FontColor", kOk, "BUTTON_OK",
        kCancel, "BUTTON_CANCEL")
{
}

// The dialog does not leave by itself: Cancel relies on ScreenFlow to close it, and without a
// ScreenFlow neither answer has an effect.
void QuitDialog::ButtonDepress(int id)
{
    ScreenFlow* flow = ScreenFlow::Get();
    if (id == kOk) {
        if (flow != nullptr)
            flow->Quit();
    } else if (id == kCancel) {
        if (flow != nullptr)
            flow->CloseQuitDialog();
    } else {
        ReportFrontEndFault(__FILE__, __LINE__, "QUIT MENU: BAD COMMAND ID");
    }
}

NewGameDialog::NewGameDialog(NewGameDialogOwner& owner, Fw::ButtonListener* listener)
    : ConfirmationDialog("CAPTION_CONFIRM_NEW_GAME", kConfirmCaptionFont, kConfirmCaptionColor, 400)
    , mOwner(owner)
    , mListener(listener)
{
    const Fw::TPoint<int> button = ConfirmButtonSize();
    // With a caption 60 high and a button image of 120 by 40, y is 400 + 30 + 45 + 20 = 495 and
    // the buttons get x 452 and 572, one button width apart. Missing images count as 0.
    const int y = 400 + ConfirmCaptionHeight(mCaption) / 2 + 45 + button.mY / 2;
    CreateButtons(kOk, "BUTTON_OK", { kConfirmCentreX - button.mX / 2, y }, kCancel, "BUTTON_CANCEL",
        { kConfirmCentreX + button.mX / 2, y });
}

// Only the press goes to the listener; the release, which is the answer, goes to mOwner alone.
void NewGameDialog::ButtonPress(int id)
{
    if (mListener != nullptr)
        mListener->ButtonPress(id);
}

void NewGameDialog::ButtonDepress(int id)
{
    // The owner removes the dialog while handling the answer, so no member is used after the call.
    if (id == kOk || id == kCancel)
        mOwner.OnNewGameAnswer(id == kOk);
    else
        ReportFrontEndFault(__FILE__, __LINE__, "QUIT MENU: BAD COMMAND ID");
}

void ResetProgressForNewGame()
{
    ProfileRecord& profile = GetCurrentProfileForWrite();
    profile.Progress.Reset();
    // A new game is a first start again: the first location deletes the previous game's photos.
    profile.FirstStart = true;
}

InGameConfirmationDialog::InGameConfirmationDialog(
    const std::string& captionKey, int okId, Fw::ButtonListener* owner)
    : ConfirmationDialog(captionKey, kConfirmCaptionFont, kConfirmCaptionColor, 370)
    , mOwner(owner)
{
    // With a caption 60 high and a button 40 high, OK is at 370 + 30 + 45 + 20 = 465 and Cancel at
    // 510. The step of 45 does not depend on the button's height.
    const int y = 370 + ConfirmCaptionHeight(mCaption) / 2 + 45 + ConfirmButtonSize().mY / 2;
    CreateButtons(
        okId, "BUTTON_OK", { kConfirmCentreX, y }, kCancel, "BUTTON_CANCEL", { kConfirmCentreX, y + 45 });
    mModal = true;
}

void InGameConfirmationDialog::ButtonDepress(int id)
{
    if (mOwner == nullptr) {
        ReportFrontEndFault(__FILE__, __LINE__, "Exit main menu dialog: bad command ID");
        return;
    }
    // Leaving has to come first, because the owner may delete the dialog inside its ButtonDepress.
    // For the same reason nothing may follow that call.
    if (LeavesOn(id))
        Leave();
    mOwner->ButtonDepress(id);
}

ExitMainMenuDialog::ExitMainMenuDialog(Fw::ButtonListener* owner)
    : InGameConfirmationDialog("CAPTION_CONFIRM_QUIT_TO_MAIN_MENU", kExitOk, owner)
{
}

RestartLocation_Dialog::RestartLocation_Dialog(Fw::ButtonListener* owner)
    : InGameConfirmationDialog("CAPTION_CONFIRM_RESTART_LOCATION", kRestartOk, owner)
{
}

// The flag is shared with the location and must outlive the dialog. If it is already true at the
// start, the first Advance finds the level at 0 and the dialog leaves at once.
TutorialCloseDlg::TutorialCloseDlg(bool& answered)
    : DimmedConfirmationDialog("CAPTION_CONFIRM_CLOSE_TUTORIAL", kConfirmCaptionFont, kConfirmCaptionColor,
        kYes, "BUTTON_YES", kNo, "BUTTON_NO")
    , mAnswered(answered)
{
}

void TutorialCloseDlg::ButtonDepress(int id)
{
    if (id != kYes && id != kNo) {
        ReportFrontEndFault(__FILE__, __LINE__, "Tutorial Close: BAD COMMAND ID");
        return;
    }
    // Setting the flag makes FadesOut true, so the next Advance starts the fade. It is set before
    // the event goes out, so handlers already see the question as answered. The dialog stays on
    // screen for up to 0.5 s more, and the disabled buttons keep a second click from sending
    // another event.
    mAnswered = true;
    Tesk::EmitGlobal(GameEvent_SwitchTutorial { id == kYes });
    mFirst->SetEnabled(false);
    mSecond->SetEnabled(false);
}
