/*
 * Brings the application object up and down and keeps its volumes, command-line handling, loading
 * progress and queue of widgets to delete. The constructor publishes the object and hooks the
 * report boxes; Init then sets up sound, seeds, resources, window and game in that order, stopping
 * at the first failure. The destructor undoes this in a fixed order and withdraws the published
 * pointer last. Volume changes all go through one pair of stored values and a mute count, so
 * muting never loses the player's setting.
 */
#include "velk/framework/app/AppBase.h"

#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/_tesk/properties/PropRead.h"
#include "velk/_tesk/scene/EngineRandom.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/AppPaths.h"
#include "velk/core/BoxCaption.h"
#include "velk/core/TextUtils.h"
#include "velk/core/Utf8Files.h"
#include "velk/framework/resources/ResourceManager.h"
#include "velk/framework/sound/AudioMixer.h"
#include "velk/framework/sound/DSoundManager.h"
#include "velk/framework/sound/MixerMusicInterface.h"
#include "velk/framework/sound/SoundManagerNull.h"
#include "velk/framework/widgets/Widget.h"

#include <algorithm>
#include <cstdlib>

namespace Fw {
namespace {

// Atomic because Instance may be called from any thread. The constructor stores it and the
// destructor clears it.
std::atomic<AppBase*> gApp { nullptr };

// Fixed values mixed into the two random seeds, so that they differ.
constexpr std::uint32_t kEngineSeedMix = 0x9E3779B9u;
constexpr std::uint32_t kCSeedMix = 0x85EBCA6Bu;

void Note(const std::string& text)
{
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << text << '\n';
}

// The engine's report boxes as the player sees them: captioned like every box of the game, with
// the report's own title heading the text ("DBG_MSGBOX" only marks a report after which the program
// goes on, and is left out).
int ShowReportBox(const std::string& text, const std::string& title, Plat::MsgButtons buttons)
{
    // The condition covers both tests before the choice: title "Disk" with text "Full" shows
    // "Disk", an empty line and "Full", while an empty title shows the text alone.
    const std::string shown = title.empty() || title == "DBG_MSGBOX" ? text : title + "\n\n" + text;
    if (AppBase* app = AppBase::Instance())
        return app->ShowMessageBox(shown, GetBoxCaption(), buttons);
    return Plat::ShowMessageBox(shown, GetBoxCaption(), buttons);
}

} // namespace

AppBase::AppBase()
    : AppBase(std::make_unique<WidgetManager>())
{
}

AppBase::AppBase(std::unique_ptr<WidgetManager> manager)
    : mWidgetManager(std::move(manager))
{
    mWidgetManager->SetApp(this);
    if (const AppPaths* paths = GetAppPaths())
        mStartDirectory = paths->resourceDir;
    if (const Velk::AppProps* props = GetAppProps())
        mNoSound = AnyProps::GetLogged<bool>(*props, "NoSoundNeeded", false, "bool");
    const std::uint32_t now = Plat::NowMs();
    mLastDisplayChange = mLastInput = mLastTimerTick = now;
    // Published before the report hook goes in, since ShowReportBox looks for the application
    // through Instance.
    gApp.store(this);
    mPreviousReportHook = Debug::SetReportHook(ShowReportBox);
}

AppBase::~AppBase()
{
    // Removed first, because the handler finds this object through Instance, which still returns
    // it during the teardown.
    Plat::SetDisplayLostHandler(nullptr);
    // The qualified name states what a destructor does anyway: overrides in derived classes no
    // longer run here.
    AppBase::Shutdown();
    Debug::SetReportHook(mPreviousReportHook);
    WaitForLoadingThread();
    mDeferred.clear();
    mWidgetManager.reset();
    // The music lets go of the shared audio device before the sound manager does.
    mMusicInterface.reset();
    mSoundManager = nullptr;
    // The display lets go of its device before the window goes.
    mCursorImages = {};
    mDisplay.reset();
    if (mMainWindow)
        Plat::GetWindowSystem().DestroyWindow(mMainWindow);
    mMainWindow = nullptr;
    AppBase* self = this;
    // Clears the pointer only if it still names this object, so an application published later is
    // left in place.
    gApp.compare_exchange_strong(self, nullptr);
}

AppBase* AppBase::Instance()
{
    return gApp.load();
}

void AppBase::EndForLostDisplay(const std::string& cause)
{
    Note("The display was lost (" + cause + "): the game saves and ends with exit code "
        + std::to_string(Plat::kExitDisplayLost));
    OnDisplayLost();
    // Flushed after OnDisplayLost, so that whatever it logs is written out before the process
    // ends.
    Debug::FlushTrace();
    Debug::FlushLog();
}

bool AppBase::Init(int argc, const char* const* argv)
{
    // The window system comes up before the audio device's thread runs: bringing up SDL's video
    // registers SDL hints, which that thread reads without a lock.
    Plat::GetWindowSystem();
    // Looks the application up at the time of the loss instead of capturing this, so a call with
    // no application does nothing.
    Plat::SetDisplayLostHandler([](const std::string& cause) {
        if (AppBase* app = Instance())
            app->EndForLostDisplay(cause);
    });
    // Sounds play through the program's audio device; the silent manager stands in when the
    // properties ask for no sound or no device opens.
    if (!mSoundManager) {
        if (!mNoSound)
            mSoundManager = new DSoundManager(AcquireAudioMixer());
        if (!mSoundManager || !mSoundManager->IsAvailable()) {
            Note(mNoSound ? "NoSoundNeeded: no sound" : "No sound device: sounds stay silent");
            mSoundManager = new Tesk::SoundManagerNull;
        }
    }
    const std::uint32_t now = Plat::NowMs();
    // One clock reading feeds both generators, and the different constants keep their seeds from
    // being equal.
    EngineRandom().seed = now ^ kEngineSeedMix;
    std::srand(now ^ kCSeedMix);

    if (!InitResources() || !InitWindow(argc, argv) || !InitGame(argc, argv))
        return false;
    SetUpOverlay();
    SetCursorType(kCursorNone);
    WarpMouse(mWidth / 2, mHeight / 2);
    mMouseInside = true;
    mWidgetManager->RefreshMouseOver();
    if (!PostInit())
        return false;
    mInitialised = true;
    return true;
}

void AppBase::SetUpOverlay()
{
    // A font that is already set is kept. Without a resource manager or font the box stays at 52
    // by 10.
    if (!mOverlayFont && mResourceManager != nullptr)
        mOverlayFont = mResourceManager->GetFont("FONT_SYS");
    mOverlayBox = { 0, 0, 52, 10 };
    if (mOverlayFont) {
        const auto width = [this](const char* text) { return mOverlayFont->StringWidth(text, -1, 0) + 20; };
        // The sample strings stand for the longest lines expected, so the box need not be resized
        // as the numbers change.
        const int widest
            = std::max({ 52, width("mouse: 1024 : 1024"), width("fps: 500.1 fpf: 100.2 bpf: 500 vm:180.1") });
        // Rounds the width up to a multiple of 4: 202 becomes 205 / 4 * 4 = 204.
        mOverlayBox.mWidth = (widest + 3) / 4 * 4;
        mOverlayBox.mHeight = mOverlayFont->mHeight + 4;
    }
    // Anchors the box 5 pixels from the right and bottom edges: at a width of 640, a box of 204
    // starts at 431.
    mOverlayBox.mX = mWidth - mOverlayBox.mWidth - 5;
    mOverlayBox.mY = mHeight - mOverlayBox.mHeight - 5;
}

void AppBase::SetCursorType(int type)
{
    mCursorType = type;
    ApplyCursor();
}

bool AppBase::ProcessCommandLine(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i)
        if (argv[i] != nullptr && !ProcessCommandLineArg(argv[i]))
            return false;
    return true;
}

