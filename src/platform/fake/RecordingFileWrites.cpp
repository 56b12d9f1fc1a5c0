/*
 * Stands between callers and the system's file calls, keeping a readable log and making one chosen
 * call fail. Each operation words itself as a line of text for Note and goes on to the system when
 * Note answers true; Close goes on either way. Create ties the file number to its shown name, so
 * that Write, FlushFile and Close can log a name. One mutex guards the log and the open files.
 */
#include "platform/fake/RecordingFileWrites.h"

#include <cerrno>

namespace Plat {

RecordingFileWrites::RecordingFileWrites(std::string folder, std::string failing, int failure)
    : mFolder(folder.empty() || folder.back() == '/' ? std::move(folder) : folder + "/")
    , mFailing(std::move(failing))
    , mFailure(failure)
{
    SetFileWrites(this);
}

RecordingFileWrites::~RecordingFileWrites()
{
    SetFileWrites(nullptr);
}

// With the folder /tmp/t/, the path /tmp/t/a.txt is shown as a.txt and /tmp/t itself as a dot; a
// path outside the folder stays whole.
std::string RecordingFileWrites::Shown(const std::string& path) const
{
    if (path.rfind(mFolder, 0) == 0) {
        return path.substr(mFolder.size());
    }
    return path + "/" == mFolder ? "." : path;
}

// Takes mMutex itself, so it must not be called with the lock held. A number not in mOpen gives a
// question mark.
std::string RecordingFileWrites::NameOf(int file) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    const auto found = mOpen.find(file);
    return found != mOpen.end() ? found->second : "?";
}

bool RecordingFileWrites::Note(const std::string& call)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // Only the last line is compared: write, flush, write on one file logs two writes.
    if (call.rfind("write ", 0) != 0 || mCalls.empty() || mCalls.back() != call) {
        mCalls.push_back(call);
    }
    if (!mFailing.empty() && call.rfind(mFailing + " ", 0) == 0) {
        errno = mFailure;
        return false;
    }
    return true;
}

bool RecordingFileWrites::MakeFolder(const std::string& folder)
{
    return Note("make folder " + Shown(folder)) && SystemFileWrites().MakeFolder(folder);
}

int RecordingFileWrites::Create(const std::string& path)
{
    if (!Note("create " + Shown(path))) {
        return -1;
    }
    const int file = SystemFileWrites().Create(path);
    if (file >= 0) {
        std::lock_guard<std::mutex> lock(mMutex);
        mOpen[file] = Shown(path);
    }
    return file;
}

bool RecordingFileWrites::Write(int file, const void* bytes, std::size_t size)
{
    return Note("write " + NameOf(file)) && SystemFileWrites().Write(file, bytes, size);
}

bool RecordingFileWrites::FlushFile(int file)
{
    return Note("flush file " + NameOf(file)) && SystemFileWrites().FlushFile(file);
}

bool RecordingFileWrites::Close(int file)
{
    const bool noted = Note("close " + NameOf(file));
    {
        // Forgotten before the system closes it: afterwards the number may go to a file another
        // thread creates, and its new entry would be erased.
        std::lock_guard<std::mutex> lock(mMutex);
        mOpen.erase(file);
    }
    // The file is closed in any case, as a failed close closes it too.
    return SystemFileWrites().Close(file) && noted;
}

bool RecordingFileWrites::Rename(const std::string& from, const std::string& to)
{
    return Note("rename " + Shown(from) + " " + Shown(to)) && SystemFileWrites().Rename(from, to);
}

bool RecordingFileWrites::FlushFolder(const std::string& folder)
{
    return Note("flush folder " + Shown(folder)) && SystemFileWrites().FlushFolder(folder);
}

std::vector<std::string> RecordingFileWrites::Calls() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mCalls;
}

void RecordingFileWrites::Clear()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mCalls.clear();
}

} // namespace Plat
