/*
 * Gives a test its own log file and reads files back within a size bound. The constructor
 * publishes its paths before it opens the log, and the destructor releases the log before it
 * restores the earlier paths, so nested logs must end in reverse order.
 */
#include "support/ScopedLog.h"

#include "velk/core/Debug.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace TestSupport {

ScopedLog::ScopedLog(const std::string& name)
    : mPrevious(GetAppPaths())
    , mName(name)
{
    mPaths.company = "Quorvin";
    mPaths.title = "Test";
    mPaths.userDataDir = mDir.Str() + "/";
    SetAppPaths(&mPaths);

    static bool firstWriteDone = false;
    if (!firstWriteDone) {
        firstWriteDone = true;
        OpenLogUser("first-write");
        Debug::WriteLog("first write of the run\n");
        ReleaseLogUser();
        // Two releases for one open: one matches OpenLogUser above, the other the user that the
        // run's first write registered.
        ReleaseLogUser();
    }
    OpenLogUser(name);
}

ScopedLog::~ScopedLog()
{
    ReleaseLogUser();
    SetAppPaths(mPrevious);
}

std::string ScopedLog::File() const
{
    return mDir.Str() + "/" + mName + ".log";
}

std::string ScopedLog::Content() const
{
    return ReadFile(File());
}

std::string ReadFile(const std::string& path, std::uintmax_t from)
{
    std::ifstream in(path, std::ios::binary);
    if (from != 0) {
        in.seekg(static_cast<std::streamoff>(from));
    }
    // One byte past the bound tells a file that is too long from one that just fits.
    std::string content;
    char chunk[1 << 16];
    // A file of exactly 64 MiB fills 1024 chunks, then the loop asks for one more byte, gets none
    // and ends with the content kept.
    while (in && content.size() <= kMaxReadBack) {
        in.read(
            chunk, static_cast<std::streamsize>(std::min(sizeof chunk, kMaxReadBack + 1 - content.size())));
        content.append(chunk, static_cast<std::size_t>(in.gcount()));
    }
    if (content.size() > kMaxReadBack) {
        // Read as empty: the caller's own check then fails without printing what was read.
        content.clear();
        ADD_FAILURE() << path << " holds more than the " << (kMaxReadBack >> 20)
                      << " MiB a test reads back: no test or game writes that much; is it a device or a "
                         "file that has no end?";
    }
    return content;
}

std::vector<std::string> ReadLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::istringstream text(ReadFile(path));
    // A final line break adds no empty line, but blank lines inside count: "a\n\nb\n" gives "a",
    // "" and "b".
    for (std::string line; std::getline(text, line);) {
        lines.push_back(line);
    }
    return lines;
}

} // namespace TestSupport
