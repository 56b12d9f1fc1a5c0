/*
 * Builds the options controls once in the constructor; Show and Hide then only attach them to the
 * widget manager and detach them. Show loads the controls from the application's current state,
 * and the slider and checkbox callbacks write changes straight back to it, so the application, not
 * the widgets, holds the settings. On Back, ButtonDepress copies that state into the profile. The
 * difficulty and credits dialogs are created on demand, share one veil, and are closed by their
 * own callbacks; a null pointer to either means that it can be opened.
 */
#include "game/FrontEnd/OptionsMenu.h"

#include "game/App/GameSounds.h"
#include "game/App/MusicManager.h"
#include "game/App/ScreenNotes.h"
#include "game/FrontEnd/FrontEndParts.h"
#include "game/InLevel/CCheckbox.h"
#include "game/InLevel/PSButtonWidget.h"
#include "game/Profile/ProfileServices.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/framework/app/AppBase.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/widgets/Slider2.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <algorithm>

namespace {

constexpr const char* kOptionsFont = "FONT_MENU_BUTTON";

// The fallback serves both for a missing key and for a missing property set, so the layout works
// without either.
int SliderProperty(const char* key, int fallback)
{
    const Velk::AppProps* props = GetAppProps();
    return props != nullptr ? props->Get<int>(key, fallback) : fallback;
}

// Music is reached through GameSounds, and each link may be null; a break anywhere in the chain
// counts as no music.
bool MusicAvailable()
{
    GameSounds* sounds = GameSounds::Get();
    MusicManager* music = sounds != nullptr ? sounds->GetMusicManager() : nullptr;
    return music != nullptr && music->IsAvailable();
}

bool SoundAvailable()
{
    Fw::AppBase* app = Fw::AppBase::Instance();
    Fw::SoundManager* sounds = app != nullptr ? app->GetSoundManager() : nullptr;
    return sounds != nullptr && sounds->IsAvailable();
}

// A slider over the label plate of button: the thumb's centre runs from "GUI_SliderPosL" to
// "GUI_SliderPosR" of the plate.
std::unique_ptr<Fw::Slider2> VolumeSlider(int id, const PSButtonWidget& plate, Fw::SliderListener* listener)
{
    // Without the thumb image a width of 10 stands in, so the margins below can still be computed.
    Fw::ImagePtr thumb = FrontImage("IMAGE_MENU_SLIDER");
    const int thumbWidth = thumb ? thumb->GetWidth() : 10;
    const int width = plate.mNormalImage ? plate.mNormalImage->GetWidth() : plate.mWidth;
    const int height = plate.mNormalImage ? plate.mNormalImage->GetHeight() : plate.mHeight;
    // Both margins allow for the thumb's own width. An 11 pixel thumb splits into 5 and 6, so no
    // pixel is lost to rounding: left is 183 - 5 = 178, and on a plate 400 wide right is 400 - 280
    // - 6 = 114, counted from the plate's right edge.
    const int left = SliderProperty("GUI_SliderPosL", 183) - thumbWidth / 2;
    const int right = width - SliderProperty("GUI_SliderPosR", 280) - (thumbWidth - thumbWidth / 2);
    auto slider = std::make_unique<Fw::Slider2>(nullptr, thumb.get(), id, left, right, listener);
    slider->SetThumbImage(thumb.get());
    slider->SetDrawFrame(false);
    slider->SetBounds(plate.mX, plate.mY, width, height);
    return slider;
}

std::unique_ptr<CCheckbox> ScreenBox(int id, const char* label, int y, Fw::CheckboxListener* listener)
{
    Fw::ImagePtr on = FrontImage("IMAGE_MENU_CHECKBOX_ON");
    auto box = std::make_unique<CCheckbox>(FrontText(label), "FONT_CHECKBOX_TEXT",
        FrontImage("IMAGE_MENU_CHECKBOX_OFF"), on, FrontImage("IMAGE_MENU_CHECKBOX_HOVER_OFF"),
        FrontImage("IMAGE_MENU_CHECKBOX_HOVER_ON"), id, listener);
    // y is the centre of the box, not its top. With the fallback size of 20 the box spans x 502 to
    // 522, centred on 512.
    const int w = on ? on->GetWidth() : 20;
    const int h = on ? on->GetHeight() : 20;
    box->SetBounds(512 - w / 2, y - h / 2, w, h);
    IndentCheckboxText(*box);
    box->mTextColor = FrontColor("GUI_FontColor");
    box->mDisabledTextColor = DimmedLabelColor(box->mTextColor);
    return box;
}

// Show may run while the menu is already up; the parent test keeps a widget from being added
// twice.
void AddOnce(Fw::WidgetManager& manager, Fw::Widget* widget)
{
    if (widget->mParent == nullptr)
        manager.AddChild(widget);
}

// Accepts null and unattached widgets, so teardown code can pass every widget without knowing what
// is on screen.
void RemoveFromParent(Fw::Widget* widget)
{
    if (widget != nullptr && widget->mParent != nullptr)
        widget->mParent->RemoveChild(widget);
}

} // namespace

