#include "game/GAME/LocationBoard.h"

#include "game/Profile/PendingEvents.h"
#include "velk/core/Debug.h"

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

void LocationBoard::UseHint()
{
    Note("LocationBoard::UseHint: no hint search yet");
}

void LocationBoard::TakePhoto()
{
    Note("LocationBoard::TakePhoto: no photos yet");
}

void LocationBoard::Pause(bool pause)
{
    Note(std::string("LocationBoard::Pause( ") + (pause ? "true" : "false") + " ): no levels to pause yet");
}
