/*
 * Routes mouse, keyboard and window events into a tree of widgets, and ticks, advances and draws
 * that tree from its root. A press first passes JudgePress, then TrackMouse settles the hover,
 * GetWidgetAt picks the target, and mDownWidget with mHeldButtons ties later drags and releases to
 * that target. Widget callbacks can call back into the manager, so a pointer such as mHoverWidget
 * or mFocusHolder is cleared before its widget hears of the loss. Click timing runs in a fixed
 * order: a Note call raises a flag, NoteFramePresented stamps it with the clock, and JudgePress
 * compares presses with that stamp.
 */
#include "velk/framework/widgets/WidgetManager.h"

#include "platform/Clock.h"
#include "velk/core/Debug.h"
#include "velk/framework/app/AppBase.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/widgets/Widget.h"

#include <cstdlib>

namespace Fw {

namespace {

// Bits of the held-button words and the codes of their mouse-ups, in release order.
constexpr int kButtonBits[3] = { 1, 2, 4 };
constexpr int kButtonCodes[3] = { ClickLeft, ClickRight, ClickMiddle };

// Negative codes give the right button's bit, ClickMiddle gives 4, and every other code, zero
// included, counts as left.
int ButtonBit(int code)
{
    return code < 0 ? 2 : code == ClickMiddle ? 4 : 1;
}

// Clears the back pointer through the whole subtree, depth first, because widgets may outlive the
// manager and would otherwise keep a dangling mManager.
void ForgetManager(WidgetContainer& node)
{
    for (Widget* child = node.FirstChild(); child; child = node.NextChild(child)) {
        child->mManager = nullptr;
        ForgetManager(*child);
    }
}

} // namespace

WidgetManager::WidgetManager(AppBase* app)
    : mApp(app)
{
    // The root belongs to itself, so checks such as the one in SetFocusWidget treat it like an
    // attached widget.
    mManager = this;
}

WidgetManager::~WidgetManager()
{
    ForgetManager(*this);
}

void WidgetManager::AddChild(Widget* w)
{
    WidgetContainer::AddChild(w);
    NoteScreenChanged();
}

void WidgetManager::RemoveChild(Widget* w)
{
    // The capture is dropped silently here; ForgetWidget and SetCaptureWidget are the paths that
    // call OnMouseCaptureLost.
    if (mCaptureWidget == w)
        mCaptureWidget = nullptr;
    WidgetContainer::RemoveChild(w);
    NoteScreenChanged();
}

void WidgetManager::NoteScreenChanged()
{
    mUnseenChange = true;
}

void WidgetManager::NoteTextReplaced()
{
    mUnseenText = true;
}

void WidgetManager::NoteFramePresented()
{
    // A frame that shows nothing new must leave the stamps alone, or every frame would restart the
    // reaction time and presses would keep being refused.
    if (!mUnseenChange && !mUnseenText)
        return;
    // A change shown while the one before was still settling settles from now.
    const std::uint32_t now = Plat::NowMs();
    // Only a screen change makes first presses wait; a replaced text merely cuts the trains
    // already running.
    if (mUnseenChange) {
        mSettling = true;
        mShownAt = now;
    }
    mTrainsCut = true;
    mTrainsCutAt = now;
    mUnseenChange = false;
    mUnseenText = false;
}

void WidgetManager::BeginInput(std::uint32_t eventMs)
{
    mTakingInput = true;
    mInputMs = eventMs;
}

void WidgetManager::EndInput()
{
    mTakingInput = false;
}

bool WidgetManager::NearTrain(int x, int y) const
{
    // The area is a square, not a circle: an offset of (4, 4) is still near, while 5 on either
    // axis is not.
    return std::abs(x - mTrainX) <= kTrainSlop && std::abs(y - mTrainY) <= kTrainSlop;
}

WidgetManager::PressVerdict WidgetManager::JudgePress(int x, int y)
{
    // The place is compared with the train's first press, so a train cannot creep across the
    // screen, but the time is compared with its latest press, so it can last indefinitely. The
    // unsigned subtraction stays right across a clock wrap.
    const bool goesOn = mInTrain && NearTrain(x, y) && mInputMs - mTrainLastPress <= kTrainGapMs;
    if (!goesOn) {
        mTrainBegan = mInputMs;
        mTrainX = x;
        mTrainY = y;
    }
    // Recorded before the verdict, so refused presses prolong the train as well; the player has to
    // pause or move away to break it.
    mInTrain = true;
    mTrainLastPress = mInputMs;
    // The clock wraps at 2^32: moments are compared by their signed difference.
    const auto tooSoon = [](std::uint32_t at, std::uint32_t shownAt) {
        // With a frame shown at 1000, a press at 1150 gives 150 and is too soon, one at 990 gives
        // -10 and is too soon as well, and one at 1200 gives 200 and passes.
        return std::int32_t(at - shownAt) < std::int32_t(kReactionMs);
    };
    if (mUnseenChange || (mSettling && tooSoon(mInputMs, mShownAt)))
        return PressVerdict::Unseen;
    // A press that begins a train acts: only a train's further presses can have been given for what
    // the player saw before.
    const bool trainCut = mTrainsCut && tooSoon(mTrainBegan, mTrainsCutAt);
    // Say a train began at 900 and the change was shown at 1000. A further press at 1300 is past
    // the reaction time, yet the train's start gives -100, so the press is refused, as is each one
    // that follows within 600 ms of the last.
    if (goesOn && (mUnseenText || trainCut))
        return PressVerdict::InTrain;
    // Every later press comes later still: the screen has settled.
    mSettling = false;
    // Once a train begun late enough acts, every later train begins later still.
    if (!trainCut)
        mTrainsCut = false;
    // After a text change, a press that begins a train within the reaction time gets here with
    // mTrainsCut still set, so it acts but the further presses of its train do not.
    return PressVerdict::Acts;
}

void WidgetManager::ForgetWidget(Widget* w)
{
    if (w == mCaptureWidget) {
        mCaptureWidget = nullptr;
        w->OnMouseCaptureLost();
    }
    if (w == mHoverWidget) {
        mHoverWidget = nullptr;
        HoverLeave(w);
    }
    if (w == mDownWidget) {
        // The buttons are copied because the shared state is emptied first; the mouse-ups then run
        // with no down widget registered.
        const int held = mHeldButtons;
        mDownWidget = nullptr;
        mHeldButtons = 0;
        ReleaseHeldButtons(w, held);
    }
    if (w == mFocusHolder) {
        mFocusHolder = nullptr;
        w->OnFocusLost();
    }
    if (w == mModalBase)
        mModalBase = nullptr;
}

void WidgetManager::SetMousePos(int x, int y)
{
    if (mApp)
        mApp->WarpMouse(x, y);
}

void WidgetManager::SetFocusWidget(Widget* w)
{
    if (w == mFocusHolder)
        return;
    if (Widget* old = mFocusHolder) {
        // Cleared before the callback, so that a call to ForgetWidget or SetFocusWidget from
        // inside it does not notify the old holder twice.
        mFocusHolder = nullptr;
        old->OnFocusLost();
    }
    // Tested after OnFocusLost has run, since that callback may have detached w.
    if (w && w->mManager == this) {
        mFocusHolder = w;
        // While the window lacks the focus the holder is only recorded; WindowFocusGained tells it
        // later.
        if (mHasFocus)
            w->OnFocusGained();
    }
}

bool WidgetManager::TickWidgets()
{
    ModeFlagsRecord record;
    PrepareModeFlags(record);
    ++mTickCount;
    mLastManagerTick = mTickCount;
    TickTree(record);
    return mDirty;
}

bool WidgetManager::AdvanceWidgets(float units)
{
    ModeFlagsRecord record;
    PrepareModeFlags(record);
    AdvanceTree(record, units);
    return mDirty;
}

void WidgetManager::DrawWidgets(Graphics& g)
{
    ModeFlagsRecord record;
    PrepareModeFlags(record);
    for (Widget* child = FirstChild(); child; child = NextChild(child)) {
        // Tested before visibility, so a hidden modal base still switches the screens from its
        // position onward to the above-modal flags.
        if (child == mModalBase)
            record.isAbove = true;
        if (!child->mVisible)
            continue;
        {
            Graphics context(g);
            child->DrawTree(record, context);
        }
        // A hidden screen is skipped before this point and so keeps its dirty flag.
        child->mDirty = false;
    }
}

void WidgetManager::PrepareModeFlags(ModeFlagsRecord& record) const
{
    // Without a modal base no screen is below one, so drawing starts with the above flags at once.
    record.isAbove = mModalBase == nullptr;
    record.aboveFlags = CurrentModeFlags();
    // Removal comes after addition: a flag named in both overrides ends up cleared.
    record.belowFlags = (record.aboveFlags | mBelowModalAdd) & ~mBelowModalRemove;
}

int WidgetManager::CurrentModeFlags() const
{
    if (mHasFocus)
        return mModeFlags;
    return (mModeFlags | mLostFocusAdd) & ~mLostFocusRemove;
}

Widget* WidgetManager::FindAnyWidgetAt(int x, int y, int& outX, int& outY)
{
    // The capture widget answers wherever the point lies and whatever the mode flags are, so the
    // local coordinates can be negative or beyond its size.
    if (mCaptureWidget) {
        const TPoint<int> origin = mCaptureWidget->GetScreenPos();
        outX = x - origin.mX;
        outY = y - origin.mY;
        return mCaptureWidget;
    }
    bool found = false;
    return GetWidgetAtHelper(x, y, CurrentModeFlags(), found, outX, outY);
}

Widget* WidgetManager::GetWidgetAt(int x, int y, int& outX, int& outY)
{
    Widget* w = FindAnyWidgetAt(x, y, outX, outY);
    // A disabled widget still blocks what lies beneath it: the answer is null, not the next widget
    // down. outX and outY may have been written all the same.
    return w && w->mDisabled ? nullptr : w;
}

void WidgetManager::HoverEnter(Widget* w)
{
    w->mHovered = true;
    w->MouseEnter();
    if (w->mHandCursor && !w->mDisabled)
        w->SetHandCursor(true);
}

// Withdraws the hand cursor without asking mDisabled, because the widget may have been disabled
// after HoverEnter showed it.
void WidgetManager::HoverLeave(Widget* w)
{
    w->mHovered = false;
    w->MouseLeave();
    if (w->mHandCursor)
        w->SetHandCursor(false);
}

// Button events call this too, often at an unchanged position; a widget already hovered then gets
// no OnMouseMove, while a newly entered one gets it regardless.
void WidgetManager::TrackMouse(int x, int y)
{
    const bool moved = x != mPointerX || y != mPointerY;
    mPointerX = x;
    mPointerY = y;
    int localX = 0;
    int localY = 0;
    Widget* w = GetWidgetAt(x, y, localX, localY);
    if (w == mHoverWidget) {
        if (moved && w)
            w->OnMouseMove(localX, localY);
        return;
    }
    if (Widget* old = mHoverWidget) {
        mHoverWidget = nullptr;
        HoverLeave(old);
    }
    mHoverWidget = w;
    if (w) {
        HoverEnter(w);
        w->OnMouseMove(localX, localY);
    }
}

void WidgetManager::WindowFocusGained()
{
    if (mHasFocus)
        return;
    mHasFocus = true;
    if (mFocusHolder)
        mFocusHolder->OnFocusGained();
}

void WidgetManager::WindowFocusLost()
{
    if (!mHasFocus)
        return;
    mPhysicalButtons = 0;
    // Key-ups go out before OnFocusLost, while the holder still counts as focused, so that no key
    // stays down in mKeysHeld when its real release goes to another window.
    for (int key = 0; key < kKeyCount; ++key) {
        if (mKeysHeld[static_cast<std::size_t>(key)])
            KeyUp(key);
    }
    mHasFocus = false;
    if (mFocusHolder)
        mFocusHolder->OnFocusLost();
}

bool WidgetManager::MouseMove(int x, int y)
{
    // A player whose click did nothing moves the pointer, or pauses, before clicking again.
    if (mInTrain && !NearTrain(x, y))
        mInTrain = false;
    // Both are needed: a press over empty space sets a held bit without a down widget, and such a
    // move goes on as plain hovering.
    if (mDownWidget && mHeldButtons)
        return MouseDrag(x, y);
    mMouseInWindow = true;
    TrackMouse(x, y);
    return true;
}

bool WidgetManager::MouseDown(int x, int y, int code)
{
    mLastInputTick = mTickCount;
    const int bit = ButtonBit(code);
    mPhysicalButtons |= bit;
    const PressVerdict verdict = mTakingInput ? JudgePress(x, y) : PressVerdict::Acts;
    if (verdict != PressVerdict::Acts) {
        // Remembered so that MouseUp can swallow the matching release; mHeldButtons stays
        // untouched, so moves with this button down do not become drags.
        mStaleButtons |= bit;
        {
            Debug::TraceScope trace(__FILE__, __LINE__);
            Debug::GetTraceStream() << "A click at (" << x << ", " << y
                                    << (verdict == PressVerdict::Unseen
                                               ? ") came before the screen had been seen"
                                               : ") goes on clicks begun before the screen had been seen")
                                    << ": it acts on nothing\n";
        }
        // The play tests learn from the log what became of their clicks.
        Debug::FlushTrace();
        return true;
    }
    TrackMouse(x, y);
    if (mPopupWidget && !mPopupWidget->Contains(x, y))
        RemovePopupWidget();
    int localX = 0;
    int localY = 0;
    // Looked up again after TrackMouse and the popup's removal, either of which may have changed
    // what lies under the point.
    Widget* w = GetWidgetAt(x, y, localX, localY);
    if (mDownWidget) {
        // A further button goes to the widget the first one went down on, at the point in its
        // own coordinates.
        w = mDownWidget;
        const TPoint<int> origin = w->GetScreenPos();
        localX = x - origin.mX;
        localY = y - origin.mY;
    }
    mHeldButtons |= bit;
    mLastPressedButton = code < 0 ? -1 : code == ClickMiddle ? 2 : 1;
    mDownWidget = w;
    if (!w)
        return true;
    mDownX = localX;
    mDownY = localY;
    if (w->AcceptsFocus())
        SetFocusWidget(w);
    w->mPressed = true;
    w->DispatchMouseDown(localX, localY, code);
    return true;
}

bool WidgetManager::MouseUp(int x, int y, int code)
{
    mLastInputTick = mTickCount;
    const int bit = ButtonBit(code);
    mPhysicalButtons &= ~bit;
    if (mStaleButtons & bit) {
        mStaleButtons &= ~bit;
        TrackMouse(x, y);
        return true;
    }
    Widget* w = mDownWidget;
    const bool held = w && (mHeldButtons & bit);
    mHeldButtons &= ~bit;
    if (held) {
        // The down widget stays until the last button is up, so releasing the right button does
        // not end a drag held by the left.
        if (!mHeldButtons)
            mDownWidget = nullptr;
        w->mPressed = false;
        // Relative to the widget's place on the screen, as for drags, so that nested widgets get
        // their own local point.
        const TPoint<int> origin = w->GetScreenPos();
        w->DispatchMouseUp(x - origin.mX, y - origin.mY, code);
    }
    // During a drag only the down widget can be hovered, so the widget now under the pointer is
    // entered here.
    TrackMouse(x, y);
    return true;
}

bool WidgetManager::MouseDrag(int x, int y)
{
    mLastInputTick = mTickCount;
    mMouseInWindow = true;
    // The steps are taken from the previous position, so they must be computed before mPointerX
    // and mPointerY are overwritten.
    const int dx = x - mPointerX;
    const int dy = y - mPointerY;
    mPointerX = x;
    mPointerY = y;
    if (mHoverWidget && mHoverWidget != mDownWidget) {
        Widget* old = mHoverWidget;
        mHoverWidget = nullptr;
        HoverLeave(old);
    }
    if (Widget* down = mDownWidget) {
        const TPoint<int> origin = down->GetScreenPos();
        down->OnMouseDrag(x - origin.mX, y - origin.mY, dx, dy);
        int localX = 0;
        int localY = 0;
        Widget* under = GetWidgetAt(x, y, localX, localY);
        // mDownWidget is read afresh because OnMouseDrag may have led to ForgetWidget; with it
        // null, the hover is ended instead of renewed.
        if (mDownWidget && under == mDownWidget) {
            if (!mHoverWidget) {
                mHoverWidget = under;
                HoverEnter(under);
            }
        } else if (Widget* old = mHoverWidget) {
            mHoverWidget = nullptr;
            HoverLeave(old);
        }
    }
    return true;
}

bool WidgetManager::MouseLeftWindow(int, int)
{
    mLastInputTick = mTickCount;
    mMouseInWindow = false;
    Widget* over = mHoverWidget;
    // A hovered widget that holds the capture during a press stays hovered, so its drag can
    // continue outside the window.
    if (over && !(mHeldButtons && over == mCaptureWidget)) {
        mHoverWidget = nullptr;
        HoverLeave(over);
    }
    return true;
}

bool WidgetManager::MouseWheel(int delta)
{
    mLastInputTick = mTickCount;
    if (mFocusHolder)
        mFocusHolder->OnMouseWheel(delta);
    return true;
}

bool WidgetManager::CharTyped(int c)
{
    if (c == KeyTab && IsKeyDown(KeyControl)) {
        if (mFirstTabStop)
            mFirstTabStop->OnChar(KeyTab);
    } else if (mFocusHolder) {
        mFocusHolder->OnChar(c);
    }
    return true;
}

bool WidgetManager::KeyDown(int key)
{
    mLastInputTick = mTickCount;
    // The table is updated before the callback, so IsKeyDown already reports the key there. Codes
    // outside the table are not recorded but still reach the focus widget.
    if (key >= 0 && key < kKeyCount)
        mKeysHeld[static_cast<std::size_t>(key)] = true;
    if (mFocusHolder)
        mFocusHolder->OnKeyDown(key);
    return true;
}

bool WidgetManager::KeyUp(int key)
{
    if (key >= 0 && key < kKeyCount)
        mKeysHeld[static_cast<std::size_t>(key)] = false;
    // CharTyped sends Ctrl+Tab past the focus widget, and the release of that Tab is likewise kept
    // from it.
    if (mFocusHolder && !(key == KeyTab && IsKeyDown(KeyControl)))
        mFocusHolder->OnKeyUp(key);
    return true;
}

void WidgetManager::CancelMouseButtons()
{
    // Buttons pressed over no widget count too: their mouse-ups may never come, and a bit left
    // behind would keep the next down widget held after its own release.
    mStaleButtons = 0;
    if (!mHeldButtons)
        return;
    Widget* w = mDownWidget;
    const int held = mHeldButtons;
    mHeldButtons = 0;
    mDownWidget = nullptr;
    if (w)
        ReleaseHeldButtons(w, held);
    // The held buttons are already zero, so the capture exception in MouseLeftWindow cannot apply
    // and the hover ends.
    MouseLeftWindow(mPointerX, mPointerY);
}

void WidgetManager::ReleaseHeldButtons(Widget* w, int buttons)
{
    for (int i = 0; i < 3; ++i) {
        if (!(buttons & kButtonBits[i]))
            continue;
        w->mPressed = false;
        // Read anew for each button, since the previous mouse-up may have moved the widget.
        const TPoint<int> origin = w->GetScreenPos();
        w->DispatchMouseUp(mPointerX - origin.mX, mPointerY - origin.mY, kButtonCodes[i]);
    }
}

TPoint<int> WidgetManager::MapWindowPoint(int x, int y) const
{
    const TRect<int>& src = mMouseMapFrom;
    const TRect<int>& dest = mMouseMapTo;
    // Before the window has set a mapping there is nothing to scale by.
    if (src.mWidth <= 0 || src.mHeight <= 0)
        return { x, y };
    // Scales to dest minus one and rounds up, so the last source pixel meets the last logical one.
    // From width 800 to 640, both at 0, x = 799 gives (799 × 639 + 799) / 800 = 639, and x = 0
    // gives 799 / 800 = 0.
    return { ((x - src.mX) * (dest.mWidth - 1) + src.mWidth - 1) / src.mWidth + dest.mX,
        ((y - src.mY) * (dest.mHeight - 1) + src.mHeight - 1) / src.mHeight + dest.mY };
}

void WidgetManager::SetMouseMapping(const TRect<int>& dest, const TRect<int>& src)
{
    mMouseMapTo = dest;
    mMouseMapFrom = src;
    // Assumes equal margins on both sides: a picture 640 wide at x = 80 makes a logical screen of
    // 800.
    mWidth = dest.mWidth + 2 * dest.mX;
    mHeight = dest.mHeight + 2 * dest.mY;
}

void WidgetManager::RefreshMouseOver()
{
    if (!mDownWidget) {
        if (mMouseInWindow)
            TrackMouse(mPointerX, mPointerY);
        return;
    }
    if (!mHoverWidget)
        return;
    int localX = 0;
    int localY = 0;
    // While a button is held this can only end the hover; coming back onto the down widget is left
    // to MouseDrag.
    if (GetWidgetAt(mPointerX, mPointerY, localX, localY) != mDownWidget) {
        Widget* old = mHoverWidget;
        mHoverWidget = nullptr;
        HoverLeave(old);
    }
}

void WidgetManager::SetCaptureWidget(Widget* w)
{
    if (w == mCaptureWidget)
        return;
    Widget* old = mCaptureWidget;
    // Set before the old widget is told, so its callback already finds the new capture in place.
    mCaptureWidget = w;
    if (old)
        old->OnMouseCaptureLost();
}

void WidgetManager::RemovePopupWidget()
{
    Widget* popup = mPopupWidget;
    if (!popup)
        return;
    mPopupWidget = nullptr;
    // The popup may have left the tree by another way, in which case only the pointer needed
    // clearing.
    if (IsParentOf(popup))
        RemoveChild(popup);
}

bool WidgetManager::IsKeyDown(int key) const
{
    return key >= 0 && key < kKeyCount && mKeysHeld[static_cast<std::size_t>(key)];
}

} // namespace Fw
