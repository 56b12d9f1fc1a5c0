/*
 * Keeps a test's screens as numbered PNG files without holding up the test. Keep numbers a picture
 * and queues it under mLock, and WriteScreens takes it from the queue on the record's own thread
 * and saves it. Failures gather in mFailed and are reported by the destructor, once that thread
 * has ended.
 */
#include "PlayRecord.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <utility>

namespace PlayTest {

PlayRecord::PlayRecord()
    : mArtefacts(std::filesystem::path(QUORVIN_BINARY_DIR) / "artefacts" / "play"
        / ::testing::UnitTest::GetInstance()->current_test_info()->name())
{
    // Errors are dropped here: a folder that cannot be made shows up later as screens that could
    // not be written.
    std::error_code error;
    std::filesystem::remove_all(mArtefacts, error);
    std::filesystem::create_directories(mArtefacts, error);
    mWriter = std::thread([this] { WriteScreens(); });
}

PlayRecord::~PlayRecord()
{
    {
        const std::lock_guard<std::mutex> lock(mLock);
        mDone = true;
    }
    mKept.notify_one();
    // After the join no other thread touches mFailed, so it is read without the lock.
    mWriter.join();
    for (const std::string& failure : mFailed)
        ADD_FAILURE() << failure;
}

void PlayRecord::WriteScreens()
{
    std::unique_lock<std::mutex> lock(mLock);
    for (;;) {
        mKept.wait(lock, [this] { return mDone || !mUnwritten.empty(); });
        // Empty after the wait means mDone is set; screens still queued at that point are written
        // first.
        if (mUnwritten.empty())
            return;
        const std::pair<ScreenPicture, std::string> next = std::move(mUnwritten.front());
        mUnwritten.pop_front();
        // Saving runs unlocked, on a picture already moved out of the queue, so Keep does not wait
        // for the disk.
        lock.unlock();
        // Cleared so that a reason left by an earlier call is not reported for this file.
        errno = 0;
        const bool written = next.first.Save(next.second);
        const int error = errno;
        lock.lock();
        if (!written)
            mFailed.push_back("the screen " + next.second + " could not be written"
                + (error != 0 ? std::string(": ") + std::strerror(error) : std::string()));
    }
}

ScreenPicture PlayRecord::Step(const GameOnDesktop& game, const std::string& name)
{
    return Keep(game.Screen(), name);
}

ScreenPicture PlayRecord::Step(
    const GameOnDesktop& game, const std::string& name, const Shows& shows, int timeoutMs)
{
    ScreenPicture screen = game.ScreenWhen(shows, timeoutMs);
    // A timeout fails nothing here; the last look is still kept and returned for the caller to
    // check.
    if (!shows(screen))
        std::cerr << "The step " << name << " did not show what it waits for within " << timeoutMs << " ms\n";
    return Keep(std::move(screen), name);
}

ScreenPicture PlayRecord::Keep(ScreenPicture screen, const std::string& name)
{
    // Step 7 named "album-open" becomes 007-album-open.png. An empty picture uses up a number too.
    ++mSteps;
    // Three digits: a whole play-through keeps more than a hundred screens, listed in their order.
    const std::string number = (mSteps < 10 ? "00" : mSteps < 100 ? "0" : "") + std::to_string(mSteps) + "-";
    const std::string file = (mArtefacts / (number + name + ".png")).string();
    {
        const std::lock_guard<std::mutex> lock(mLock);
        // Nothing to write is no fault of the disk: the step read no screen.
        if (screen.pixels.empty())
            mFailed.push_back("the step " + number + name + " kept no screen: none was read for it");
        else
            mUnwritten.emplace_back(screen, file);
    }
    mKept.notify_one();
    return screen;
}

bool PlayRecord::KeepShortLived(
    const ScreenPicture& screen, const Shows& shows, const std::string& name, const std::string& missed)
{
    if (shows(screen)) {
        Keep(screen, name);
        return true;
    }
    Note(missed);
    // Keep would fail the test for an empty picture, and a missed screen must not.
    if (!screen.pixels.empty())
        Keep(screen, name + "-missed");
    return false;
}

void PlayRecord::Note(const std::string& text)
{
    std::cerr << "[ play ] " << text << std::endl;
    std::ofstream(mArtefacts / "notes.txt", std::ios::app) << text << '\n';
}

} // namespace PlayTest
