/*
 * Lets one process hold a lock file while later ones send it a short note. Acquire takes an flock
 * and binds a datagram socket whose address is computed from the lock path. NotifyFirst computes
 * the same address to send kNote, so both processes must pass the same path string. PollNotify
 * empties the holder's socket without waiting.
 */
#include "platform/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <functional>

namespace Plat {
namespace {

constexpr char kNote[] = "front";

// An address in the abstract socket namespace (no file, no path length limit), named after the
// lock file.
socklen_t SocketAddress(const std::string& lockPath, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    const std::string name = "quorvin-instance-" + std::to_string(std::hash<std::string> {}(lockPath));
    // The zero byte left at sun_path[0] is what makes the address abstract. The name has at most
    // 17 + 20 characters, so it fits, and the returned length leaves out a terminator, which would
    // count as part of the name.
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    return socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
}

} // namespace

InstanceLock::~InstanceLock()
{
    if (mSocketFd >= 0)
        ::close(mSocketFd);
    if (mLockFd >= 0)
        ::close(mLockFd);
}

bool InstanceLock::Acquire(const std::string& lockPath)
{
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // True here means only that no other holder was found: without a lock file nothing is locked
    // and no socket is bound.
    if (fd < 0)
        return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    mLockFd = fd;
    mSocketFd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_un address;
    const socklen_t length = SocketAddress(lockPath, address);
    // A failed bind costs only the notes: the lock stays held, and PollNotify then answers false.
    if (mSocketFd >= 0 && ::bind(mSocketFd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        ::close(mSocketFd);
        mSocketFd = -1;
    }
    return true;
}

void InstanceLock::NotifyFirst(const std::string& lockPath)
{
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    sockaddr_un address;
    const socklen_t length = SocketAddress(lockPath, address);
    ::sendto(fd, kNote, sizeof kNote - 1, MSG_DONTWAIT, reinterpret_cast<const sockaddr*>(&address), length);
    ::close(fd);
}

bool InstanceLock::PollNotify()
{
    if (mSocketFd < 0)
        return false;
    char buffer[16];
    bool noted = false;
    ssize_t got = 0;
    // Reads until the queue is empty, so several waiting notes give a single true. Datagrams with
    // other content are dropped.
    while ((got = ::recv(mSocketFd, buffer, sizeof buffer, MSG_DONTWAIT)) >= 0)
        noted = noted || (std::size_t(got) == sizeof kNote - 1 && std::memcmp(buffer, kNote, got) == 0);
    return noted;
}

} // namespace Plat
