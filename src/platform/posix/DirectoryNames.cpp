#include "platform/posix/DirectoryNames.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <ctime>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace Plat {
namespace {

// A directory's names in the order it gave them, and its times when they were read.
struct Listing {
    timespec modified;
    timespec changed;
    std::vector<std::string> names;
};

using DirectoryId = std::pair<dev_t, ino_t>;

// Times this much older than the reading cannot be those of a change the reading missed.
constexpr long long kSettledNanoseconds = 1'000'000'000;
// More directories than this, and all that are kept are dropped.
constexpr std::size_t kMostListings = 256;

std::mutex gListingsLock;

// Never destroyed: paths are looked up until the very end of the process.
std::map<DirectoryId, Listing>& Listings()
{
    static auto* listings = new std::map<DirectoryId, Listing>;
    return *listings;
}

long long Nanoseconds(const timespec& time)
{
    return static_cast<long long>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

bool SameTime(const timespec& a, const timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// name itself when it is among the names, else the first that equals it in any ASCII case.
std::string FindIn(const std::vector<std::string>& names, const std::string& name)
{
    for (const std::string& entry : names) {
        if (entry == name)
            return entry;
    }
    for (const std::string& entry : names) {
        if (::strcasecmp(entry.c_str(), name.c_str()) == 0)
            return entry;
    }
    return {};
}

} // namespace

std::optional<std::string> EntryName(const std::string& dir, const std::string& name)
{
    const char* path = dir.empty() ? "." : dir.c_str();
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    struct stat status { };
    if (::stat(path, &status) != 0)
        return std::nullopt;
    const DirectoryId id { status.st_dev, status.st_ino };
    {
        const std::lock_guard<std::mutex> hold(gListingsLock);
        const auto kept = Listings().find(id);
        if (kept != Listings().end() && SameTime(kept->second.modified, status.st_mtim)
            && SameTime(kept->second.changed, status.st_ctim))
            return FindIn(kept->second.names, name);
    }
    const std::string entryPath = dir.empty() ? name : dir.back() == '/' ? dir + name : dir + "/" + name;
    struct stat entryStatus { };
    if (::lstat(entryPath.c_str(), &entryStatus) == 0)
        return name;

    // Read after the stat: a change in between leaves newer times than those kept, and the next
    // lookup reads the directory again.
    Listing listing { status.st_mtim, status.st_ctim, {} };
    DIR* directory = ::opendir(path);
    if (directory == nullptr)
        return std::nullopt;
    while (const dirent* entry = ::readdir(directory))
        listing.names.emplace_back(entry->d_name);
    ::closedir(directory);
    std::string found = FindIn(listing.names, name);

    const bool settled = Nanoseconds(now) - Nanoseconds(status.st_mtim) > kSettledNanoseconds
        && Nanoseconds(now) - Nanoseconds(status.st_ctim) > kSettledNanoseconds;
    if (settled) {
        const std::lock_guard<std::mutex> hold(gListingsLock);
        if (Listings().size() >= kMostListings)
            Listings().clear();
        Listings()[id] = std::move(listing);
    }
    return found;
}

} // namespace Plat
