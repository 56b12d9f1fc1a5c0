#pragma once

#include "velk/_tesk/vfs/PakInterface.h"

#include <string>
#include <vorbis/vorbisfile.h>

namespace Fw {

// A file-layer handle (archives included) closed when it goes out of scope.
class PakHandle {
public:
    explicit PakHandle(const std::string& path);
    ~PakHandle();
    PakHandle(const PakHandle&) = delete;
    PakHandle& operator=(const PakHandle&) = delete;

    PakFile* Get() const { return mFile; }
    explicit operator bool() const { return mFile != nullptr; }

    // The file's size in bytes, leaving the position at the start; -1 when it cannot be told.
    long Size();

private:
    PakFile* mFile;
};

// vorbisfile's read, seek and tell over a file-layer handle, which its owner closes (vorbisfile does
// not).
extern const ov_callbacks kPakVorbisCallbacks;

} // namespace Fw
