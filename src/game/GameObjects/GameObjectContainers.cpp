/*
 * Makes this object the container's mContainerObject if a container record in one of its states
 * names it, whether that record opens it or not.
 */
#include "game/GAME/ContainerPopup.h"
#include "game/GAME/GameObjectState.h"
#include "game/GameObjects/GameObjectPro.h"

#include <algorithm>

void GameObjectPro::OfferContainer(Container& container)
{
    const bool names
        = std::any_of(mInfo.states.begin(), mInfo.states.end(), [&](const GameObjectStatePtr& state) {
              return std::any_of(state->mContainers.begin(), state->mContainers.end(),
                  [&](const GameEvent_Container& record) { return container.HasName(record.name); });
          });
    if (names) {
        container.mContainerObject = this;
    }
}
