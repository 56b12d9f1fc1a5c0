/*
 * Opens, probes, writes and closes a log file, using an advisory flock as the sign that it is in
 * use. OpenLogFile takes the lock on the handle it returns, and LogFileInUse tests for it through
 * a separate handle. A handle of -1 may be passed on: writing to it fails and closing it does
 * nothing.
 */
#include "platform/LogFile.h"

#include "platform/NativeFs.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace Plat {

int OpenLogFile(std::string_view enginePath, bool append)
{
    const std::string native = NativePath(enginePath);
    struct stat status { };
    // A file without any write bit is refused even for root, whose open would succeed.
    if (stat(native.c_str(), &status) == 0 && (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return -1;
    const int flags = O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | (append ? 0 : O_TRUNC);
    const int handle = open(native.c_str(), flags, 0644);
    // The handle is returned even when the lock is held elsewhere.
    if (handle >= 0)
        flock(handle, LOCK_EX | LOCK_NB);
    return handle;
}

bool LogFileInUse(std::string_view enginePath)
{
    const int handle = open(NativePath(enginePath).c_str(), O_RDONLY | O_CLOEXEC);
    if (handle < 0)
        return false;
    // If the probe gets the lock itself, the close below gives it up again.
    const bool inUse = flock(handle, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(handle);
    return inUse;
}

bool WriteLogFile(int handle, const char* data, std::size_t size)
{
    if (handle < 0)
        return false;
    while (size > 0) {
        const ssize_t written = write(handle, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= std::size_t(written);
    }
    return true;
}

void CloseLogFile(int handle)
{
    if (handle >= 0)
        close(handle);
}

} // namespace Plat
