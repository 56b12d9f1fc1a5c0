#pragma once

#include "game/Profile/GameObjectRecord.h"

#include <string>
#include <vector>

// How a level pairs the records of its "GameObjects" list with its objects. The level counts the
// "GameObject" elements of its gameobjects.xml with a creation index from 0; the record at an
// object's creation index is that object's record.

// Creation: true when the object of that creation index and name (without its level's prefix) is
// not created, because the record at that index carries its name and is marked deleted.
bool IsGameObjectDeleted(
    const std::vector<GameObjectRecord>& records, int creationIndex, const std::string& name);

// One record to load into one created object.
struct GameObjectRestore {
    int record; // index in the record list
    int object; // index among the created objects, in creation order
};

// Restoring, before the level starts: walks the records with a cursor on the created objects
// (their full names in creation order). A deleted record is passed over. A done record (state -1)
// that names another object than the one at the cursor belongs to an object that was not created:
// it is not loaded (it would make that object done), and the cursor stays for the next record.
// Any other record is loaded by the object at the cursor, which then moves on. A record met with
// the cursor past the last object is skipped and counted in *badIndexCount.
std::vector<GameObjectRestore> PairGameObjectRecords(const std::vector<GameObjectRecord>& records,
    const std::vector<std::string>& objectNames, int* badIndexCount);
