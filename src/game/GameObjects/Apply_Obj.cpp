/*
 * Swaps an object between its picture on the board and the one in the hand, around the flag
 * mCarried. OnClick asks the selection manager to take it, OnSelect sets the flag and OnDeselect
 * clears it; UpdateFade and GetRect read it to choose what shows and where.
 */
#include "game/GameObjects/Apply_Obj.h"

#include "game/GAME/GameObj_SelectionManager.h"

Apply_Obj::Apply_Obj()
{
    mDebugColour = Tesk::Color(0, 255, 0, 255);
}

void Apply_Obj::Load(Level_Board* level)
{
    GameObjectPro::Load(level);
    mCarriedPicture.Load(*this);
}

void Apply_Obj::ReadGameObjectAttributes(
    const Fw::XMLElement& element, const StringTable* strings, const std::string& directory)
{
    GameObjectPro::ReadGameObjectAttributes(element, strings, directory);
    mCarriedPicture.ReadAttributes(element);
}

void Apply_Obj::BecomeDone()
{
    GameObjectPro::BecomeDone();
    SendSetDeselect(GameObjectPro::GetName());
}

void Apply_Obj::UpdateFade(float dt)
{
    const int a = StepFade(dt);
    const bool away = mCarried || IsDone();
    // One fade value feeds both pictures: the one in use gets it, the other gets 0.
    SetSpriteAlpha(mCarriedPicture.node, away ? a : 0);
    SetNodeColour(Tesk::Color(255, 255, 255, away ? 0 : a));
}

bool Apply_Obj::OnClick(GameObj_SelectionManager& manager, int button)
{
    // Read before the base click, so that the test sees the hand as the click found it.
    const bool handWasEmpty = manager.GetSelectedObject() == nullptr;
    const bool taken = GameObjectPro::OnClick(manager, button);
    if (taken && handWasEmpty) {
        manager.SelectObject(this);
    }
    return taken;
}

Fw::TRect<int> Apply_Obj::GetRect()
{
    if (mCarried) {
        return { -300, -300, 10, 10 };
    }
    return GameObjectPro::GetRect();
}

void Apply_Obj::OnSelect()
{
    mCarried = true;
    SendIsSelected(GameObjectPro::GetName(), true);
}

void Apply_Obj::OnDeselect()
{
    if (!mCarried) {
        return;
    }
    // Runs while mCarried is still set; the flag falls before the key objects are told.
    ExecuteState(*this, mInfo.deselect);
    mCarried = false;
    SendIsSelected(GameObjectPro::GetName(), false);
}

void Apply_Obj::DropOn(GameObj_SelectionManager& manager, Selectable* target)
{
    if (mCarried && target == nullptr && mCarriedPicture.deselect) {
        manager.DeselectObject();
    }
}
