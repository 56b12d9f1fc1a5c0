/*
 * Decides whether a path is a web address or a file in a permitted folder, and only then passes it
 * to the desktop shell. Addresses go straight through; a file path is first resolved, then must
 * name a regular file below one of the resolved folders. The outcome travels back as one integer,
 * the shell's own result or a refusal code, which the public function turns into its bool and
 * message box.
 */
#include "velk/core/FileOpenMe.h"

#include "platform/NativeFs.h"
#include "platform/ShellOpen.h"
#include "velk/core/AppPaths.h"
#include "velk/core/Debug.h"
#include "velk/core/TextUtils.h"
#include "velk/core/Utf8Files.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

bool IsWebAddress(std::string_view path)
{
    for (std::string_view scheme : { std::string_view("http://"), std::string_view("https://") })
        if (path.size() > scheme.size() && EqualNoCase(path.substr(0, scheme.size()), scheme))
            return true;
    return false;
}

// The folders files may be opened from, fully resolved; those that do not exist are left out.
std::vector<fs::path> AllowedFolders()
{
    std::vector<fs::path> folders;
    const AppPaths* paths = GetAppPaths();
    // With no application paths the list stays empty, so every file is refused while web addresses
    // still open.
    if (!paths)
        return folders;
    for (const std::string* dir : { &paths->exeDir, &paths->resourceDir, &paths->userDataDir }) {
        if (dir->empty())
            continue;
        std::error_code ec;
        fs::path folder = fs::canonical(Plat::NativePath(*dir), ec);
        if (!ec)
            folders.push_back(std::move(folder));
    }
    return folders;
}

bool IsInside(const fs::path& file, const fs::path& folder)
{
    // Compares whole path components, not characters: "/opt/game" contains "/opt/game/a.txt" but
    // not "/opt/game2/a.txt". Both paths must already be canonical, or ".." and links would defeat
    // the match.
    const auto [end, _] = std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
    return end == folder.end();
}

void LogRefusal(const std::string& path, const char* reason)
{
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << "FileOpenMe( " << path << " ) refused: " << reason << '\n';
}

// Hands path to the shell when the rules allow it; the shell's result, or the code of the refusal.
int OpenChecked(const std::string& path)
{
    if (IsWebAddress(path))
        return Plat::ShellOpen(path);

    std::error_code ec;
    const fs::path file = fs::canonical(Plat::NativePath(path), ec);
    if (ec) {
        LogRefusal(path, "no such file");
        return Plat::kShellFileNotFound;
    }
    if (!fs::is_regular_file(file, ec)) {
        LogRefusal(path, "not a regular file");
        return Plat::kShellAccessDenied;
    }
    // The shell receives the resolved path that was checked, not the caller's spelling of it.
    for (const fs::path& folder : AllowedFolders())
        if (IsInside(file, folder))
            return Plat::ShellOpen(file.string());
    LogRefusal(path, "outside the game and user-data folders");
    return Plat::kShellAccessDenied;
}

} // namespace

bool FileOpenMe(const std::string& path, int flags)
{
    // This test comes before flag 2 is looked at, so flags 3 still give false for an unreadable
    // path.
    if ((flags & 1) && !Utf8Access(path, 4))
        return false;
    const int code = OpenChecked(path);
    // Codes 0 to 32 count as failures, so the refusal codes must stay in that range to be
    // reported.
    if (code > 32 || code < 0)
        return true;
    if (flags & 2)
        return true;
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << "FileOpenMe( " << path << " ) failed with code = " << code;
    Debug::MsgBox("DBG_MSGBOX", {}, false);
    return false;
}
