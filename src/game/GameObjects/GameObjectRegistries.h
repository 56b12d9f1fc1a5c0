#pragma once

#include "game/GameObjects/GameObjectKinds.h"
#include "game/GameObjects/Key_Obj.h"

#include <map>
#include <string>
#include <vector>

// What the factory collects while one level's file is read, for the objects and the hint logic:
// the key objects, their item-image maps and the apply objects by full name. Emptied when a level's
// settings are initialised and again once they are (BoardSettings::Init), so that no object outlives
// its level here.
//
// Threads: filled by the location-loading thread, read on the main thread once that thread ended;
// one level loads at a time.
struct GameObjectRegistries {
    std::vector<boost::intrusive_ptr<Key_Obj>> keyObjects; // creation order
    std::vector<const std::map<std::string, std::string>*> keyItemImages; // those of keyObjects
    std::map<std::string, boost::intrusive_ptr<Apply_Obj>> applyObjects; // level name + "." + name

    void Clear();
};

GameObjectRegistries& GetGameObjectRegistries();
