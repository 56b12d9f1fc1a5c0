/*
 * Answers for the carried item from mItem alone: with none bound the name is empty and the node
 * null, and the name is built once per item.
 */
#include "game/InLevel/BPI_Selectable.h"

#include "game/Inventory/BeltPackItemInfo.h"

namespace {

const std::string kNoName;

} // namespace

const std::string& BPI_Selectable::GetName() const
{
    if (mItem == nullptr) {
        return kNoName;
    }
    if (mName.empty()) {
        mName = "BeltPack." + mItem->GetItemInfo().id;
    }
    return mName;
}

Tesk::SGxNodePtr BPI_Selectable::GetNode()
{
    return mItem != nullptr ? mItem->child : nullptr;
}

void BPI_Selectable::DropOn(GameObj_SelectionManager& /*manager*/, Selectable* target)
{
    if (target == nullptr) {
        mSelected = false;
    }
}

const std::string& BPI_Selectable::GetExtraName() const
{
    return kNoName;
}

void BPI_Selectable::Forget()
{
    mItem = nullptr;
    // A name left over here would be given to the next item.
    mName.clear();
}
