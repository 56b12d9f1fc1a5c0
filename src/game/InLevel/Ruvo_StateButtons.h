#pragma once

#include "game/GAME/GameEvents.h"
#include "game/InLevel/GuiNodeButton.h"
#include "velk/core/Events.h"

#include <string>

// A scene-drawn HUD button that shows a state of the game told by GameEvent_Button with its name:
// the command it waits for plays its own entry, any other command plays "Init".
class Ruvo_StateButton : public GuiNodeButton, public Tesk::Subscriber<GameEvent_Button> {
public:
    Ruvo_StateButton(GuiParent* owner, std::string command, std::string entry);
    ~Ruvo_StateButton() override;

    void OnEvent(GameEvent_Button& event) override;

private:
    std::string mCommand;
    std::string mEntry;
};

// The photo button: ("photo", "need") plays "NeedPhoto".
class Ruvo_PhotoButton : public Ruvo_StateButton {
public:
    explicit Ruvo_PhotoButton(GuiParent* owner)
        : Ruvo_StateButton(owner, "need", "NeedPhoto")
    {
    }
};

// The diary button: ("diary", "new_page") plays "NewPage".
class Ruvo_DiaryButton : public Ruvo_StateButton {
public:
    explicit Ruvo_DiaryButton(GuiParent* owner)
        : Ruvo_StateButton(owner, "new_page", "NewPage")
    {
    }
};

// The flash-light button: ("flash_light", "turn_on") plays "TurnOn".
class Ruvo_FlashLight : public Ruvo_StateButton {
public:
    explicit Ruvo_FlashLight(GuiParent* owner)
        : Ruvo_StateButton(owner, "turn_on", "TurnOn")
    {
    }
};
