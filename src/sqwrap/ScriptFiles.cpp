/*
 * Decides which disk files scripts may read or copy, and carries out the copy. Paths are first
 * resolved to real ones, so that links and ".." steps are gone before they are compared with the
 * permitted folders. Copies may start in the game or user-data folder and end on the desktop or in
 * user data. A refusal is written to the trace and answered with false.
 */
#include "sqwrap/ScriptFiles.h"

#include "platform/NativeFs.h"
#include "velk/core/AppPaths.h"
#include "velk/core/Debug.h"
#include "velk/core/PathUtils.h"

#include <filesystem>
#include <initializer_list>

namespace Sqwrap {

namespace {

// Both limits count UTF-16 units rather than bytes, so a character outside the basic plane uses
// two.
constexpr std::size_t kMaxDesktopUnits = 259;
constexpr std::size_t kMaxCopyPathUnits = 1023;

// True when path (real, absolute) is folder or lies below it; an empty folder holds nothing.
bool IsInside(const std::string& path, const std::string& folder)
{
    if (folder.empty())
        return false;
    if (path == folder)
        return true;
    // The closing slash stops a sibling with a longer name from matching: "/game2/a" is not inside
    // "/game", but "/game/a" is.
    const std::string prefix = folder.back() == '/' ? folder : folder + "/";
    return path.compare(0, prefix.size(), prefix) == 0;
}

bool IsInsideAny(const std::string& path, std::initializer_list<std::string> folders)
{
    for (const std::string& folder : folders)
        if (IsInside(path, folder))
            return true;
    return false;
}

// The real path that destination would have: its folder resolved, its own name kept; empty when
// the folder does not exist or destination is a link.
std::string RealDestination(const std::string& destination)
{
    const std::filesystem::path native(Plat::NativePath(destination));
    std::error_code error;
    // A link is turned down because writing through it could land outside the folder that gets
    // checked. A destination that does not exist yet is no link and passes.
    if (std::filesystem::is_symlink(native, error))
        return {};
    // Only the folder is resolved, since the file itself may not exist yet. If "/a/link" leads to
    // "/b", then "/a/link/x.txt" becomes "/b/x.txt".
    const std::string folder = Plat::RealPath(native.parent_path().string());
    if (folder.empty() || !native.has_filename())
        return {};
    return (std::filesystem::path(folder) / native.filename()).string();
}

bool Refuse(const std::string& destination, const std::string& source, const char* why)
{
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << "Script file copy refused from '" << source << "' to '" << destination
                            << "': " << why << "\n";
    return false;
}

} // namespace

std::string GetSysDesktopPath()
{
    const std::string desktop = Plat::DesktopDir();
    // A path over the limit gives an empty string, not a shortened path that would name another
    // place.
    return FitsUtf16Units(desktop, kMaxDesktopUnits) ? desktop : std::string();
}

bool DoSysFileCopy(const std::string& destination, const std::string& source)
{
    if (!FitsUtf16Units(destination, kMaxCopyPathUnits) || !FitsUtf16Units(source, kMaxCopyPathUnits))
        return Refuse(destination, source, "a path is too long or not UTF-8");
    // Without application paths both folders stay empty, and IsInside finds nothing in an empty
    // folder, so the source check below refuses the copy.
    const AppPaths* paths = GetAppPaths();
    const std::string userData = paths != nullptr ? Plat::RealPath(paths->userDataDir) : std::string();
    const std::string game = paths != nullptr ? Plat::RealPath(paths->resourceDir) : std::string();
    const std::string realSource = Plat::RealPath(source);
    std::error_code error;
    if (realSource.empty() || !std::filesystem::is_regular_file(realSource, error)
        || !Plat::Access(realSource, 4))
        return Refuse(destination, source, "the source is no readable file");
    if (!IsInsideAny(realSource, { game, userData }))
        return Refuse(destination, source, "the source lies outside the game and user-data folders");
    const std::string realDestination = RealDestination(destination);
    if (realDestination.empty()
        || !IsInsideAny(realDestination, { Plat::RealPath(Plat::DesktopDir()), userData }))
        return Refuse(destination, source, "the destination lies outside the desktop and user-data folders");
    if (realDestination == realSource)
        return Refuse(destination, source, "source and destination are the same file");
    // The destination has to name the file itself; the source's name is not added to a folder.
    if (std::filesystem::is_directory(realDestination, error))
        return Refuse(destination, source, "the destination is a folder, not a file name");
    // The resolved paths are used here, not the script's own strings, so the copy works on the
    // names that were checked.
    if (!Plat::CopyFileReplacing(realSource, realDestination))
        return Refuse(destination, source, "the file could not be written");
    return true;
}

bool MayScriptRead(const std::string& path)
{
    const std::string realPath = Plat::RealPath(path);
    // A path that resolves to no real file is not judged here; it is left to the reader that opens
    // it.
    if (realPath.empty())
        return true;
    const AppPaths* paths = GetAppPaths();
    const std::string userData = paths != nullptr ? Plat::RealPath(paths->userDataDir) : std::string();
    const std::string game = paths != nullptr ? Plat::RealPath(paths->resourceDir) : std::string();
    if (IsInsideAny(realPath, { game, userData }))
        return true;
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << "Script file read refused: '" << path
                            << "' lies outside the game and user-data folders\n";
    return false;
}

} // namespace Sqwrap
