// Building the HUD on the location-loading thread: its pictures and buttons from the application
// properties, the scene-drawn buttons of the buttons file, the in-game menu and the hint meter.

#include "game/InLevel/Gui_Board.h"

#include "game/App/GameApp.h"
#include "game/FrontEnd/CreateGameButton.h"
#include "game/FrontEnd/InGameMenu.h"
#include "game/InLevel/CFillingButton.h"
#include "game/InLevel/Game_Board.h"
#include "game/InLevel/InLevelResources.h"
#include "game/InLevel/Ruvo_HintButton.h"
#include "game/InLevel/Ruvo_StateButtons.h"
#include "game/InLevel/WidgetResources.h"
#include "game/Misc/GameHelpers.h"
#include "velk/_tesk/archive/LoaderXml.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/_tesk/resources/ResourceManager.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/Debug.h"
#include "velk/framework/app/AppBase.h"
#include "velk/framework/resources/ResourceManager.h"

namespace {

// PropertyPoint hands this back when a position key is absent, so a button without a position
// property is not created. A property that holds -1, -1 itself has the same effect.
constexpr Fw::TPoint<int> kNoButton { -1, -1 };

Fw::TPoint<int> PropertyPoint(const std::string& key, const Fw::TPoint<int>& fallback)
{
    const Velk::AppProps* props = GetAppProps();
    return props != nullptr ? props->Get<Fw::TPoint<int>>(key, fallback) : fallback;
}

// Missing properties and a missing key both give true: a flag's feature stays on until a property
// turns it off.
bool PropertyFlag(const std::string& key)
{
    const Velk::AppProps* props = GetAppProps();
    return props == nullptr || props->Get<bool>(key, true);
}

// The font named by the property, else fallback.
Fw::Font* PropertyFont(const std::string& key, Fw::Font* fallback)
{
    const Velk::AppProps* props = GetAppProps();
    const std::string* id = props != nullptr ? props->Find<std::string>(key) : nullptr;
    // A property that is not set falls back silently. A property that names a font the resources
    // lack is reported by FindInLevelFont under this key first, and then falls back as well.
    if (id == nullptr)
        return fallback;
    Fw::Font* font = FindInLevelFont(*id, "Gui_Board: " + key);
    return font != nullptr ? font : fallback;
}

// A picture of the HUD: the image of that id; null, reported, when the resources do not have it.
Fw::ImagePtr FindPicture(const std::string& id, const std::string& key)
{
    Fw::AppBase* app = Fw::AppBase::Instance();
    Fw::ResourceManager* resources = app != nullptr ? app->GetResourceManager() : nullptr;
    if (resources == nullptr)
        return nullptr;
    // The exception ends here as a report and a null image, so one missing picture does not break
    // off the building of the rest of the HUD.
    try {
        return resources->GetImageOrThrow(id);
    } catch (const Fw::ResourceManagerException& error) {
        GameApp::ReportError("Gui_Board: " + key + ": " + error.mText, false);
        return nullptr;
    }
}

// The button kind of a buttons-file id; null for none.
GuiNodeButton* CreateNodeButton(const std::string& id, GuiParent* owner)
{
    if (id.empty())
        return nullptr;
    if (id == "hint")
        return new Ruvo_HintButton(owner);
    if (id == "photo")
        return new Ruvo_PhotoButton(owner);
    if (id == "flash_light")
        return new Ruvo_FlashLight(owner);
    if (id == "diary")
        return new Ruvo_DiaryButton(owner);
    // Without the extra content this id yields no button and ReadButtonsFile skips the element.
    // With it, control falls through to the plain GuiNodeButton below, which is also what an id
    // not listed here gets.
    if (id == "sg") {
        auto* app = dynamic_cast<GameApp*>(Fw::AppBase::Instance());
        if (app == nullptr || !app->GetGameStructure().HasExtraContent())
            return nullptr;
    }
    return new GuiNodeButton(owner);
}

} // namespace

