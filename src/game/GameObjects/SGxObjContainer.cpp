/*
 * Reads an object's position from its level entry but writes it to the entry's node, so GetPos
 * does not reflect an earlier SetPos.
 */
#include "game/GameObjects/SGxObjContainer.h"

SGxObjContainer::SGxObjContainer(SGxObjectInfo& entry)
    : mEntry(&entry)
{
}

void SGxObjContainer::GetPos(float& x, float& y, float& z) const
{
    x = mEntry->x;
    y = mEntry->y;
    z = mEntry->z;
}

void SGxObjContainer::SetPos(float x, float y, float)
{
    // The cast gives null for a missing node or one without a position, and the move is skipped.
    if (auto* position = dynamic_cast<Tesk::SGxPosition*>(mEntry->node.get())) {
        position->position.x = x;
        position->position.y = y;
    }
}
