/*
 * Keeps the widget tree: ordered child lists, attachment to a manager, invalidation, and the walks
 * that tick, advance, draw and hit-test. The children form a circular list whose head, mChildren,
 * is not a widget, with the bottom one first; drawing follows that order and hit-testing runs
 * against it. Attaching and detaching pass through the whole subtree and tell each widget. The
 * walks carry mode flags down, let each node alter them for its subtree, and switch to the other
 * flag word at the manager's modal base. Tick and advance walks share one iterator per container,
 * which unlinking a child corrects.
 */
#include "velk/framework/widgets/WidgetContainer.h"

#include "sqwrap/Host.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/widgets/Widget.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <algorithm>

namespace Fw {

namespace {

// node must belong to a child. The list head is not inside a Widget, so callers compare against
// &mChildren first.
Widget* ChildAt(Tesk::DLinkedBase* node)
{
    return Tesk::DLinked<Widget>::FromNode(node);
}

Tesk::DLinkedBase& NodeOf(Widget* w)
{
    return Tesk::DLinked<Widget>::NodeOf(*w);
}

} // namespace

WidgetContainer::~WidgetContainer()
{
    // Scripts that kept this container (or the widget it is the base of: the same address) get a
    // script error from now on instead of reaching freed memory.
    Sqwrap::ForgetWrappedObject(this);
    while (Widget* child = FirstChild()) {
        child->mParent = nullptr;
        UnlinkChild(child);
    }
}

bool WidgetContainer::Intersects(const WidgetContainer& other) const
{
    const TRect<int> a = GetRect();
    const TRect<int> b = other.GetRect();
    return a.mX < b.mX + b.mWidth && b.mX < a.mX + a.mWidth && a.mY < b.mY + b.mHeight
        && b.mY < a.mY + a.mHeight;
}

Widget* WidgetContainer::FirstChild() const
{
    // An empty list has its head linked to itself, so reaching the head means there is no child.
    return mChildren.next == &mChildren ? nullptr : ChildAt(mChildren.next);
}

Widget* WidgetContainer::LastChild() const
{
    return mChildren.prev == &mChildren ? nullptr : ChildAt(mChildren.prev);
}

Widget* WidgetContainer::NextChild(const Widget* child) const
{
    Tesk::DLinkedBase* next = NodeOf(const_cast<Widget*>(child)).next;
    return next == &mChildren ? nullptr : ChildAt(next);
}

Widget* WidgetContainer::PrevChild(const Widget* child) const
{
    Tesk::DLinkedBase* prev = NodeOf(const_cast<Widget*>(child)).prev;
    return prev == &mChildren ? nullptr : ChildAt(prev);
}

void WidgetContainer::InsertOrdered(Widget* w, Tesk::DLinkedBase* start)
{
    // Searches forward from start for a place at or before a child of equal order, and failing
    // that backward for the nearest child of equal or lower order. With orders 0, 0, 5 and a new
    // 0, starting at the first child puts it at the bottom, while starting at the head skips the
    // first loop and puts it just above the second 0. A new 3 started at the first child stops at
    // 5, then goes after the second 0.
    const int order = w->mOrder;
    Tesk::DLinkedBase* node = start;
    for (; node != &mChildren; node = node->next) {
        const int other = ChildAt(node)->mOrder;
        if (other < order)
            continue;
        if (node == mChildren.next || other == order) {
            node->InsertBefore(NodeOf(w));
            return;
        }
        break;
    }
    // When the first loop ran to the head, or started there, prev is the last child, so the scan
    // covers the list from the top.
    for (node = node->prev; node != &mChildren; node = node->prev) {
        if (ChildAt(node)->mOrder <= order) {
            node->InsertAfter(NodeOf(w));
            return;
        }
    }
    // Reached when the list is empty or no child below the stopping point has an equal or lower
    // order; w becomes the bottom child.
    mChildren.InsertAfter(NodeOf(w));
}

void WidgetContainer::UnlinkChild(Widget* w)
{
    Tesk::DLinkedBase& node = NodeOf(w);
    // The flag tells WalkChildren that the iterator already stands on the next child. Without it
    // the walk would step once more and skip a sibling.
    if (mTickIterator == &node) {
        mTickIterator = node.next;
        mTickIteratorMoved = true;
    }
    node.Unlink();
}

void WidgetContainer::AddChild(Widget* w)
{
    // mOrder is read only while inserting, so it has to be set before this call; changing it later
    // does not re-sort the list.
    InsertOrdered(w, &mChildren);
    w->mManager = mManager;
    w->mParent = this;
    if (mManager) {
        // Both links are set by now: attach handlers can use the manager, and InvalidateFull needs
        // mParent to reach the siblings.
        w->OnAttachedToManager(mManager);
        w->InvalidateFull();
        mManager->RefreshMouseOver();
    }
}

void WidgetContainer::RemoveChild(Widget* w)
{
    w->mParent = nullptr;
    DetachFromManager(w);
    UnlinkChild(w);
}

bool WidgetContainer::IsParentOf(const Widget* w) const
{
    return w && w->mParent == this;
}

void WidgetContainer::DetachFromManager(Widget* w)
{
    WidgetManager* manager = w->mManager;
    if (!manager)
        return;
    if (manager->mCaptureWidget == w)
        manager->mCaptureWidget = nullptr;
    w->Invalidate();
    // Descendants are detached before w itself, so w's own notification finds them already gone.
    // The next sibling is read from child after its detachment, so a detach handler must not
    // unlink or delete that child.
    for (Widget* child = w->FirstChild(); child; child = w->NextChild(child))
        DetachFromManager(child);
    manager->ForgetWidget(w);
    if (manager->mFirstTabStop == w)
        manager->mFirstTabStop = nullptr;
    w->OnDetachedFromManager(manager);
    // Cleared last, so that handlers called above still see the manager through the widget.
    w->mManager = nullptr;
}

void WidgetContainer::RemoveAllChildren(bool destroy, bool recursive)
{
    while (Widget* child = FirstChild()) {
        RemoveChild(child);
        // With destroy but without recursive, the grandchildren survive: the child's destructor
        // only lets go of them.
        if (recursive)
            child->RemoveAllChildren(destroy, recursive);
        if (destroy)
            delete child;
    }
}

bool WidgetContainer::FindDrawnFirst(const Widget* a, const Widget* b, bool& aFirst) const
{
    for (Widget* child = FirstChild(); child; child = NextChild(child)) {
        // A widget is met before its descendants, so a parent counts as drawn before them. The
        // search ends at the first match without looking for the other widget.
        if (child == a || child == b) {
            aFirst = child == a;
            return true;
        }
        if (child->FindDrawnFirst(a, b, aFirst))
            return true;
    }
    return false;
}

bool WidgetContainer::IsDrawnBefore(const Widget* a, const Widget* b) const
{
    bool aFirst = false;
    return FindDrawnFirst(a, b, aFirst) && aFirst;
}

void WidgetContainer::InvalidateAll()
{
    mDirty = true;
    for (Widget* child = FirstChild(); child; child = NextChild(child))
        child->mDirty = true;
}

void WidgetContainer::MoveChild(Widget* w, MoveStart start, Widget* ref)
{
    // The comparison relies on Ref and AfterRef being the last enumerators. A null w or ref fails
    // IsParentOf, so it ends here too.
    if (!IsParentOf(w) || (start >= MoveStart::Ref && (!IsParentOf(ref) || ref == w)))
        return;
    // Unlinking comes before the start is chosen; otherwise mChildren.next or the node after ref
    // could be w itself.
    UnlinkChild(w);
    Tesk::DLinkedBase* node = &mChildren;
    if (start == MoveStart::First)
        node = mChildren.next;
    else if (start == MoveStart::Ref)
        node = &NodeOf(ref);
    else if (start == MoveStart::AfterRef)
        node = NodeOf(ref).next;
    InsertOrdered(w, node);
    w->OnZOrderChanged();
}

void WidgetContainer::MoveChildToFront(Widget* w)
{
    MoveChild(w, MoveStart::End, nullptr);
}

void WidgetContainer::MoveChildToBack(Widget* w)
{
    MoveChild(w, MoveStart::First, nullptr);
}

void WidgetContainer::MoveChildBehind(Widget* w, Widget* ref)
{
    MoveChild(w, MoveStart::Ref, ref);
}

void WidgetContainer::MoveChildInFrontOf(Widget* w, Widget* ref)
{
    MoveChild(w, MoveStart::AfterRef, ref);
}

TPoint<int> WidgetContainer::GetScreenPos() const
{
    if (!mParent)
        return { mX, mY };
    const TPoint<int> parent = mParent->GetScreenPos();
    return { parent.mX + mX, parent.mY + mY };
}

void WidgetContainer::InvalidateChild(Widget* child)
{
    // Besides saving work, this ends the mutual recursion with InvalidateChildFull, since a dirty
    // child is not processed again.
    if (child->mDirty)
        return;
    mDirty = true;
    child->mDirty = true;
    if (mParent)
        return;
    if (child->mTranslucent) {
        InvalidateChildFull(child);
        return;
    }
    // Siblings drawn later would be painted over by the child, so they are redrawn too, and each
    // one spreads to what overlaps it in turn.
    for (Widget* above = NextChild(child); above; above = NextChild(above)) {
        if (above->mVisible && above->Intersects(*child))
            InvalidateChild(above);
    }
}

void WidgetContainer::InvalidateChildFull(Widget* child)
{
    mDirty = true;
    child->mDirty = true;
    if (mParent)
        return;
    // The part of the child inside this node: a solid sibling below that covers it all hides
    // everything further down.
    const int left = std::max(child->mX, 0);
    const int top = std::max(child->mY, 0);
    // The -1 turns the exclusive edge into the last pixel inside, which Contains can test. A child
    // at x = -5 with width 20 in a node 100 wide gives left 0 and right 14.
    const int right = std::min(child->mX + child->mWidth, mWidth) - 1;
    const int bottom = std::min(child->mY + child->mHeight, mHeight) - 1;
    for (Widget* below = PrevChild(child); below; below = PrevChild(below)) {
        if (!below->mVisible)
            continue;
        // Two opposite corners are enough to prove that a rectangle covers the whole area. A
        // see-through or translucent sibling cannot end the search, because what lies under it
        // still shows.
        if (!below->mSeeThrough && !below->mTranslucent && below->Contains(left, top)
            && below->Contains(right, bottom)) {
            below->Invalidate();
            break;
        }
        if (below->Intersects(*child))
            InvalidateChild(below);
    }
    // The loop starts at the child itself, which is already dirty, so that call returns at once
    // and only the siblings above are affected.
    for (Widget* above = child; above; above = NextChild(above)) {
        if (above->mVisible && above->Intersects(*child))
            InvalidateChild(above);
    }
}

void WidgetContainer::OnAttachedToManager(WidgetManager* manager)
{
    for (Widget* child = FirstChild(); child; child = NextChild(child)) {
        child->mManager = manager;
        // This call carries the attachment further down, so an override must call the base version
        // or its own children stay without a manager.
        child->OnAttachedToManager(manager);
        child->Invalidate();
    }
}

void WidgetContainer::OnDetachedFromManager(WidgetManager* manager)
{
    // The children have already been detached, each told once, by DetachFromManager.
    if (manager->mPopupWidget == this)
        manager->mPopupWidget = nullptr;
}

void WidgetContainer::Tick()
{
    ++mTickCount;
}

template <class Walk> void WidgetContainer::WalkChildren(ModeFlagsRecord& flags, Walk&& walk)
{
    // The iterator is a member so that UnlinkChild can move it. If A, B, C are walked and A
    // removes itself, the iterator already points at B. A second walk of the same container must
    // not start inside walk, as both would share it.
    for (mTickIterator = mChildren.next; mTickIterator != &mChildren;) {
        mTickIteratorMoved = false;
        Widget* child = ChildAt(mTickIterator);
        if (mManager && child == mManager->mModalBase)
            flags.isAbove = true;
        walk(child);
        if (!mTickIteratorMoved)
            mTickIterator = mTickIterator->next;
    }
}

void WidgetContainer::TickTree(ModeFlagsRecord& flags)
{
    const int above = flags.aboveFlags;
    const int below = flags.belowFlags;
    // Both words are adjusted because the modal base may turn up inside this subtree. Removal wins
    // over addition: word 21 with add 2 and remove 4 becomes 19.
    flags.aboveFlags = ApplyOverrides(above);
    flags.belowFlags = ApplyOverrides(below);
    if (flags.InForce() & WidgetFlagDirty)
        mDirty = true;
    if (mManager) {
        // A child reinserted further along during a walk can be met twice; comparing the manager's
        // count keeps its Tick to one per round.
        if ((flags.InForce() & WidgetFlagTick) && mManager->mTickCount != mLastManagerTick) {
            mLastManagerTick = mManager->mTickCount;
            Tick();
        }
        WalkChildren(flags, [&](Widget* child) { child->TickTree(flags); });
    }
    // The words are restored for the siblings, but isAbove is not, so a modal base met in this
    // subtree also counts for nodes visited later.
    flags.aboveFlags = above;
    flags.belowFlags = below;
}

void WidgetContainer::AdvanceTree(ModeFlagsRecord& flags, float units)
{
    const int above = flags.aboveFlags;
    const int below = flags.belowFlags;
    flags.aboveFlags = ApplyOverrides(above);
    flags.belowFlags = ApplyOverrides(below);
    if (flags.InForce() & WidgetFlagTick)
        Advance(units);
    // Unlike the tick walk, this one also descends when there is no manager.
    WalkChildren(flags, [&](Widget* child) { child->AdvanceTree(flags, units); });
    flags.aboveFlags = above;
    flags.belowFlags = below;
}

void WidgetContainer::DrawTree(ModeFlagsRecord& flags, Graphics& g)
{
    const int above = flags.aboveFlags;
    const int below = flags.belowFlags;
    flags.aboveFlags = ApplyOverrides(above);
    flags.belowFlags = ApplyOverrides(below);
    Graphics placed(g);
    placed.SetOrigin({ mX, mY });
    if (mClipToBounds && (flags.InForce() & WidgetFlagClip))
        placed.ClipRect({ mX, mY, mWidth, mHeight });
    if (flags.InForce() & WidgetFlagDraw) {
        // Draw works on its own copy, so the context handed to the children does not carry its
        // changes.
        Graphics own(placed);
        Draw(own);
    }
    // This loop steps through the child's own links, not the corrected iterator, so a child must
    // stay listed while it is drawn.
    for (Widget* child = FirstChild(); child; child = NextChild(child)) {
        if (!child->mVisible)
            continue;
        if (mManager && child == mManager->mModalBase)
            flags.isAbove = true;
        {
            Graphics childContext(placed);
            child->DrawTree(flags, childContext);
        }
        // The dirty flag does not decide whether a child is drawn; it is only reset here, which
        // lets the next InvalidateChild take effect.
        child->mDirty = false;
    }
    flags.aboveFlags = above;
    flags.belowFlags = below;
}

void WidgetContainer::BroadcastSysColorChange()
{
    OnSysColorChange();
    for (Widget* child = FirstChild(); child; child = NextChild(child))
        child->BroadcastSysColorChange();
}

Widget* WidgetContainer::FindChildById(int id) const
{
    for (Widget* child = FirstChild(); child; child = NextChild(child)) {
        // Ids need not be unique; the first match in depth-first order wins.
        if (child->mId == id)
            return child;
        if (Widget* found = child->FindChildById(id))
            return found;
    }
    return nullptr;
}

Widget* WidgetContainer::GetWidgetAtHelper(int x, int y, int flags, bool& found, int& outX, int& outY)
{
    flags = ApplyOverrides(flags);
    bool belowModal = false;
    for (Widget* child = LastChild(); child; child = PrevChild(child)) {
        int childFlags = (flags | child->mFlagsAdd) & ~child->mFlagsRemove;
        // belowModal is set after this test, so the modal base keeps its own flags and the
        // restriction begins with the next sibling down. It is only set with a manager present, so
        // mManager is not null here.
        if (belowModal)
            childFlags = (childFlags | mManager->mBelowModalAdd) & ~mManager->mBelowModalRemove;
        else if (mManager && child == mManager->mModalBase)
            belowModal = true;
        if (!(childFlags & WidgetFlagMouse) || !child->mVisible)
            continue;
        const int localX = x - child->mX;
        const int localY = y - child->mY;
        bool foundInside = false;
        Widget* hit = child->GetWidgetAtHelper(localX, localY, childFlags, foundInside, outX, outY);
        // A null hit with foundInside set means a descendant's rectangle held the point but let it
        // through; the search still ends, and lower siblings are not tried.
        if (hit || foundInside) {
            found = foundInside;
            return hit;
        }
        // The inset rectangle is in this node's coordinates, so it is compared with x and y, while
        // IsOpaqueAt takes the local point.
        const TRect<int> inset = child->GetInsetRect();
        if (child->mHitTestable && x >= inset.mX && x < inset.mX + inset.mWidth && y >= inset.mY
            && y < inset.mY + inset.mHeight) {
            // Stays set even when the child is not opaque here. The loop then tries lower
            // siblings, and if none is hit the caller gets null with found true.
            found = true;
            if (child->IsOpaqueAt(localX, localY)) {
                outX = localX;
                outY = localY;
                return child;
            }
        }
    }
    return nullptr;
}

} // namespace Fw
