#pragma once

#include "velk/core/Geometry.h"
#include "velk/framework/widgets/WidgetContainer.h"

#include <array>
#include <cstdint>

class Graphics;

namespace Fw {

class AppBase;

// The root of the widget tree and the one entry point for input. Its top-level children are the
// screens. The application hands it every mouse and keyboard event in logical screen coordinates
// (MapWindowPoint turns window coordinates into them), ticks it once per fixed step, advances it
// once per variable update and has it draw every frame. It keeps the focus widget, the widget
// under the mouse (hover), the widget the held buttons went down on, the capture widget, the
// popup widget, the modal base widget and the table of keys held. Main thread only.
class WidgetManager : public WidgetContainer {
public:
    static constexpr int kDefaultModeFlags
        = WidgetFlagTick | WidgetFlagDraw | WidgetFlagClip | WidgetFlagMouse | WidgetFlagKeyboard;

    // Size of the key-down table: virtual-key codes 0 to 254.
    static constexpr int kKeyCount = 255;

    // app (may be null) shows the cursors; an application that receives a manager made before
    // itself hands itself over with SetApp.
    explicit WidgetManager(AppBase* app = nullptr);
    // Lets go of the tree without notifying anyone: the widgets are not owned, and those still
    // attached forget this manager.
    ~WidgetManager() override;

    // A screen that comes is a change the player has not seen yet (NoteScreenChanged).
    void AddChild(Widget* w) override;
    // Clears the capture when it is w, then the container's removal; a screen that goes is a
    // change the player has not seen yet.
    void RemoveChild(Widget* w) override;
    // Drops every reference to w: capture (OnMouseCaptureLost), hover (left), press (mouse-ups
    // for the held buttons), focus (OnFocusLost) and modal base.
    void ForgetWidget(Widget* w) override;
    // Null, or a widget not attached to this manager, leaves no focus widget.
    void SetFocusWidget(Widget* w) override;

    // Once per fixed step; returns whether the tree is dirty.
    bool TickWidgets();
    // Once per variable update; units: the elapsed time in units of 10 ms.
    bool AdvanceWidgets(float units);
    // Once per frame: the visible screens bottom first.
    void DrawWidgets(Graphics& g);
    void PrepareModeFlags(ModeFlagsRecord& record) const;
    // mModeFlags, changed by the lost-focus overrides while the window lacks the focus.
    int CurrentModeFlags() const;

    // The widget at the logical point (the capture widget when there is one), with the point in
    // its coordinates; GetWidgetAt answers null for a disabled one.
    Widget* FindAnyWidgetAt(int x, int y, int& outX, int& outY);
    Widget* GetWidgetAt(int x, int y, int& outX, int& outY);

    // Input, in logical screen coordinates. Virtual so that a test can record what the message
    // pump delivers. The mouse and key handlers answer true (handled).
    virtual void WindowFocusGained();
    virtual void WindowFocusLost();
    virtual bool MouseMove(int x, int y);
    // code: the click code (Widget.h).
    virtual bool MouseDown(int x, int y, int code);
    virtual bool MouseUp(int x, int y, int code);
    virtual bool MouseDrag(int x, int y);
    virtual bool MouseLeftWindow(int x, int y);
    // delta in steps of 120 per notch; goes to the focus widget.
    virtual bool MouseWheel(int delta);
    virtual bool CharTyped(int c);
    virtual bool KeyDown(int key);
    virtual bool KeyUp(int key);
    // Mouse-ups for every button held on a widget, then the mouse counts as gone from the window.
    virtual void CancelMouseButtons();

    // Window client coordinates to logical ones, through the mapping set by SetMouseMapping.
    TPoint<int> MapWindowPoint(int x, int y) const;
    // dest: the logical area of the picture; src: the client area it is shown in. The manager's
    // own size becomes the logical screen around dest.
    void SetMouseMapping(const TRect<int>& dest, const TRect<int>& src);
    // Re-evaluates the hover state after the tree changed under a resting mouse.
    virtual void RefreshMouseOver();
    // The hover update: the widget under (x, y) becomes the hovered one (entered, left, moved).
    void TrackMouse(int x, int y);
    // The capture widget gets every mouse position; the previous one is told it lost it.
    void SetCaptureWidget(Widget* w);
    // Removes the popup widget from the tree, when there is one.
    void RemovePopupWidget();

