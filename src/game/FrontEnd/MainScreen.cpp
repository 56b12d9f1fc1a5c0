/*
 * Builds the title menu from an XML file and drives it from the fade-in to the start of play. The
 * constructor reads the file into mPaths and makes scene layers and buttons from it. Advance moves
 * mState and mFadeTime, and DrawTree darkens the screen by mFadeTime and enables the buttons once
 * the fade-in is complete. Commands arrive in ButtonDepress, which opens dialogs; their answers
 * come back through methods that close the dialog before the next step. When the fade-out ends,
 * ScreenFlow removes the screen and continues the game.
 */
#include "game/FrontEnd/MainScreen.h"

#include "game/App/GameErrors.h"
#include "game/App/GameSounds.h"
#include "game/App/GameTexts.h"
#include "game/App/LocalizedDir.h"
#include "game/App/ScreenFlow.h"
#include "game/App/ScreenNotes.h"
#include "game/FrontEnd/WebLinkFile.h"
#include "game/FrontEnd/WebLinkOpener.h"
#include "game/Hints/SceneFile.h"
#include "game/Misc/NumberAttributes.h"
#include "game/Profile/ProfileManager.h"
#include "game/Profile/ProfileRecord.h"
#include "game/Profile/ProfileServices.h"
#include "game/Settings/GameStructure.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/_tesk/properties/PropRead.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/AppPaths.h"
#include "velk/core/DeveloperMode.h"
#include "velk/core/PathUtils.h"
#include "velk/framework/app/AppBase.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/resources/ResourceManager.h"
#include "velk/framework/resources/XmlParser.h"
#include "velk/framework/widgets/ButtonWidget.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <algorithm>

namespace {

constexpr const char* kMenuFolder = "./mainmenu/";
constexpr const char* kExtraContentLink = "./publisher/WebLinkSG.url";

void NoteMenu(const std::string& text)
{
    NoteScreen("Main menu: " + text);
}

bool HasPlayers()
{
    return GetProfileManager() != nullptr;
}

// The Animation lists of a button by the element that holds them.
std::vector<AnimationAction>* ActionList(ButtonInfo& info, const std::string& section)
{
    // section is the path of the enclosing elements, so an Animation placed directly under Button
    // matches none of these and gets null.
    if (section == "MainScreen/Button/Init")
        return &info.initActions;
    if (section == "MainScreen/Button/MouseEnter")
        return &info.mouseEnterActions;
    if (section == "MainScreen/Button/MouseLeave")
        return &info.mouseLeaveActions;
    if (section == "MainScreen/Button/MouseDown")
        return &info.mouseDownActions;
    if (section == "MainScreen/Button/MouseUp")
        return &info.mouseUpActions;
    return nullptr;
}

// One report naming every font a button of the menu file asks for that the resources lack; such a
// button draws in the default font (font) or without its second layer (font2).
void ReportUnknownButtonFonts(const std::string& path, const std::vector<ButtonInfo>& buttons)
{
    Fw::AppBase* base = Fw::AppBase::Instance();
    Fw::ResourceManager* resources = base != nullptr ? base->GetResourceManager() : nullptr;
    if (resources == nullptr)
        return;
    std::string unknown;
    for (const ButtonInfo& info : buttons) {
        for (const std::string* font : { &info.font, &info.font2 }) {
            // An empty name asks for no font and is not reported.
            if (!font->empty() && resources->GetFont(*font) == nullptr)
                unknown += "\nbutton \"" + info.id + "\": no font \"" + *font + "\"";
        }
    }
    if (!unknown.empty())
        GameErrors::ReportError(
            "The main menu's file " + path + " names fonts the resources lack:" + unknown, false);
}

} // namespace

void MainScreen::BigDummy::Draw(Graphics& g)
{
    // Alpha 190 of 255 is about three quarters opaque, so the menu stays dimly visible underneath.
    g.SetColor(Tesk::Color(0, 0, 0, 190));
    g.FillRect(0, 0, mWidth, mHeight);
}

