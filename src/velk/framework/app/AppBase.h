#pragma once

#include "platform/MessageBox.h"
#include "platform/WindowSystem.h"
#include "velk/core/Debug.h"
#include "velk/core/Geometry.h"
#include "velk/core/Threads.h"
#include "velk/framework/app/CrashHandler.h"
#include "velk/framework/app/CursorTypes.h"
#include "velk/framework/app/DevOverlay.h"
#include "velk/framework/app/MessageQueue.h"
#include "velk/framework/display/DDInterface.h"
#include "velk/framework/display/FramePacing.h"
#include "velk/framework/font/Font.h"
#include "velk/framework/sound/MusicInterface.h"
#include "velk/framework/sound/SoundManager.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <array>
#include <atomic>
#include <bitset>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

class Graphics;

namespace Velk {
class RenderInterface;
}

namespace Fw {

class ResourceManager;
class Widget;

// The application object: one per process, created by the game's `main` as the base of the game's
// application. It owns the widget manager, the sound manager and (once there is one) the display;
// it initialises the program (Init), runs the main loop (Start) in fixed update steps of 20 ms, each
// frame followed by one variable update and one drawn frame, paces the frames, emits the loop
// events (LoopEvents.h), keeps the music and sound volumes, runs the start-up loading thread and
// the cursor poll thread, and shuts everything down. It shows the game in one main window of the
// window system (Plat::WindowSystem), windowed or full screen, with the display drawing the logical
// screen into it; the window's messages reach the game in two stages: WindowProc records what must
// be known at once and queues the rest, the pump (PumpMessages) turns the queue into calls on the
// application and the widget manager. The game extends it by overriding its virtual operations.
//
// Threads: everything runs on the main thread (the one that calls Init) except LoadingThreadBody,
// which runs on the start-up loading thread, and Shutdown, which any thread may call (from another
// thread it only asks the main thread to shut down at its next frame). The flags and counters the
// threads share are atomics, each with one writer: the cursor thread clears "cursor thread
// running", the loading thread sets "loading finished", the main thread writes the rest, except
// the count of running loading threads, which the game's own loading threads change in atomic
// steps (AddLoadingThreads).
class AppBase : public DisplayHost, public CrashApp {
public:
    // Fixed-step length and the clamp of one frame's elapsed time, in milliseconds.
    static constexpr std::uint32_t kStepMs = 20;
    static constexpr std::uint32_t kMaxElapsedMs = 200;
    // The cursor type that shows no cursor.
    static constexpr int kCursorNone = 11;

    // Publishes this object as the Instance, reads "NoSoundNeeded" and installs the application's
    // message box as the engine's report box (the previous one comes back with the destructor).
    AppBase();
    // The same with a widget manager of the caller's (tests record what it receives).
    explicit AppBase(std::unique_ptr<WidgetManager> manager);
    AppBase(const AppBase&) = delete;
    AppBase& operator=(const AppBase&) = delete;
    // Shuts down, waits for a loading thread that is still running, and releases what it owns.
    virtual ~AppBase();

    // The one application object; null while there is none.
    static AppBase* Instance();

    // The framework's initialisation, called once by `main` with the command line: the sound
    // manager, the random seeds, InitResources, the window initialisation (command line, working
    // directory, "main.pak", window), InitGame, the overlay set-up and PostInit. False when a step
    // fails; `main` then ends with its failure code.
    bool Init(int argc, const char* const* argv);

    // Runs the application: starts the cursor thread and, when auto-start is on, the loading
    // thread; runs the main loop until shutdown; deletes what is still queued for deletion; waits
    // for the loading thread; OnMainLoopEnded. Nothing when already shutting down.
    virtual void Start();

    // Ends the main loop: from another thread than the main one only sets the shutdown request;
    // on the main thread (once) sets shutting down, OnShutdown, and waits for the cursor thread.
    virtual void Shutdown();

    // The display was lost under the program (the platform's display-lost handler, on the main
    // thread): logs the cause, lets the game save what it saves at its end (OnDisplayLost) and
    // flushes the log. The platform then ends the process with its display-lost exit code.
    void EndForLostDisplay(const std::string& cause);

    // Queues the widget for deletion after the current step (see RunDeferredDeletions); takes
    // ownership.
    virtual void DeferDeleteWidget(Widget* widget);

    const std::string& GetProductVersion() const { return mProductVersion; }

    // Silences the music, hides the main window and shows the arrow before the crash box shows.
    void HideForCrash() override;

