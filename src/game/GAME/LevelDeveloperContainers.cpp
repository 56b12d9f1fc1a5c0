#include "game/GAME/ContainerPopup.h"
#include "game/GAME/Level_Board.h"

void Level_Board::ShowAllContainers(bool show)
{
    if (!show) {
        CloseAllContainers(true);
        return;
    }
    // Each popup runs its Open reaction as it is added; one already open stays as it is.
    for (const std::unique_ptr<Container>& container : mContainers) {
        if (container->mParent == nullptr) {
            AddChild(container.get());
        }
    }
}