// The comparison is case-sensitive. Ids without a command, such as "PlayerName", give CommandNone;
// so does "CE_SG", whose command the constructor sets itself.
int MainScreen::CommandOf(const std::string& id)
{
    if (id == "Play")
        return CommandPlay;
    if (id == "Exit")
        return CommandExit;
    if (id == "Options")
        return CommandOptions;
    if (id == "Credits")
        return CommandCredits;
    if (id == "NotYou")
        return CommandNotYou;
    return CommandNone;
}

namespace {

// A number list of the menu file: how many items it has and whether they are whole.
struct MenuNumbers {
    const char* name;
    int count;
    bool whole;
};

// The element's attributes without the number lists that hold an item that is no number or lies
// far out of range: each such list is reported, and its reader keeps the default.
std::map<std::string, std::string> CheckedAttributes(
    const Fw::XMLParser& parser, const Fw::XMLElement& element, std::initializer_list<MenuNumbers> lists)
{
    constexpr DecimalRange kFar { -1.0e6f, 1.0e6f };
    // Works on a copy, because the element is const. An erased list looks to the reader like one
    // the file never gave.
    std::map<std::string, std::string> attributes = element.mAttributes;
    const AttributePlace place { parser.GetFileName(), parser.GetCurrentLineNum(), element.mValue };
    for (const MenuNumbers& list : lists) {
        const auto found = attributes.find(list.name);
        if (found != attributes.end()
            && !CheckListNumbers(
                place, list.name, found->second, list.count, kFar, list.whole, "the default is kept"))
            attributes.erase(found);
    }
    return attributes;
}

} // namespace

// False only when the file cannot be opened. A file that breaks off in the middle is reported but
// still gives true, and paths keeps what was read up to there.
bool MainScreen::LoadMainMenuFile(const std::string& path, MainScreenPaths& paths)
{
    Fw::XMLParser parser;
    if (!parser.OpenFile(path))
        return false;
    Fw::XMLElement element;
    while (parser.NextElement(element)) {
        if (element.mType != Fw::XMLElement::TYPE_START && element.mType != Fw::XMLElement::TYPE_TEXT)
            continue;
        const std::string section = element.mSection.GetPath();
        const std::string& name = element.mValue;
        if (section.empty() && name == "MainScreen") {
            paths.BackPath = element.GetAttribute("BackPath");
            paths.SG_ButtonPath = element.GetAttribute("SG_ButtonPath");
            paths.CE_NamePath = element.GetAttribute("CE_NamePath");
            paths.GameNamePath = element.GetAttribute("GameNamePath");
            paths.FrontPath = element.GetAttribute("FrontPath");
        } else if (section == "MainScreen" && name == "Button") {
            // The entry is added before it is filled, and the Animation elements that follow go to
            // the last entry. The order in the file therefore decides which button an animation
            // belongs to.
            paths.buttons.emplace_back();
            paths.buttons.back().Read(CheckedAttributes(parser, element,
                { { "rect", 4, true }, { "text_ori", 1, true }, { "color", 4, true }, { "color2", 4, true },
                    { "offset_pos", 2, false } }));
        } else if (section == "MainScreen" && name == "VEInfo") {
            paths.slides.emplace_back();
            paths.slides.back().Read(CheckedAttributes(parser, element,
                { { "pos", 2, true }, { "show_time", 1, false }, { "changing_time", 1, false } }));
        } else if (name == "Animation" && !paths.buttons.empty()) {
            if (std::vector<AnimationAction>* list = ActionList(paths.buttons.back(), section)) {
                AnimationAction action;
                // An action whose attributes cannot be read is left out; the button keeps its
                // others.
                if (action.ReadAttributes(element.mAttributes))
                    list->push_back(std::move(action));
            }
        }
    }
    if (parser.HasFailed())
        GameErrors::ReportError(
            std::string("The main menu's file ") + path + " is broken: " + parser.GetErrorText(), false);
    ReportUnknownButtonFonts(path, paths.buttons);
    return true;
}

