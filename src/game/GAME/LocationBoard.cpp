#include "game/GAME/LocationBoard.h"

#include "game/InLevel/Game_Board.h"
#include "game/Profile/PendingEvents.h"
#include "velk/core/Debug.h"
#include "velk/framework/widgets/Widget.h"

namespace {

void Note(const std::string& text)
{
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << text << '\n';
}

} // namespace

LocationBoard::LocationBoard(std::string name)
    : mName(std::move(name))
{
}

void LocationBoard::PlayAwardMusic(const std::string& path)
{
    Note("LocationBoard::PlayAwardMusic( " + path + " ): no music yet");
}

void LocationBoard::JumpToLevel(GameEvent_JumpLevel event)
{
    Note("LocationBoard::JumpToLevel( " + event.level_name + " ): no levels yet");
}

void LocationBoard::StepLevel(bool forward)
{
    Note(
        std::string("LocationBoard::StepLevel( ") + (forward ? "forward" : "backward") + " ): no levels yet");
}

void LocationBoard::SwitchPopupLevel(int step)
{
    Note("LocationBoard::SwitchPopupLevel( " + std::to_string(step) + " ): no popup levels yet");
}

void LocationBoard::ShowLevelsList(bool show)
{
    Note(std::string("LocationBoard::ShowLevelsList( ") + (show ? "true" : "false") + " ): no levels yet");
}

bool LocationBoard::MouseHook(int, int, int, int, int)
{
    return false;
}

void LocationBoard::JumpToLevel(const std::string& levelName, bool open, int, float, float)
{
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << "LocationBoard::JumpToLevel( " << levelName << ", " << open
                            << " ): no levels to move between yet\n";
}

void LocationBoard::Start(LoadProgress*)
{
    Note("LocationBoard::Start( " + mName + " ): no levels to restore yet");
}

void LocationBoard::SaveState(bool leaving)
{
    Note("LocationBoard::SaveState( " + mName + ", " + (leaving ? "leaving" : "staying")
        + " ): no levels yet");
}

void LocationBoard::FinishLocation()
{
    if (mFinished)
        return;
    mFinished = true;
    if (mBoard != nullptr)
        mBoard->BeginExit(Game_Board::kExitContinue);
}

void LocationBoard::Resize(int x, int y, int w, int h)
{
    // The location is drawn as a widget once it holds its levels.
    if (auto* widget = dynamic_cast<Fw::Widget*>(this))
        widget->SetBounds(x, y, w, h);
}
