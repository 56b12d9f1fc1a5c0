/*
 * Constructors of two event records; each takes its strings by value and moves them into the
 * record.
 */
#include "game/GAME/GameEvents.h"

#include <utility>

GameEvent_setDone::GameEvent_setDone(std::string objName, float delaySeconds)
    : ObjectEventInfo { std::move(objName), {}, delaySeconds }
{
}

GameEvent_Button::GameEvent_Button(std::string buttonName, std::string buttonCommand)
    : name(std::move(buttonName))
    , command(std::move(buttonCommand))
{
}