// The order of the steps matters: the menu file comes first, then the back scene, because the
// buttons are made against that scene's nodes. The buttons also receive pointers into
// mPaths.buttons, so that vector must not be resized after this point.
MainScreen::MainScreen()
    : SGxWidget(-1)
    , mRootGroup(new Tesk::SGxVecGroup)
{
    SetBounds(0, 0, 1024, 768);
    mOverlay.SetBounds(0, 0, 1024, 768);
    const bool menuFileRead = LoadMainMenuFile(kMenuFile, mPaths);

    // The layers are added to the root group from back to front: back scene, extra content, then
    // the game's name.
    mBackScene = LoadLayer(mPaths.BackPath, false);
    if (mBackScene)
        mRootGroup->AddChild(mBackScene);
    for (ButtonInfo& info : mPaths.buttons) {
        SGxObjButtonPtr button(new SGxObjButton(&info, mBackScene.get(), CommandOf(info.id), this));
        mButtons.push_back(button);
        if (info.id == "PlayerName")
            mPlayerNameButton = button;
    }
    ScreenFlow* flow = ScreenFlow::Get();
    if (flow != nullptr && flow->GetGameStructure().HasExtraContent()) {
        mSgButtonScene = LoadLayer(mPaths.SG_ButtonPath, true);
        if (mSgButtonScene) {
            mRootGroup->AddChild(mSgButtonScene);
            // The loop above has already made a button for this id, tied to the back scene and
            // without a command. This one is tied to the extra content's scene and carries
            // CommandExtraContent.
            const auto extra = std::find_if(mPaths.buttons.begin(), mPaths.buttons.end(),
                [](const ButtonInfo& info) { return info.id == "CE_SG"; });
            if (extra != mPaths.buttons.end())
                mButtons.push_back(
                    new SGxObjButton(&*extra, mSgButtonScene.get(), CommandExtraContent, this));
        }
        if (Tesk::SGxNodePtr name = LoadLayer(mPaths.CE_NamePath, true))
            mRootGroup->AddChild(name);
    }
    if (Tesk::SGxNodePtr gameName = LoadLayer(mPaths.GameNamePath, true))
        mRootGroup->AddChild(gameName);
    // Kept out of the root group, because Draw gives it a pass of its own on top of everything in
    // the group.
    mFrontScene = LoadLayer(mPaths.FrontPath, true);
    mOptionsMenu = new OptionsMenu(this);

    SetState(StateInitial);
    ReadPlayFinished();
    mWebLinks = LoadWebLinks();
    for (const auto& link : mWebLinks)
        AddChild(link.get());
    for (const SGxObjButtonPtr& button : mButtons)
        AddChild(button.get());
    // Looks at the ids from the file, not at the widgets. A file that could not be opened gives an
    // empty list, for which none_of is true, so this one test covers a missing file, a damaged one
    // and one without "Play".
    if (std::none_of(mPaths.buttons.begin(), mPaths.buttons.end(),
            [](const ButtonInfo& info) { return info.id == "Play"; })) {
        const std::string damagedIn = menuFileRead ? std::string() : VFS::DamagedIn(kMenuFile);
        // Picks the end of the report's sentence: file read but no "Play", file not found in any
        // damaged pack, or file lost to the pack named in damagedIn.
        AddFallbackButtons(menuFileRead ? " gives no \"Play\" button"
                : damagedIn.empty()     ? " cannot be opened"
                                        : " is damaged in " + damagedIn);
    }
    if (!mPaths.slides.empty()) {
        mSlideshow = new Mesh2GridManager;
        mSlideshow->SetSlides(mPaths.slides, false);
    }
    // The buttons stay off until DrawTree sees the fade-in complete.
    SetButtonsDisabled(true);
}