void OptionsMenu::BigDummy::Draw(Graphics& g)
{
    g.SetColor(Tesk::Color(0, 0, 0, 190));
    g.FillRect(0, 0, 1024, 768);
}

// The first two buttons are the plates behind the sliders. They share the id kVolumeLabel, so they
// can only be told apart by their index in mButtons, and the code below relies on that order.
OptionsMenu::OptionsMenu(Fw::ButtonListener* owner)
    : GameMenu(owner)
{
    CreateButtons({ { kVolumeLabel, "IMAGE_BUTTON_SOUNDVOLUME", "IMAGE_BUTTON_SOUNDVOLUME", 512, 285 },
        { kVolumeLabel, "IMAGE_BUTTON_SOUNDVOLUME", "IMAGE_BUTTON_SOUNDVOLUME", 512, 343 },
        { kDifficulty, "IMAGE_BUTTON_MIDLE", "IMAGE_BUTTON_MIDLE_HOVER", 512, 487 },
        { kCredits, "IMAGE_BUTTON_MIDLE", "IMAGE_BUTTON_MIDLE_HOVER", 512, 529 },
        { kBack, "IMAGE_BUTTON_MINI", "IMAGE_BUTTON_MINI_HOVER", 512, 591 } });
    // The board round the volume plates and Back.
    SetPanel("IMAGE_MENU_PANEL_OPTIONS", 512, 437);
    // labels and pressed run parallel to the button list above: adding or moving a button means
    // changing all three, or the loop pairs the wrong texts and images or reads past the arrays.
    static const char* const labels[]
        = { "BUTTON_MUSIC", "BUTTON_SOUND", "BUTTON_DIFFICULTY", "BUTTON_CREDITS", "BUTTON_BACK" };
    static const char* const pressed[]
        = { nullptr, nullptr, "IMAGE_BUTTON_MIDLE_ON", "IMAGE_BUTTON_MIDLE_ON", "IMAGE_BUTTON_MINI_ON" };
    const Tesk::Color label = FrontColor("GUI_FontColor");
    const Tesk::Color grey(100, 100, 100, 255);
    for (std::size_t i = 0; i < mButtons.size(); ++i) {
        PSButtonWidget& button = *mButtons[i];
        button.SetFont(FrontFont(kOptionsFont));
        button.SetColor(Fw::ButtonWidget::ColorCaption, label);
        button.SetColor(Fw::ButtonWidget::ColorCaptionHover, label);
        // The plates have no pressed picture; a null entry leaves mDownImage as it was.
        if (pressed[i] != nullptr)
            button.mDownImage = FrontImage(pressed[i]);
        button.mLabelAlign = i < 2 ? 2 : 0;
        button.mLabel = FrontText(labels[i]);
    }
    // Must follow the loop, which gives every caption the normal colour and would overwrite the
    // grey.
    if (!MusicAvailable())
        mButtons[0]->SetColor(Fw::ButtonWidget::ColorCaption, grey);
    if (!SoundAvailable())
        mButtons[1]->SetColor(Fw::ButtonWidget::ColorCaption, grey);
    // The two label plates take no clicks. They are disabled as widgets, not switched off as
    // buttons: a switched-off button draws its label in the faint disabled black whatever its label
    // colour, which would hide both the label and the grey of a missing music or sound output.
    mButtons[0]->SetDisabled(true);
    mButtons[1]->SetDisabled(true);
    // The sliders copy position and size from the plates, so the plates have to exist with their
    // images by now.
    mMusicSlider = VolumeSlider(kMusicSlider, *mButtons[0], this);
    mSoundSlider = VolumeSlider(kSoundSlider, *mButtons[1], this);
    mFullScreen = ScreenBox(kFullScreenBox, "BUTTON_FULL_SCREEN", 401, this);
    mWidescreen = ScreenBox(kWidescreenBox, "BUTTON_WIDESCREEN", 444, this);
    mResolutionNote = new StringWidget(
        512, 650, FrontText("STRING_ALLOWED_RESOLUTION"), FrontFont("FONT_TASK_LIST"), Tesk::Color::White);
}

