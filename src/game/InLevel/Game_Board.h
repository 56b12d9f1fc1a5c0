#pragma once

#include "game/GAME/GameEvents.h"
#include "game/InLevel/BPI_Selectable.h"
#include "game/InLevel/CompleteLocationWidget.h"
#include "game/Inventory/BeltPackWidgetManager.h"
#include "game/PhotoAlbum/PhotoSettings.h"
#include "velk/_tesk/scene/SGxWidget.h"
#include "velk/framework/widgets/Widget.h"

#include <memory>
#include <string>
#include <vector>

class BeltPackDeveloperWidget;
namespace Fw {
class Font;
}
class DevelopObjectControl;
class Diary;
class Gui_Board;
class HookInterface;
class Level_Board;
class Level_Cursor;
class LoadProgress;
class LocationBoard;
class PhotoAlbum;
class Ruvo_TaskList;
class Selectable;
class TaskList;
class Zadvizhka;
namespace Tesk {
class BeltPackWidget;
}

// The in-level screen: the root widget of a location while the player is inside it. Built and
// initialised on the location-loading thread (nothing else touches it until the thread has ended),
// attached by the application on the main thread; from then on it owns and orders every in-level
// widget (the location with its levels, the HUD, the belt packs, the cursor, the task list, the
// back-to-level panel, the completion overlay, and in Ruvo mode the diary and the photo album),
// runs the frame logic that belongs to no single level (cursor, carried item, start and exit
// veils, completion) and writes the running location into the player's profile when asked.
class Game_Board : public Tesk::SGxWidget<Fw::Widget>,
                   public Tesk::Subscriber<GameDialog::GameEvent_IsMustShowDialog> {
public:
    // What happens once the exit fade has run.
    enum Exit : int { kExitNone = 0, kExitToMainMenu = 1, kExitContinue = 2, kExitRestart = 3 };

    // In Ruvo mode builds the photo album, the diary (deleting the stored photos on the profile's
    // first start) and the page-style task list, else the plain task list.
    Game_Board();
    ~Game_Board() override;
    Game_Board(const Game_Board&) = delete;
    Game_Board& operator=(const Game_Board&) = delete;

    // The application property "Ruvo" is the boolean true; read at every use.
    static bool IsRuvoMode();

    // On the loading thread: builds the location of that name with its cursor, HUD, belt packs,
    // back-to-level panel and developer widget, counting its steps into progress, and starts the
    // location. Profile saving stays off until the board is attached. True when everything was
    // built; false when progress asked to stop (the later parts stay absent) or the building failed
    // (reported, profile saving switched on again).
    virtual bool Init(const std::string& locationName, LoadProgress& progress);

    // Orders the children by the "ZOrder_" properties, decides the tutorial, switches profile
    // saving on and sets mAttached.
    void OnAttachedToManager(Fw::WidgetManager* manager) override;
    void OnDetachedFromManager(Fw::WidgetManager* manager) override;
    // units: one fixed step in units of 10 ms.
    void Advance(float units) override;
    // The children, the hidden-object list over the back-to-level panel, the developer overlays,
    // the start and exit veils and the completion overlay, in that order.
    void DrawTree(Fw::ModeFlagsRecord& flags, Graphics& g) override;
    // The tooltips, drawn by the application after every widget: a tooltip lies over the HUD and
    // over the text boxes of dialogs, never under them. Nothing while the board is detached or
    // paused, while a dialog's text box is under the pointer, or while a veil or the completion
    // overlay covers the board.
    void DrawTooltipsOnTop(Graphics& g);
    // Its own bounds, and the same rectangle for the location and the HUD.
    void SetBounds(int x, int y, int w, int h) override;
    void Resize(int x, int y, int w, int h) { SetBounds(x, y, w, h); }
    // The pointer target under the pointer: the first hovered one of the hand's selection managers.
    virtual Selectable* GetHoveredSelectable();
    // Answers whether a waiting dialog may start: IsLevelInFront.
    void OnEvent(GameDialog::GameEvent_IsMustShowDialog& event) override;

    // Writes the running location into the current profile, then autosaves it. flag (1 when the
    // application closes, quits or leaves for the menu, 0 after a level transition) reaches the
    // location's own saving.
    virtual void SaveGameState(int flag);
    // Starts the exit fade towards action (Exit); the same action again does nothing.
    void BeginExit(int action);
    // The first call finishes the location (the location starts the exit), marks its step finished
    // and fades the music out.
    void CompleteLocation();
    void UpdateCursor();
    // Follows the belt-pack item in the hand: the HUD buttons but the hint lamp are disabled
    // while one is carried.
    void UpdateTakenItem();
    // Unless the HUD is paused, disables (true) or re-enables (false) its buttons.
    void DisableHudButtons(bool disable);
    // Unless the HUD is paused, disables its buttons but the hint lamp (Gui_Board).
    void DisableHudButtonsButHint();
    // The HUD's buttons rest while the tutorial question waits for its answer (and while an item
    // is carried): the in-game menu must not open over the question.
    void FollowTutorialQuestion();
    void DrawTooltips(Graphics& g);
    // Outside Ruvo mode always; in Ruvo mode while neither the diary, the photo album nor a modal
    // state of the location hides the level.
    bool IsLevelInFront() const;

    // The page-style task list when present, else the plain one.
    TaskList* GetTaskList() const;
    // Developer and HUD operations: show or hide the diary, the photo album, the task-list page.
    // A diary whose file could not be read is not shown: an error report says it is unavailable.
    virtual void ToggleDiary();
    virtual void TogglePhotoAlbum();
    void OpenTaskListPage();
    // The developer object panel: remembered and shown (null: nothing); closed and destroyed.
    void ShowObjectControl(DevelopObjectControl* panel);
    void CloseObjectControl();
    // Developer: fill the active level's skip-puzzle button; fill the HUD's hint button and the
    // node hint button; show or hide the belt-pack developer widget.
    void FillSkipPuzzleButton();
    virtual void FillHintButtons();
    void ToggleBeltPackDeveloperWidget();

    // Developer overlays, drawn only in developer mode (GameBoardDeveloper.cpp).
    void DrawDeveloperOverlays(Graphics& g);
    void DrawHoveredBox(Graphics& g);
    void DrawObjectList(Graphics& g);
    void DrawSoundInfo(Graphics& g);
    void DrawMusicInfo(Graphics& g);

    LocationBoard* GetLocationBoard() const { return mLocationBoard; }
    Tesk::BeltPackWidgetManager& GetBeltPackManager() { return mBeltPackManager; }
    CompleteLocationWidget& GetCompleteWidget() { return mCompleteWidget; }
    // The location's click filter, or null.
    HookInterface* GetLocationHook() const;
    // The location as a widget child, or null.
    Fw::Widget* GetLocationWidget() const;

    // Developer belt-pack widget: built by Init, shown by ToggleBeltPackDeveloperWidget.
    BeltPackDeveloperWidget* mBeltPackDeveloper = nullptr;
    // The developer object panel shown, owned while shown.
    DevelopObjectControl* mObjectControl = nullptr;
    PhotoSettings mPhotoSettings;
    // The back-to-level panel (the Zadvizhka that Init built); null when "IMAGE_ZADVIZHKA" is
    // missing. The levels disable it while a misclick penalty runs.
    Fw::Widget* mZadvizhka = nullptr;
    Zadvizhka* GetZadvizhka() const;
    // The cursor that carries the location's hand (the one Init built); null until then.
    Level_Cursor* mCursor = nullptr;
    // While set (the in-game menu's own pages are up), the board leaves the cursor alone.
    bool mCursorHeld = false;
    // Developer sound statistics: 0 off, 1 ambient sounds, 2 sound channels, 3 loaded sounds; and
    // the page of it shown, from 1.
    int mSoundInfoKind = 0;
    int mSoundInfoPage = 0;
    // The HUD (the one Init built); null until then.
    Gui_Board* mHud = nullptr;
    // The pending exit (Exit); 0 while the player stays.
    int mExitRequest = kExitNone;
    // Seconds into the exit fade; negative while no exit runs.
    float mExitFadeTime = -1.0f;
    float mExitFadeLength = 2.0f;
    // The location; null until Init has built it.
    LocationBoard* mLocationBoard = nullptr;
    // The widget manager's last pointer position, copied every step, in screen pixels.
    float mMouseX = 0.0f;
    float mMouseY = 0.0f;
    // The id of the belt-pack item in the hand at the last step; empty when none.
    std::string mCarriedItemId;
    bool mTutorialAsked = false; // the tutorial question shows
    // The last step's length in seconds.
    float mFrameTime = 0.0f;
    // The plain task list (outside Ruvo mode); its parent is the HUD.
    TaskList* mTaskList = nullptr;
    // Item-table indices of the carried and the hovered belt-pack item, -1 when none.
    int mCarriedItemIndex = -1;
    int mHoveredItemIndex = -1;
    // The start veil: the location fades in over its first seconds.
    float mStartVeilTime = 0.0f;
    float mStartVeilLength = 2.0f;
    bool IsStartVeilOver() const { return mStartVeilTime >= mStartVeilLength; }
    bool mCompleted = false;
    // Where the HUD centres the progress text ("GUI_ProgressTextPos").
    Fw::TPoint<int> mProgressTextPos { 512, 700 };
    // The belt packs the manager set up, in order (not owned); the hint search reads them.
    std::vector<Tesk::BeltPackWidget*> mBeltPacks;
    // Ruvo mode only.
    Diary* mDiary = nullptr;
    Ruvo_TaskList* mRuvoTaskList = nullptr;
    PhotoAlbum* mPhotoAlbum = nullptr;
    // Attached to the widget manager: the application delivers the level update only while set.
    bool mAttached = false;
    // Developer display: the dialog information is shown.
    bool mShowDlgInfo = false;

protected:
    // The parts Init builds; tests replace them.
    virtual LocationBoard* CreateLocationBoard(const std::string& locationName, LoadProgress& progress);
    virtual Gui_Board* CreateHud(int locationIndex, LoadProgress& progress, HookInterface* hook);
    // Loads the location's belt-pack items into the item table and sets up the belt packs.
    virtual void LoadBeltPacks(const std::string& locationName);
    // The position of the location in the game structure, -1 when it does not list it.
    virtual int LocationIndex(const std::string& locationName) const;
    // Runs the pending exit once its fade has ended (the board is closed first).
    virtual void RunPendingExit(int action);
    // The application's cursor.
    virtual int GetCursorType() const;
    virtual void SetCursorType(int type);

private:
    // Init's steps; a stop request ends them early (false).
    bool BuildParts(const std::string& locationName, LoadProgress& progress);
    void BuildRuvoParts();
    void OrderChildren();
    void DecideTutorial();
    void DrawVeils(Graphics& g);
    // Removes widget from its parent, or adds it to the board when it has none; null: nothing.
    void ToggleChild(Fw::Widget* widget);
    void DrawISpyListOverPanel(Graphics& g);
    bool IsMouseOverPanel() const;
    bool IsDialogUnderMouse() const;
    Level_Board* ActiveLevel() const;
    // "FONT_TOOLTIP", looked up (and reported when missing) at the first tooltip.
    Fw::Font* FindTooltipFont();
    // Times how long the pointer has rested on the active level's hovered object (seconds).
    void FollowHoveredObject(float seconds);
    // The hovered object's tooltip under the pointer, once it has rested there kObjectTooltipDelay,
    // while nothing is carried and the visual mode leaves the pointer shown.
    void DrawHoveredObjectTooltip(Graphics& g, Fw::Font* font);

    // What Init built; mHud, mCursor and mZadvizhka point at them (or at what a caller set).
    std::unique_ptr<Gui_Board> mOwnedHud;
    std::unique_ptr<Level_Cursor> mOwnedCursor;
    std::unique_ptr<Zadvizhka> mOwnedZadvizhka;
    Fw::Font* mTooltipFont = nullptr;
    bool mTooltipFontSought = false;
    Selectable* mTooltipObject = nullptr; // compared only: it is read again from the level to be used
    float mTooltipTime = 0.0f;

    Tesk::BeltPackWidgetManager mBeltPackManager;
    BPI_Selectable mBeltPackTarget;
    CompleteLocationWidget mCompleteWidget;
};
