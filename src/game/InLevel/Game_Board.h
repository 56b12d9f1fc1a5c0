#pragma once

#include "velk/framework/widgets/Widget.h"

#include <memory>
#include <string>
#include <vector>

class Gui_Board;
class Level_Cursor;
class TaskList;
class LoadProgress;
class LocationBoard;

namespace Tesk {
class BeltPackWidget;
}

// The in-level screen of the loaded location. For now only what the application calls of it.
class Game_Board : public Fw::Widget {
public:
    Game_Board();
    ~Game_Board() override;

    // 0 while the player stays, 1 when the board goes back to the main menu.
    int mExitRequest = 0;
    // The HUD; may be null. Init builds it as the board's child, which the board then owns.
    Gui_Board* mHud = nullptr;
    // The location; owned, null until Init has built it.
    LocationBoard* mLocationBoard = nullptr;
    // On the screen (attached to the widget manager).
    bool mAttached = false;
    // The pointer position the board last saw, in screen pixels.
    float mMouseX = 0.0f;
    float mMouseY = 0.0f;
    // The cursor that carries the location's hand; null until the location is built.
    Level_Cursor* mCursor = nullptr;
    // The back-to-level panel; may be null. Disabled while a misclick penalty runs.
    Fw::Widget* mZadvizhka = nullptr;
    // Developer display: the dialog information is shown.
    bool mShowDlgInfo = false;

    // On the location loading thread: builds the location of that name, adding its steps to
    // progress's total and advancing its done count; stops early (false) once progress asks to.
    // For now the location has no levels: one step.
    virtual bool Init(const std::string& locationName, LoadProgress& progress);

    void OnAttachedToManager(Fw::WidgetManager* manager) override;
    void OnDetachedFromManager(Fw::WidgetManager* manager) override;

    // Writes the running location into the current profile (flag: 1 from the application, 0 from
    // the level code); for now only the HUD's hint share, the rest is logged.
    virtual void SaveGameState(int flag);
    // Unless the HUD is paused, disables (true) or re-enables (false) its buttons.
    void DisableHudButtons(bool disable);

    // Developer operations: fill the hint buttons; show or hide the diary or the photo album. For
    // now only logged.
    virtual void FillHintButtons();
    virtual void ToggleDiary();
    virtual void TogglePhotoAlbum();

    // What the HUD asks of the board: leaving the location (1 to the main menu, 3 restarting it)
    // after the closing fade; opening the task list's page; whether the level is in front of the
    // diary and the photo album. For now BeginExit and OpenTaskListPage are only logged.
    virtual void BeginExit(int action);
    virtual void OpenTaskListPage();
    virtual bool IsLevelInFront() const { return true; }
    // The plain task list whose progress the HUD shows; may be null.
    TaskList* mTaskList = nullptr;
    // Where the HUD centres the progress text ("GUI_ProgressTextPos").
    Fw::TPoint<int> mProgressTextPos { 512, 700 };
    // The belt packs, in order (not owned).
    std::vector<Tesk::BeltPackWidget*> mBeltPacks;

private:
    // Deletes the HUD that Init built; a HUD given from outside stays.
    void DeleteHud();
};
