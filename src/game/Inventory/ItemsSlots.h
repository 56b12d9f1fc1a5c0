#pragma once

#include "game/Inventory/BeltPackItemNode.h"
#include "velk/_tesk/scene/SGxNode.h"

#include <cstdint>
#include <vector>

namespace Tesk {

class ItemsSlots;
class particle_system_definition;

// Where and how a belt pack lays out its slots; read from the pack's properties.
struct BeltPackGeometry {
    enum Orientation : int { LToR = 0, RToL = 1, TToB = 2, BToT = 3 };

    int slotWidth = 60; // pixels between slot centres; half of it is the hover radius
    float slotZOrder = -10.0f; // depth of the resting items
    int maxShowSlots = 8; // slots drawn
    int orientation = LToR;
    int offsetX = 0; // added to the first slot's centre
    int offsetY = 0;
};

// One slot of a belt pack: an item and its units. present units rest in the slot and are drawn;
// total also counts the units that are appearing, flying or in the hand.
struct ItemSlot {
    enum Flags : std::uint8_t { Taken = 1, Hovered = 2, Merging = 4 };

    // An animation running on a slot. The running animations of a slot form a chain through next,
    // newest first; the slot list runs the chain every update and drops an animation after done.
    class Anima : public GCRefable {
    public:
        // Joins the slot's chain. Without a node the animation moves its own copy of the slot's
        // item node, made where that node stands now and drawn through its picture links.
        Anima(ItemSlot& slot, BeltPackItemNodePtr node);
        ~Anima() override;

        // Advances by dt seconds; true while the animation goes on.
        virtual bool update(ItemsSlots& slots, ItemSlot& slot, float dt) = 0;
        // The end action, run once after update answered false.
        virtual void done(ItemsSlots& slots, ItemSlot& slot) = 0;

        boost::intrusive_ptr<Anima> next;
        BeltPackItemNodePtr itemNode;
    };

    ItemSlot();

    boost::intrusive_ptr<Anima> animations;
    BeltPackItemNodePtr itemNode; // while a unit rests, at the slot position plus the strip origin
    SGxPositionPtr positionNode; // the slot's place in the strip; its child is the item's scale link
    boost::intrusive_ptr<SGx2dScreenScale> scaleLink; // the item node's scale link, grown for hovering
    std::uint8_t flags = 0;
    std::int32_t item = -1; // index in the item table
    std::int32_t present = 0;
    std::int32_t running = 0; // animations in the chain
    std::int32_t total = 0;
    std::int32_t queued = 0; // units that reached the merge centre
    std::int32_t mergeFlights = 0; // merge flights under way; Merging is cleared when it returns to 0
};

// The slots of one belt pack: their places by orientation, hovering, the unit in the hand, the
// hover growth, the slot animations and the merging of complete pieces into their child item.
// Positions are in pack coordinates; the strip origin is the pack's place on the screen.
class ItemsSlots {
public:
    explicit ItemsSlots(const BeltPackGeometry& geometry);
    virtual ~ItemsSlots();
    ItemsSlots(const ItemsSlots&) = delete;
    ItemsSlots& operator=(const ItemsSlots&) = delete;

    // The pack's rectangle: strip origin (x, y, 0), first slot centre, strip size.
    void SetGeometry(int x, int y, int w, int h);
    // Where a slot appended as index i lies, relative to the strip.
    Vector3 PositionOfIndex(int i) const;
    // The place slot i got when it was appended; the zero vector for no slot.
    Vector3 GetSlotPosition(int i) const;
    // The slot's place plus the strip origin: where its unit rests on the screen.
    Vector3 GetRestingPlace(const ItemSlot& slot) const;

    // The slot under the pointer (nearest, strictly within half a slot width) among the slots with
    // a unit present; none while a unit is in the hand, outside the pack, or over a slot that is
    // animating, taken or merging.
    void UpdateHover();
    // Takes a unit of slot i into the hand (-1: none) and puts a unit taken before back: at once
    // when it still rests at its place, otherwise it flies back.
    void SetTakenSlot(int i);
    // True when the slot's unit is in the hand or its item node rests at the slot.
    bool HasArrived(const ItemSlot& slot) const;

    void StartAppear(ItemSlot& slot);
    void StartFlyBack(ItemSlot& slot);
    void StartMerge(ItemSlot& slot);

    // Starts merging the first complete set of pieces: every slot whose units all rest, whose item
    // names a child and which holds at least the item's count, together with the later such slots
    // of the same child, when they are as many as the child has parents. True when it started.
    virtual bool CheckMerge();
    // Hover growth (to 1.15 at 2 per second and back) and the slot animations, t in seconds.
    void AdvanceSlots(float t);

    // A new slot at the place of its index, holding item with its item node and scale link.
    ItemSlot& AppendSlot(int item, BeltPackItemNodePtr node);
    // Removes slot s: the contents of the later slots move one place down, each slot keeping its
    // place on the strip, and the last slot goes.
    void RemoveSlot(int s);
    // A particle system of the definition (skipped when null) in the particle group.
    void AddParticles(const particle_system_definition* definition, const Vector3& at);
    bool IsSlot(int i) const { return i >= 0 && i < static_cast<int>(slots.size()); }

    std::vector<ItemSlot> slots;
    Vector3 stripOrigin;
    Vector3 firstSlotCentre;
    float stripWidth = 0;
    float stripHeight = 0;
    std::int32_t mergeTarget = -1; // item being assembled
    std::int32_t mergeMembers = 0; // member slots whose units still fly to the centre
    std::int32_t mergedUnits = 0;
    TVector2<float> mergeCentre;
    const particle_system_definition* appearParticles = nullptr;
    const particle_system_definition* finishParticles = nullptr;
    const particle_system_definition* mergedParticles = nullptr;
    boost::intrusive_ptr<SGxVecGroup> particleGroup;
    BeltPackGeometry geometry;
    TVector2<float> pointer; // last pointer position, pack coordinates
    bool firstFill = false;
    bool mouseInside = false;
    std::int32_t takenSlot = -1;
    std::int32_t hoveredSlot = -1;
};

} // namespace Tesk
