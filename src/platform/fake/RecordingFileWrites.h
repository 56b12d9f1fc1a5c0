#pragma once

#include "platform/FileWrites.h"

#include <cerrno>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace Plat {

// File calls that are made on the system and written down, in the order they were made, as
// "make folder NAME", "create NAME", "write NAME", "flush file NAME", "close NAME",
// "rename FROM TO" and "flush folder NAME", each name relative to the folder the recorder was
// given (so a test compares plain words); a run of writes to one file is written down once. The
// call named in failing (as "flush file") fails with the error failure (EIO unless given) without
// reaching the system. Installs itself for its lifetime; any thread may make the calls.
class RecordingFileWrites final : public FileWrites {
public:
    explicit RecordingFileWrites(std::string folder, std::string failing = {}, int failure = EIO);
    ~RecordingFileWrites() override;
    RecordingFileWrites(const RecordingFileWrites&) = delete;
    RecordingFileWrites& operator=(const RecordingFileWrites&) = delete;

    bool MakeFolder(const std::string& folder) override;
    int Create(const std::string& path) override;
    bool Write(int file, const void* bytes, std::size_t size) override;
    bool FlushFile(int file) override;
    bool Close(int file) override;
    bool Rename(const std::string& from, const std::string& to) override;
    bool FlushFolder(const std::string& folder) override;

    std::vector<std::string> Calls() const;
    // Forgets the calls made so far.
    void Clear();

private:
    // Writes the call down; false when it is the one to fail.
    bool Note(const std::string& call);
    std::string Shown(const std::string& path) const;
    std::string NameOf(int file) const;

    const std::string mFolder;
    const std::string mFailing;
    const int mFailure;
    mutable std::mutex mMutex;
    std::map<int, std::string> mOpen;
    std::vector<std::string> mCalls;
};

} // namespace Plat
