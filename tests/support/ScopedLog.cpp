#include "support/ScopedLog.h"

#include "velk/core/Debug.h"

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

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::vector<std::string> ReadLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::istringstream text(ReadFile(path));
    for (std::string line; std::getline(text, line);) {
        lines.push_back(line);
    }
    return lines;
}

} // namespace TestSupport
