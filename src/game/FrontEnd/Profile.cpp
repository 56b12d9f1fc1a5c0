/*
 * Runs the player dialog as three views over one set of widgets: the list, the new-name entry and
 * the delete confirmation. Each view function removes all children, adds its own and sets mState,
 * which Draw uses to pick the frame and texts. mSelected carries the chosen name between the
 * views, and mNameAtOpen is what ApplySelection compares it with when the dialog leaves the
 * screen. Typing passes through AcceptChar for single letters and AcceptText for the whole name,
 * which enables or disables the create button.
 */
#include "game/FrontEnd/Profile.h"

#include "game/App/ScreenNotes.h"
#include "game/FrontEnd/FrontEndParts.h"
#include "game/InLevel/PSButtonWidget.h"
#include "game/Profile/ProfileManager.h"
#include "game/Profile/ProfileServices.h"
#include "velk/framework/font/ColorText.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/widgets/EditWidget.h"
#include "velk/framework/widgets/ListWidget.h"
#include "velk/framework/widgets/Utf8Steps.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr const char* kProfileCaptionFont = "FONT_GUI_CONFIRM_AND_CAPTION";
constexpr const char* kProfileCaptionColor = "GUI_ConfCaptColor";

struct ButtonSpec {
    int id;
    const char* label;
    int y;
};

// Buttons with the same y belong to different views and are never attached together: 416 and 460
// serve both the new-name entry and the delete confirmation.
const ButtonSpec kProfileButtons[] = { { Profile::kOk, "BUTTON_OK", 688 },
    { Profile::kDeleteOk, "BUTTON_OK", 416 }, { Profile::kCreate, "BUTTON_OK", 416 },
    { Profile::kCancelDelete, "BUTTON_CANCEL", 460 }, { Profile::kCancelNew, "BUTTON_CANCEL", 460 },
    { Profile::kDelete, "BUTTON_DELETE_PLAYER", 644 }, { Profile::kNewPlayer, "BUTTON_NEW_PLAYER", 282 } };

// Zero means either no font or a text without width; AcceptChar uses the latter to detect a letter
// that the font lacks.
int NameWidth(Fw::Font* font, const std::string& text)
{
    return font != nullptr ? font->StringWidth(text.c_str(), int(text.size()), 0) : 0;
}

// Code points of a UTF-8 text.
int CharacterCount(const std::string& text)
{
    int count = 0;
    for (int pos = 0; pos < int(text.size()); pos = Fw::Utf8Next(text, pos))
        ++count;
    return count;
}

// Takes an unsigned char because isspace is undefined for negative values, which the bytes of
// non-ASCII UTF-8 letters would be where char is signed.
bool IsBlank(unsigned char c)
{
    return std::isspace(c) != 0;
}

// The capital of a letter of ASCII, Latin-1 or Latin Extended-A (the letters the demo's fonts
// hold); any other code as it is.
int UpperCase(int c)
{
    if (c < 0x80)
        return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c;
    // Small Latin-1 letters lie 0x20 above their capitals: 0xE9 becomes 0xC9. 0xF7 is the division
    // sign and has no capital.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return c - 0x20;
    // The capital of this letter lies outside Latin-1, so the offset above does not fit it.
    if (c == 0xFF)
        return 0x178;
    // Has to precede the pair rule: 0x131 is odd and inside the first even run, so it would
    // otherwise turn into 0x130 instead of a plain I.
    if (c == 0x131)
        return 'I';
    if (c == 0x17F)
        return 'S';
    // Latin Extended-A pairs a capital with the small letter after it, in two runs from an even
    // capital and two from an odd one.
    const bool evenCapitals = (c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
    // The parity changes between runs: 0x101 goes to 0x100, but 0x142 goes to 0x141. The codes
    // 0x138, 0x149 and 0x178 fall between the runs and stay as they are.
    const bool oddCapitals = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if ((evenCapitals && c % 2 == 1) || (oddCapitals && c % 2 == 0))
        return c - 1;
    return c;
}

} // namespace

