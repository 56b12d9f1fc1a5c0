#include "game/GAME/HintFilter.h"
#include "game/GameObjects/GameObjectPro.h"

void GameObjectPro::CollectHintPoints(HintPointDeque&, const GameObjectList&, const HintFilter&)
{
    // The object kinds make their points once their hint rules exist.
}
