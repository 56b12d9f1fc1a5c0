#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace VFS {

// The count bytes (at most 8) at bytes read as a little-endian number, as zip records store them.
std::uint64_t ReadLittleEndian(const unsigned char* bytes, int count);

// The bytes at the end of a zip archive that can hold its end-of-directory record: the record's
// 22 fixed bytes and the longest comment the record can announce.
constexpr std::uint64_t kZipEndSearchBytes = 22 + 0xFFFF;

// Where the end-of-directory record lies in an archive of fileSize bytes whose last bytes are tail
// (at most kZipEndSearchBytes of them). The comment may hold anything, a record's signature
// included, so the record taken is the last one whose comment ends exactly at the end of the file;
// when none does (bytes added after the archive), the last one found. A record whose directory
// cannot lie before it is never taken. Empty when there is none.
std::optional<std::uint64_t> FindZipEndRecord(std::string_view tail, std::uint64_t fileSize);

// Opens the zip archive at the native path for minizip (an unzFile; null when it cannot be read).
// The archive is shown to minizip as ending right after its end-of-directory record, so that
// minizip, which looks for the record only near the end of the file, finds the one located above
// whatever the comment's length and content.
void* OpenZipArchive(const std::string& nativePath);

} // namespace VFS