// The order of the steps matters. The fonts are looked up before CreatePlainButtons, which needs
// the default font, and the menu and hint buttons are added as children after ReadButtonsFile has
// added the node buttons, so they follow them in the child list.
Gui_Board::Gui_Board(Game_Board* board, int locationIndex, LoadProgress* /*progress*/, HookInterface* hook)
    : mBoard(board)
    , mHook(hook)
    , mDrawGroup(new Tesk::SGxVecGroup)
    , mLocationIndex(locationIndex)
{
    Tesk::Generator<GameEvent_Hint>::Instance().Subscribe(this, 0);
    Tesk::Generator<GameEvent_ChangeDifficulty>::Instance().Subscribe(this, 0);
    Tesk::Color fontColor;
    GetPropColor("GUI_FontColor", fontColor, Tesk::Color::White);
    Fw::Font* buttonFont = FindWidgetFont("FONT_MENU_BUTTON");
    mLevelNameFont = FindWidgetFont("FONT_GUI_LEVEL_NAME");
    ReadPictures();
    CreatePlainButtons(fontColor, buttonFont);
    ReadButtonsFile();
    mInGameMenu = std::make_unique<InGameMenu>(this, this);
    InitHintMeter(locationIndex);
    // Both pointers stay null when their position property is absent, hence the checks.
    if (mMenuButton != nullptr)
        AddChild(mMenuButton);
    if (mHintButton != nullptr)
        AddChild(mHintButton);
    mProgressFormat = CommonString("TASK_LIST_PROGRESS");
    mLevelNameAnchor = PropertyPoint("GUI_LevelNamePos", { 512, 10 });
    mShowLevelName = PropertyFlag("GUI_ShowLevelName");
    mShowProgress = PropertyFlag("ShowGameProgress");
}

void Gui_Board::ReadPictures()
{
    const Velk::AppProps* props = GetAppProps();
    if (props == nullptr)
        return;
    // The numbering starts at 1 and ends at the first gap: with GUI_Image1_ResID and
    // GUI_Image3_ResID set, the third is never read. An id whose image cannot be loaded is
    // different: it is skipped and the count goes on.
    for (int n = 1;; ++n) {
        const std::string key = "GUI_Image" + std::to_string(n);
        const std::string* id = props->Find<std::string>(key + "_ResID");
        if (id == nullptr)
            break;
        Fw::ImagePtr image = FindPicture(*id, key + "_ResID");
        if (!image)
            continue;
        const Fw::TPoint<int> centre = PropertyPoint(key + "_Pos", { 0, 0 });
        // The position property is the picture's centre, while drawing and hit testing need its
        // top left corner. A centre of {512, 40} and an image of 101 x 60 give x = 512 - 50 = 462
        // and y = 40 - 30 = 10. The size is read here because the image pointer is moved away in
        // the push_back below.
        const int w = image->GetWidth();
        const int h = image->GetHeight();
        const int x = centre.mX - w / 2;
        const int y = centre.mY - h / 2;
        mPictures.push_back({ std::move(image), x, y, { x, y, w, h } });
    }
}

