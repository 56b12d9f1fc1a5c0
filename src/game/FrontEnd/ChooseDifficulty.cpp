/*
 * Two 1024 by 768 dialogs let the player pick a difficulty or a kind of play, store the pick in
 * the current profile and tell their owner whether it was cancelled. Each constructor builds and
 * places the widgets; attaching to a manager makes them children, and detaching takes them out
 * again while the dialog goes on owning them. In the first dialog a click passes through
 * CheckboxToggled, which sets mShown, and both Draw and the OK button work from that value. In the
 * second the pressed button is itself the choice, so there is no selection to keep.
 */
#include "game/FrontEnd/ChooseDifficulty.h"

#include "game/App/ScreenNotes.h"
#include "game/FrontEnd/FrontEndParts.h"
#include "game/GAME/GameEvents.h"
#include "game/InLevel/CCheckbox.h"
#include "game/InLevel/PSButtonWidget.h"
#include "game/Profile/ProfileRecord.h"
#include "game/Profile/ProfileServices.h"
#include "velk/core/Events.h"
#include "velk/framework/font/ColorText.h"
#include "velk/framework/render/Graphics.h"

namespace {

constexpr int kChoiceScreenW = 1024;
constexpr int kChoiceScreenH = 768;
constexpr const char* kChoiceMini = "IMAGE_BUTTON_MINI";
constexpr const char* kChoiceButtonFont = "FONT_MENU_BUTTON";
constexpr const char* kChoiceCaptionFont = "FONT_GUI_CONFIRM_AND_CAPTION";
constexpr const char* kChoiceCaptionColor = "GUI_ConfCaptColor";

// Hands back a raw pointer that the caller must take over at once; both dialogs put it straight
// into a unique_ptr.
PSButtonWidget* ChoiceButton(int id, const char* label, float x, float y, Fw::ButtonListener* listener)
{
    return CreateMenuButton(id, label, kChoiceMini, x, y, listener, kChoiceButtonFont, true);
}

std::unique_ptr<CCheckbox> DifficultyBox(const char* label, int id, Fw::CheckboxListener* listener)
{
    auto box = std::make_unique<CCheckbox>(FrontText(label), kChoiceButtonFont,
        FrontImage("IMAGE_MENU_CHECKBOX_OFF"), FrontImage("IMAGE_MENU_CHECKBOX_ON"),
        FrontImage("IMAGE_MENU_CHECKBOX_HOVER_OFF"), FrontImage("IMAGE_MENU_CHECKBOX_HOVER_ON"), id,
        listener);
    box->mTextColor = FrontColor("GUI_FontColor");
    return box;
}

// The caption's centre over the small profile frame.
float ChoiceCaptionY()
{
    Fw::ImagePtr frame = FrontImage("IMAGE_PROFILE_FRAME_SMALL");
    // Integer division throughout: a frame 100 high gives (535 - 50) / 2 = 242, and with no frame
    // the result is 267.
    return float((535 - (frame ? frame->GetHeight() : 0) / 2) / 2);
}

} // namespace

CChooseDifficulty::CChooseDifficulty(CChooseDifficultyInterface& owner)
    : mOwner(owner)
    , mOk(ChoiceButton(kOk, "BUTTON_OK", 512, 536, this))
    , mCancel(ChoiceButton(kCancel, "BUTTON_CANCEL", 512, 580, this))
    , mEasy(DifficultyBox("BUTTON_EASY_DIFF", kEasy, this))
    , mHard(DifficultyBox("BUTTON_HARD_DIFF", kHard, this))
    , mPanel(FrontImage("IMAGE_MENU_PANEL_DIFFICULTY"))
    , mCaption(RenderCaption("CAPTION_CHOOSE_DIFFICULTY", kChoiceCaptionFont, kChoiceCaptionColor))
    , mDescriptions { RenderCaption("DIFFICULTY_DESCRIPTION", kChoiceCaptionFont, kChoiceCaptionColor),
        RenderCaption("DIFFICULTY_1", kChoiceCaptionFont, kChoiceCaptionColor),
        RenderCaption("DIFFICULTY_2", kChoiceCaptionFont, kChoiceCaptionColor) }
    , mCaptionY(ChoiceCaptionY())
{
    // CheckboxToggled lifts this. Until then mShown is -1, which must not reach the profile
    // through OK.
    mOk->SetEnabled(false);
    Fw::ImagePtr box = FrontImage("IMAGE_MENU_CHECKBOX_ON");
    const int w = box ? box->GetWidth() : 0;
    const int h = box ? box->GetHeight() : 0;
    // The boxes stand on either side of x = 512 with 20 pixels between them, centred on y = 337.
    // With a picture 40 by 40, easy spans 462 to 502 and hard 522 to 562, both from y = 317.
    mEasy->SetBounds(502 - w, 337 - h / 2, w, h);
    mHard->SetBounds(522, 337 - h / 2, w, h);
    // Comes after SetBounds because the text position is worked out from the height of the box.
    IndentCheckboxText(*mEasy);
    IndentCheckboxText(*mHard);
    const int difficulty = GetCurrentProfile().Progress.Difficulty;
    // The ids of the boxes are the stored difficulty values, so the value picks its box directly.
    // The test is needed because GetBox answers with the hard box for anything but kEasy. mShown
    // is left at -1, so the general description still shows beside a checked box.
    if (difficulty == kEasy || difficulty == kHard)
        GetBox(difficulty)->SetChecked(true, false);
}

