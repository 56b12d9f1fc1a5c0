#include "game/InLevel/Game_Board.h"

#include "game/GAME/LocationBoard.h"
#include "game/InLevel/Gui_Board.h"
#include "velk/core/Debug.h"
#include "velk/core/Threads.h"

namespace {

void Note(const std::string& text)
{
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << text << '\n';
}

} // namespace

Game_Board::Game_Board() = default;

Game_Board::~Game_Board()
{
    DeleteHud();
    if (mLocationBoard != nullptr && IsParentOf(mLocationBoard))
        RemoveChild(mLocationBoard);
    delete mLocationBoard;
}

void Game_Board::DeleteHud()
{
    if (mHud != nullptr && mHud->mParent == this) {
        RemoveChild(mHud);
        delete mHud;
        mHud = nullptr;
    }
}

bool Game_Board::Init(const std::string& locationName, LoadProgress& progress)
{
    progress.total += 1;
    progress.SetText(locationName);
    delete mLocationBoard;
    mLocationBoard = new LocationBoard(this, locationName, &progress);
    mLocationBoard->SetBounds(0, 0, 1024, 768);
    AddChild(mLocationBoard);
    DeleteHud();
    mHud = new Gui_Board(this, mLocationBoard->mNumber, &progress, nullptr);
    mHud->SetBounds(0, 0, 1024, 768);
    AddChild(mHud);
    return progress.Advance(1) && mLocationBoard->Start(&progress);
}

void Game_Board::OnAttachedToManager(Fw::WidgetManager* manager)
{
    Fw::Widget::OnAttachedToManager(manager);
    mAttached = true;
}

void Game_Board::OnDetachedFromManager(Fw::WidgetManager* manager)
{
    mAttached = false;
    Fw::Widget::OnDetachedFromManager(manager);
}

void Game_Board::SaveGameState(int flag)
{
    if (mHud != nullptr)
        mHud->SaveHintPercent();
    if (mLocationBoard != nullptr)
        mLocationBoard->SaveState(flag == 1);
}

void Game_Board::DisableHudButtons(bool disable)
{
    if (mHud && !mHud->IsPaused())
        mHud->DisableButtons(disable);
}

void Game_Board::FillHintButtons()
{
    Note("Game_Board::FillHintButtons: no hint buttons yet");
}

void Game_Board::ToggleDiary()
{
    Note("Game_Board::ToggleDiary: no diary yet");
}

void Game_Board::TogglePhotoAlbum()
{
    Note("Game_Board::TogglePhotoAlbum: no photo album yet");
}

void Game_Board::BeginExit(int action)
{
    Note("Game_Board::BeginExit( " + std::to_string(action) + " ): no closing fade yet");
}

void Game_Board::OpenTaskListPage()
{
    Note("Game_Board::OpenTaskListPage: no task list page yet");
}