// Covers the fallback buttons as well; they are null unless the menu file gave no "Play".
void MainScreen::SetButtonsDisabled(bool disabled)
{
    for (const SGxObjButtonPtr& button : mButtons)
        button->SetDisabled(disabled);
    for (Fw::Widget* fallback : { mFallbackPlay.get(), mFallbackExit.get() })
        if (fallback != nullptr)
            fallback->SetDisabled(disabled);
}

// Takes every widget owned elsewhere or by a member off the child list before the members go, so
// that the base class is not left with pointers to dead widgets. The parent tests are needed
// because OnDetachedFromManager may have removed the children already.
MainScreen::~MainScreen()
{
    for (const auto& link : mWebLinks)
        if (link->mParent == this)
            RemoveChild(link.get());
    for (const SGxObjButtonPtr& button : mButtons)
        if (button->mParent == this)
            RemoveChild(button.get());
    for (Fw::Widget* fallback : { mFallbackPlay.get(), mFallbackExit.get() })
        if (fallback != nullptr && fallback->mParent == this)
            RemoveChild(fallback);
    if (mOverlay.mParent == this)
        RemoveChild(&mOverlay);
    // The guide belongs to ScreenFlow, so it is detached but not deleted.
    if (ScreenFlow* flow = ScreenFlow::Get();
        flow != nullptr && flow->GetStrategyGuide() != nullptr && flow->GetStrategyGuide()->mParent == this)
        RemoveChild(flow->GetStrategyGuide());
    const auto removeAndDelete = [this](Fw::Widget* dialog) {
        if (dialog == nullptr)
            return;
        if (dialog->mParent == this)
            RemoveChild(dialog);
        // The dialogs are plain pointers owned by this screen. An open one is deleted at once
        // here, unlike in CloseDialog.
        delete dialog;
    };
    removeAndDelete(mCredits);
    removeAndDelete(mProfileDialog);
    removeAndDelete(mNewGameDialog);
    removeAndDelete(mDifficultyDialog);
    removeAndDelete(mPlayModeChoice);
}

// Caches both answers for StartPlay, so it has to run again whenever the player or the progress
// changes: after the profile dialog and after a reset. Without a flow or profiles the old values
// stay.
void MainScreen::ReadPlayFinished()
{
    ScreenFlow* flow = ScreenFlow::Get();
    if (flow == nullptr || !HasPlayers())
        return;
    mMainGameFinished = flow->IsPlayFinished(false);
    mExtraPlayFinished = flow->IsPlayFinished(true);
}

// A name "abc" becomes "./mainmenu/abc.xml", or "mainmenu/abc.xml" below the localized folder; a
// localized layer does not fall back to the plain file. An empty name means the menu has no such
// layer and is no error.
Tesk::SGxNodePtr MainScreen::LoadLayer(const std::string& name, bool localized) const
{
    if (name.empty())
        return nullptr;
    const std::string file = std::string(kMenuFolder) + name + ".xml";
    const std::string path = localized ? GetLocalizedDir() + "mainmenu/" + name + ".xml" : file;
    Tesk::SGxNodePtr scene = LoadSceneFile(path);
    // Only the back scene is loaded with localized false, so only its loss is reported as an
    // error; other layers leave a note. If ReportDamagedFile has made the report, the else branch
    // still adds the note.
    if (!scene && !localized
        && !VFS::ReportDamagedFile(
            path, "The main menu's back scene " + path + ": ", ": the menu has no back scene"))
        GameErrors::ReportError("The main menu's back scene " + path + " cannot be loaded", false);
    else if (!scene)
        NoteMenu("no scene " + path + ": its layer stays empty");
    return scene;
}