    // Volumes 0..1. While the mute count is above 0 both apply as 0 (GetApplied*).
    virtual float GetMusicVolume() const { return mMusicVolume; }
    virtual float GetSoundVolume() const { return mSoundVolume; }
    virtual bool IsMuted() const { return mMuteCount > 0; }
    virtual void SetMusicVolume(float volume);
    virtual void SetSoundVolume(float volume);
    // The program's master volume: the sound manager's system volume (0 without a sound manager).
    // Setting it stores the value as the sound volume too.
    virtual float GetMasterVolume() const;
    virtual void SetMasterVolume(float volume);
    // autoMute marks a mute of the framework's own (window inactive or minimised).
    virtual void Mute(bool autoMute);
    virtual void Unmute(bool autoMute);
    float GetAppliedMusicVolume() const { return IsMuted() ? 0.0f : mMusicVolume; }
    float GetAppliedSoundVolume() const { return IsMuted() ? 0.0f : mSoundVolume; }
    int GetMuteCount() const { return mMuteCount; }
    int GetAutoMuteCount() const { return mAutoMuteCount; }

    // 1 once the loading hand-over has happened; 0 when no loading thread was started or the
    // progress total is 0; else progress done / total, at most 1.
    virtual double GetLoadingProgress() const;
    // The progress counters the loading work fills (its stop request is the shutdown).
    LoadProgress& GetProgress() { return mProgress; }

    // The main loop's pieces, in the order they nest: MainLoop runs passes until shutdown; a pass
    // runs steps until one ran fixed updates; a step pumps messages or runs a frame.
    virtual void MainLoop();
    virtual bool LoopPass();
    virtual bool LoopStep(bool& updated);
    // One frame: the fixed steps for the elapsed time, the variable update, drawing and pacing.
    virtual void Frame();
    virtual bool DoFixedUpdate();
    virtual void FixedUpdate();
    // units: the frame's elapsed time in units of 10 ms.
    virtual void VariableUpdate(float units);
    virtual bool DrawAndPresent();
    virtual bool DrawFrame(bool noOverlay);

    // Forgets the time passed so far: the next frame counts only the time since now.
    void ResetTimer();

    // The command line: ProcessCommandLineArg for every argument after the program path; false at
    // the first argument that is not accepted.
    virtual bool ProcessCommandLine(int argc, const char* const* argv);
    // "-chdir=<folder>" (exact case) sets the start directory; "-ard=cwd" (any case) belongs to the
    // application paths; any other argument goes to OnBadCommandLineArg and is refused.
    virtual bool ProcessCommandLineArg(std::string_view arg);
    // Shows "Invalid command line parameter: " and the argument as a fatal error.
    virtual void OnBadCommandLineArg(std::string_view arg);

    void SetCursorType(int type);
    int GetCursorType() const { return mCursorType; }
    void SetCustomCursorsEnabled(bool on);
    // The image drawn for a cursor type (index 0..31, others are ignored); null: none.
    void SetCursorImage(int index, const ImagePtr& image);
    static int ParseCursorType(std::string_view text) { return Fw::ParseCursorType(text); }

    // The application's message box on the main window; the time spent in it is not played. From
    // another thread than the main one it is a plain box.
    int ShowMessageBox(const std::string& text, const std::string& caption, Plat::MsgButtons buttons);
    // The text in a box captioned with the game's title (GetBoxCaption), unless shutting down.
    void ShowFatalError(const std::string& text);
    // The resource manager's error text as a fatal error; exit ends the program with code 0.
    void ReportResourceFailure(bool exit);
    // Bracket a modal box: input is not queued while it shows in full screen, and afterwards the
    // time, the keys and the held mouse buttons start afresh.
    void EnterSystemDialog();
    void LeaveSystemDialog();
    // Ends the process with the code (the application object is not destroyed): the framework's
    // threads stop first, then the C library's exit runs.
    void ExitApplication(int code);

    void CopyToClipboard(const std::string& text);
    std::string GetClipboardText();

    // Moves the system cursor to a logical position.
    void WarpMouse(int x, int y);
    // The display's window or screen has another aspect ratio than the logical screen.
    bool DisplayAspectDiffers() const;
    // The full-screen picture keeps the logical screen's aspect ratio.
    bool IsAspectCorrected() const { return mAspectCorrection; }
    bool AreCustomCursorsEnabled() const { return mCustomCursorsEnabled; }

