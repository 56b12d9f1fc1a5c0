// The content-error report of the game application.
#include "game/App/AppTitles.h"
#include "game/App/GameApp.h"
#include "game/App/LocationLoadingThread.h"
#include "platform/MessageBox.h"
#include "platform/NativeFs.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/AppPaths.h"
#include "velk/core/Debug.h"
#include "velk/core/PathUtils.h"
#include "velk/core/TextUtils.h"

#include <cstdio>
#include <fstream>

void GameErrors::ReportError(const std::string& text, bool quit)
{
    Report(text, quit, true);
}

void GameErrors::ListError(const std::string& text)
{
    Report(text, false, false);
}

void GameErrors::Report(const std::string& text, bool quit, bool mayShow)
{
    GameApp* app = GameApp::Instance();
    bool showBox = false;
    bool repeated = false;
    if (app != nullptr) {
        // A fault met again (the same file read a second time, a location entered anew) is
        // reported once in a run: the player is not asked about it again.
        std::lock_guard<std::mutex> lock(app->mErrorMutex);
        repeated = !app->mReportedErrors.insert(text).second;
        if (!repeated) {
            app->WriteErrorList(text);
            showBox = mayShow && app->mShowErrorBoxes;
        }
    }
    if (!repeated) {
        Debug::TraceScope trace(__FILE__, __LINE__);
        Debug::GetTraceStream() << "Content error: " << text << '\n';
    }
    // The box waits for the player without the lock, so another thread's report is not held up
    // behind it (nor a box that the main thread must show).
    if (showBox) {
        const int answer = Plat::ShowMessageBox(
            text + "\n\n\n     Continue showing errors?", GetAppTitle(), Plat::MsgButtons::OkCancel);
        if (answer != Plat::kMsgOk) {
            std::lock_guard<std::mutex> lock(app->mErrorMutex);
            app->mShowErrorBoxes = false;
        }
    }
    if (quit && app != nullptr) {
        // A game that cannot go on ends as one that could not start: with the failure exit code.
        app->mStartUpFailed = true;
        app->Quit();
    }
}

namespace {

thread_local GameErrors::HeldImageReports* tHeldImageReports = nullptr;

} // namespace

GameErrors::HeldImageReports::HeldImageReports()
    : mOuter(tHeldImageReports)
{
    tHeldImageReports = this;
}

GameErrors::HeldImageReports::~HeldImageReports()
{
    tHeldImageReports = mOuter;
    for (const Report& report : mReports)
        ReportDamagedImage(report.file, report.reason, report.text);
}

std::string GameErrors::HeldImageReports::TakeAll(const std::string& picture)
{
    KeepImageReported(picture);
    const std::string pictureKey = ImageKey(picture);
    std::string why;
    for (const Report& report : mReports) {
        KeepImageReported(report.file);
        if (why.empty() && ImageKey(report.file) == pictureKey)
            why = report.reason;
        Debug::TraceScope trace(__FILE__, __LINE__);
        Debug::GetTraceStream() << report.text << '\n';
    }
    mReports.clear();
    return why;
}

std::string GameErrors::ImageKey(const std::string& file)
{
    return ToLower(VFS::Normalize(file, "/"));
}

std::string GameErrors::PictureFault(const std::string& path, const std::string& loaderReason)
{
    if (!loaderReason.empty())
        return loaderReason;
    if (const std::string pack = VFS::DamagedIn(path); !pack.empty())
        return "the file is damaged in " + pack;
    VFS::MP* files = VFS::MP::Instance();
    if (files != nullptr && !files->Open(path.c_str()))
        return "the file does not exist";
    return "the file is not a picture that can be read";
}

bool GameErrors::KeepImageReported(const std::string& file)
{
    GameApp* app = GameApp::Instance();
    if (app == nullptr)
        return true;
    std::lock_guard<std::mutex> lock(app->mErrorMutex);
    return app->mDamagedImages.insert(ImageKey(file)).second;
}

void GameErrors::ReportDamagedImage(
    const std::string& file, const std::string& reason, const std::string& text)
{
    if (HeldImageReports* held = tHeldImageReports) {
        held->mReports.push_back({ file, reason, text });
        return;
    }
    // A picture whose pack is damaged is reported as that pack's damage.
    if (KeepImageReported(file) && !VFS::ReportDamage(file, text))
        ReportError(text, false);
}

void GameApp::Quit()
{
    // The screens and the loading thread are the main thread's: another thread only asks, and the
    // main thread comes back here through Shutdown.
    if (!IsMainThread()) {
        AppBase::Shutdown();
        return;
    }
    if (mLoadingThread) {
        mLoadingThread->RequestStop();
        mQuitPending = true;
        return;
    }
    AppBase::Shutdown();
}

void GameApp::Shutdown()
{
    if (!IsMainThread()) {
        AppBase::Shutdown();
        return;
    }
    Quit();
}

namespace {

// In the user-data folder, since the working directory (the game's folder) may be read-only.
std::string ErrorListPath()
{
    const AppPaths* paths = GetAppPaths();
    return Plat::NativePath((paths ? paths->userDataDir : std::string()) + "error_list.txt");
}

} // namespace

void GameApp::RemoveEarlierErrorList()
{
    std::lock_guard<std::mutex> lock(mErrorMutex);
    if (mFirstErrorMessage)
        std::remove(ErrorListPath().c_str());
}

void GameApp::WriteErrorList(const std::string& text)
{
    const bool first = mFirstErrorMessage;
    mFirstErrorMessage = false;
    std::ofstream file(
        ErrorListPath(), std::ios::out | std::ios::binary | (first ? std::ios::trunc : std::ios::app));
    if (!first) {
        file << '\n';
    }
    file << text;
}
