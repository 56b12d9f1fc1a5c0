#pragma once

#include <string>

class LocationRecord;

// The belt-pack side of a location's saved record in the current profile.

// The record of that location, made when the profile has none yet; the profile is marked changed.
LocationRecord& GetBeltPackLocationRecord(const std::string& location);
// The same record for reading: the profile is not marked changed (the packs look at the working
// list every frame, and a frame that changes nothing must leave nothing to save).
const LocationRecord& ReadBeltPackLocationRecord(const std::string& location);

// One more unit of item in the record's working list: a new entry {pack, item, 1}, or one unit more
// on the item's entry, which keeps its own pack. A full stack (25 units) takes no more: the unit is
// reported in developer mode and logged otherwise, so that content that loses items is noticed.
void AddBeltPackItem(LocationRecord& record, int pack, int item);
