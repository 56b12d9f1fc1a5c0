#include "velk/core/PathUtils.h"

#include "platform/NativeFs.h"

#include <algorithm>
#include <utf8.h>

namespace {

bool IsSlash(char c)
{
    return c == '/' || c == '\\';
}

bool EndsWithSlash(std::string_view path)
{
    return !path.empty() && IsSlash(path.back());
}

bool HasDrive(std::string_view path)
{
    return path.size() >= 2 && path[1] == ':';
}

std::size_t FindLastSlash(std::string_view path)
{
    return path.find_last_of("/\\");
}

// Applies ".." to rest, which is empty or ends with a slash: drops its last component, or adds
// another ".." when that component is one. At the root ("\") it stays at the root.
void GoUp(std::string& rest)
{
    const std::string_view dir = std::string_view(rest).substr(0, rest.size() - 1);
    const std::size_t slash = FindLastSlash(dir);
    const std::string_view last = slash == std::string_view::npos ? dir : dir.substr(slash + 1);
    if (last == "..")
        rest += "..\\";
    else if (!last.empty())
        rest.resize(slash == std::string_view::npos ? 0 : slash + 1);
}

} // namespace

namespace VFS {

std::string AddSlash(std::string_view path)
{
    std::string out(path);
    if (!out.empty() && !EndsWithSlash(out))
        out += '\\';
    return out;
}

std::string Normalize(std::string_view path, std::string_view base)
{
    std::string result;
    if (HasDrive(path)) {
        result = path;
    } else {
        std::string_view drive;
        std::string rest;
        if (HasDrive(base)) {
            drive = base.substr(0, 2);
            rest = base.substr(2);
        } else {
            rest = base;
        }
        if (!rest.empty() && !EndsWithSlash(rest))
            rest += '\\';

        // Walk the components that end in a slash; the walk may stop early, and whatever it did not
        // reach (at least the last component) is appended unchanged.
        std::size_t pos = 0;
        for (;;) {
            const std::size_t slash = path.find_first_of("/\\", pos);
            if (slash == std::string_view::npos)
                break;
            const std::string_view component = path.substr(pos, slash - pos);
            if (component == "..") {
                if (rest.empty())
                    break;
                GoUp(rest);
            } else if (component.empty()) {
                rest = "\\";
                pos = slash + 1;
                break;
            } else if (component != ".") {
                rest += component;
                rest += '\\';
            }
            pos = slash + 1;
        }
        rest += path.substr(pos);
        result.reserve(drive.size() + rest.size());
        result += drive;
        result += rest;
    }

    for (char& c : result)
        if (c == '/')
            c = '\\';
    const std::size_t end = result.find_last_not_of(" \t\r\n");
    result.resize(end == std::string::npos ? 0 : end + 1);
    return result;
}

} // namespace VFS

std::string RemoveTrailingSlash(std::string_view path)
{
    if (EndsWithSlash(path))
        path.remove_suffix(1);
    return std::string(path);
}

std::string ShownPath(std::string_view path)
{
    std::string shown(path);
    std::replace(shown.begin(), shown.end(), '\\', '/');
    return shown;
}

std::string GetDirectory(std::string_view path, bool keepSlash)
{
    const std::size_t slash = FindLastSlash(path);
    if (slash == std::string_view::npos)
        return {};
    return std::string(path.substr(0, keepSlash ? slash + 1 : slash));
}

std::string GetDirectoryWithSlash(std::string_view path)
{
    const std::size_t slash = FindLastSlash(path);
    if (slash == std::string_view::npos)
        return {};
    // A file directly in the root ("/x") lies in "\", not in the working directory.
    if (slash == 0)
        return "\\";
    return VFS::AddSlash(path.substr(0, slash));
}

std::string GetFileName(std::string_view path, bool stripExtension)
{
    const std::size_t slash = FindLastSlash(path);
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (stripExtension) {
        const std::size_t dot = name.rfind('.');
        if (dot != std::string_view::npos)
            name = name.substr(0, dot);
    }
    return std::string(name);
}

bool FitsUtf16Units(std::string_view text, std::size_t maxUnits)
{
    try {
        return utf8::utf8to16(text).size() <= maxUnits;
    } catch (const utf8::exception&) {
        return false;
    }
}

void CreateDirectories(std::string_view path)
{
    // The native directory calls took paths of at most 1,023 UTF-16 units; longer or malformed paths
    // are refused as a whole rather than cut.
    constexpr std::size_t kMaxUtf16Units = 1023;
    if (!FitsUtf16Units(path, kMaxUtf16Units))
        return;

    std::size_t start = 0;
    if (!path.empty() && IsSlash(path[0]))
        start = 1;
    else if (path.size() >= 2 && path[0] == '.' && IsSlash(path[1]))
        start = 2;
    for (std::size_t i = start; i < path.size(); ++i)
        if (IsSlash(path[i]))
            Plat::MakeDir(path.substr(0, i));
    Plat::MakeDir(path);
}