void MainScreen::AddFallbackButtons(const std::string& fault)
{
    const std::string text
        = std::string("The main menu's file ") + kMenuFile + fault + ": plain Play and Exit buttons stand in";
    // A file lost to a damaged pack is reported as that pack's damage.
    if (!VFS::ReportDamage(kMenuFile, text))
        GameErrors::ReportError(text, false);
    Fw::AppBase* base = Fw::AppBase::Instance();
    Fw::ResourceManager* resources = base != nullptr ? base->GetResourceManager() : nullptr;
    GameTexts* texts = GameTexts::Get();
    // Inside the lambda text is the key of a caption and hides the message of the same name above.
    const auto make = [&](int command, const char* text, int y) {
        auto button = std::make_unique<Fw::ButtonWidget>(command, this);
        // Without the game's texts the key itself becomes the label, so the button is never blank.
        button->mLabel = texts != nullptr ? texts->CommonText(text) : text;
        // 432 plus half of 160 is 512, the middle of the 1024 wide screen. The buttons at 600 and
        // 660 are 48 high, which leaves 12 between them.
        button->SetBounds(432, y, 160, 48);
        if (resources != nullptr)
            button->SetFont(resources->GetFont("FONT_BODY"));
        AddChild(button.get());
        return button;
    };
    mFallbackPlay = make(CommandPlay, "MENU_PLAY", 600);
    mFallbackExit = make(CommandExit, "MENU_QUIT", 660);
}

void MainScreen::OnAttachedToManager(Fw::WidgetManager* manager)
{
    SGxWidget::OnAttachedToManager(manager);
    if (GameSounds* sounds = GameSounds::Get())
        sounds->PlayMenuMusic(true);
    // Starts from full black; the first Advance then begins the fade-in.
    mFadeTime = 0;
    ShowPlayerName(false);
}

void MainScreen::OnDetachedFromManager(Fw::WidgetManager* manager)
{
    // The options menu is shown in the manager, not as a child of this screen, so removing the
    // children would leave it standing.
    mOptionsMenu->Hide(manager);
    RemoveAllChildren(false, false);
    SGxWidget::OnDetachedFromManager(manager);
}

bool MainScreen::IsModal() const
{
    // There is no separate flag: the menu is modal exactly while the overlay is its child.
    return mOverlay.mParent == this;
}

void MainScreen::SetState(int state)
{
    // Must be set before SetModal is called below, which reads mState to decide whether the notice
    // board stays visible.
    mState = state;
    if (state == StateIdle)
        NoteMenu("faded in");
    if (state == StateFadingOut) {
        NoteMenu("fades out");
        SetModal(true);
    }
}

// Can be called again in the same mode: the overlay is added or removed only when its parent shows
// that this is needed. The player's name is hidden while the menu is modal.
void MainScreen::SetModal(bool on)
{
    ShowPlayerName(on);
    // The notice board lies on the menu, below the overlay: it steps aside while a dialog of the
    // menu is open, clear of the dialog. The fade-out opens no dialog: there the board stays, dimmed
    // with the menu, and darkens with it.
    if (ScreenFlow* flow = ScreenFlow::Get(); flow != nullptr && flow->GetNoticeBoard() != nullptr)
        flow->GetNoticeBoard()->SetVisible(!on || mState == StateFadingOut);
    if (on && mOverlay.mParent != this) {
        AddChild(&mOverlay);
    } else if (!on && mOverlay.mParent == this) {
        RemoveChild(&mOverlay);
        NoteMenu("its dialogs closed");
    }
}

void MainScreen::ShowPlayerName(bool hidden)
{
    if (!mPlayerNameButton)
        return;
    // The test for players comes first, so the current profile is not asked for without a profile
    // manager.
    std::string name = hidden || !HasPlayers() ? std::string() : GetCurrentProfileName();
    // The default name stands for a player who has not given one yet, so the button stays empty.
    if (name == ProfileManager::kDefaultName)
        name.clear();
    mPlayerNameButton->SetText(name);
}

