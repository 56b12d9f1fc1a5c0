/*
 * Reads the web address out of an Internet shortcut and hands it to the desktop. ReadWebLinkTarget
 * runs the checks in order, from the path's text through the resolved file to the address found
 * inside, and returns an empty string at the first that fails. OpenWebLinkFile runs that whole
 * chain at each call, so a shortcut changed since the menu was loaded is judged as it stands at
 * the click. Refusals and opening results go to the trace stream.
 */
#include "game/FrontEnd/WebLinkOpener.h"

#include "platform/NativeFs.h"
#include "platform/ShellOpen.h"
#include "velk/core/AppPaths.h"
#include "velk/core/Debug.h"
#include "velk/core/TextUtils.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A shortcut is a few lines; anything longer is not read to its end.
constexpr std::streamsize kMaxShortcutBytes = 16 * 1024;

void NoteWebLink(const std::string& path, const std::string& what)
{
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << "Web link \"" << path << "\": " << what << '\n';
}

void RefuseWebLink(const std::string& path, const std::string& reason)
{
    NoteWebLink(path, "refused: " + reason);
}

// Backslashes become slashes first, because only Windows paths split at them. Whole steps are
// compared: "a/../b.url" matches, "a..b/c.url" does not.
bool HasParentStep(const std::string& path)
{
    std::string normal = path;
    std::replace(normal.begin(), normal.end(), '\\', '/');
    const fs::path parts(normal);
    return std::any_of(parts.begin(), parts.end(), [](const fs::path& part) { return part == ".."; });
}

// The game's own folders (executable and resources), fully resolved.
std::vector<fs::path> GameFolders()
{
    std::vector<fs::path> folders;
    if (const AppPaths* paths = GetAppPaths()) {
        for (const std::string* dir : { &paths->exeDir, &paths->resourceDir }) {
            std::error_code ec;
            fs::path folder = dir->empty() ? fs::path() : fs::canonical(Plat::NativePath(*dir), ec);
            // A folder that cannot be resolved is left out. If none remains, the none_of test in
            // ReadWebLinkTarget is true and each file is refused.
            if (!dir->empty() && !ec)
                folders.push_back(std::move(folder));
        }
    }
    return folders;
}

bool InsideFolder(const fs::path& file, const fs::path& folder)
{
    // Compares path steps, not characters, so "/game2/x.url" is not inside "/game". Both paths
    // must already be canonical, or links and differing spellings would spoil the comparison.
    const auto [end, _] = std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
    return end == folder.end();
}

std::string TrimmedLine(std::string line)
{
    // The carriage return counts as blank because the file is opened in binary mode, where a
    // Windows line end leaves it on the line.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!line.empty() && blank(line.back()))
        line.pop_back();
    const auto first = std::find_if_not(line.begin(), line.end(), blank);
    return std::string(first, line.end());
}

// The "URL=" value of the "[InternetShortcut]" section; empty when there is none.
std::string ShortcutAddress(std::istream& in)
{
    std::string line;
    bool inSection = false;
    std::streamsize read = 0;
    while (read < kMaxShortcutBytes && std::getline(in, line)) {
        // The 1 stands for the newline that getline drops.
        read += std::streamsize(line.size()) + 1;
        line = TrimmedLine(line);
        if (!line.empty() && line.front() == '[') {
            // Another section's header switches this off again, so its "URL=" lines do not count.
            inSection = EqualNoCase(line, "[InternetShortcut]");
            continue;
        }
        // A bare "URL=" is four characters long and is passed over, so a later line can still
        // supply the address.
        if (inSection && line.size() > 4 && EqualNoCase(std::string_view(line).substr(0, 4), "URL="))
            return line.substr(4);
    }
    return {};
}

} // namespace

bool IsAllowedWebAddress(std::string_view address)
{
    if (address.size() > kMaxWebAddress)
        return false;
    std::size_t schemeLength = 0;
    // The strict size comparison demands at least one character after the scheme.
    for (std::string_view scheme : { std::string_view("http://"), std::string_view("https://") })
        if (address.size() > scheme.size() && EqualNoCase(address.substr(0, scheme.size()), scheme))
            schemeLength = scheme.size();
    if (schemeLength == 0)
        return false;
    // Without the cast, bytes above 0x7F would be negative where char is signed and would be
    // refused as control characters.
    return std::none_of(address.begin(), address.end(),
        [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == '\x7f'; });
}

std::string ReadWebLinkTarget(const std::string& path)
{
    if (HasParentStep(path)) {
        RefuseWebLink(path, "the path steps out of its folder (\"..\")");
        return {};
    }
    const std::string extension = fs::path(path).extension().string();
    if (!EqualNoCase(extension, ".url")) {
        RefuseWebLink(path, "only Internet shortcuts (.url) are opened");
        return {};
    }
    std::error_code ec;
    // Links are resolved before the folder test, so a link lying in a game folder is judged by
    // where it leads. The resolved path is also the one opened below.
    const fs::path file = fs::canonical(Plat::NativePath(path), ec);
    if (ec || !fs::is_regular_file(file, ec)) {
        RefuseWebLink(path, "no such file");
        return {};
    }
    const std::vector<fs::path> folders = GameFolders();
    if (std::none_of(folders.begin(), folders.end(),
            [&](const fs::path& folder) { return InsideFolder(file, folder); })) {
        RefuseWebLink(path, "the file lies outside the game's folders");
        return {};
    }
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened gives an empty address and so the same refusal as one without a
    // usable line.
    const std::string address = in ? ShortcutAddress(in) : std::string();
    if (address.empty()) {
        RefuseWebLink(path, "no \"URL=\" line in an \"[InternetShortcut]\" section");
        return {};
    }
    if (!IsAllowedWebAddress(address)) {
        RefuseWebLink(path, "the address is not a plain http or https address");
        return {};
    }
    return address;
}

bool OpenWebLinkFile(const std::string& path)
{
    const std::string address = ReadWebLinkTarget(path);
    if (address.empty())
        return false;
    // Results above 32 mean success, the convention of ShellExecute on Windows.
    if (Plat::ShellOpen(address) > 32) {
        NoteWebLink(path, "opened " + address);
        return true;
    }
    NoteWebLink(path, "the desktop's opener could not be started for " + address);
    return false;
}
