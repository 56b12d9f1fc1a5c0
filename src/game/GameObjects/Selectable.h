#pragma once

#include "velk/_tesk/scene/SGxNode.h"
#include "velk/core/Color.h"
#include "velk/core/Geometry.h"

#include <string>

class GameObj_SelectionManager;
class Graphics;
struct SelectionPointerState;

// A thing inside a level that the pointer can hover, click, carry, drop, drag or capture: every
// clickable game object and every belt-pack item. The pointer controller of a board
// (GameObj_SelectionManager) and the hand (Selected_Obj) talk to it only through these operations;
// the thing itself decides what a click, a pick-up or a drop means.
//
// Positions are floats in board pixels (1024 x 768, origin top left); z is depth, a smaller z lies
// in front. Rectangles are left, top, width, height. Buttons are 0 left, 1 right, 2 middle.
// Main thread only.
class Selectable {
public:
    struct Position {
        float x = 0;
        float y = 0;
        float z = 0;
    };

    virtual ~Selectable() = default;

    virtual const std::string& GetName() const = 0;
    // Writes the tooltip for the pointer at (x, y) into text; leaves it untouched when none.
    virtual void GetTooltip(std::string& /*text*/, float /*x*/, float /*y*/) { }
    // -1: no preference.
    virtual int GetCursor() { return -1; }
    // A click on it; true when handled. While something is carried, true means the carried thing
    // may be dropped on it.
    virtual bool OnClick(GameObj_SelectionManager& /*manager*/, int /*button*/) { return false; }
    // True when it is enabled and the pointer (the state's position) lies over it. (Also known as
    // IsUnderPointer.)
    virtual bool CanSelect(const SelectionPointerState& state) = 0;
    virtual float GetZ() = 0;
    // The registrations of a controller are ordered by this z.
    virtual Position GetPos() { return {}; }
    // Whether a carried thing may show if it fits (the apply blink). (Also known as
    // AllowsApplyBlink.)
    virtual bool AcceptsItems() { return true; }
    // A capturer takes (captured true) or releases it; true when done.
    virtual bool SetCapturedBy(Selectable* /*captor*/, bool /*captured*/) { return false; }
    // The image node shown under the pointer while it is carried; null for none. (Also known as
    // GetDragNode.)
    virtual Tesk::SGxNodePtr GetNode() { return nullptr; }
    virtual Fw::TRect<int> GetRect() { return { -300, -300, 10, 10 }; }
    // Developer drawing of its hit area, moved by offset; onlyEnabled skips it while disabled.
    virtual void DrawDebug(Graphics& /*g*/, const Fw::TPoint<int>& /*offset*/, bool /*onlyEnabled*/) { }
    virtual void GetDebugText(std::string& text, Tesk::Color& /*colour*/) { text.clear(); }
    virtual void MouseEnter(GameObj_SelectionManager& /*manager*/) { }
    // The controller passes quiet = false.
    virtual void MouseLeave(GameObj_SelectionManager& /*manager*/, bool /*quiet*/) { }
    // It was taken into the hand.
    virtual void OnSelect() { }
    // It left the hand.
    virtual void OnDeselect() { }
    // Whether the carried thing of that name would apply to it at the state's pointer; a pure
    // query. (Also known as CanAcceptItem.)
    virtual bool TryApplyItem(const std::string& /*itemName*/, const SelectionPointerState& /*state*/)
    {
        return false;
    }
    // The carried thing was released over target (null: over nothing that took it).
    virtual void DropOn(GameObj_SelectionManager& /*manager*/, Selectable* /*target*/) { }
    virtual void SetPos(float /*x*/, float /*y*/, float /*z*/) { }
    // Drag hook of a pressed selectable: the pointer moved by (dx, dy).
    virtual void MoveBy(float /*dx*/, float /*dy*/) { }
    // The name of the selectable it rests on (holds captured); empty for none. (Also known as
    // GetDropTargetName.)
    virtual std::string GetCapturedName() { return {}; }
};
