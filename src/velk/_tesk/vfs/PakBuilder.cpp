/*
 * Turns a folder into a zip archive in two stages: it first walks the tree and gathers a sorted
 * list of sources, then reads each file and hands it to the ZipWriter. A failed walk is therefore
 * reported before the writer exists.
 */
#include "velk/_tesk/vfs/PakBuilder.h"

#include "platform/NativeFs.h"
#include "velk/_tesk/vfs/ZipWriter.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace VFS {
namespace {

namespace fs = std::filesystem;

struct Source {
    std::string name; // as stored
    fs::path file;
};

bool IsExcluded(const std::string& relative, const std::vector<std::string>& exclude)
{
    for (const std::string& folder : exclude) {
        // The added slash keeps the match to whole path parts: "maps" excludes "maps" and
        // "maps/a.txt" but not "maps2/a.txt".
        if (relative == folder || relative.starts_with(folder + "/"))
            return true;
    }
    return false;
}

bool ReadWholeFile(const fs::path& file, std::string& content)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace

bool BuildPak(
    const std::string& folderName, const std::string& outPath, const PakOptions& options, std::string& error)
{
    const fs::path folder = Plat::NativePath(folderName);
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        error = folderName + ": not a folder";
        return false;
    }
    std::vector<std::string> exclude;
    for (std::string e : options.exclude) {
        // IsExcluded adds its own slash, so "maps/" must become "maps" to match. An entry made
        // only of slashes ends up empty and is dropped.
        while (!e.empty() && e.back() == '/')
            e.pop_back();
        if (!e.empty())
            exclude.push_back(e);
    }
    std::string prefix = options.prefix;
    if (!prefix.empty() && prefix.back() != '/')
        prefix += '/';

    std::vector<Source> sources;
    fs::recursive_directory_iterator it(folder, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const std::string relative = it->path().lexically_relative(folder).generic_string();
        // Exclusions are compared before the prefix is added, so they are written relative to the
        // source folder.
        if (IsExcluded(relative, exclude)) {
            // Keeps the walk from descending into a folder whose whole content would be excluded
            // anyway.
            if (it->is_directory(ec))
                it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file(ec))
            sources.push_back({ prefix + relative, it->path() });
    }
    // An error in opening or advancing the walk ends the loop just as reaching the end does; ec
    // tells them apart, so a partial list is not packed.
    if (ec) {
        error = folderName + ": " + ec.message();
        return false;
    }
    // Directory iteration has no specified order; sorting makes the entry order depend on the
    // names alone.
    std::sort(
        sources.begin(), sources.end(), [](const Source& a, const Source& b) { return a.name < b.name; });

    ZipWriter writer(outPath);
    for (const Source& source : sources) {
        // Lives for one pass, so only one file's content is held here at a time.
        std::string content;
        if (!ReadWholeFile(source.file, content)) {
            error = source.file.string() + ": cannot read";
            return false;
        }
        if (!writer.Add(source.name, content, options.password)) {
            error = writer.Error();
            return false;
        }
    }
    if (!writer.Finish()) {
        error = writer.Error();
        return false;
    }
    return true;
}

} // namespace VFS
