#pragma once

#include "game/FrontEnd/SG_Interface.h"
#include "game/GAME/GameEvents.h"
#include "game/InLevel/Pauseable.h"
#include "game/Settings/GameSettings.h"
#include "velk/_tesk/scene/SGxNode.h"
#include "velk/_tesk/scene/SGxWidget.h"
#include "velk/core/Events.h"
#include "velk/framework/font/Font.h"
#include "velk/framework/image/Image.h"
#include "velk/framework/widgets/ButtonListener.h"
#include "velk/framework/widgets/Widget.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CFillingButton;
class Game_Board;
class GuiNodeButton;
class HookInterface;
class InGameMenu;
class LoadProgress;
class LocationBoard;
class PSButtonWidget;
class Ruvo_HintButton;
class SG_Widget;

// Told the name of a scene-drawn HUD button that was released.
class GuiParent {
public:
    virtual ~GuiParent() = default;

    virtual void OnGuiButton(const std::string& name) = 0;
};

// The hint meter's fill time and fill, in seconds.
struct HintMeter {
    float fill = 0.0f;
    float fillTime = 1.0f;
};

// One fixed picture of the HUD, centred on its property point.
struct HudImage {
    Fw::ImagePtr image;
    int x = 0; // draw position: the top-left corner
    int y = 0;
    Fw::TRect<int> hit; // the picture's rectangle, where its opaque pixels take the pointer
};

