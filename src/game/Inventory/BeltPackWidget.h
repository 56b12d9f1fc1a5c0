#pragma once

#include "game/InLevel/CMovingWidget.h"
#include "game/Inventory/ItemsSlots.h"
#include "game/Profile/LocationRecord.h"
#include "game/Profile/PendingEvents.h"
#include "velk/_tesk/scene/SGxWidget.h"
#include "velk/framework/image/Image.h"
#include "velk/framework/widgets/ButtonListener.h"

#include <deque>
#include <string>
#include <vector>

class HookInterface;
namespace Fw {
class ButtonWidget;
}

namespace Tesk {

// One belt pack: a strip of item slots that follows what the location's working list gives to its
// pack number (new items appear and fly in, used ones vanish, counts follow), shows the unit
// counts, slides away when auto-hide is on and nothing needs it, and lets the player take an item
// into the hand. Main thread only.
class BeltPackWidget : public SGxWidget<CMovingWidget>, public Fw::ButtonListener {
public:
    // The pack's scene group (the units in flight and the particle effects, drawn by the HUD) and
    // its slots.
    class Impl : public SGxGroup, public ItemsSlots {
    public:
        explicit Impl(const BeltPackGeometry& geometry);

        // The item nodes of the running animations of every slot that holds units, then the
        // particle group.
        void ForEachChild(SGxVisitor& visitor) override;
        // A merge that starts releases its slots from the hand and from hovering.
        bool CheckMerge() override;
    };

    // A counter drawn under a slot.
    struct Counter {
        int slot;
        std::string text;
    };

    static constexpr int kLockButtonIdBase = 40;
    // The action of GameEvent_BeltPack by which the hint asks the pack holding an item to show
    // itself; the answer is the event's delay. Never queued or saved.
    static constexpr std::int32_t kRevealAction = 0;

    BeltPackWidget(HookInterface* managerHook, int packNumber, const BeltPackGeometry& geometry);
    ~BeltPackWidget() override;

    // The button that switches auto-hide: the lock image while auto-hide is off, the unlock image
    // while it is on; centred on pos inside the pack.
    void CreateLockButton(Fw::ImagePtr lockImage, Fw::ImagePtr unlockImage, Fw::TPoint<int> pos);
    void SetAutoHide(bool on);
    bool IsAutoHide() const { return mAutoHide; }
    void SetHidingDelay(float seconds) { mHidingDelay = seconds; }
    // The background, drawn at offset; also the pack's hit mask.
    void SetBackImage(Fw::ImagePtr image, Fw::TPoint<int> offset);

    // The slot's place on the screen (x, y, depth); the zero vector for no slot.
    Vector3 GetSlotPosition(int slot) const;
    BeltPackItemNodePtr GetSlotNode(int slot) const;
    BeltPackItemNodePtr GetTakenNode() const;
    BeltPackItemNodePtr GetHoveredNode() const;
    bool HasTakenItem() const { return mImpl->takenSlot != -1; }
    bool HasHoveredItem() const { return mImpl->hoveredSlot != -1; }

    // An event the manager routed here: the hint's reveal request is answered in its delay (the
    // seconds until the pack is shown); other events are applied now or queued for their delay.
    void ReceiveEvent(GameEvent_BeltPack& event);
    // Gives an item birth, lets it die, plays an animation of it or shows or hides a sub-group.
    void ApplyEvent(const GameEvent_BeltPack& event);

    // The location whose working list the pack follows; its delayed and animation events come
    // back from the location's record.
    void SetLocation(const std::string& locationName);
    // Writes the queued events, the animation events and the node changes into the record.
    void SaveState();
    // Keeps a sub-group change of an item node; a change back to the file's state is forgotten.
    void RecordNodeChange(int item, const std::string& subGroup, bool show);
    void AddNodeChange(const BeltPackNodeChange& change) { mNodeChanges.push_back(change); }

    // Takes a unit of the slot into the hand (-1: puts the unit in the hand back), with the item's
    // taken or dropped sound and its "Selected" or "Normal" look.
    void TakeSlot(int slot);
    // Makes the slot the hovered one (-1: none); a newly hovered item that is not in the hand
    // plays the hover sound.
    void SetHoveredSlot(int slot);
    // Plays an item's sound, panned by the pointer: "NO" is silent; any other file name is the
    // sound "./sounds/<fileName>"; the empty name, or a file that does not load, plays the sound
    // resource resourceId (nothing for an empty or unknown id).
    void PlayItemSound(const std::string& resourceId, const std::string& fileName);

    // The counters of the drawn slots: units present, and "/" and the item's count when that is
    // above 1; none for a single unit of a single-piece item.
    std::vector<Counter> GetCounters() const;
    static std::string CounterText(int present, int need);

    Impl& GetImpl() const { return *mImpl; }
    int GetPackNumber() const { return mPackNumber; }
    const std::string& GetLocationName() const { return mLocationName; }
    const std::deque<GameEvent_BeltPack>& GetDelayedEvents() const { return mDelayedEvents; }
    const std::deque<GameEvent_BeltPack>& GetAnimationEvents() const { return mAnimationEvents; }
    const std::vector<BeltPackNodeChange>& GetNodeChanges() const { return mNodeChanges; }
    float GetHoldOpenTime() const { return mHoldOpen; }
    float GetForceHideTime() const { return mForceHide; }
    Fw::ButtonWidget* GetLockButton() const { return mLockButton; }

    void Advance(float units) override;
    void Draw(Graphics& g) override;
    void SetBounds(int x, int y, int w, int h) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void OnMouseMove(int x, int y) override;
    void MouseUp(int x, int y, int button, int clicks) override;
    bool IsOpaqueAt(int x, int y) override;
    void ButtonDepress(int id) override;
    // The resting items of the drawn slots, in pack coordinates.
    void AcceptScene(SGxVisitor& visitor) override;

private:
    // Brings the slots into line with the working list of the pack's location.
    void FollowWorkingList(const LocationRecord& record, bool firstFill);
    void RemoveSlot(int slot);
    void AppendSlot(const BeltPackItemEntry& entry, bool firstFill);
    void AnimateItem(const GameEvent_BeltPack& event);
    // Items linked to a level object act on it: the pointer leaving or entering such an item's
    // slot sends that object a leave or an enter, the leave first.
    void SendVirtualHover();
    // The slot holding the item of that id, -1 when none.
    int FindSlot(const std::string& id) const;

    std::vector<BeltPackNodeChange> mNodeChanges;
    float mHidingDelay = 0;
    boost::intrusive_ptr<Impl> mImpl;
    HookInterface* mManagerHook; // not owned
    Fw::ImagePtr mBackImage;
    Fw::TPoint<int> mBackOffset;
    std::deque<GameEvent_BeltPack> mDelayedEvents;
    std::deque<GameEvent_BeltPack> mAnimationEvents;
    std::string mLocationName;
    int mEnteredItem = -1; // the hovered item as the virtual events last told it
    int mPackNumber;
    int mNodesGeneration; // the item nodes the pack was built with
    bool mAutoHide = false;
    Fw::ButtonWidget* mLockButton = nullptr; // owned; a child widget
    Fw::ImagePtr mLockImage;
    Fw::ImagePtr mUnlockImage;
    float mHoldOpen = 0; // seconds the pack stays shown
    float mForceHide = 0; // seconds the pointer does not keep the pack shown
};

} // namespace Tesk