// The caption height is worked out in whole numbers before the conversion to float: a small frame
// 200 high gives (535 - 100) / 2 = 217, and no frame gives 267. mSmallFrame must stay declared
// before mCaptionY, because members are initialised in declaration order.
Profile::Profile(ProfileDialogOwner& owner)
    : mList(std::make_unique<Fw::ListWidget>(kList, FrontFont("FONT_MENU_PLAYER_NAME"), this))
    , mEdit(std::make_unique<Fw::EditWidget>(kEdit, this))
    , mNameAtOpen(GetCurrentProfileName())
    , mTakenText(FrontText("BAN_NAME_TEXT"))
    , mTakenFont(FrontFont("FONT_PARALLAX_SKIP_TEXT"))
    , mLetterText(FrontText("BAN_LETTER_TEXT"))
    , mOwner(owner)
    , mNewCaption(RenderCaption("CAPTION_NEW_PLAYER", kProfileCaptionFont, kProfileCaptionColor))
    , mDeleteCaption(
          RenderCaption("CAPTION_CONFIRM_DELETE_PLAYER", kProfileCaptionFont, kProfileCaptionColor))
    , mBigFrame(FrontImage("IMAGE_PROFILE_FRAME_BIG"))
    , mSmallFrame(FrontImage("IMAGE_PROFILE_FRAME_SMALL"))
    , mCaptionY(float((535 - (mSmallFrame ? mSmallFrame->GetHeight() : 0) / 2) / 2))
{
    // Half the text width left of 512 centres the line: a text 200 wide starts at 412.
    mTakenX = 512 - NameWidth(mTakenFont, mTakenText) / 2;
    mLetterX = 512 - NameWidth(mTakenFont, mLetterText) / 2;
    // All buttons are made once and owned by mButtons; the views only attach and detach them.
    for (const ButtonSpec& spec : kProfileButtons) {
        PSButtonWidget* button = CreateMenuButton(
            spec.id, spec.label, "IMAGE_BUTTON_MINI", 512, float(spec.y), this, "FONT_MENU_BUTTON", true);
        mButtons.emplace_back(button);
    }
    const Tesk::Color name = FrontColor("GUI_PlayerNameColor");
    const Tesk::Color clear(255, 255, 255, 0);
    mList->mAlign = 1;
    mList->SetColor(0, clear);
    mList->SetColor(1, clear);
    mList->SetColor(2, name);
    mList->SetColor(3, Tesk::Color(name.r, name.g, name.b, 200));
    mList->SetColor(4, Tesk::Color(name.r, name.g, name.b, 50));
    mList->SetColor(5, name);
    mEdit->SetFont(FrontFont("FONT_MENU_PLAYER_NAME_BIG"));
    // The byte bound keeps any name of 18 characters (4 bytes at most each); the characters
    // themselves are counted by AcceptText.
    mEdit->mMaxLength = 4 * kMaxNameCharacters;
    mEdit->SetColor(0, clear);
    mEdit->SetColor(1, clear);
    mEdit->SetColor(2, name);
    mEdit->SetColor(3, Tesk::Color(name.r, name.g, name.b, 50));
    mEdit->SetColor(4, name);
}

// The list, the field and the buttons belong to this object's smart pointers, so they are unlinked
// as children before those pointers free them.
Profile::~Profile()
{
    RemoveAllChildren(false, false);
}

// Returns null for an id not in kProfileButtons. Callers in this class use the result unchecked,
// so a new id needs a row in that table first.
PSButtonWidget* Profile::GetButton(int id) const
{
    for (const auto& button : mButtons) {
        if (button->mId == id)
            return button.get();
    }
    return nullptr;
}

void Profile::AddButtons(std::initializer_list<int> ids)
{
    for (const int id : ids)
        AddChild(GetButton(id));
}

void Profile::OnAttachedToManager(Fw::WidgetManager* manager)
{
    SetBounds(0, 0, 1024, 768);
    PSOwnerWidget::OnAttachedToManager(manager);
    ShowPlayerList();
}

// The choice takes effect here, whichever way the dialog leaves the screen; OK itself only asks
// the owner to close it.
void Profile::OnDetachedFromManager(Fw::WidgetManager* manager)
{
    ApplySelection();
    RemoveAllChildren(false, false);
    PSOwnerWidget::OnDetachedFromManager(manager);
}

void Profile::ShowPlayerList()
{
    RemoveAllChildren(false, false);
    AddChild(mList.get());
    AddButtons({ kOk, kDelete, kNewPlayer });
    mList->SetBounds(370, 334, 286, 300);
    mList->RemoveAll();
    GetProfileNames(mNames);
    for (const std::string& name : mNames) {
        // The default name stands for having no player yet, so it is kept out of the list, though
        // it may remain in mNames.
        if (name != ProfileManager::kDefaultName)
            mList->AddLine(name, false);
    }
    // Sorting moves lines, so it has to come before the index of the current player is looked up.
    mList->Sort(true);
    GetButton(kNewPlayer)->SetEnabled(mList->GetLineCount() <= kMaxListedPlayers);
    const int current = mList->GetLineIndex(GetCurrentProfileName());
    mList->SetSelected(current);
    // A negative index means that the current player is not listed. The selection is then empty,
    // and OK and Delete are off because there is nothing to act on.
    mSelected = current >= 0 ? mList->GetLine(current) : std::string();
    GetButton(kOk)->SetEnabled(current >= 0);
    GetButton(kDelete)->SetEnabled(current >= 0);
    mState = PlayerList;
    NoteScreen("Main menu: the players' list shows");
}