bool AppBase::ProcessCommandLineArg(std::string_view arg)
{
    constexpr std::string_view kChDir = "-chdir=";
    constexpr std::string_view kResourceDirCwd = "-ard=cwd";
    if (arg.starts_with(kChDir)) {
        // "-chdir=" with nothing after it keeps the working directory.
        mStartDirectory = arg.substr(kChDir.size());
        return true;
    }
    // Accepted so that it does not count as a bad argument; nothing is stored for it here.
    if (arg.size() >= kResourceDirCwd.size()
        && EqualNoCase(arg.substr(0, kResourceDirCwd.size()), kResourceDirCwd))
        return true;
    OnBadCommandLineArg(arg);
    return false;
}

void AppBase::OnBadCommandLineArg(std::string_view arg)
{
    const std::string text = "Invalid command line parameter: " + std::string(arg);
    Note(text);
    ShowFatalError(text);
}

void AppBase::SetMusicVolume(float volume)
{
    // Stores the requested volume but passes on the applied one. Setting 0.5 while muted sends 0,
    // and the last Unmute sends 0.5.
    mMusicVolume = volume;
    if (mMusicInterface)
        mMusicInterface->SetVolume(GetAppliedMusicVolume());
}

std::unique_ptr<MusicInterface> AppBase::CreateMusicInterface()
{
    if (mNoSound)
        return nullptr;
    return std::make_unique<MixerMusicInterface>();
}

