#pragma once

#include "velk/core/GCRefable.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

class Graphics;
class Selectable;
class Selected_Obj;

// The pointer state of one controller, in board coordinates.
struct SelectionPointerState {
    // Registered selectables by their z at registration, largest first; equal z keep the order in
    // which they came. Not owned.
    using Registrations = std::multimap<float, Selectable*, std::greater<float>>;

    float x = -10; // (-10, -10) lies outside every board
    float y = -10;
    Selectable* hovered = nullptr;
    Selectable* pressed = nullptr;
    Registrations registered;
};

// The pointer controller of one board (a level, a container popup, the belt packs): keeps the
// board's selectables ordered by depth and turns pointer moves, presses and releases into hover,
// click, pick-up and drop calls on them. The carried thing lives in the hand (Selected_Obj) that
// the controller is attached to; one hand serves every board of a location.
//
// The smallest z under the pointer wins a hit; among equal z the one registered first. Main
// thread only; selectables called here may send events that reach the controller again.
class GameObj_SelectionManager : public Tesk::GCRefable {
public:
    GameObj_SelectionManager();
    // Leaves its hand.
    ~GameObj_SelectionManager() override;
    GameObj_SelectionManager(const GameObj_SelectionManager&) = delete;
    GameObj_SelectionManager& operator=(const GameObj_SelectionManager&) = delete;

    // Appends the controller to the hand's controllers (a previous hand is not told).
    void AttachToHand(Selected_Obj* hand);
    void Detach();
    Selected_Obj* GetHand() const { return mHand; }

    void AddSelectable(Selectable* selectable);
    // Forgets the first selectable of that name; a hovered one gets its mouse-leave first. False
    // when none is registered.
    bool RemoveSelectable(const std::string& name);
    Selectable* FindByName(const std::string& name) const;

    const SelectionPointerState& GetState() const { return *mState; }
    Selectable* GetHoveredIfEnabled() const { return mEnabled ? mState->hovered : nullptr; }
    // The hand's carried thing; null without a hand.
    Selectable* GetSelectedObject() const;
    void SetHovered(Selectable* selectable);
    // The selectable under the pointer with the smallest z, never the carried one.
    Selectable* HitTest() const;
    // Once per update step of the board: the hover and the hand's apply flag.
    void UpdateHover();

    // Points are in the board's parent coordinates; the offset turns them into board points.
    void MouseMove(float x, float y);
    // MouseMove, then the hover taken at that point at once: a press or a release that comes before
    // the board's next update step acts on what lies under the pointer, not on what the last step saw.
    void PointAt(float x, float y);
    void MouseDown();
    // The pointer, held down, moved to (x, y): the pressed selectable is dragged by the movement
    // since the previous pointer position, which becomes (x, y).
    void MouseDrag(float x, float y);
    // True when the release was taken (a click handled, or a carried thing dropped).
    bool MouseUp(float x, float y, int button);

    void SelectObject(Selectable* selectable);
    void DeselectObject();
    // Disables the controller, ends the hover and moves the pointer off the board.
    void Reset();
    // Developer mode only: every registered selectable draws its hit area.
    void DrawDebug(Graphics& g, bool onlyEnabled);
    // After a saved game was loaded: each selectable that held another captured takes it again.
    void RestoreCaptures();

    void SetEnabled(bool enabled) { mEnabled = enabled; }
    bool IsEnabled() const { return mEnabled; }
    void SetOffset(float x, float y)
    {
        mOffsetX = x;
        mOffsetY = y;
    }
    float GetOffsetX() const { return mOffsetX; }
    float GetOffsetY() const { return mOffsetY; }
    void SetName(const std::string& name) { mName = name; }
    const std::string& GetName() const { return mName; }

private:
    // Brings the name's index entry up to date with the registrations.
    void IndexName(const std::string& name);

    bool mEnabled = false;
    std::unique_ptr<SelectionPointerState> mState;
    // Registered names: the one selectable of that name, or null when several share it (they are
    // searched in registration order). Names do not change while registered.
    std::unordered_map<std::string, Selectable*> mByName;
    Selected_Obj* mHand = nullptr;
    float mOffsetX = 0;
    float mOffsetY = 0;
    std::string mName;
};
