#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class StringTable;
namespace VFS {
class IOArchive;
class ResMap;
} // namespace VFS
namespace Tesk {
class BeltPackItemNode;
}

// One inventory item of the game, as "./locations/BeltPackItems.xml" describes it. Items are
// named by their id in events, files and messages and by their index in the item table
// (GetBeltPackItems) everywhere else.
struct BeltPackItemInfo {
    BeltPackItemInfo();
    BeltPackItemInfo(const BeltPackItemInfo& other);
    BeltPackItemInfo& operator=(const BeltPackItemInfo& other);
    ~BeltPackItemInfo();

    std::string path; // scene file of the picture, relative to the file's "initial_path"
    std::string id;
    std::string child; // id of the item that complete pieces of this item merge into
    std::string tooltip; // a string-table key as read; its text after the first load
    std::string fenix; // id of the item born in this item's place when it is used up
    std::string sound_born;
    std::string sound_taken;
    std::string sound_dropped;
    std::string sound_appled; // played when the item is used up; no default sound
    std::string location; // only this location builds the picture and accepts events of the item
    std::int32_t count = 1; // pieces that make the item complete
    bool die1by1 = false; // each use takes one piece instead of the whole stack
    std::int32_t parent_count = 0; // entries whose child is this entry
    std::int32_t child_index = -1; // index of the child entry, -1 when none
    std::string link_game_obj; // game object that gets the item's pointer events instead of the hand
    boost::intrusive_ptr<Tesk::BeltPackItemNode> node; // the picture in the current location; may be null
};

// The process-wide item table. It only grows: entries are never removed.
std::vector<BeltPackItemInfo>& GetBeltPackItems();
// The entry at index, which must be below the table size.
BeltPackItemInfo& GetBeltPackItem(int index);
// Index of the first entry with exactly this id, -1 when none.
int FindBeltPackItemIndex(const std::string& id);
// Reads the attributes of the archive's current "Item" element into item; absent ones keep what
// item holds, except "count", which is 1 when absent.
void ReadBeltPackItem(VFS::IOArchive& archive, BeltPackItemInfo& item);

// What a load needs of the running game: the string table of a location (null when the game does
// not know the location) and the resources that item pictures refer to (may be null).
struct BeltPackItemsContext {
    std::function<std::shared_ptr<StringTable>(const std::string& location)> strings;
    VFS::ResMap* resources = nullptr;
};

// Item nodes have two writers: a location load builds them on the location-loading thread while the
// main thread may still be destroying the belt packs of the location left behind, which let go of
// the nodes. Both write the table under one lock (a leaf: nothing else is locked while it is held),
// and each load starts a new generation of nodes; a release names the generation it was set up
// with, so a location that is going never takes the pictures of the one being loaded.

// Reads the item file for the location being loaded: the first load of the run fills the table,
// localises the tooltips and links children and parents; every load gives the location's items
// their pictures and takes the pictures of all other items away. False, with the reason in the
// error report, when the file is missing or holds no item table.
bool LoadBeltPackItems(
    const std::string& path, const std::string& locationName, const BeltPackItemsContext& context);
// The same with the running application's game structure and resources.
bool LoadBeltPackItems(const std::string& path, const std::string& locationName);
// The generation of the nodes the table holds: the number of loads that gave the table its nodes.
int GetBeltPackNodesGeneration();
// Lets go of the pictures of every item, unless a later load than the given generation built them.
void ReleaseBeltPackItemNodes(int generation);
