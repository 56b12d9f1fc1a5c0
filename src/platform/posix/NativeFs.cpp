/*
 * Turns engine paths, which may hold backslashes and differ in letter case, into the names the
 * file system really has, and runs file operations on the result. NativePath does the translating
 * with the help of EntryName, and the operations that take an engine path go through it first. The
 * other functions find the executable, the working directory and the user's folders from the
 * system, the environment and the user-dirs file.
 */
#include "platform/NativeFs.h"

#include "platform/posix/DirectoryNames.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>
#include <vector>

namespace Plat {
namespace {

bool Exists(const std::string& path)
{
    // lstat does not follow links, so a link whose target is gone still counts as existing.
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// A path component that names an entry of its folder: not empty, "." or "..".
bool NamesEntry(const std::string& part)
{
    return !part.empty() && part != "." && part != "..";
}

} // namespace

// Tries the cheapest way first: the path as given, then its last name alone, then every component.
// A name without a match keeps the spelling asked for, so the result can also name a file that is
// yet to be created.
std::string NativePath(std::string_view enginePath)
{
    std::string path(enginePath);
    for (char& c : path)
        if (c == '\\')
            c = '/';
    if (path.empty() || Exists(path))
        return path;

    // Most misses are a name looked for in a folder that is there under its exact name (a picture
    // tried in each of its formats): only that name is looked up, without walking from the root.
    const size_t lastSlash = path.rfind('/');
    if (lastSlash != std::string::npos) {
        const std::string name = path.substr(lastSlash + 1);
        const std::string folder = lastSlash == 0 ? std::string("/") : path.substr(0, lastSlash);
        if (NamesEntry(name)) {
            const std::optional<std::string> match = EntryName(folder, name);
            // An empty match means the folder was read and has no such name, so the walk is not
            // needed. No value means the folder could not be read under this spelling, and the
            // walk below takes over.
            if (match)
                return path.substr(0, lastSlash + 1) + (match->empty() ? name : *match);
        }
    }

    // Walk the components; the first one missing under its exact name is looked up without case.
    std::vector<std::string> parts;
    size_t start = 0;
    // With <= a trailing slash yields a last empty part and so survives the joining: "a/" splits
    // into "a" and "".
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos)
            slash = path.size();
        parts.emplace_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    std::string result;
    bool resolving = true;
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        std::string next = i == 0 ? part : result + "/" + part;
        if (resolving && NamesEntry(part)) {
            // An empty result after the first part stands for the root. For "/Data/Pic.png" with
            // "/data/pic.PNG" on disk, the parts are "", "Data" and "Pic.png": "Data" is looked up
            // in "/" and gives "/data", then "Pic.png" in "/data" gives "/data/pic.PNG".
            const std::string dir = i == 0 ? std::string() : (result.empty() ? std::string("/") : result);
            const std::optional<std::string> match = EntryName(dir, part);
            // After the first name that cannot be resolved, the remaining parts are appended as
            // given, without lookups.
            if (!match || match->empty())
                resolving = false;
            else if (*match != part)
                next = i == 0 ? *match : result + "/" + *match;
        }
        result = next;
    }
    return result;
}

std::string ExecutablePath()
{
    std::vector<char> buf(4096);
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0)
        return {};
    // readlink adds no terminator, so the length comes from its result.
    return std::string(buf.data(), static_cast<size_t>(n));
}

std::string UserDataBase()
{
    // A variable that is set but empty counts as unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return xdg;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share";
    return {};
}

namespace {

// The desktop entry of the user-dirs file: XDG_DESKTOP_DIR="$HOME/..." or an absolute path.
std::string DesktopFromUserDirs(const std::string& home)
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string file
        = (config && *config ? std::string(config) : home + "/.config") + "/user-dirs.dirs";
    std::ifstream in(file);
    std::string line;
    constexpr std::string_view key = "XDG_DESKTOP_DIR=\"";
    while (std::getline(in, line)) {
        // The key must start the line, so a line commented out with # does not match. The first
        // line that matches decides.
        if (line.compare(0, key.size(), key) != 0)
            continue;
        const std::size_t end = line.find('"', key.size());
        if (end == std::string::npos)
            return {};
        std::string value = line.substr(key.size(), end - key.size());
        // With home "/home/me", "$HOME/Desk" becomes "/home/me/Desk". A value that is still not
        // absolute is rejected below, and DesktopDir then uses its default.
        if (value.compare(0, 5, "$HOME") == 0)
            value = home + value.substr(5);
        return !value.empty() && value[0] == '/' ? value : std::string();
    }
    return {};
}

} // namespace

std::string DesktopDir()
{
    const char* home = std::getenv("HOME");
    if (!home || !*home)
        return {};
    std::string desktop = DesktopFromUserDirs(home);
    if (desktop.empty())
        desktop = std::string(home) + "/Desktop";
    // A user-dirs value of "$HOME/" would leave a slash at the end; a lone "/" is kept.
    while (desktop.size() > 1 && desktop.back() == '/')
        desktop.pop_back();
    std::error_code error;
    // The error is ignored: the path is returned even when the folder could not be made.
    std::filesystem::create_directories(desktop, error);
    return desktop;
}

std::string RealPath(std::string_view enginePath)
{
    std::error_code error;
    // canonical follows links and needs the path to exist, so a missing file gives an empty
    // string.
    const std::filesystem::path path = std::filesystem::canonical(NativePath(enginePath), error);
    return error ? std::string() : path.string();
}

bool CopyFileReplacing(std::string_view source, std::string_view destination)
{
    std::error_code error;
    return std::filesystem::copy_file(NativePath(source), NativePath(destination),
               std::filesystem::copy_options::overwrite_existing, error)
        && !error;
}

bool Access(std::string_view enginePath, int mode)
{
    // Bit 2 asks for writing and bit 4 for reading, so 6 needs both; with neither, only existence
    // is tested.
    int how = F_OK;
    if (mode & 2)
        how |= W_OK;
    if (mode & 4)
        how |= R_OK;
    return ::access(NativePath(enginePath).c_str(), how) == 0;
}

std::string ReadFailure(std::string_view enginePath)
{
    const int file = ::open(NativePath(enginePath).c_str(), O_RDONLY | O_CLOEXEC);
    int error = file < 0 ? errno : 0;
    if (file >= 0) {
        // Opening a folder for reading succeeds: its first read says what it is.
        char first = 0;
        if (::read(file, &first, 1) < 0)
            error = errno;
        ::close(file);
    }
    // A missing file is not a read failure: the empty answer covers it as well as a file that
    // reads well.
    if (error == 0 || error == ENOENT || error == ENOTDIR)
        return {};
    char text[256] = {};
    // This strerror_r returns the message, which need not be stored in text, so its result is used
    // and not the buffer.
    return ::strerror_r(error, text, sizeof text);
}

bool ChDir(std::string_view enginePath)
{
    return ::chdir(NativePath(enginePath).c_str()) == 0;
}

std::string GetCwd()
{
    std::vector<char> buf(4096);
    // A path that does not fit the buffer makes getcwd fail and gives an empty string.
    if (!::getcwd(buf.data(), buf.size()))
        return {};
    std::string cwd(buf.data());
    if (cwd.size() > 1 && cwd.back() == '/')
        cwd.pop_back();
    return cwd;
}

bool MakeDir(std::string_view enginePath)
{
    // Makes one level only, and answers false when the folder already exists.
    return ::mkdir(NativePath(enginePath).c_str(), 0755) == 0;
}

} // namespace Plat
