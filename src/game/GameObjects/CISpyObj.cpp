/*
 * Gates a hidden object on mInList: EnterList sets the flag, IsEnabled reads it, and BecomeDone
 * clears it before sending the find.
 */
#include "game/GameObjects/CISpyObj.h"

CISpyObj::CISpyObj()
{
    mDebugColour = Tesk::Color(255, 255, 255, 255);
}

void CISpyObj::EnterList()
{
    mInList = true;
    ExecuteState(*this, mInfo.spyList);
}

bool CISpyObj::IsEnabled() const
{
    return mEnabled && mInList;
}

void CISpyObj::BecomeDone()
{
    if (mOwnParticle) {
        BurstOwnParticles();
    }
    GameObject::BecomeDone();
    mInList = false;
    Send(GameEvent_CISpyObj_isDone { GetName() });
}