void MainScreen::Advance(float units)
{
    SGxWidget::Advance(units);
    // units counts steps of 10 ms: 5 units are 0.05 seconds.
    const float dt = units * 0.01f;
    switch (mState) {
    case StateInitial:
        mFadeTime = 0;
        SetState(StateFadingIn);
        // A player still under the default name is asked for one straight away, while the menu is
        // still fading in.
        if (HasPlayers() && GetCurrentProfileName() == ProfileManager::kDefaultName)
            OpenProfileDialog(true);
        break;
    case StateFadingIn:
        mFadeTime = std::clamp(mFadeTime + dt, 0.0f, mFadeDuration);
        // The exact comparison works because clamp returns the bound itself: with a duration of
        // 0.5, a step from 0.48 to 0.51 is cut to exactly 0.5. The test for 0 in the fade-out
        // relies on the same.
        if (mFadeTime == mFadeDuration)
            SetState(StateIdle);
        break;
    case StateFadingOut:
        mFadeTime = std::clamp(mFadeTime - dt, 0.0f, mFadeDuration);
        if (mFadeTime == 0) {
            SetState(StateDone);
            if (ScreenFlow* flow = ScreenFlow::Get()) {
                // The screen is taken down here, so the code after this call uses only the flow
                // and returns without touching a member.
                flow->RemoveMainScreen();
                flow->ContinueGame();
            }
            return;
        }
        break;
    default:
        break;
    }
    if (mSlideshow)
        mSlideshow->Update(dt);
    Invalidate();
}

void MainScreen::Draw(Graphics& g)
{
    // Each of the three passes starts from this same sceneTime. Without the restores, a pass that
    // moves the clock would put the next one out of step.
    const float clock = sceneTime;
    if (mSlideshow)
        mSlideshow->Draw(g);
    sceneTime = clock;
    DrawNodeTree(g, mRootGroup.get());
    sceneTime = clock;
    if (mFrontScene)
        DrawNodeTree(g, mFrontScene.get());
}

// The darkening is drawn after the whole tree, so it covers the buttons and dialogs too.
void MainScreen::DrawTree(Fw::ModeFlagsRecord& flags, Graphics& g)
{
    SGxWidget::DrawTree(flags, g);
    if (mFadeTime == mFadeDuration) {
        // mButtonsEnabled limits this to the first fully lit frame; later frames do not touch the
        // buttons' disabled state again.
        if (!mButtonsEnabled)
            SetButtonsDisabled(false);
        mButtonsEnabled = true;
        return;
    }
    // A copy, so that the caller's graphics keep their own colour.
    Graphics fade(g);
    // Halfway through the fade the alpha is 255 - 127.5, cut to 127; at mFadeTime 0 it is 255,
    // full black.
    fade.SetColor(Tesk::Color(0, 0, 0, int(255 - mFadeTime * 255 / mFadeDuration)));
    fade.FillRect(0, 0, 1024, 768);
}

void MainScreen::ButtonDepress(int id)
{
    // Commands are dropped until the fade-in has completed, whichever widget sends them.
    if (!mButtonsEnabled)
        return;
    switch (id) {
    case CommandPlay:
        Play();
        break;
    case CommandExit:
        if (ScreenFlow* flow = ScreenFlow::Get())
            flow->ShowQuitDialog();
        break;
    case CommandOptions:
        ShowOptions();
        break;
    case CommandCredits:
        OpenCredits();
        break;
    case CommandNotYou:
        OpenProfileDialog(false);
        break;
    case CommandExtraContent:
        OpenExtraContent();
        break;
    case CommandOptionsBack:
        CloseSubDialogs();
        break;
    default:
        break;
    }
}

// The overlay goes in first so that the dialog lies above it and stays bright.
void MainScreen::OpenDialog(Fw::Widget* dialog)
{
    SetModal(true);
    AddChild(dialog);
}

