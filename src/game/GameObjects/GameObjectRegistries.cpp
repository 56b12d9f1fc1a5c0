/*
 * Empties the three collections together and hands out the process's one shared registry.
 */
#include "game/GameObjects/GameObjectRegistries.h"

void GameObjectRegistries::Clear()
{
    keyObjects.clear();
    keyItemImages.clear();
    applyObjects.clear();
}

GameObjectRegistries& GetGameObjectRegistries()
{
    static GameObjectRegistries registries;
    return registries;
}