CChooseDifficulty::~CChooseDifficulty()
{
    // Runs before the unique_ptr members free the widgets, so the child list does not keep
    // pointers to them.
    RemoveAllChildren(false, false);
}

void CChooseDifficulty::OnAttachedToManager(Fw::WidgetManager* manager)
{
    SetBounds(0, 0, kChoiceScreenW, kChoiceScreenH);
    PSOwnerWidget::OnAttachedToManager(manager);
    AddChild(mOk.get());
    AddChild(mCancel.get());
    AddChild(mEasy.get());
    AddChild(mHard.get());
    NoteScreen("Difficulty choice shown");
}

void CChooseDifficulty::OnDetachedFromManager(Fw::WidgetManager* manager)
{
    RemoveAllChildren(false, false);
    PSOwnerWidget::OnDetachedFromManager(manager);
    NoteScreen("Difficulty choice closed");
}

void CChooseDifficulty::Draw(Graphics& g)
{
    // The panel round the caption, the boxes, the description and the two buttons.
    if (mPanel)
        g.DrawImage(mPanel.get(), 512, 408, true);
    if (mCaption)
        g.DrawImage(mCaption.get(), 512, int(mCaptionY), true);
    // mShown runs from -1 to 1, so the index is 0 for the general text, 1 for easy and 2 for hard.
    // CheckboxToggled turns away other ids, which keeps it inside the array. This picture is
    // centred across x = 512 but hangs from y = 360.
    if (const Fw::ImagePtr& text = mDescriptions[std::size_t(mShown + 1)])
        g.DrawImage(text.get(), 512 - text->GetWidth() / 2, 360);
    PSOwnerWidget::Draw(g);
}

void CChooseDifficulty::CheckboxToggled(int id, bool checked)
{
    if (id != kEasy && id != kHard)
        return;
    mShown = id;
    // Both boxes are set from the id and not from checked, so exactly one is on afterwards.
    // Unchecking the box that is on therefore turns it on again.
    mEasy->SetChecked(id == kEasy, false);
    mHard->SetChecked(id == kHard, false);
    // A toggle that reports unchecked changes the description but does not by itself enable OK.
    if (checked)
        mOk->SetEnabled(true);
}

void CChooseDifficulty::ButtonDepress(int id)
{
    if (id == kOk) {
        // Confirming the difficulty already stored neither asks for the writable profile nor emits
        // the event; the owner is still told.
        if (mShown != GetCurrentProfile().Progress.Difficulty) {
            GetCurrentProfileForWrite().Progress.Difficulty = mShown;
            // Emitted after the store, so a handler that reads the profile finds the new value.
            Tesk::EmitGlobal(GameEvent_ChangeDifficulty { mShown });
        }
        // Stays the last step of its branch: no member is touched after it, which matters if the
        // owner drops the dialog in this call.
        mOwner.OnDifficultyChosen(false);
    } else if (id == kCancel) {
        mOwner.OnDifficultyChosen(true);
    } else {
        ReportFrontEndFault(__FILE__, __LINE__, "CChooseDifficulty::ButtonDepress - unknown ID button");
    }
}