void Profile::StartNewPlayer()
{
    RemoveAllChildren(false, false);
    AddChild(mEdit.get());
    // Leaves no old choice behind: if the dialog closes from this view, ApplySelection falls back
    // to the current profile.
    mSelected.clear();
    mNameTaken = false;
    mLetterRefused = false;
    mLastName.clear();
    mEdit->SetText(mSelected, true);
    AddButtons({ kCreate });
    // Cancel returns to the list, so it is offered only when there are names to return to.
    if (!mNames.empty())
        AddButtons({ kCancelNew });
    mEdit->SetBounds(370, 320, 284, 35);
    if (mManager != nullptr)
        mManager->SetFocusWidget(mEdit.get());
    // The field starts empty and an empty name is not allowed; AcceptText turns the button on once
    // the name is valid.
    GetButton(kCreate)->SetEnabled(false);
    GetButton(kCancelNew)->SetEnabled(!mNames.empty());
    mState = NewPlayer;
    NoteScreen("Main menu: the new-player entry shows");
}

// Deletes nothing yet. mSelected stays set, as Draw shows it and kDeleteOk deletes it.
void Profile::ConfirmDelete()
{
    RemoveAllChildren(false, false);
    AddButtons({ kDeleteOk, kCancelDelete });
    mState = DeleteConfirmation;
}

// Switches only on a real change: opened as Ann and left on Ben it switches, but going to Ben and
// back to Ann does nothing. After the opening player was deleted mNameAtOpen is empty, so any
// remaining name counts as a change.
void Profile::ApplySelection()
{
    if (mSelected.empty())
        mSelected = GetCurrentProfileName();
    if (mSelected != mNameAtOpen) {
        if (ProfileManager* profiles = GetProfileManager())
            profiles->SwitchToProfile(mSelected);
    }
}

// Gives a key for comparing names, not the name to store: " zoë " and "Zoë" both become "ZOË".
std::string Profile::Normalised(const std::string& name)
{
    std::size_t begin = 0;
    std::size_t end = name.size();
    while (begin < end && IsBlank(static_cast<unsigned char>(name[begin])))
        ++begin;
    while (end > begin && IsBlank(static_cast<unsigned char>(name[end - 1])))
        --end;
    const std::string trimmed = name.substr(begin, end - begin);
    std::string upper;
    for (int pos = 0; pos < int(trimmed.size());) {
        const int next = Fw::Utf8Next(trimmed, pos);
        // A position that does not start a valid sequence is copied as a raw byte instead of being
        // decoded.
        const std::string capital = Fw::Utf8SequenceLength(trimmed, pos) > 0
            ? Fw::Utf8Encode(UpperCase(Fw::Utf8CodeAt(trimmed, pos)))
            : trimmed.substr(std::size_t(pos), 1);
        upper += capital;
        pos = next;
    }
    return upper;
}

void Profile::ListLineClicked(int /*id*/, int index, int /*clicks*/)
{
    // A click outside the lines keeps the previous selection.
    if (index < 0 || index >= mList->GetLineCount())
        return;
    mSelected = mList->GetLine(index);
    mList->SetSelected(index);
}

bool Profile::AcceptChar(int /*id*/, int c)
{
    Fw::Font* font = mEdit->mFont.get();
    const std::string bytes = Fw::Utf8Encode(c);
    if (font == nullptr)
        return false;
    // No width means that the font cannot show the letter. Control codes and the space are refused
    // without raising the flag.
    if (NameWidth(font, bytes) == 0) {
        // Said to the player once the key is done: a letter does not vanish without a word.
        if (c > ' ')
            mLetterRefusedThisKey = true;
        return false;
    }
    const std::string& text = mEdit->mText;
    // Clamped because the caret is used as an index into the text just below.
    const int caret = std::clamp(mEdit->mCaret, 0, int(text.size()));
    // Refuses a space beside another one on either side of the caret, so typing cannot produce
    // double spaces.
    if (c == ' ') {
        if (caret < int(text.size()) && text[std::size_t(caret)] == ' ')
            return false;
        if (caret > 0 && text[std::size_t(caret - 1)] == ' ')
            return false;
    }
    // The letter is measured as if added at the end, wherever the caret is. The limit is
    // exclusive: a width of 289 passes and 290 does not.
    return NameWidth(font, text + bytes) < kMaxNameWidth;
}

