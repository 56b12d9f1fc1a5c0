// Taking a unit of a belt pack into the hand and putting it back. For now the hand's side (the
// carried picture, the item's sounds by file name, the pointer events of linked objects) is left
// to the carrying code that comes later; the pack keeps its slots and counts right.

#include "game/Inventory/BeltPackResources.h"
#include "game/Inventory/BeltPackWidget.h"

namespace Tesk {

void BeltPackWidget::TakeSlot(int slot)
{
    mImpl->SetTakenSlot(slot);
}

void BeltPackWidget::SetHoveredSlot(int slot)
{
    Impl& impl = *mImpl;
    if (impl.IsSlot(impl.hoveredSlot))
        impl.slots[static_cast<std::size_t>(impl.hoveredSlot)].flags &= ~ItemSlot::Hovered;
    impl.hoveredSlot = impl.IsSlot(slot) ? slot : -1;
    if (impl.hoveredSlot != -1)
        impl.slots[static_cast<std::size_t>(slot)].flags |= ItemSlot::Hovered;
}

void BeltPackWidget::PlayItemSound(const std::string& sound, const std::string& defaultId)
{
    if (sound == "NO" || defaultId.empty())
        return;
    PlayBeltPackSound(defaultId);
}

} // namespace Tesk
