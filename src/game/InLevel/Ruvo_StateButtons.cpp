/*
 * Turns button events into scene entries: an event with this button's name plays mEntry if its
 * command equals mCommand, otherwise "Init"; other names are ignored.
 */
#include "game/InLevel/Ruvo_StateButtons.h"

Ruvo_StateButton::Ruvo_StateButton(GuiParent* owner, std::string command, std::string entry)
    : GuiNodeButton(owner)
    , mCommand(std::move(command))
    , mEntry(std::move(entry))
{
    Tesk::Generator<GameEvent_Button>::Instance().Subscribe(this, 0);
}

Ruvo_StateButton::~Ruvo_StateButton()
{
    UnsubscribeAll();
}

void Ruvo_StateButton::OnEvent(GameEvent_Button& event)
{
    if (event.name == GetName())
        Play(event.command == mCommand ? mEntry : "Init");
}
