#pragma once

#include "game/GAME/HookInterface.h"
#include "game/Inventory/BeltPackWidget.h"
#include "velk/core/Events.h"
#include "velk/framework/widgets/Widget.h"

#include <memory>
#include <string>
#include <vector>

namespace Tesk {

// The belt packs of the location being played: builds them from the "BP_" properties, restores
// their contents from the location's record, routes every GameEvent_BeltPack to the pack that must
// apply it, and filters the packs' clicks before the location's own hook sees them. A full-screen
// widget that lets every click outside the packs through. Main thread only, once set up.
class BeltPackWidgetManager : public Fw::Widget, public HookInterface, public Subscriber<GameEvent_BeltPack> {
public:
    BeltPackWidgetManager();
    ~BeltPackWidgetManager() override;

    // Builds the packs for the location; locationHook (may be null) gets the clicks the packs do
    // not handle. Called once.
    void SetupBeltPacks(HookInterface* locationHook, const std::string& locationName);
    // Routes an event: a birth without a pack goes to the first pack, any other event without one
    // to the pack that holds the item. May write the event's pack and delay back to the sender.
    void OnEvent(GameEvent_BeltPack& event) override;
    // Writes the packs' contents, queues and auto-hide choices into the profile.
    void SaveState();

    BeltPackItemNodePtr GetTakenItem() const;
    BeltPackItemNodePtr GetHoveredItem() const;
    // The first pack with a hovered or taken item; empty when none.
    std::shared_ptr<BeltPackWidget> FindActivePack() const;
    // Every pack puts the unit in the hand back.
    void DropCarriedItems();
    void AddSceneGroupsTo(SGxVecGroup& group) const;
    const std::vector<std::shared_ptr<BeltPackWidget>>& GetPacks() const { return mPacks; }

    bool SetDisabled(bool disabled) override;
    bool IsOpaqueAt(int x, int y) override;

    bool MouseHook(int x, int y, int button, int clicks, int sourceKind) override;
    std::string GetLocationName() const override { return mLocationName; }
    bool IsHoverBlocked(const Fw::Widget* asker) const override;

private:
    std::shared_ptr<BeltPackWidget> MakePack(int number);
    void RestoreNodeChanges(LocationRecord& record);

    HookInterface* mNextHook = nullptr; // the location's; not owned
    std::vector<std::shared_ptr<BeltPackWidget>> mPacks;
    std::string mLocationName;
    // The item nodes the packs were set up with; -1 before SetupBeltPacks, when the manager owns none.
    int mNodesGeneration = -1;
};

} // namespace Tesk