void AppBase::SetSoundVolume(float volume)
{
    mSoundVolume = volume;
    if (mSoundManager)
        mSoundManager->SetVolume(GetAppliedSoundVolume());
}

float AppBase::GetMasterVolume() const
{
    return mSoundManager ? mSoundManager->GetSystemVolume() : 0.0f;
}

void AppBase::SetMasterVolume(float volume)
{
    mSoundVolume = volume;
    if (mSoundManager)
        mSoundManager->SetSystemVolume(volume);
}

void AppBase::ReapplyVolumes()
{
    SetMusicVolume(mMusicVolume);
    SetSoundVolume(mSoundVolume);
}

void AppBase::HideForCrash()
{
    // Overwrites the stored volume as well, so a later Unmute does not bring the music back.
    SetMusicVolume(0);
    mHidden = true;
    if (mMainWindow)
        Plat::GetWindowSystem().Show(mMainWindow, Plat::ShowState::Hidden);
    ApplyCursor();
}

void AppBase::Mute(bool autoMute)
{
    // Mutes nest: after two calls, one Unmute leaves the count at 1 and the sound still off.
    // Automatic mutes are counted in both counters.
    mAutoMuteCount += autoMute ? 1 : 0;
    ++mMuteCount;
    ReapplyVolumes();
}

void AppBase::Unmute(bool autoMute)
{
    // An Unmute without a matching Mute is ignored; a negative count would swallow the next Mute.
    if (mMuteCount <= 0)
        return;
    --mMuteCount;
    mAutoMuteCount -= autoMute ? 1 : 0;
    ReapplyVolumes();
}

double AppBase::GetLoadingProgress() const
{
    if (mLoadingDoneHandled.load())
        return 1.0;
    // Read once, so the test for zero and the division see the same value even if the loading
    // thread changes it between them. With 30 of 120 steps done the result is 0.25.
    const int total = mProgress.total.load();
    if (!mLoadingStarted.load() || total == 0)
        return 0.0;
    return std::min(double(mProgress.done.load()) / total, 1.0);
}

void AppBase::DeferDeleteWidget(Widget* widget)
{
    // The depth recorded here decides which pass may delete the widget.
    mDeferred.push_back({ mStepDepth, std::unique_ptr<Widget>(widget) });
}

void AppBase::RunDeferredDeletions()
{
    for (auto it = mDeferred.begin(); it != mDeferred.end();) {
        // At step depth 2 an entry queued at depth 2 goes now, while one from depth 1 waits until
        // the outer step runs its own pass, as that step may still be using the widget.
        if (it->depth >= mStepDepth) {
            // Unlinked first: a widget's destructor may queue further widgets.
            std::unique_ptr<Widget> widget = std::move(it->widget);
            // Moves on before the widget is destroyed; in a std::list this iterator stays valid
            // when the destructor appends entries.
            it = mDeferred.erase(it);
            widget.reset();
        } else {
            ++it;
        }
    }
}

} // namespace Fw
