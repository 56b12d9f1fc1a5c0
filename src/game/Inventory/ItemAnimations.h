#pragma once

#include "game/Inventory/ItemsSlots.h"

// The animations that move the units of a belt pack. For now each one ends on its first update,
// its unit already at the end of its way, and runs its end action, so that the slot counts, the
// effects and the merging work while the motion itself is still to come.

// A new unit pops up where it was born, then flies into its slot (ItemFlyToSlot1stTime).
class ItemAppear : public Tesk::ItemSlot::Anima {
public:
    explicit ItemAppear(Tesk::ItemSlot& slot);

    bool update(Tesk::ItemsSlots& slots, Tesk::ItemSlot& slot, float dt) override;
    void done(Tesk::ItemsSlots& slots, Tesk::ItemSlot& slot) override;
};

// A unit flies home into its slot at speed pixels per second.
class ItemFlyToSlot : public Tesk::ItemSlot::Anima {
public:
    ItemFlyToSlot(Tesk::ItemSlot& slot, TVector2<float> target, float speed, Tesk::BeltPackItemNodePtr node);

    bool update(Tesk::ItemsSlots& slots, Tesk::ItemSlot& slot, float dt) override;
    void done(Tesk::ItemsSlots& slots, Tesk::ItemSlot& slot) override;

    TVector2<float> target;
    float speed;
};

// The first flight of a new unit, from where it appeared; it lands with the finish effect.
class ItemFlyToSlot1stTime : public ItemFlyToSlot {
public:
    ItemFlyToSlot1stTime(Tesk::ItemsSlots& slots, Tesk::ItemSlot& slot, Tesk::BeltPackItemNodePtr node);

    void done(Tesk::ItemsSlots& slots, Tesk::ItemSlot& slot) override;
};

// One unit of a complete set of pieces flies to the merge centre; the units of a slot follow one
// another, and the arrival of the last unit of the set gives birth to the assembled item.
class ItemFlyToMerge : public Tesk::ItemSlot::Anima {
public:
    ItemFlyToMerge(Tesk::ItemsSlots& slots, Tesk::ItemSlot& slot);

    bool update(Tesk::ItemsSlots& slots, Tesk::ItemSlot& slot, float dt) override;
    void done(Tesk::ItemsSlots& slots, Tesk::ItemSlot& slot) override;

    bool chained = false; // the next unit of the slot has been sent
};