// Takes the member by reference, so the pointer is null afterwards and a second call does nothing;
// the template lets that work for each dialog type. Answers come from the dialog's own code, so
// the deletion is deferred until that code has returned.
template <class Dialog> void MainScreen::CloseDialog(Dialog*& dialog)
{
    if (dialog == nullptr)
        return;
    if (dialog->mParent == this)
        RemoveChild(dialog);
    if (Fw::AppBase* base = Fw::AppBase::Instance())
        base->DeferDeleteWidget(dialog);
    else
        delete dialog;
    dialog = nullptr;
}

void MainScreen::ShowOptions()
{
    SetModal(true);
    if (mManager != nullptr)
        mOptionsMenu->Show(mManager);
}

void MainScreen::OpenProfileDialog(bool newPlayerMode)
{
    mProfileDialog = new Profile(*this);
    OpenDialog(mProfileDialog);
    // Called once the dialog is a child of this screen, so the new player's entry starts in an
    // attached dialog.
    if (newPlayerMode)
        mProfileDialog->StartNewPlayer();
}

void MainScreen::OpenPlayModeChoice()
{
    mPlayModeChoice = new TempChooseClass(*this);
    OpenDialog(mPlayModeChoice);
}

// CloseSubDialogs lifts the overlay before StartPlay runs, because StartPlay may open the next
// dialog and put the overlay up again. A cancelled choice ends at the plain menu.
void MainScreen::OnPlayModeChosen(bool cancelled)
{
    CloseDialog(mPlayModeChoice);
    CloseSubDialogs();
    if (!cancelled)
        StartPlay();
}

void MainScreen::OpenNewGameDialog()
{
    mNewGameDialog = new NewGameDialog(*this, this);
    OpenDialog(mNewGameDialog);
}

// A refusal leaves the progress untouched. After a yes the finished flags are read again, since
// the cached ones still describe the progress just reset, and the difficulty is asked for in every
// case.
void MainScreen::OnNewGameAnswer(bool ok)
{
    CloseDialog(mNewGameDialog);
    SetModal(false);
    if (!ok)
        return;
    ResetProgressForNewGame();
    ReadPlayFinished();
    OpenDifficultyChoice();
}

void MainScreen::OpenDifficultyChoice()
{
    mDifficultyDialog = new CChooseDifficulty(*this);
    OpenDialog(mDifficultyDialog);
}

void MainScreen::OnDifficultyChosen(bool cancelled)
{
    CloseDialog(mDifficultyDialog);
    // Turns the modal state off; the fade-out below turns it on again through SetState.
    CloseSubDialogs();
    if (!cancelled)
        SetState(StateFadingOut);
}

void MainScreen::OpenCredits()
{
    mCredits = new CreditsScreen(*this);
    OpenDialog(mCredits);
    // The credits can be opened while the options menu is showing, which would otherwise stay up
    // beside them.
    if (mManager != nullptr)
        mOptionsMenu->Hide(mManager);
}

// Leads to the options menu whichever button opened the credits. The overlay stays up throughout,
// so the menu does not light up in between.
void MainScreen::OnCreditsClosed()
{
    CloseDialog(mCredits);
    ShowOptions();
}

// Closes the options, the guide, the credits and the profile dialog. The play mode, new game and
// difficulty dialogs are not touched here; their own answer methods close them.
void MainScreen::CloseSubDialogs()
{
    if (mManager != nullptr)
        mOptionsMenu->Hide(mManager);
    if (ScreenFlow* flow = ScreenFlow::Get();
        flow != nullptr && flow->GetStrategyGuide() != nullptr && flow->GetStrategyGuide()->mParent == this)
        RemoveChild(flow->GetStrategyGuide());
    CloseDialog(mCredits);
    if (mProfileDialog != nullptr) {
        CloseDialog(mProfileDialog);
        // The current player may have changed in the dialog, so the cached flags are read again.
        ReadPlayFinished();
    }
    SetModal(false);
}

