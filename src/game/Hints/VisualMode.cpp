#include "game/Hints/VisualMode.h"

void VisualMode::OnVisualMode(const GameEvent_VisualMode& record)
{
    mCommands.push_back(record);
}

GameEvent_VisualMode VisualMode::GetStateCommand(std::int32_t command) const
{
    GameEvent_VisualMode record;
    record.name = mName;
    record.command = command;
    return record;
}
