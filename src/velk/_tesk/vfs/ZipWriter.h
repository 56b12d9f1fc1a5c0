#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace VFS {

// Writes a zip archive for the packs: entries deflated with zlib (stored when deflating does not
// make them smaller), each optionally encrypted with the traditional zip encryption, all stamped
// with the same fixed time so that the same input gives the same directory. Plain zip only (no
// zip64): an archive is limited to 65535 entries and 4 GiB.
//
// The archive is written to "<path>.tmp" and renamed to `path` by Finish, so a failed or abandoned
// build never leaves a half-written archive under the real name.
class ZipWriter {
public:
    explicit ZipWriter(std::string path);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Adds one entry under `name` exactly as given ('/' separators; a name ending in '/' makes a
    // directory entry, which takes no data and no password). Names are not checked for
    // duplicates. With a non-empty password the entry is encrypted. False on failure (see Error).
    bool Add(std::string_view name, std::string_view data, std::string_view password = {});

    // Writes the central directory and moves the archive into place. False on failure, and for an
    // archive without entries (as the standard zip tool, it makes none).
    bool Finish();

    // What went wrong, naming the archive; empty while nothing did.
    const std::string& Error() const { return mError; }

private:
    struct Entry {
        std::string name;
        std::uint16_t flags;
        std::uint16_t method;
        std::uint32_t crc;
        std::uint32_t compressedSize;
        std::uint32_t size;
        std::uint32_t localOffset;
        bool directory;
    };

    bool Fail(const std::string& what);
    bool WriteBytes(const void* data, std::size_t size);
    std::uint64_t Position() const { return mWritten; }

    std::string mPath;
    std::string mTempPath;
    std::ofstream mOut;
    std::uint64_t mWritten = 0;
    std::vector<Entry> mEntries;
    std::string mError;
    bool mFinished = false;
};

} // namespace VFS
