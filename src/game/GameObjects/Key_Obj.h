#pragma once

#include "game/GAME/GameEvents.h"
#include "game/GameObjects/GameObjectKinds.h"
#include "velk/_tesk/scene/SGxSprite.h"

#include <map>
#include <set>
#include <string>
#include <vector>

// One slot of a key object's ring: it belongs to one accepted item (or to a set of interchangeable
// ones) and shows the item's outline until the item is put in, then the item itself.
struct KeyCircle {
    int state = 0; // 0 empty, 1 filled
    Tesk::SGxSpritePtr ring; // the slot's circle
    Tesk::SGxSpritePtr found; // the highlight of a filled slot; its picture is the slot's hit area
    Tesk::SGxSpritePtr outline; // the item's outline ("_b"), null picture when missing
    Tesk::SGxSpritePtr placed; // the item put in ("_bc"), null picture when missing
    std::set<std::string> names; // the item names the slot takes
};

// "KeyObj": an object completed by its items, which the player puts into a ring of circular slots
// drawn around it. The ring unfolds (grows, turns into place and fades in) while one of its items
// is in the hand or after a click has opened it, and folds away otherwise.
//
// A carried item dropped on the ring's centre goes into the first empty slot that takes it, dropped
// on a slot into that slot, dropped elsewhere on the object into the last empty slot that takes it.
//
// Positions are board pixels; angles of the ring in radians except the first slot's direction,
// which is in degrees clockwise from straight up. Built on the location-loading thread (which
// subscribes it to the carried-item events); everything else runs on the main thread.
class Key_Obj : public Collect_Obj, public Tesk::Subscriber<GameEvent_isSelected> {
public:
    struct Point {
        float x = 0;
        float y = 0;
    };

    Key_Obj();
    ~Key_Obj() override;

    // The ring's scale for an unfold value glow (0 folded .. 255 open): 0.35 .. 1.
    static float Unfold(float glow);

    // The completion test, then one step of the ring's unfold and of its pictures.
    void Update(float dt) override;
    // KeyCircles (the filled slots, ascending) and KeyIsOpened; indices outside the ring are
    // ignored when restoring.
    void SaveState(GameObjectRecord& record) const override;
    void LoadState(const GameObjectRecord& record) override;
    // "angle", "rad", "offset" and "step".
    void ReadGameObjectAttributes(
        const Fw::XMLElement& element, const StringTable* strings, const std::string& directory) override;
    // Builds the centre and one slot for every accepted item, folded and transparent.
    void LoadVisibility() override;
    // The hover glow shows only while the ring is not shown.
    bool IsGlowing() const override;
    // Developer mode only: done, and every accepted item done.
    void DebugKill() override;

    // Selectable
    // The object's tooltip; over a slot of the shown ring the slot item's tooltip (empty on a
    // difficulty other than 0). At exactly (0, 0) always the object's own.
    void GetTooltip(std::string& text, float x, float y) override;
    // Left button: with an empty hand opens or closes the ring and runs MouseClick; with an item
    // puts it into its slot (see the class comment). Other buttons: developer kill only.
    bool OnClick(GameObj_SelectionManager& manager, int button) override;
    // The shown ring's empty slots and centre count as the object; captures do not hide it.
    bool CanSelect(const SelectionPointerState& state) override;
    // Whether a click with that item at the pointer would fill a slot.
    bool TryApplyItem(const std::string& itemName, const SelectionPointerState& state) override;

    // The handlers of the object's other events stay visible beside this one.
    using Collect_Obj::OnEvent;
    // Item carried follows the event for the object's own items.
    void OnEvent(GameEvent_isSelected& event) override;

    // The ring centre: the object's position plus the offset.
    Point GetCentre();
    // Where slot index lies for an unfold value glow.
    Point GetSlotPosition(int index, float glow);
    // Opened or carrying, and visible, enabled and not done.
    bool IsShown() const;
    bool HitsCentre(float x, float y);
    bool HitsSlot(int index, float x, float y);
    // The slot a click with item at (x, y) fills; -1 for none.
    int FindSlot(const std::string& item, float x, float y);

    // Item full name -> the picture path of the item in its slot, for items given with a "path"
    // (Objects/Object): each of them fits the slot of any other.
    std::map<std::string, std::string> mItemImages;
    int mAngle = 30; // degrees
    Point mOffset;
    float mStep = 0.71f; // radians between neighbouring slots
    int mRad = 103; // pixels
    float mGlow = 0; // 0 .. 255: how far the ring has unfolded, and its alpha
    std::vector<KeyCircle> mCircles; // one per accepted item, in list order
    Tesk::SGxSpritePtr mCentre; // null until LoadVisibility
    bool mOpened = false;
    bool mItemCarried = false;
};
