/*
 * Works out the application's folders and holds the pointer through which other code finds them.
 * Init reads company and title, so they must be set before it runs. SetAppPaths publishes the
 * record without taking ownership.
 */
#include "velk/core/AppPaths.h"

#include "platform/NativeFs.h"
#include "velk/core/PathUtils.h"
#include "velk/core/TextUtils.h"
#include "velk/core/Utf8Files.h"

#include <atomic>
#include <string_view>

namespace {

std::atomic<AppPaths*> gAppPaths { nullptr };

bool SelectsCwdAsResourceDir(std::string_view arg)
{
    constexpr std::string_view kOption = "-ard=cwd";
    // Only the start of the argument is compared, so "-ARD=CWD2" also matches.
    return arg.size() >= kOption.size() && EqualNoCase(arg.substr(0, kOption.size()), kOption);
}

} // namespace

void AppPaths::Init(int argc, const char* const* argv)
{
    if (companyTitle.empty())
        companyTitle = company + "/" + title;

    exePath = Plat::ExecutablePath();
    exeDir = GetDirectoryWithSlash(exePath);
    exeName = GetFileName(exePath, true);

    resourceDir = VFS::AddSlash(exeDir);
    for (int i = 1; i < argc; ++i)
        if (argv[i] && SelectsCwdAsResourceDir(argv[i]))
            resourceDir = Utf8GetCwd();

    std::string base = Plat::UserDataBase();
    if (base.empty())
        base = "./";
    userDataDir = VFS::AddSlash(VFS::AddSlash(VFS::Normalize(base, "")) + companyTitle);
}

AppPaths* GetAppPaths()
{
    // Pairs with the release store in SetAppPaths: a reader that sees the pointer also sees the
    // fields filled before it was published.
    return gAppPaths.load(std::memory_order_acquire);
}

void SetAppPaths(AppPaths* paths)
{
    gAppPaths.store(paths, std::memory_order_release);
}
