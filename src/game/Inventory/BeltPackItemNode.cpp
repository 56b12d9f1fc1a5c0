/*
 * Builds the chain of scene links above an item's picture and carries out the use of an item. Die
 * works on the working list of the saved record, not on a pack's slots; BeltPackWidget reads that
 * list on each Advance and brings its slots into line.
 */
#include "game/Inventory/BeltPackItemNode.h"

#include "game/Inventory/BeltPackItemInfo.h"
#include "game/Inventory/BeltPackRecord.h"
#include "game/Profile/LocationRecord.h"

#include <algorithm>

namespace Tesk {

BeltPackItemNode::BeltPackItemNode(int index, const Vector3& at, SGxNodePtr picture)
    : SGxPosition(nullptr, at)
    , itemIndex(index)
    , scaleNode(new SGx2dScreenScale(std::move(picture), 1.0f, 1.0f))
    , oriNode(nullptr)
    , colorNode(new SGxColor(scaleNode, Color::White))
{
    // Members are initialised in declaration order, where oriNode comes before colorNode, so this
    // link is made here, once colorNode exists to hang under it.
    oriNode = new SGx2dScreenOri(colorNode, 1.0f, 0.0f);
    child = oriNode;
}

BeltPackItemNode::~BeltPackItemNode()
{
    colorNode = nullptr;
    oriNode = nullptr;
    scaleNode = nullptr;
}

BeltPackItemInfo& BeltPackItemNode::GetItemInfo() const
{
    return GetBeltPackItem(itemIndex);
}

void BeltPackItemNode::Die()
{
    const BeltPackItemInfo& info = GetItemInfo();
    LocationRecord& record = GetBeltPackLocationRecord(info.location);
    std::vector<BeltPackItemEntry>& list = record.LiveBeltPackItems;
    const auto entry = std::find_if(
        list.begin(), list.end(), [this](const BeltPackItemEntry& e) { return e.item == itemIndex; });
    if (entry == list.end())
        return;
    // A count of 3 becomes 2 and the entry stays; a count of 1 becomes 0 and the entry goes.
    if (info.die1by1 && --entry->count > 0)
        return;
    // Read before the erase, which invalidates the iterator.
    const int pack = entry->pack;
    list.erase(entry);
    const int fenix = info.fenix.empty() ? -1 : FindBeltPackItemIndex(info.fenix);
    if (fenix == -1 || fenix == itemIndex)
        return;
    if (const BeltPackItemNodePtr& reborn = GetBeltPackItem(fenix).node)
        reborn->position = position;
    AddBeltPackItem(record, pack, fenix);
}

} // namespace Tesk
