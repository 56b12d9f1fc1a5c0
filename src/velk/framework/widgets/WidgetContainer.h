#pragma once

#include "velk/core/DLinked.h"
#include "velk/core/Geometry.h"

class Graphics;

namespace Fw {

class Widget;
class WidgetManager;

// Mode flags: a bit set that the tree walks pass down and that each node may change for itself
// and its subtree (mFlagsAdd, mFlagsRemove).
enum WidgetModeFlags : int {
    WidgetFlagTick = 1, // Tick and Advance run
    WidgetFlagDirty = 2, // set dirty on every tick
    WidgetFlagDraw = 4, // Draw runs
    WidgetFlagClip = 8, // drawing is clipped to the node's rectangle (with mClipToBounds)
    WidgetFlagMouse = 16, // found under the mouse
    WidgetFlagKeyboard = 32, // part of the default set; nothing tests it
};

// The flags a walk carries: the words for the widgets at or after the manager's modal base widget
// (above) and for those before it (below). isAbove tells which word is in force; once a walk
// passes the modal base it stays set for the later siblings.
struct ModeFlagsRecord {
    int aboveFlags = 0;
    int belowFlags = 0;
    bool isAbove = true;

    int InForce() const { return isAbove ? aboveFlags : belowFlags; }
};

// A node of the widget tree: an ordered list of child widgets, a rectangle in the parent's
// coordinates, links to the parent and to the manager of the attached tree, and the walks that
// tick, advance, draw, hit-test and invalidate the tree. The widget manager is a container; every
// widget is one too.
//
// A container does not own its children: whoever created a child destroys it (or
// RemoveAllChildren with delete). Main thread only.
class WidgetContainer {
public:
    WidgetContainer() = default;
    WidgetContainer(const WidgetContainer&) = delete;
    WidgetContainer& operator=(const WidgetContainer&) = delete;
    // Lets go of the children still listed (they are not destroyed): their parent link is cleared,
    // so that a child destroyed later does not reach back into this node.
    virtual ~WidgetContainer();

    virtual TRect<int> GetRect() const { return { mX, mY, mWidth, mHeight }; }
    // True when the rectangles overlap; touching edges do not count.
    virtual bool Intersects(const WidgetContainer& other) const;
    // Inserts w after the children of equal or lower order and attaches it to this node's manager.
    // w must not have another parent.
    virtual void AddChild(Widget* w);
    // w must be a child of this node. Detaches it (and its subtree) from the manager.
    virtual void RemoveChild(Widget* w);
    virtual bool IsParentOf(const Widget* w) const;
    // Called for every widget that leaves the tree or becomes disabled; the manager forgets its
    // references to it.
    virtual void ForgetWidget(Widget*) { }
    // Removes every child, first to last; recursive: their children too; destroy: deletes them.
    virtual void RemoveAllChildren(bool destroy, bool recursive);
    virtual void SetFocusWidget(Widget*) { }
    // Depth-first in child order: true when a is met before b.
    virtual bool IsDrawnBefore(const Widget* a, const Widget* b) const;
    // This node and every direct child dirty.
    virtual void InvalidateAll();
    // Moves w among its siblings: on top of those of its order or lower, below those of its order
    // or higher, just behind ref, just in front of ref; the order values have the last word.
    virtual void MoveChildToFront(Widget* w);
    virtual void MoveChildToBack(Widget* w);
    virtual void MoveChildBehind(Widget* w, Widget* ref);
    virtual void MoveChildInFrontOf(Widget* w, Widget* ref);
    // The position on the logical screen: (mX, mY) plus the parent's screen position.
    virtual TPoint<int> GetScreenPos() const;
    virtual void InvalidateChildFull(Widget* child);
    virtual void InvalidateChild(Widget* child);
    // The node entered the manager's tree: the children are attached and told in turn.
    virtual void OnAttachedToManager(WidgetManager* manager);
    // The node left the manager's tree (its children were detached and told before it); a node
    // that was the popup widget stops being it.
    virtual void OnDetachedFromManager(WidgetManager* manager);
    virtual void Tick();
    // The tick walk: Tick (at most once per manager tick) and the children's walks.
    virtual void TickTree(ModeFlagsRecord& flags);
    // units: the elapsed time in units of 10 ms.
    virtual void Advance(float) { }
    virtual void AdvanceTree(ModeFlagsRecord& flags, float units);
    virtual void Draw(Graphics&) { }
    // Draws this node translated to its place, then its visible children bottom first.
    virtual void DrawTree(ModeFlagsRecord& flags, Graphics& g);
    virtual void BroadcastSysColorChange();
    virtual void OnSysColorChange() { }

    // Depth-first through the subtree, each child before its own subtree; null when none.
    Widget* FindChildById(int id) const;
    // The widget under (x, y), in this node's coordinates: the topmost visible, hit-testable
    // widget with the mouse flag whose inset rectangle holds the point and that is opaque there.
    // found is set when a widget's rectangle held the point even though it let the hit through; a
    // child whose own search comes back found ends the search. (outX, outY) receive the point in
    // the returned widget's coordinates.
    Widget* GetWidgetAtHelper(int x, int y, int flags, bool& found, int& outX, int& outY);

    Widget* FirstChild() const;
    Widget* LastChild() const;
    // The sibling after (above) or before (below) child; null at the ends.
    Widget* NextChild(const Widget* child) const;
    Widget* PrevChild(const Widget* child) const;

    WidgetManager* mManager = nullptr; // the manager points to itself
    WidgetContainer* mParent = nullptr;
    int mLastManagerTick = 0;
    int mTickCount = 0;
    bool mDirty = false;
    int mX = 0;
    int mY = 0;
    int mWidth = 0;
    int mHeight = 0;
    bool mTranslucent = false; // drawn with alpha: invalidating it invalidates what lies below
    bool mClipToBounds = true;
    int mFlagsAdd = 0;
    int mFlagsRemove = 0;
    int mOrder = 0;

protected:
    // Detaches w and its subtree from the manager: capture, hover, press and focus are dropped
    // with their notifications. Nothing when w has no manager.
    void DetachFromManager(Widget* w);

private:
    // Inserts w among the children, searching from start (a child, or the list head for the end).
    void InsertOrdered(Widget* w, Tesk::DLinkedBase* start);
    // Unlinks w; a walk that stood on it goes on from its next sibling.
    void UnlinkChild(Widget* w);
    // Where a move starts its ordered insertion: the end, the first child, ref, the child after ref.
    enum class MoveStart { End, First, Ref, AfterRef };
    // Unlinks w and reinserts it; nothing unless w (and ref, for the last two) are children.
    void MoveChild(Widget* w, MoveStart start, Widget* ref);
    // Runs walk on each child, safe against children removed or moved during their own walk.
    template <class Walk> void WalkChildren(ModeFlagsRecord& flags, Walk&& walk);
    bool FindDrawnFirst(const Widget* a, const Widget* b, bool& aFirst) const;
    int ApplyOverrides(int word) const { return (word | mFlagsAdd) & ~mFlagsRemove; }

    Tesk::DLinkedBase mChildren; // list head; children in ascending mOrder, bottom first
    Tesk::DLinkedBase* mTickIterator = &mChildren; // the child a tick or advance walk visits
    bool mTickIteratorMoved = false;
};

} // namespace Fw
