#pragma once

#include "game/Inventory/ItemsSlots.h"

// The animations that move the units of a belt pack. Each drives one item node: its position, its
// screen scale and its screen orientation. Times are in seconds, places in screen pixels.

// A new unit pops up where it was born: a turn backwards while it grows from 0.1 to 1.5, then it
// settles to 1.0; 0.8 s in all. It moves its own copy of the slot's item node and then flies that
// copy into the slot (ItemFlyToSlot1stTime).
class ItemAppear : public Tesk::ItemSlot::Anima {
public:
    explicit ItemAppear(Tesk::ItemSlot& slot);

    bool update(Tesk::ItemsSlots& slots, Tesk::ItemSlot& slot, float dt) override;
    void done(Tesk::ItemsSlots& slots, Tesk::ItemSlot& slot) override;

    float startScale = 0.1f;
    float peakScale = 1.5f;
    float startAngle;
    float endAngle = 0.0f;
    float elapsed = 0.0f;
};

// A unit flies to target at speed pixels per second along a cubic Bezier curve that first swings
// out sideways and then comes down onto the target from above; it swells in mid-flight and, on
// flights of 0.15 s or more, makes one turn in the direction it travels.
class ItemFlyToSlot : public Tesk::ItemSlot::Anima {
public:
    ItemFlyToSlot(Tesk::ItemSlot& slot, TVector2<float> target, float speed, Tesk::BeltPackItemNodePtr node);

    bool update(Tesk::ItemsSlots& slots, Tesk::ItemSlot& slot, float dt) override;
    void done(Tesk::ItemsSlots& slots, Tesk::ItemSlot& slot) override;

    TVector2<float> p0, p1, p2, p3; // control points; p0 the start, p3 the target
    float bumpX = 0.0f;
    float bumpY = 0.0f;
    float duration = 0.0f;
    float elapsed = 0.0f;
    float spin = 0.0f; // radians turned over the whole flight

protected:
    // Lays the curve from the node's place to target.
    void Aim(TVector2<float> target, float speed);
};

// The first flight of a new unit, from where it appeared into its slot; it lands with the finish
// effect.
class ItemFlyToSlot1stTime : public ItemFlyToSlot {
public:
    ItemFlyToSlot1stTime(Tesk::ItemsSlots& slots, Tesk::ItemSlot& slot, Tesk::BeltPackItemNodePtr node);

    void done(Tesk::ItemsSlots& slots, Tesk::ItemSlot& slot) override;
};

// One unit of a complete set of pieces spirals into the merge centre, turning 2.5 to 3.5 times
// and shrinking. After 8 to 10 % of its time the next unit of the same slot sets off; the arrival
// of the last unit of the set gives birth to the assembled item. Its random values come from the
// engine-wide generator.
class ItemFlyToMerge : public Tesk::ItemSlot::Anima {
public:
    ItemFlyToMerge(Tesk::ItemsSlots& slots, Tesk::ItemSlot& slot);

    bool update(Tesk::ItemsSlots& slots, Tesk::ItemSlot& slot, float dt) override;
    void done(Tesk::ItemsSlots& slots, Tesk::ItemSlot& slot) override;

    float elapsed = 0.0f;
    float duration = 0.0f;
    float radius = 0.0f;
    float spin = 0.0f;
    float chainThreshold = 0.0f; // share of the time after which the next unit starts; 3 once it did
    TVector2<float> start;
    TVector2<float> centre;
    TVector2<float> direction; // unit vector from the centre to the start; zero when they coincide
};