    // The main window's display modes (full screen 0, windowed 1, mode -1 keeps the current one;
    // maximised -1 keeps the current state).
    virtual void ChangeDisplayMode(int mode, bool aspect, int maximised);
    // Cycles normal window, maximised window, full screen (with and without aspect correction
    // where the aspect differs).
    virtual void ToggleFullScreen();
    virtual void ForceWindowed();
    virtual void Minimize();
    virtual void ToggleDevMode();
    // Keys from the message pump (virtual-key codes); answer whether they were handled.
    virtual bool KeyDown(int key);
    virtual bool KeyUp(int key);

    // True once a main window exists (display mode 0 or 1).
    bool HasWindow() const { return mDisplayMode != -1; }
    int GetDisplayMode() const { return mDisplayMode; }
    DDInterface* GetDisplay() const { return mDisplay.get(); }
    Plat::Window* GetMainWindow() const { return mMainWindow; }
    int GetOverlayMode() const { return mOverlayMode; }

    // DisplayHost
    int GetAppWidth() const override { return mWidth; }
    int GetAppHeight() const override { return mHeight; }
    void SetCurrentRenderer(Velk::RenderInterface* renderer) override { mRender = renderer; }

    WidgetManager* GetWidgetManager() const { return mWidgetManager.get(); }
    SoundManager* GetSoundManager() const { return mSoundManager.get(); }
    // Null until the window exists, and with "NoSoundNeeded".
    MusicInterface* GetMusicInterface() const { return mMusicInterface.get(); }
    ResourceManager* GetResourceManager() const { return mResourceManager; }
    Velk::RenderInterface* GetRenderInterface() const { return mRender; }
    const FramePacing& GetPacing() const { return mPacing; }
    const std::string& GetStartDirectory() const { return mStartDirectory; }
    const TRect<int>& GetOverlayBox() const { return mOverlayBox; }
    int GetLoadingThreadsRunning() const { return mLoadingThreadsRunning.load(); }
    // A loading thread of the game's own starts (1) or ends (-1): the main loop throttles itself
    // while any loading thread runs. Any thread.
    void AddLoadingThreads(int delta) { mLoadingThreadsRunning += delta; }
    int GetFixedUpdateCount() const { return mFixedUpdates; }
    bool IsShuttingDown() const { return mShuttingDown.load(); }
    bool IsInitialised() const { return mInitialised; }

    void SetAutoStartLoadingThread(bool on) { mAutoStartLoadingThread = on; }
    // The pacing in force; Init reads it from the properties.
    void SetPacing(const FramePacing& pacing) { mPacing = pacing; }
    void SetSkipCommandLine(bool on) { mSkipCommandLine = on; }

protected:
    // The game's slots.
    // Loads the resources needed before the window exists; the game stores its resource manager
    // with SetResourceManager. False ends Init.
    virtual bool InitResources() { return true; }
    virtual bool InitGame(int argc, const char* const* argv) = 0;
    virtual bool PostInit() { return true; }
    // The start-up loading work, on the loading thread.
    virtual void LoadingThreadBody() { }
    // On the main thread, at the first fixed step after the loading thread finished.
    virtual void OnLoadingDone() { }
    virtual void OnShutdown() { }
    // The display was lost under the program: saves what OnShutdown saves, touching neither the
    // window system nor the device (the connection to them is dead). The process ends after it.
    virtual void OnDisplayLost() { }
    virtual void OnMainLoopEnded() { }
    virtual void DrawBeforeWidgets(Graphics&) { }
    virtual void DrawAfterWidgets(Graphics&) { }
    // Whether a frame that repeats the one on the screen may be left undrawn (DrawFrame).
    virtual bool MaySkipRepeatedFrames() const { return true; }

    virtual void OnAppActivated() { }
    virtual void OnAppDeactivated() { }
    virtual void OnCloseRequest() { }
    virtual bool AllowRestore() { return !mDisabled; }
    virtual void BeforeCreateWindow() { }
    virtual void AfterCreateWindow() { }
    virtual void OnScreenModeChanged(int, bool, bool) { }
    virtual void OnBeforeDisplayReset() { }
    virtual void OnAfterDisplayReset() { }
    virtual void OnCursorsLoaded() { }
    // A second copy of the program started: it asks the first to come to the front and ends.
    virtual void OnAlreadyRunning();