// Handles a menu destroyed while still shown. The widgets are members, so each must leave its
// parent before it dies, or the parent would keep a dangling pointer.
OptionsMenu::~OptionsMenu()
{
    UnsubscribeAll();
    for (Fw::Widget* widget :
        { static_cast<Fw::Widget*>(mMusicSlider.get()), static_cast<Fw::Widget*>(mSoundSlider.get()),
            static_cast<Fw::Widget*>(mFullScreen.get()), static_cast<Fw::Widget*>(mWidescreen.get()),
            static_cast<Fw::Widget*>(mResolutionNote.get()), static_cast<Fw::Widget*>(&mBackdrop) })
        RemoveFromParent(widget);
    // The dialogs are held by raw owning pointers. One still open is deleted here directly; a
    // closed one is null, which both calls accept.
    for (Fw::Widget* dialog : { static_cast<Fw::Widget*>(mDifficulty), static_cast<Fw::Widget*>(mCredits) }) {
        RemoveFromParent(dialog);
        delete dialog;
    }
}

bool OptionsMenu::AspectCorrectionAvailable()
{
    Fw::AppBase* app = Fw::AppBase::Instance();
    return app != nullptr && app->DisplayAspectDiffers();
}

void OptionsMenu::Show(Fw::WidgetManager* manager)
{
    // Kept for OpenDialog, which is called later without a manager argument.
    mManager = manager;
    // Tested before the base class shows the menu, so that a repeated Show writes no second note.
    if (!IsShown())
        NoteScreen("Options shown");
    GameMenu::Show(manager);
    for (Fw::Widget* widget :
        { static_cast<Fw::Widget*>(mWidescreen.get()), static_cast<Fw::Widget*>(mFullScreen.get()),
            static_cast<Fw::Widget*>(mMusicSlider.get()), static_cast<Fw::Widget*>(mSoundSlider.get()) })
        AddOnce(*manager, widget);
    // Without an application the sliders stand at 0 and both boxes are unchecked. The clamp keeps
    // an out-of-range volume such as 1.2 within the slider's 0 to 1.
    Fw::AppBase* app = Fw::AppBase::Instance();
    mMusicShown = app != nullptr ? std::clamp(app->GetMusicVolume(), 0.0f, 1.0f) : 0.0f;
    mSoundShown = app != nullptr ? std::clamp(app->GetSoundVolume(), 0.0f, 1.0f) : 0.0f;
    mMusicSlider->SetValue(mMusicShown);
    mSoundSlider->SetValue(mSoundShown);
    mMusicSlider->SetDisabled(!MusicAvailable());
    mSoundSlider->SetDisabled(!SoundAvailable());
    mWidescreen->SetChecked(app != nullptr && app->IsAspectCorrected(), false);
    mWidescreen->SetDisabled(!AspectCorrectionAvailable());
    // Display mode 0 is full screen, here as in CheckboxToggled and StoreOptionsInProfile.
    mFullScreen->SetChecked(app != nullptr && app->GetDisplayMode() == 0, false);
    AddOnce(*manager, mResolutionNote.get());
    // Paired with UnsubscribeAll in Hide, so the per-pass check runs only while the menu is up.
    Tesk::Generator<Velk::AppLoopN<0>>::Instance().Subscribe(this, 0);
}

void OptionsMenu::Hide(Fw::WidgetManager* manager)
{
    UnsubscribeAll();
    if (IsShown())
        NoteScreen("Options hidden");
    GameMenu::Hide(manager);
    for (Fw::Widget* widget : { static_cast<Fw::Widget*>(mWidescreen.get()),
             static_cast<Fw::Widget*>(mFullScreen.get()), static_cast<Fw::Widget*>(mMusicSlider.get()),
             static_cast<Fw::Widget*>(mSoundSlider.get()), static_cast<Fw::Widget*>(mResolutionNote.get()) })
        RemoveFromParent(widget);
}

// Show sets this state once; repeating it on each pass lets the box follow a change of display
// while the menu stays open.
void OptionsMenu::OnEvent(Velk::AppLoopN<0>& /*event*/)
{
    mWidescreen->SetDisabled(!AspectCorrectionAvailable());
}

