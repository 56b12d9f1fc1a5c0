#include "velk/_tesk/vfs/ZipOpen.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <fstream>
#include <memory>

#include <minizip/unzip.h>

namespace VFS {
namespace {

constexpr std::uint64_t kEndRecordBytes = 22;
constexpr std::uint32_t kEndRecordSignature = 0x06054b50;
// A record holding this in its directory size or offset leaves them to the Zip64 end record.
constexpr std::uint32_t kZip64Offset = 0xFFFFFFFFu;

// The count bytes of tail from at, little-endian (at most 4 of them).
std::uint32_t TailNumber(std::string_view tail, std::size_t at, int count)
{
    return static_cast<std::uint32_t>(
        ReadLittleEndian(reinterpret_cast<const unsigned char*>(tail.data()) + at, count));
}

// The archive file as minizip sees it: it ends at `end`. minizip seeks far more often than it
// needs to (before every record and every piece of an entry), so the view keeps minizip's
// position itself and moves the buffered file only when a read starts elsewhere.
struct ZipView {
    std::FILE* file = nullptr;
    std::uint64_t at = 0; // minizip's position
    std::uint64_t fileAt = 0; // the file's position
    std::uint64_t end = 0;
    bool failed = false;

    ~ZipView()
    {
        if (file != nullptr)
            std::fclose(file);
    }
};

// What OpenZipArchive hands minizip in place of a file name.
struct ZipViewTarget {
    const std::string* path;
    std::uint64_t end;
};

voidpf ViewOpen(voidpf, const void* target, int mode)
{
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ)
        return nullptr;
    const auto& where = *static_cast<const ZipViewTarget*>(target);
    auto view = std::make_unique<ZipView>();
    view->file = std::fopen(where.path->c_str(), "rb");
    if (view->file == nullptr)
        return nullptr;
    view->end = where.end;
    return view.release();
}

ZPOS64_T ViewTell(voidpf, voidpf stream)
{
    return static_cast<ZipView*>(stream)->at;
}

uLong ViewRead(voidpf, voidpf stream, void* buffer, uLong size)
{
    auto& view = *static_cast<ZipView*>(stream);
    if (view.at >= view.end)
        return 0;
    if (view.fileAt != view.at) {
        if (view.at > static_cast<std::uint64_t>(LONG_MAX)
            || std::fseek(view.file, static_cast<long>(view.at), SEEK_SET) != 0) {
            view.failed = true;
            return 0;
        }
        view.fileAt = view.at;
    }
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(size, view.end - view.at));
    const std::size_t got = std::fread(buffer, 1, wanted, view.file);
    if (got < wanted && std::ferror(view.file) != 0)
        view.failed = true;
    view.at += got;
    view.fileAt += got;
    return static_cast<uLong>(got);
}

uLong ViewWrite(voidpf, voidpf, const void*, uLong)
{
    return 0;
}

long ViewSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto& view = *static_cast<ZipView*>(stream);
    std::uint64_t target = offset;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR) {
        target += view.at;
    } else if (origin == ZLIB_FILEFUNC_SEEK_END) {
        // minizip seeks only backwards from the end (offset 0).
        if (offset != 0)
            return -1;
        target = view.end;
    } else if (origin != ZLIB_FILEFUNC_SEEK_SET) {
        return -1;
    }
    if (target > view.end)
        return -1;
    view.at = target;
    return 0;
}

int ViewClose(voidpf, voidpf stream)
{
    delete static_cast<ZipView*>(stream);
    return 0;
}

int ViewError(voidpf, voidpf stream)
{
    return static_cast<ZipView*>(stream)->failed ? 1 : 0;
}

} // namespace

std::uint64_t ReadLittleEndian(const unsigned char* bytes, int count)
{
    std::uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

std::optional<std::uint64_t> FindZipEndRecord(std::string_view tail, std::uint64_t fileSize)
{
    if (tail.size() < kEndRecordBytes || tail.size() > fileSize)
        return std::nullopt;
    const std::uint64_t tailStart = fileSize - tail.size();
    std::optional<std::uint64_t> lastFound;
    for (std::size_t at = tail.size() - kEndRecordBytes + 1; at-- > 0;) {
        if (TailNumber(tail, at, 4) != kEndRecordSignature)
            continue;
        const std::uint64_t record = tailStart + at;
        const std::uint32_t directorySize = TailNumber(tail, at + 12, 4);
        const std::uint32_t directoryOffset = TailNumber(tail, at + 16, 4);
        const std::uint32_t commentSize = TailNumber(tail, at + 20, 2);
        const bool zip64 = directorySize == kZip64Offset || directoryOffset == kZip64Offset;
        // Bytes before the archive (a program it is appended to) move the directory further on,
        // never before its stated place.
        if (!zip64 && std::uint64_t(directoryOffset) + directorySize > record)
            continue;
        if (record + kEndRecordBytes + commentSize == fileSize)
            return record;
        if (!lastFound)
            lastFound = record;
    }
    return lastFound;
}

void* OpenZipArchive(const std::string& nativePath)
{
    std::ifstream file(nativePath, std::ios::in | std::ios::binary | std::ios::ate);
    if (!file)
        return nullptr;
    const std::streamoff size = file.tellg();
    if (size < 0)
        return nullptr;
    const auto fileSize = static_cast<std::uint64_t>(size);
    std::string tail(static_cast<std::size_t>(std::min(fileSize, kZipEndSearchBytes)), '\0');
    file.seekg(static_cast<std::streamoff>(fileSize - tail.size()));
    if (!file.read(tail.data(), static_cast<std::streamsize>(tail.size())))
        return nullptr;
    const std::optional<std::uint64_t> record = FindZipEndRecord(tail, fileSize);
    if (!record)
        return nullptr;

    const ZipViewTarget target { &nativePath, *record + kEndRecordBytes };
    zlib_filefunc64_def functions {};
    functions.zopen64_file = ViewOpen;
    functions.zread_file = ViewRead;
    functions.zwrite_file = ViewWrite;
    functions.ztell64_file = ViewTell;
    functions.zseek64_file = ViewSeek;
    functions.zclose_file = ViewClose;
    functions.zerror_file = ViewError;
    return unzOpen2_64(&target, &functions);
}

} // namespace VFS
