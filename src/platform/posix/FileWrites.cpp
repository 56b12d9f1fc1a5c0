#include "platform/FileWrites.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Plat {
namespace {

// fsync and fdatasync answer EINVAL where the file system offers no way to flush (some network
// and special file systems, a pipe): what was written is then as safe as it can make it.
bool Flushed(int result)
{
    return result == 0 || errno == EINVAL;
}

class SystemWrites final : public FileWrites {
public:
    bool MakeFolder(const std::string& folder) override { return ::mkdir(folder.c_str(), 0755) == 0; }

    int Create(const std::string& path) override
    {
        return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    }

    bool Write(int file, const void* bytes, std::size_t size) override
    {
        const char* next = static_cast<const char*>(bytes);
        while (size > 0) {
            const ssize_t written = ::write(file, next, size);
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written <= 0) {
                if (written == 0) {
                    errno = ENOSPC;
                }
                return false;
            }
            next += written;
            size -= static_cast<std::size_t>(written);
        }
        return true;
    }

    // The bytes with what is needed to read them back (the size, where they lie), not the times.
    bool FlushFile(int file) override { return Flushed(::fdatasync(file)); }

    bool Close(int file) override { return ::close(file) == 0; }

    bool Rename(const std::string& from, const std::string& to) override
    {
        return std::rename(from.c_str(), to.c_str()) == 0;
    }

    bool FlushFolder(const std::string& folder) override
    {
        const int handle = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (handle < 0) {
            return false;
        }
        const bool synced = Flushed(::fsync(handle));
        const int error = errno;
        ::close(handle);
        errno = error;
        return synced;
    }
};

SystemWrites gSystemWrites;
std::atomic<FileWrites*> gWrites { &gSystemWrites };

} // namespace

FileWrites& SystemFileWrites()
{
    return gSystemWrites;
}

FileWrites& GetFileWrites()
{
    return *gWrites.load(std::memory_order_acquire);
}

void SetFileWrites(FileWrites* writes)
{
    gWrites.store(writes != nullptr ? writes : &gSystemWrites, std::memory_order_release);
}

} // namespace Plat