TempChooseClass::TempChooseClass(PlayModeChoiceOwner& owner)
    : mOwner(owner)
    , mFont(FrontFont("FONT_PARALLAX_SKIP_TEXT"))
{
    const bool extra = GetCurrentProfile().CE_Enabled;
    mNormalCard = { FrontImage("IMAGE_CHOICE_NORMAL_PLAY"), FrontText("CHOICE_NORMAL_PLAY_TITLE"),
        FrontText("CHOICE_NORMAL_PLAY_DESCRIPTION"), 313 };
    mExtraCard = { FrontImage(extra ? "IMAGE_CHOICE_EXTRA_PLAY" : "IMAGE_CHOICE_EXTRA_PLAY_DIS"),
        FrontText("CHOICE_EXTRA_PLAY_TITLE"), FrontText("CHOICE_EXTRA_PLAY_DESCRIPTION"), 710 };
    const auto half = [](const Card& card) { return card.image ? card.image->GetHeight() / 2 : 0; };
    // Cards are drawn centred on y = 385 while the button uses 375 plus half the picture, so its
    // centre lies 10 pixels above the card's lower edge. A card 400 high ends at 585 and has its
    // button at 575. The x values repeat the centres of the cards and must change with them.
    mNormal.reset(ChoiceButton(kNormalPlay, "BUTTON_OK", 313, float(375 + half(mNormalCard)), this));
    mExtra.reset(ChoiceButton(kExtraPlay, "BUTTON_OK", 710, float(375 + half(mExtraCard)), this));
    mCancel.reset(ChoiceButton(kCancel, "BUTTON_CANCEL", 512, 686, this));
    // Everything below belongs to the state without the extra play; mDontAsk stays null otherwise,
    // and the other methods test for that.
    if (extra)
        return;
    mExtra->SetEnabled(false);
    Fw::ImagePtr on = FrontImage("IMAGE_CHECK_BOX_SMALL_WES_ON");
    mDontAsk = std::make_unique<Fw::Checkbox>(FrontImage("IMAGE_CHECK_BOX_SMALL_WES_OFF"), on, 0, nullptr);
    mDontAskLabel = FrontText("CHOICE_PLAY_CHECK_BOX");
    const int labelWidth
        = mFont != nullptr ? mFont->StringWidth(mDontAskLabel.c_str(), int(mDontAskLabel.size()), 0) : 0;
    // Label, a gap of 6 and the box are centred on x = 512 as one row. With a label 194 wide and a
    // box 16 wide, n is 100: the label runs from 404 to 598 and the box from 604 to 620.
    const int n = (labelWidth + 6) / 2;
    const int w = on ? on->GetWidth() : 16;
    const int h = on ? on->GetHeight() : 16;
    mDontAsk->SetBounds(512 + n - w / 2, 639 - h / 2, w, h);
    mLabelX = float(512 - n - w / 2);
    mLabelY = float(639 - h / 2 + (mFont != nullptr ? mFont->mAscent + mFont->mVertPadding : 0));
}

TempChooseClass::~TempChooseClass()
{
    RemoveAllChildren(false, false);
}

PSButtonWidget* TempChooseClass::GetButton(int id) const
{
    // Any id other than the two play ids gives the Cancel button, so a result does not show that
    // the id was known.
    return id == kNormalPlay ? mNormal.get() : id == kExtraPlay ? mExtra.get() : mCancel.get();
}

void TempChooseClass::OnAttachedToManager(Fw::WidgetManager* manager)
{
    SetBounds(0, 0, kChoiceScreenW, kChoiceScreenH);
    PSOwnerWidget::OnAttachedToManager(manager);
    AddChild(mNormal.get());
    AddChild(mExtra.get());
    AddChild(mCancel.get());
    if (mDontAsk)
        AddChild(mDontAsk.get());
    NoteScreen("Play-mode choice shown");
}

void TempChooseClass::OnDetachedFromManager(Fw::WidgetManager* manager)
{
    RemoveAllChildren(false, false);
    PSOwnerWidget::OnDetachedFromManager(manager);
    NoteScreen("Play-mode choice closed");
}

void TempChooseClass::DrawCard(Graphics& g, const Card& card) const
{
    if (!card.image)
        return;
    const int left = card.centreX - card.image->GetWidth() / 2;
    const int top = 385 - card.image->GetHeight() / 2;
    // The text below leaves black set in g, so white is set again for each card.
    g.SetColor(Tesk::Color::White);
    g.DrawImage(card.image.get(), left, top);
    if (mFont == nullptr)
        return;
    g.SetColor(Tesk::Color(0, 0, 0, 255));
    DrawString(
        g, card.title.c_str(), float(left + 35), float(top + mFont->mHeight + mFont->mVertPadding + 26));
    // The text keeps 35 pixels clear on both sides: a card 400 wide centred on 313 starts at 113,
    // and its description fills 148 to 478.
    DrawStringAligned(
        g, { left + 35, top + 340, card.image->GetWidth() - 70, 200 }, card.description.c_str(), -1, -1);
}

void TempChooseClass::Draw(Graphics& g)
{
    g.SetFont(mFont);
    DrawCard(g, mNormalCard);
    DrawCard(g, mExtraCard);
    if (mFont != nullptr) {
        g.SetColor(Tesk::Color(128, 128, 128, 255));
        DrawString(g, mDontAskLabel.c_str(), mLabelX, mLabelY);
    }
    // Puts the colour back to white, so the grey of the label does not carry over to what is drawn
    // with g next.
    g.SetColor(Tesk::Color::White);
}

void TempChooseClass::ButtonDepress(int id)
{
    if (id == kNormalPlay || id == kExtraPlay) {
        ProfileRecord& profile = GetCurrentProfileForWrite();
        profile.ExtraPlayMode = id == kExtraPlay;
        // Both play buttons save the answer, ticked meaning do not ask. Without the box the stored
        // flag keeps its value, and Cancel writes nothing.
        if (mDontAsk)
            profile.CE_AskExtraPlay = !mDontAsk->IsChecked();
        mOwner.OnPlayModeChosen(false);
    } else if (id == kCancel) {
        mOwner.OnPlayModeChosen(true);
    } else {
        ReportFrontEndFault(__FILE__, __LINE__, "CChooseDifficulty::ButtonDepress - unknown ID button");
    }
}
