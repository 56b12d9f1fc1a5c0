#pragma once

#include "velk/_tesk/scene/SGxNode.h"

struct BeltPackItemInfo;

namespace Tesk {

// The scene node of an item's picture: position → orientation → colour → scale → picture. The
// belt packs and the item animations turn, tint and scale the item through the three links it
// keeps.
class BeltPackItemNode : public SGxPosition {
public:
    BeltPackItemNode(int itemIndex, const Vector3& position, SGxNodePtr picture);
    ~BeltPackItemNode() override;

    // The item table's entry of this node's item.
    BeltPackItemInfo& GetItemInfo() const;

    // The item is used: one unit of a "die1by1" item, otherwise the whole stack, leaves the working
    // list of the item's location. When the last unit goes and the item names an existing "fenix"
    // item, that item is born in the same pack where this one rested.
    void Die();

    std::int32_t itemIndex;
    boost::intrusive_ptr<SGx2dScreenScale> scaleNode;
    boost::intrusive_ptr<SGx2dScreenOri> oriNode;
    boost::intrusive_ptr<SGxColor> colorNode;
};

using BeltPackItemNodePtr = boost::intrusive_ptr<BeltPackItemNode>;

} // namespace Tesk
