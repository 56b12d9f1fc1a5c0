#include "game/InLevel/CFillingButton.h"

CFillingButton::CFillingButton(int id, std::string name, Fw::ButtonListener* listener, int direction,
    Fw::ImagePtr overlay, HookInterface*)
    : Fw::ButtonWidget(id, listener)
    , mOverlay(std::move(overlay))
    , mDirection(direction)
    , mName(std::move(name))
{
}