bool Profile::AcceptText(int /*id*/, const std::string& text)
{
    // Every key ends here: a key that brought a letter the font lacks shows the red line, which
    // stays until the name changes.
    const bool accepted = CharacterCount(text) <= kMaxNameCharacters;
    // A letter refused during this key takes priority; otherwise only an accepted change of the
    // name clears the message.
    if (mLetterRefusedThisKey)
        mLetterRefused = true;
    else if (accepted && text != mLastName)
        mLetterRefused = false;
    // Reset before the early return, or a refused text would carry the flag over to the next key.
    mLetterRefusedThisKey = false;
    if (!accepted)
        return false;
    mLastName = text;
    const std::string name = Normalised(text);
    // The name that stands for "no player yet" is never made a player: it counts as taken.
    bool taken = name.empty() || name == Normalised(ProfileManager::kDefaultName);
    // Both sides are normalised, so "ann" counts as taken when "Ann" exists.
    for (const std::string& existing : mNames)
        taken = taken || Normalised(existing) == name;
    GetButton(kCreate)->SetEnabled(!taken);
    GetButton(kCancelNew)->SetEnabled(!mNames.empty());
    // An empty name blocks creation too, but shows no message, since nothing has been typed that
    // could be taken.
    mNameTaken = taken && !name.empty();
    return true;
}

// Confirming from the field obeys the same rules as the button: while that is disabled, nothing
// happens.
void Profile::TextEntered(int /*id*/, const std::string& /*text*/)
{
    if (GetButton(kCreate)->IsEnabled())
        ButtonDepress(kCreate);
}

void Profile::ButtonDepress(int id)
{
    switch (id) {
    case kCreate: {
        const std::string& text = mEdit->mText;
        std::size_t begin = 0;
        std::size_t end = text.size();
        while (begin < end && IsBlank(static_cast<unsigned char>(text[begin])))
            ++begin;
        while (end > begin && IsBlank(static_cast<unsigned char>(text[end - 1])))
            --end;
        // Only the blanks at the ends go; the player's own capitals and small letters are kept,
        // unlike in Normalised.
        mSelected = text.substr(begin, end - begin);
        if (ProfileManager* profiles = GetProfileManager())
            profiles->SwitchToProfile(mSelected);
        // Set before the dialog closes, so that ApplySelection finds no difference and does not
        // switch a second time.
        mNameAtOpen = mSelected;
        mOwner.CloseProfileDialog();
        break;
    }
    case kOk:
        mOwner.CloseProfileDialog();
        break;
    case kDeleteOk:
        // Forgetting the deleted name makes ApplySelection switch to whichever player is chosen
        // next, even if none is clicked.
        if (mNameAtOpen == mSelected)
            mNameAtOpen.clear();
        if (ProfileManager* profiles = GetProfileManager())
            profiles->DeleteProfileAndSave(mSelected);
        // Builds the list again from the profile names, so the deleted player disappears from it.
        ShowPlayerList();
        break;
    case kCancelNew:
    case kCancelDelete:
        ShowPlayerList();
        break;
    case kNewPlayer:
        StartNewPlayer();
        break;
    case kDelete:
        ConfirmDelete();
        break;
    default:
        ReportFrontEndFault(__FILE__, __LINE__, "PROFILE WIDGET::BUTTONDEPRESS() - BAD BUTTON ID!!!");
        break;
    }
}

// Paints only the backing of the current view: frame, caption and texts. Before the first view is
// set, nothing is drawn.
void Profile::Draw(Graphics& g)
{
    g.SetColor(Tesk::Color::White);
    if (mState == PlayerList && mBigFrame) {
        g.DrawImage(mBigFrame.get(), 512, 464, true);
    } else if (mState == DeleteConfirmation) {
        if (mSmallFrame)
            g.DrawImage(mSmallFrame.get(), 512, int(mFrameY), true);
        if (mDeleteCaption)
            g.DrawImage(mDeleteCaption.get(), 512, int(mCaptionY), true);
        if (Fw::Font* font = FrontFont("FONT_MENU_PLAYER_NAME_MIDDLE")) {
            g.SetFont(font);
            g.SetColor(FrontColor("GUI_PlayerNameColor"));
            // Centred by measuring the name: one 120 wide starts at 452.
            DrawString(g, mSelected.c_str(), float(512 - NameWidth(font, mSelected) / 2), 351.0f);
        }
    } else if (mState == NewPlayer) {
        if (mNewCaption)
            g.DrawImage(mNewCaption.get(), 512, int(mCaptionY), true);
        if (mSmallFrame)
            g.DrawImage(mSmallFrame.get(), 512, int(mFrameY), true);
        // Both messages use the same place, so only one is drawn, and the refused letter goes
        // before the taken name.
        if ((mNameTaken || mLetterRefused) && mTakenFont != nullptr) {
            g.SetFont(mTakenFont);
            g.SetColor(Tesk::Color(255, 30, 30, 255));
            if (mLetterRefused)
                DrawString(g, mLetterText.c_str(), float(mLetterX), 305.0f);
            else
                DrawString(g, mTakenText.c_str(), float(mTakenX), 305.0f);
        }
    }
    // Puts the colour back to white after the coloured texts, so that the tint does not carry over
    // into later drawing.
    g.SetColor(Tesk::Color::White);
}
