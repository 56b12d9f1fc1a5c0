/*
 * Supplies neutral answers for visuals without pixels or saved state: clicks miss, moves and
 * restores do nothing, and the rectangle lies outside the board.
 */
#include "game/GameObjects/Object_Container.h"

#include "game/Profile/GameObjectRecord.h"

bool Object_Container::HitTest(float, float)
{
    return false;
}

void Object_Container::SetPos(float, float, float) { }

void Object_Container::GetRect(int& left, int& top, int& width, int& height) const
{
    left = -300;
    top = -300;
    width = 10;
    height = 10;
}

void Object_Container::RestoreSnapshot(const GameObjectRecord&) { }

bool Object_Container::SaveSnapshot(GameObjectRecord& record)
{
    // Cleared explicitly so that a reused record does not keep an earlier true.
    record.CP_Save = false;
    return false;
}
