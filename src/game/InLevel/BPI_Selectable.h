#pragma once

#include "game/GameObjects/Selectable.h"
#include "game/Inventory/BeltPackItemNode.h"

#include <string>

// The belt-pack item the player carries, presented to the hand as a pointer target. Objects that
// accept items know it by its name "BeltPack." + the item's id; the hand shows the item's own
// picture chain. The pointer never hovers it: it reaches the hand only through Update, which the
// in-level screen calls every frame to keep the hand and the belt packs in step.
// Main thread only.
class BPI_Selectable : public Selectable {
public:
    BPI_Selectable() = default;
    ~BPI_Selectable() override = default;
    BPI_Selectable(const BPI_Selectable&) = delete;
    BPI_Selectable& operator=(const BPI_Selectable&) = delete;

    // Empty while nothing is carried.
    const std::string& GetName() const override;
    bool CanSelect(const SelectionPointerState&) override { return false; }
    float GetZ() override { return 0.0f; }
    // The item node's child: orientation, colour, scale and the picture.
    Tesk::SGxNodePtr GetNode() override;
    void OnSelect() override { mSelected = true; }
    void OnDeselect() override { mSelected = false; }
    // Dropped on nothing: the hand no longer holds it, so the next update sends it back to its
    // pack. A target that took the drop decides itself what becomes of the item.
    void DropOn(GameObj_SelectionManager& manager, Selectable* target) override;
    // Its own operation after the pointer-target ones; always empty.
    virtual const std::string& GetExtraName() const;

    // One frame. packs gives the carried item (GetTakenItem) and takes it back
    // (DropCarriedItems); hand takes a selectable (Select, refused while it carries another),
    // tells what it carries (GetSelected) and lets go (Deselect).
    template <class Packs, class Hand> void Update(float /*dt*/, Packs& packs, Hand& hand)
    {
        Tesk::BeltPackItemNodePtr carried = packs.GetTakenItem();
        if (carried == nullptr) {
            if (mItem != nullptr) {
                // Only a hand that holds this item lets go: a hand that refused it may carry a
                // game object of the player's. One that let it drop on nothing still holds it.
                if (hand.GetSelected() == this) {
                    hand.Deselect();
                }
                Forget();
            }
            mSelected = false;
        } else if (mItem == nullptr) {
            mItem = std::move(carried);
            hand.Select(this);
        } else if (!mSelected) {
            packs.DropCarriedItems();
        }
    }

    bool IsSelected() const { return mSelected; }
    const Tesk::BeltPackItemNodePtr& GetItem() const { return mItem; }

private:
    void Forget();

    Tesk::BeltPackItemNodePtr mItem;
    bool mSelected = false;
    mutable std::string mName; // "BeltPack." + the item's id, built on the first request
};