void OptionsMenu::SliderMoved(int id, float value)
{
    Fw::AppBase* app = Fw::AppBase::Instance();
    if (app == nullptr)
        return;
    if (id == kMusicSlider) {
        app->SetMusicVolume(value);
        mMusicShown = value;
    } else if (id == kSoundSlider) {
        app->SetSoundVolume(value);
        mSoundShown = value;
    }
}

// The test sound plays when the sound slider is let go rather than at each step of a drag, which
// would start it over and over.
void OptionsMenu::SliderReleased(int id, float /*value*/)
{
    GameSounds* sounds = GameSounds::Get();
    if (id == kSoundSlider && sounds != nullptr)
        sounds->PlaySoundById("SOUND_VOLUME_TEST", 0, false, true, false);
}

void OptionsMenu::CheckboxToggled(int id, bool checked)
{
    Fw::AppBase* app = Fw::AppBase::Instance();
    if (app == nullptr)
        return;
    // The call takes mode and aspect together, so the full screen box passes the current aspect
    // setting along to keep it. The widescreen box gives -1 in place of a mode.
    if (id == kFullScreenBox)
        app->ChangeDisplayMode(checked ? 0 : 1, app->IsAspectCorrected(), -1);
    else if (id == kWidescreenBox)
        app->ChangeDisplayMode(-1, checked, -1);
}

void OptionsMenu::ButtonPress(int id)
{
    GameMenu::ButtonPress(id);
    if (id == kCredits)
        OpenCredits();
    else if (id == kDifficulty)
        OpenDifficultyChoice();
}

// Storing comes first because the base class passes the event on to the owner, which may then take
// the menu down.
void OptionsMenu::ButtonDepress(int id)
{
    if (id == kBack)
        StoreOptionsInProfile();
    GameMenu::ButtonDepress(id);
}

// Reads the application rather than the controls, so the profile gets the settings in force.
void OptionsMenu::StoreOptionsInProfile()
{
    Fw::AppBase* app = Fw::AppBase::Instance();
    if (app == nullptr)
        return;
    SetProfileFullScreen(app->GetDisplayMode() == 0);
    SetProfileCustomCursors(app->AreCustomCursorsEnabled());
    SetProfileAspectCorrected(app->IsAspectCorrected());
    SetProfileMusicVolume(std::clamp(app->GetMusicVolume(), 0.0f, 1.0f));
    SetProfileSoundVolume(std::clamp(app->GetSoundVolume(), 0.0f, 1.0f));
    // Last, so that the save sees all the values set above.
    AutosaveProfile();
}

// Needs the manager from an earlier Show. The veil is added before the dialog so that the dialog
// lies above it.
void OptionsMenu::OpenDialog(Fw::Widget* dialog)
{
    if (mManager == nullptr)
        return;
    mBackdrop.SetBounds(0, 0, 1024, 768);
    AddOnce(*mManager, &mBackdrop);
    mManager->AddChild(dialog);
}

void OptionsMenu::CloseDialog(Fw::Widget* dialog)
{
    RemoveFromParent(&mBackdrop);
    RemoveFromParent(dialog);
    // The dialog reports its end through a callback, so its own code may still be running here.
    // Deferring the deletion lets that call return first; only without an application is it
    // deleted on the spot.
    Fw::AppBase* app = Fw::AppBase::Instance();
    if (app != nullptr)
        app->DeferDeleteWidget(dialog);
    else
        delete dialog;
}

void OptionsMenu::OpenDifficultyChoice()
{
    // A second request while the dialog is open is ignored; otherwise the pointer to the first
    // dialog would be overwritten and lost.
    if (mDifficulty != nullptr)
        return;
    mDifficulty = new CChooseDifficulty(*this);
    OpenDialog(mDifficulty);
}

// Choosing and cancelling close the dialog alike, so the flag is not needed. Clearing the pointer
// allows reopening and keeps the destructor from deleting the dialog again.
void OptionsMenu::OnDifficultyChosen(bool /*cancelled*/)
{
    CloseDialog(mDifficulty);
    mDifficulty = nullptr;
}

void OptionsMenu::OpenCredits()
{
    if (mCredits != nullptr)
        return;
    mCredits = new CreditsScreen(*this);
    OpenDialog(mCredits);
}

void OptionsMenu::OnCreditsClosed()
{
    // The pointer is cleared only after CloseDialog has used it; from then on the deferred
    // deletion owns the screen.
    CloseDialog(mCredits);
    mCredits = nullptr;
}
