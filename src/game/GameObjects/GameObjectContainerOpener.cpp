/*
 * Makes this object the container's mContainerObject if one of its click actions opens that
 * container by name; otherwise the container is left unchanged.
 */
#include "game/GAME/ContainerPopup.h"
#include "game/GameObjects/GameObjectPro.h"

#include <algorithm>

void GameObjectPro::ClaimContainerOpener(Container& container)
{
    const std::vector<GameEvent_Container>& actions = mInfo.mouseClick.mContainers;
    if (std::any_of(actions.begin(), actions.end(), [&](const GameEvent_Container& action) {
            return action.open && container.HasName(action.name);
        })) {
        container.mContainerObject = this;
    }
}