    // A click is meant for what the player saw when giving it. What a click lands on changes when a
    // screen comes or goes, or when a widget starts to take the mouse over what lay below it (it
    // calls NoteScreenChanged). The application calls NoteFramePresented after each frame it shows
    // and hands each mouse event over between BeginInput, with the moment the event happened on the
    // program's clock (Plat::NowMs), and EndInput. A press acts on nothing when it came before the
    // first frame that showed the last change, or less than kReactionMs after it: no player sees a
    // screen and aims at it that fast. So does a press that goes on a click train begun that early:
    // presses within kTrainSlop logical pixels of the train's first, each at most kTrainGapMs after
    // the one before. Moving the pointer farther or pausing longer ends the train. The releases of
    // those presses reach no widget either, whenever they come; each such press is logged. Every
    // other press acts at once. Without an application calling these, every click is delivered.
    static constexpr std::uint32_t kReactionMs = 200;
    static constexpr std::uint32_t kTrainGapMs = 600;
    static constexpr int kTrainSlop = 4;
    void NoteScreenChanged();
    // A text took the place of another where it stood, the rest of the screen as it was: only the
    // train rule applies to it. The further presses of a train begun before the frame that showed
    // the new text, or less than kReactionMs after it, act on nothing until it breaks, and so does a
    // press that goes on a train while that frame is still to come. The press that begins a train
    // acts: what lies elsewhere did not change, and a text guards itself against being taken before
    // it can have been read.
    void NoteTextReplaced();
    void NoteFramePresented();
    void BeginInput(std::uint32_t eventMs);
    void EndInput();

    bool IsKeyDown(int key) const;
    // Moves the system cursor to the logical point through the application (a request the desktop
    // may refuse); without an application nothing moves.
    void SetMousePos(int x, int y);
    AppBase* GetApp() const { return mApp; }
    void SetApp(AppBase* app) { mApp = app; }

    Widget* mFirstTabStop = nullptr; // receives Ctrl+Tab as the character 9
    Widget* mPopupWidget = nullptr; // a press outside it removes it from the tree
    bool mHasFocus = true; // the application window has the input focus
    Widget* mCaptureWidget = nullptr;
    Widget* mFocusHolder = nullptr; // receives keys, characters and the wheel
    Widget* mDownWidget = nullptr; // the held mouse buttons went down on it
    Widget* mHoverWidget = nullptr;
    // Widgets before it in child order are below it: the below-modal overrides apply to them (a
    // modal screen typically removes the mouse and keyboard flags there).
    Widget* mModalBase = nullptr;
    int mLostFocusAdd = 0;
    int mLostFocusRemove = 0;
    int mBelowModalAdd = 0;
    int mBelowModalRemove = 0;
    TRect<int> mMouseMapTo; // logical area of the window's picture
    TRect<int> mMouseMapFrom; // window client area it is shown in
    bool mMouseInWindow = false;
    int mPointerX = 0; // last mouse position, logical
    int mPointerY = 0;
    int mDownX = 0; // the last mouse-down in the down widget's coordinates
    int mDownY = 0;
    int mHeldButtons = 0; // held on mDownWidget: 1 left, 2 right, 4 middle
    int mPhysicalButtons = 0;
    int mLastInputTick = 0; // the tick number of the last input event
    int mLastPressedButton = 0; // 1 left, -1 right, 2 middle
    int mModeFlags = kDefaultModeFlags;
    std::array<bool, kKeyCount> mKeysHeld {}; // by virtual-key code

private:
    bool mUnseenChange = false; // the screens changed since the last frame shown
    bool mUnseenText = false; // a text took another's place since the last frame shown
    // A screen change has been shown at mShownAt (program clock, ms) and no press has acted since.
    bool mSettling = false;
    std::uint32_t mShownAt = 0;
    // A change of either kind has been shown at mTrainsCutAt (program clock, ms) and no train begun
    // once it could be seen has acted since: trains begun before act on nothing.
    bool mTrainsCut = false;
    std::uint32_t mTrainsCutAt = 0;
    bool mTakingInput = false; // between BeginInput and EndInput
    std::uint32_t mInputMs = 0; // when the event handed over happened
    bool mInTrain = false; // the pointer has stayed at the train's place since its last press
    std::uint32_t mTrainBegan = 0; // when the train's first press came
    std::uint32_t mTrainLastPress = 0;
    int mTrainX = 0; // where the train's first press came, logical
    int mTrainY = 0;
    int mStaleButtons = 0; // buttons whose press acted on nothing: 1 left, 2 right, 4 middle

    enum class PressVerdict { Acts, Unseen, InTrain };
    // What becomes of the press at (x, y) handed over now; it joins or begins a train.
    PressVerdict JudgePress(int x, int y);
    bool NearTrain(int x, int y) const;

    void HoverEnter(Widget* w);
    void HoverLeave(Widget* w);
    // Mouse-ups for the buttons (bits 1, 2, 4) at the last mouse position.
    void ReleaseHeldButtons(Widget* w, int buttons);

    AppBase* mApp; // not owned
};

} // namespace Fw