// The in-level HUD: its pictures, the menu and hint buttons, the scene-drawn buttons of
// "guis/game_menu/game_buttons.xml", the in-game menu, the level name and the progress text.
// It turns presses of its buttons into commands, keeps the hint meter's fill time in step with
// the difficulty and the location's place in the game, and pauses the rest of the screen around
// the in-game menu. Built on the location-loading thread; everything else on the main thread.
class Gui_Board : public Tesk::SGxWidget<Fw::Widget>,
                  public Fw::ButtonListener,
                  public Pauseable,
                  public Tesk::Subscriber<GameEvent_Hint>,
                  public Tesk::Subscriber<GameEvent_ChangeDifficulty>,
                  public SG_Interface,
                  public GuiParent {
public:
    // Command ids sent by the plain buttons and the in-game menu.
    enum Command {
        kShowMenu = 1, // menu button; Cancel of both confirmations
        kHint = 3, // hint button; node button "hint"
        kQuitToMainMenu = 6, // OK of the quit confirmation
        kContinue = 8, // "BUTTON_CONTINUE_GAME" of the in-game menu
        kRestartLocation = 10, // OK of the restart confirmation
    };

    static constexpr const char* kButtonsFile = "guis/game_menu/game_buttons.xml";

    // Builds the HUD from the application properties, the resources and the buttons file. board
    // (the owner, may be null) gives the location; locationIndex is the location's place in the
    // game structure (-1 when it is not listed); progress is not used; hook (not owned, may be
    // null) is the location's click filter, asked first about presses and releases.
    explicit Gui_Board(Game_Board* board = nullptr, int locationIndex = 0, LoadProgress* progress = nullptr,
        HookInterface* hook = nullptr);
    ~Gui_Board() override;

    // The seconds the hint meter takes to fill at a location: the difficulty's step per location
    // times the location's index in the game structure plus the difficulty's base time. The
    // difficulty is clamped to the settings' pairs (-1, not chosen yet, takes the first); a
    // location the game structure does not list (index -1) fills as the first location does.
    static float HintFillTime(const GameSettings& settings, int difficulty, int locationIndex);
    // The filled share of the meter in percent, 0..100; a fill time of 0 or less counts as 1 s.
    static float HintShare(const HintMeter& meter);
    // The share as the profile keeps it: truncated toward zero (99.9 % is 99).
    static unsigned SavedHintPercent(const HintMeter& meter);
    // The meter at the new fill time, keeping the filled share.
    static HintMeter Rescale(const HintMeter& meter, float newFillTime);
    // A progress text ("TASK_LIST_PROGRESS", "I_SPY_LIST_PROGRESS") filled with the done and total
    // counts; any other '%' of a translation stays as written.
    static std::string ProgressText(std::string_view format, int done, int total);

    // The meter of the location's start: the fill time of the location at the profile's
    // difficulty, filled to the profile's saved share.
    void InitHintMeter(int locationIndex);
    // The meter of the hint buttons: the node hint button's, else the plain one's; none: 0 of 1 s.
    HintMeter GetHintMeter() const;
    // Sets the meter on the node hint button, else on the plain hint button.
    void SetHintMeter(const HintMeter& meter);
    // Writes the meter's share into the current profile (nothing without a hint button).
    void SaveHintPercent();
    // A popup level opens (true) or closes, or a jump runs: the meter stops filling meanwhile.
    virtual void SuspendHint(bool suspend);

    // Opens the in-game menu: pauses the HUD, the level and the dialogs (GameEvent_OnPause).
    virtual void Pause();
    using Pauseable::Pause;
    // Disables (true) or enables (false) the HUD's buttons; while disabled the menu cannot open.
    virtual void DisableButtons(bool disable);
    // Disables the HUD's buttons while the player carries a belt-pack item, all but the hint lamp,
    // which keeps its state: it goes on filling and showing its charge, and a click on it puts the
    // item back and asks for the hint (the location's hook empties the hand first).
    void DisableButtonsButHint();
    bool AreButtonsDisabled() const { return !mButtonsEnabled; }

    // Acts on a command id (Command); unknown ids do nothing.
    void ButtonDepress(int id) override;
    // A scene-drawn button was released: "menu" and "hint" run their commands, the others their
    // board action; unknown names do nothing.
    void OnGuiButton(const std::string& name) override;
    // Opens (true) or closes (false) the in-game menu. Opening while open and closing while closed
    // change nothing; so does either while the HUD is on no widget manager.
    virtual void ShowInGameMenu(bool show);
    // The player closed the guide this HUD opened: the in-game menu closes under it (the level goes
    // on) and the guide leaves the screen.
    void OnStrategyGuideClosed() override;

    // The dialog manager forces the hint button enabled (true) for a dialog, or ends that (false).
    void OnEvent(GameEvent_Hint& event) override;
    // The difficulty changed: a new fill time, keeping the filled share.
    void OnEvent(GameEvent_ChangeDifficulty& event) override;

    // The current normal level's name, unless the properties hide it.
    void UpdateLevelName();
    void SetLevelName(const std::string& text);
    const std::string& GetLevelName() const { return mLevelName; }
    Fw::TPoint<int> GetLevelNamePos() const { return mLevelNamePos; }
    // The progress text of the active level now; empty when none is shown.
    std::string CurrentProgressText() const;

    // The pictures and the level name under the buttons.
    void Draw(Graphics& g) override;
    // The pictures and the buttons, then the progress text and the draw group above them.
    void DrawTree(Fw::ModeFlagsRecord& flags, Graphics& g) override;
    // The click filter is asked first (kind 1); what it takes goes no further.
    void MouseDown(int x, int y, int button, int clicks) override;
    // While paused the HUD swallows every pointer event over the screen; else its pictures'
    // opaque pixels and its plain buttons take the pointer.
    bool IsOpaqueAt(int x, int y) override;
    // The HUD leaves the screen with its board (the location ends): so does a guide it opened.
    void OnDetachedFromManager(Fw::WidgetManager* manager) override;

    PSButtonWidget* GetMenuButton() const { return mMenuButton; }
    CFillingButton* GetHintButton() const { return mHintButton; }
    Ruvo_HintButton* GetNodeHintButton() const { return mNodeHintButton; }
    const std::vector<GuiNodeButton*>& GetNodeButtons() const { return mNodeButtons; }
    const std::vector<HudImage>& GetPictures() const { return mPictures; }
    InGameMenu* GetInGameMenu() const { return mInGameMenu.get(); }
    Game_Board* GetGameBoard() const { return mBoard; }
    // Scene nodes drawn above the HUD this frame (belt packs, hint effects, the task list).
    Tesk::SGxVecGroup* GetDrawGroup() const { return mDrawGroup.get(); }

protected:
    // The board actions of the commands and the named buttons.
    virtual void RequestHint();
    virtual void BeginExit(int mode);
    virtual void TakePhoto();
    virtual void ToggleDiary();
    virtual void TogglePhotoAlbum();
    virtual void OpenTaskListPage();
    virtual void SwitchFlashLight();
    // The application's strategy guide over the paused level, with the in-game menu under it;
    // nothing when the application has no guide viewer (no extra content) or the HUD is not on
    // the screen.
    virtual void OpenStrategyGuide();

private:
    // Construction steps.
    void ReadPictures();
    void CreatePlainButtons(const Tesk::Color& fontColor, Fw::Font* defaultFont);
    void ReadButtonsFile();
    LocationBoard* Location() const;
    // Pauses or resumes what the menu stops besides the HUD: the plain buttons, the location and
    // the active level's skip-puzzle button.
    void PauseTheRest(bool pause);
    // Takes the guide viewer this HUD opened off the screen, unless another screen has taken it over
    // since, and has it tell this HUD nothing more: the viewer outlives every HUD.
    void RemoveStrategyGuide();

    std::unique_ptr<InGameMenu> mInGameMenu;
    PSButtonWidget* mMenuButton = nullptr; // owned
    CFillingButton* mHintButton = nullptr; // owned
    Ruvo_HintButton* mNodeHintButton = nullptr; // one of mNodeButtons
    std::vector<GuiNodeButton*> mNodeButtons; // owned, in file order
    std::string mProgressFormat;
    std::vector<PSButtonWidget*> mPlainButtons; // the menu button, then the hint button
    Game_Board* mBoard;
    bool mButtonsEnabled = true;
    HookInterface* mHook;
    Fw::Font* mLevelNameFont = nullptr;
    std::vector<HudImage> mPictures;
    Fw::TPoint<int> mLevelNameAnchor { 512, 10 };
    Fw::TPoint<int> mLevelNamePos;
    std::string mLevelName;
    Tesk::SGxVecGroupPtr mDrawGroup;
    int mLocationIndex = 0;
    bool mShowLevelName = true; // "GUI_ShowLevelName"
    bool mShowProgress = true; // "ShowGameProgress"
    // The application's guide viewer while this HUD has it open (main thread only: a HUD that a
    // loading thread builds and drops has never opened it).
    SG_Widget* mStrategyGuide = nullptr;
};