    // The window layer's slots.
    // Creates (or re-creates) the main window for the display mode; false when no window could be
    // made, after the fatal error.
    virtual bool CreateAppWindow();
    // The music player made with the window: one mixed into the program's audio device, or null
    // with "NoSoundNeeded".
    virtual std::unique_ptr<MusicInterface> CreateMusicInterface();
    // Recovers a display that failed to draw.
    virtual void CheckDisplay(bool drawn);
    // Retries a failed display later, or ends the program with the display's error.
    virtual void HandleDisplayError(int code);
    // Shows the cursor of the current type. A custom type (12 on) with no picture to draw shows the
    // arrow rather than nothing; a missing picture is logged once per type, named by CursorName.
    virtual void ApplyCursor();
    // The name of a cursor type for the log: "type <n>" unless the application knows better.
    virtual std::string CursorName(int type) const;
    // Answers true when it changed the working directory to path itself.
    virtual bool HandleChangeDirectory(const std::string&) { return false; }
    // The device data of every image: dropped, rebuilt, restored.
    virtual void ReleaseAllImageCaches();
    virtual void RebuildAllImages();
    virtual void RestoreAllImages();
    // The display's initialisation on the main window; a DisplayResult.
    virtual int InitDisplay(bool windowed);
    // Ends the process; ExitApplication's last step.
    virtual void EndProcess(int code);

    // Re-initialises the display on the main window; a DisplayResult.
    int ResetDisplay();
    // Maps the logical screen into the window.
    void FitWindow();

    // Dispatches waiting window messages; answers whether messages remain.
    bool PumpMessages();
    // The window procedure: records what must be known at once, queues what the pump handles.
    void WindowProc(const Plat::WinMessage& message);
    // Handles one queued message, or all when one is false; answers whether messages remain.
    bool DrainMessageQueue(bool one);
    // Applies a change of focus or minimising.
    void UpdateActivation();
    // Once the player has answered a message box of the program, the main window takes back the
    // keyboard focus that the box took.
    void TakeFocusAfterBoxes();
    // Every key counts as up: the widget manager's and the modifiers.
    void ClearKeyState();
    // The idle check (screen saver), once a second.
    void CheckIdle(std::uint32_t now);
    // The developer overlay over the frame.
    void DrawOverlay(Graphics& g);

    // The window initialisation, Init's fourth step.
    bool InitWindow(int argc, const char* const* argv);

    // Deletes every queued widget recorded at the current step depth or deeper; those queued by an
    // outer step wait for it.
    void RunDeferredDeletions();

    void StartCursorThread();
    void StartLoadingThread();
    // Returns once no loading thread was started or the started one has finished.
    void WaitForLoadingThread();
    // True while the start-up loading thread runs (LoadingThreadBody has not returned).
    bool IsStartUpLoading() const { return mLoadingStarted.load() && !mLoadingFinished.load(); }

    void SetResourceManager(ResourceManager* manager) { mResourceManager = manager; }
    // True on the main thread, and before it is known.
    bool IsMainThread() const { return OnMainThread(); }
    // Set once shutting down; loading work binds its progress to it to stop early.
    const std::atomic<bool>& ShuttingDownFlag() const { return mShuttingDown; }
    // Raises (or puts back) the main thread's priority; a refusal is logged once.
    void SetMainThreadPriority(bool aboveNormal);

    int mWidth = 640;
    int mHeight = 480;
    int mColorDepth = 32;
    float mMusicVolume = 0.85f;
    float mSoundVolume = 0.85f;
    bool mNoSound = false;
    std::string mTitle = "FwApp";
    std::string mProductVersion;
    std::string mStartDirectory;
    int mDisplayMode = -1; // -1 no window yet, 0 full screen, 1 windowed
    bool mHasFocus = true;
    bool mMinimised = false;
    bool mMinimisePending = false;
    bool mIdleMode = false;
    bool mDisplayLost = false;
    bool mMouseInside = false;
    bool mInMainLoop = false;
    int mStepMode = 0; // 0 running, 1 one single step pending, 2 frozen
    bool mNotifyOtherInstance = true;
    bool mHidden = false;
    TPoint<int> mWindowPosition { -65535, -65535 };
    int mMaximised = -1; // -1 not decided, 0 normal, 1 maximised
    bool mAspectCorrection = false;
    bool mStartWindowed = true;
    bool mMaximiseForced = false;
    bool mAllowMaximise = true;
    bool mAllowMonitorPowerOff = true;
    bool mInModalBox = false;
    bool mMuteWhenInactive = true;
    bool mDisabled = false;
    bool mActive = true;
    bool mCustomCursorsEnabled = false;
    std::bitset<kCursorTypes> mMissingCursorsNoted; // custom types whose missing picture was logged
    bool mCtrlDown = false;
    bool mAltDown = false;
    bool mShiftDown = false;
    bool mCommandDown = false;
    int mModifiers = 0; // 2 Shift, 4 Alt, 8 Ctrl, 16 command key
    int mOverlayMode = 0; // 0 off, 1 frame statistics, 2 mouse position
    bool mStatisticsReset = false;
    std::string mOverlayText;
    std::uint32_t mLastDisplayChange = 0;
    std::uint32_t mLastInput = 0;
    std::uint32_t mLastTimerTick = 0;
    // Made by Init unless one is set before (a game's own, or a test's).
    SoundManagerPtr mSoundManager;

private:
    struct DeferredDeletion {
        int depth;
        std::unique_ptr<Widget> widget;
    };