void Gui_Board::CreatePlainButtons(const Tesk::Color& fontColor, Fw::Font* defaultFont)
{
    // Shared by the two buttons below. CommonString returns the key when there is no string table,
    // so the button then shows a text such as "STR_COMMON/BUTTON_MENU" instead of an empty label.
    const auto Label = [&](PSButtonWidget& button, const char* fontKey, const char* label) {
        button.mFont = PropertyFont(fontKey, defaultFont);
        button.SetColor(1, fontColor);
        button.SetColor(2, fontColor);
        button.mLabel = CommonString(label);
    };
    const Fw::TPoint<int> menu = PropertyPoint("GUI_BtnMenuPos", kNoButton);
    if (menu != kNoButton) {
        mMenuButton = CreateGameButton(kShowMenu, "IMAGE_BUTTON_MENU", "IMAGE_BUTTON_MENU_HOVER",
            float(menu.mX), float(menu.mY), this, "", true, mHook);
        // The pressed image is set separately from the two images given to the factory.
        // PSButtonWidget draws it over the normal image while the button is shown pressed.
        if (Fw::ResourceManager* resources
            = Fw::AppBase::Instance() ? Fw::AppBase::Instance()->GetResourceManager() : nullptr)
            mMenuButton->mDownImage = resources->GetImage("IMAGE_BUTTON_MENU_ON");
        Label(*mMenuButton, "GUI_BtnMenuFont", "BUTTON_MENU");
        mPlainButtons.push_back(mMenuButton);
    }
    const Fw::TPoint<int> hint = PropertyPoint("GUI_BtnHintPos", kNoButton);
    if (hint != kNoButton) {
        // The cast is not checked at run time: the factory has to return a CFillingButton for this
        // call, because the sounds below and the hint meter rely on that type.
        mHintButton = static_cast<CFillingButton*>(
            CreateLabelledGameButton(kHint, "hint", "IMAGE_BUTTON_HINT", "IMAGE_BUTTON_HINT_FILLED",
                float(hint.mX), float(hint.mY), this, "PS_HINT_BUTTON", false, mHook));
        Label(*mHintButton, "GUI_BtnHintFont", "BUTTON_HINT");
        mHintButton->SetSound(PSButtonWidget::SoundOver, "SOUND_GUI_HINT_OVER");
        mHintButton->SetSound(PSButtonWidget::SoundPress, "SOUND_GUI_HINT_PRESS");
        // These last three kinds belong to CFillingButton; the SetSound of PSButtonWidget ignores
        // kinds other than over and press.
        mHintButton->SetSound(CFillingButton::SoundEmptied, "SOUND_GUI_HINT_EMPTY");
        mHintButton->SetSound(CFillingButton::SoundFull, "SOUND_GUI_HINT_READY");
        mHintButton->SetSound(CFillingButton::SoundNotReady, "SOUND_GUI_HINT_NOT_READY");
        mPlainButtons.push_back(mHintButton);
    }
}

void Gui_Board::ReadButtonsFile()
{
    VFS::MP* files = VFS::MP::Instance();
    VFS::IStreamPtr stream = files != nullptr ? files->Open(kButtonsFile) : VFS::IStreamPtr();
    if (!stream) {
        // In the Ruvo mode the diary, the task page, the camera and the album open only from the
        // buttons of this file: without it the player cannot reach them.
        const std::string cost = ": the HUD has none of its buttons (diary, tasks, flash light, camera, "
                                 "album) until it is there";
        // The conditions run from left to right: the "missing" text goes out only in the Ruvo
        // mode, when the file was not refused for its size and ReportDamagedFile returned false.
        // Outside that mode the absence of the file stays silent.
        if (Game_Board::IsRuvoMode() && !VFS::WasRefusedForSize(kButtonsFile)
            && !VFS::ReportDamagedFile(kButtonsFile, std::string("\"") + kButtonsFile + "\": ", cost))
            GameApp::ReportError(std::string("\"") + kButtonsFile + "\": the file is missing" + cost, false);
        return;
    }
    VFS::LoaderXml file;
    // Has to come before Open, so that a fault met while opening is left for the HasError check
    // below, which adds what the player loses by it.
    file.LeaveFaultToCaller();
    file.Open(stream, kButtonsFile);
    if (file.HasError()) {
        GameApp::ReportError("Gui_Board: " + file.GetErrorText()
                + ": the HUD has none of its buttons (diary, tasks, flash light, camera, album) until it is "
                  "mended",
            false);
        return;
    }
    VFS::SectionScope root(file, "Buttons");
    if (!root) {
        GameApp::ReportError(std::string("Gui_Board: ") + kButtonsFile + ": no \"Buttons\" element", false);
        return;
    }
    VFS::SectionScope element(file);
    // Elements of another name, without an id, with an empty id or with an id that gives no button
    // are passed over, and the loop goes on with the next child.
    while (element.EnterNextChild()) {
        std::string id;
        if (std::string(file.GetSectionName()) != "Button" || !file.SerializeAttribString("id", id))
            continue;
        GuiNodeButton* button = CreateNodeButton(id, this);
        if (button == nullptr)
            continue;
        // Load reads from the element the scope stands on now, so it must run before the next
        // EnterNextChild.
        button->Load(file);
        button->mHook = mHook;
        mNodeButtons.push_back(button);
        AddChild(button);
        // The cast holds because CreateNodeButton makes a Ruvo_HintButton for exactly this id. If
        // the file has two such elements, both become children and the pointer keeps the later
        // one.
        if (id == "hint")
            mNodeHintButton = static_cast<Ruvo_HintButton*>(button);
    }
}
