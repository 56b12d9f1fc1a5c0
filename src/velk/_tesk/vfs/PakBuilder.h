#pragma once

#include <string>
#include <vector>

namespace VFS {

// How a folder becomes a pak (the pak builder tool's options).
struct PakOptions {
    // Put in front of every entry name ("localized/" stores lang.txt as "localized/lang.txt").
    std::string prefix;
    // Folders below the source folder, as relative paths with '/', that are left out whole.
    std::vector<std::string> exclude;
    // Encrypts every entry when not empty.
    std::string password;
};

// Packs every regular file below `folder` into the zip archive `outPath` (see ZipWriter): names
// relative to the folder with '/' separators, in byte order of the stored name. False with `error`
// set when the folder cannot be read, holds no file, or the archive cannot be written; no archive
// is left behind then.
bool BuildPak(
    const std::string& folder, const std::string& outPath, const PakOptions& options, std::string& error);

} // namespace VFS