    void EmitLoopEvents(int flags, float dt);
    void HandleQueued(const Plat::WinMessage& message);
    void HandleMouse(const Plat::WinMessage& message);
    void HandleSize(const Plat::WinMessage& message);
    void HandleTimer();
    bool DeveloperKey(int key);
    void DrawStatistics(Graphics& g, Font& font);
    void DestroyMainWindow();
    // True on the main thread, and before it is known.
    bool OnMainThread() const;
    // The window's icon from the image "IDI_MAIN_ICON.png", when there is one.
    void SetWindowIcon();
    void SetUpOverlay();
    // Hands both volumes, muted or not, to the music interface and the sound manager.
    void ReapplyVolumes();
    void CursorThreadProc();
    void LoadingThreadProc();
    // Waits until the cursor thread, asked to end by the shutdown flag, has ended.
    void WaitForCursorThread();

    std::unique_ptr<WidgetManager> mWidgetManager;
    std::unique_ptr<MusicInterface> mMusicInterface;
    // The OS layer: the main window, the cursor table, the message queue, the instance name.
    Plat::Window* mMainWindow = nullptr;
    std::unique_ptr<DDInterface> mDisplay;
    CursorTable mCursorTable {};
    std::array<ImagePtr, kCursorTypes> mCursorImages;
    MessageQueue mQueue;
    std::string mInstanceName;
    bool mStopHandled = false;
    // The count of answered message boxes (Plat::AnsweredMessageBoxes) the pump has acted on.
    unsigned mBoxesAnswered = 0;
    std::uint32_t mLastResetAttempt = 0;
    std::uint32_t mLastIdleCheck = 0;
    // The idle check's state: when the screen-saver settings were last read, its timeout (ms) and
    // whether it is enabled.
    std::uint32_t mIdleSettingsRead = 0;
    std::uint32_t mIdleTimeoutMs = 0;
    bool mScreenSaverActive = false;
    // The developer overlay's statistics, kept current in every overlay mode.
    FrameTimeRing mFrameTimes;
    FrameAverage mFillAverage;
    FrameAverage mBatchAverage;
    ResourceManager* mResourceManager = nullptr; // the game's, not owned
    Velk::RenderInterface* mRender = nullptr; // set by the display while its device is ready
    FramePacing mPacing;
    FontPtr mOverlayFont;
    TRect<int> mOverlayBox { 0, 0, 52, 10 };
    bool mSkipCommandLine = false;
    bool mInitialised = false;
    bool mDrawing = false;
    bool mEndLoopPass = false;
    int mMuteCount = 0;
    int mAutoMuteCount = 0;
    int mCursorType = 0;
    // The frame clock (ms): the clamped time of the current frame, what is left below one fixed
    // step, and the last reading (0: none yet).
    std::uint32_t mElapsed = 0;
    std::uint32_t mLeftover = 0;
    std::uint32_t mLastClock = 0;
    int mFramesDrawn = 0;
    int mFixedUpdates = 0;
    int mLoopState = 0; // 0 pump messages, 1 run a frame, 3 frame done
    int mStepDepth = 0;
    std::list<DeferredDeletion> mDeferred;
    LoadProgress mProgress;
    bool mAutoStartLoadingThread = true;
    bool mPriorityRefusalLogged = false;
    Debug::ReportHook mPreviousReportHook = nullptr;

    // Shared with the framework's threads.
    std::atomic<std::thread::id> mMainThread {};
    std::atomic<bool> mShuttingDown { false };
    std::atomic<bool> mShutdownRequested { false };
    std::atomic<bool> mCursorThreadRunning { false };
    std::atomic<bool> mLoadingStarted { false };
    std::atomic<bool> mLoadingFinished { false };
    std::atomic<bool> mLoadingDoneHandled { false };
    std::atomic<int> mLoadingThreadsRunning { 0 };
};

} // namespace Fw