// With extra content, the player may first have to choose which of the two plays to start;
// otherwise it goes straight to StartPlay.
void MainScreen::Play()
{
    ScreenFlow* flow = ScreenFlow::Get();
    if (flow == nullptr || !HasPlayers())
        return;
    if (flow->GetGameStructure().HasExtraContent()) {
        ProfileRecord& profile = GetCurrentProfile();
        // Switches the extra play on for this player once the main game is finished. The flag is
        // only ever set here while it is off, so a player who has it keeps it.
        if (!profile.CE_Enabled)
            GetCurrentProfileForWrite().CE_Enabled = flow->IsPlayFinished(false);
        const Velk::AppProps* props = GetAppProps();
        const bool dontAsk
            = props != nullptr && AnyProps::GetLogged<bool>(*props, "DontAskExtraPlay", false, "bool");
        // CE_AskExtraPlay brings up the question even when the extra play is not enabled; the
        // property "DontAskExtraPlay" suppresses it in both cases.
        if (!dontAsk && (profile.CE_Enabled || profile.CE_AskExtraPlay)) {
            OpenPlayModeChoice();
            return;
        }
    }
    StartPlay();
}

// Ends in one of three ways: a finished play asks about a new game, a play with a difficulty fades
// out into the game, and one without asks for the difficulty.
void MainScreen::StartPlay()
{
    const ProfileRecord& profile = GetCurrentProfile();
    // Only the play in the chosen mode counts: with ExtraPlayMode on and just the main game
    // finished, no new game is offered.
    if ((profile.ExtraPlayMode && mExtraPlayFinished) || (!profile.ExtraPlayMode && mMainGameFinished)) {
        OpenNewGameDialog();
        return;
    }
    // -1 means that no difficulty has been chosen yet.
    if (profile.Progress.Difficulty != -1) {
        SetState(StateFadingOut);
        return;
    }
    const Velk::AppProps* props = GetAppProps();
    const int* preset = props != nullptr ? props->Find<int>("DefaultDifficulty") : nullptr;
    // Applies in developer mode only; a negative preset counts as none and the player is asked.
    if (Velk::gDeveloperMode && preset != nullptr && *preset >= 0) {
        GetCurrentProfileForWrite().Progress.Difficulty = *preset;
        SetState(StateFadingOut);
        return;
    }
    OpenDifficultyChoice();
}

void MainScreen::OpenExtraContent()
{
    ScreenFlow* flow = ScreenFlow::Get();
    if (flow == nullptr)
        return;
    // Without extra content in the game the same command opens a web link, and no overlay is put
    // up.
    if (!flow->GetGameStructure().HasExtraContent()) {
        const AppPaths* paths = GetAppPaths();
        OpenWebLinkFile(VFS::Normalize(kExtraContentLink, paths != nullptr ? paths->resourceDir : ""));
        return;
    }
    SG_Widget* viewer = flow->GetStrategyGuide();
    if (viewer == nullptr)
        return;
    // The overlay goes in before the viewer so that the pages lie above it.
    SetModal(true);
    const AppPaths* paths = GetAppPaths();
    viewer->Open(VFS::Normalize(flow->GetGameStructure().GetExtraContentPath(),
                     paths != nullptr ? paths->resourceDir : ""),
        this);
    // The viewer outlives this screen's dialogs and may still be a child from an earlier opening;
    // it must not be added twice.
    if (viewer->mParent != this)
        AddChild(viewer);
    NoteMenu("the extra pages open");
}

// Only stores the link in mWebLinks and does not make it a child. False means that no link came
// from the file and the list is unchanged.
bool MainScreen::LoadWebLink(const std::string& path)
{
    bool opened = false;
    std::shared_ptr<gui::WeblinkWidget> link = LoadWebLinkFile(path, opened);
    if (!link)
        return false;
    mWebLinks.push_back(std::move(link));
    return true;
}
