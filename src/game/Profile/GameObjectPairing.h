#pragma once

#include "game/Profile/GameObjectRecord.h"

#include <string>
#include <vector>

// How a level pairs the records of its "GameObjects" list with its objects. The level counts the
// "GameObject" elements of its gameobjects.xml with a creation index from 0; the record at an
// object's creation index is that object's record.

// Creation: true when the object of that creation index and name is not created, because the record
// at that index carries its name and is marked deleted.
bool IsGameObjectDeleted(
    const std::vector<GameObjectRecord>& records, int creationIndex, const std::string& name);

// One record to load into one created object.
struct GameObjectRestore {
    int record; // index in the record list
    int object; // index among the created objects, in creation order
};

// Restoring, before the level starts: walks the records with a cursor on the created objects
// (their names in creation order). A deleted record is passed over. Otherwise the object at the
// cursor loads the record; the cursor then stays when the record is done (state -1) and names
// another object, so that the object also loads the next record (records of objects that were not
// created), else it moves on. A record met with the cursor past the last object is skipped and
// counted in *badIndexCount.
std::vector<GameObjectRestore> PairGameObjectRecords(const std::vector<GameObjectRecord>& records,
    const std::vector<std::string>& objectNames, int* badIndexCount);
