/*
 * Builds a zip archive front to back in a temporary file. Add compresses, optionally encrypts and
 * writes one entry at once, and keeps an Entry record of it. Finish turns those records into the
 * central directory, appends the end record and renames the file into place. mWritten counts the
 * bytes so far and supplies the offsets stored in the directory and end record. The first failure
 * stays in mError and makes later Add and Finish calls return false.
 */
#include "velk/_tesk/vfs/ZipWriter.h"

#include "platform/NativeFs.h"
#include "velk/_tesk/vfs/ZipCrypto.h"

#include <cstdio>
#include <limits>

#include <zlib.h>

namespace VFS {
namespace {

constexpr std::uint16_t kVersionNeeded = 20; // deflate and traditional encryption
// The high byte names the host system, which tells readers that the upper half of the external
// attributes is a Unix mode.
constexpr std::uint16_t kVersionMadeBy = (3 << 8) | 20; // Unix attributes
constexpr std::uint16_t kFlagEncrypted = 0x0001;
constexpr std::uint16_t kFlagUtf8Name = 0x0800;
constexpr std::uint16_t kMethodStored = 0;
constexpr std::uint16_t kMethodDeflated = 8;
// 1980-01-01 00:00:00, the earliest DOS time: every entry gets it, so archives depend on content only.
constexpr std::uint16_t kDosTime = 0;
// Years since 1980 start at bit 9, the month at bit 5 and the day at bit 0, so this is 33.
constexpr std::uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;
constexpr std::uint32_t kFileAttributes = 0100644u << 16;
// The Unix mode sits in the upper 16 bits; 0x10 is the DOS directory flag.
constexpr std::uint32_t kDirectoryAttributes = (040755u << 16) | 0x10;
constexpr std::uint64_t kMaxOffset = std::numeric_limits<std::uint32_t>::max();

class LittleEndianBytes {
public:
    // Shifting makes the byte order independent of the host: 0x0800 is appended as 00 08.
    void U16(std::uint16_t v)
    {
        mBytes.push_back(static_cast<char>(v & 0xff));
        mBytes.push_back(static_cast<char>(v >> 8));
    }
    void U32(std::uint32_t v)
    {
        U16(static_cast<std::uint16_t>(v & 0xffff));
        U16(static_cast<std::uint16_t>(v >> 16));
    }
    void Bytes(std::string_view s) { mBytes.append(s); }
    const std::string& Str() const { return mBytes; }

private:
    std::string mBytes;
};

bool HasNonAscii(std::string_view s)
{
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    return false;
}

// Raw deflate (no zlib header), as zip entries hold it. False when zlib fails.
bool Deflate(std::string_view data, std::string& out)
{
    z_stream z {};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    // deflateBound gives the worst-case size, so a single deflate call with Z_FINISH can complete
    // the stream. Any result but Z_STREAM_END therefore counts as failure.
    out.resize(deflateBound(&z, static_cast<uLong>(data.size())));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return result == Z_STREAM_END;
}

} // namespace

ZipWriter::ZipWriter(std::string path)
    : mPath(std::move(path))
    , mTempPath(mPath + ".tmp")
{
    mOut.open(Plat::NativePath(mTempPath), std::ios::binary | std::ios::trunc);
    if (!mOut)
        Fail("cannot create the file");
}

ZipWriter::~ZipWriter()
{
    // This also covers a Finish that failed, even at the rename. The stream is closed first
    // because some systems refuse to delete an open file.
    if (!mFinished) {
        mOut.close();
        std::remove(Plat::NativePath(mTempPath).c_str());
    }
}

bool ZipWriter::Fail(const std::string& what)
{
    // Only the first message is kept, since later ones may just follow from it. The result is
    // false so that callers can return Fail(...) directly.
    if (mError.empty())
        mError = mPath + ": " + what;
    return false;
}

bool ZipWriter::WriteBytes(const void* data, std::size_t size)
{
    mOut.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    mWritten += size;
    return mOut.good() || Fail("write error");
}

bool ZipWriter::Add(std::string_view name, std::string_view data, std::string_view password)
{
    if (!mError.empty() || mFinished)
        return false;
    // The zip headers store the name length in 16 bits.
    if (name.empty() || name.size() > 0xffff)
        return Fail("bad entry name '" + std::string(name) + "'");
    if (mEntries.size() >= 0xffff)
        return Fail("more than 65535 entries");
    if (data.size() > kMaxOffset || Position() > kMaxOffset)
        return Fail("entry '" + std::string(name) + "' does not fit in a zip archive without zip64");

    Entry entry {};
    entry.name = std::string(name);
    entry.directory = name.back() == '/';
    if (entry.directory && !data.empty())
        return Fail("directory entry '" + entry.name + "' with data");
    // Taken before any byte of the entry is written, so it points at the local header.
    entry.localOffset = static_cast<std::uint32_t>(Position());
    entry.size = static_cast<std::uint32_t>(data.size());
    // The checksum covers the original data, before compression and encryption, and must be known
    // before the encryption header is made.
    entry.crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
    // ASCII bytes mean the same in UTF-8 and in the older zip code page, so only other names need
    // the flag.
    if (HasNonAscii(name))
        entry.flags |= kFlagUtf8Name;

    std::string payload;
    entry.method = kMethodStored;
    if (!data.empty()) {
        if (!Deflate(data, payload))
            return Fail("deflate failed for '" + entry.name + "'");
        // A tie is stored: 10 bytes that deflate to 10 gain nothing.
        if (payload.size() < data.size())
            entry.method = kMethodDeflated;
        else
            payload.assign(data);
    }

    std::string header;
    if (!password.empty() && !entry.directory) {
        entry.flags |= kFlagEncrypted;
        ZipCrypto crypto(password);
        header.resize(ZipCrypto::kHeaderSize);
        auto* headerBytes = reinterpret_cast<std::uint8_t*>(header.data());
        // Bit 3 is never set in these flags, so the check byte is the top byte of the CRC. The
        // header goes through the cipher before the payload, as a reader will decrypt them.
        crypto.EncryptHeader(headerBytes, ZipCrypto::CheckByte(entry.flags, entry.crc, kDosTime));
        crypto.Encrypt(reinterpret_cast<std::uint8_t*>(payload.data()), payload.size());
    }
    // The encryption header counts as compressed data: a 100-byte payload gives 112, and an empty
    // encrypted file gives 12 while its size stays 0.
    const std::uint64_t compressed = header.size() + payload.size();
    if (compressed > kMaxOffset)
        return Fail("entry '" + entry.name + "' does not fit in a zip archive without zip64");
    entry.compressedSize = static_cast<std::uint32_t>(compressed);

    LittleEndianBytes local;
    local.U32(0x04034b50);
    local.U16(kVersionNeeded);
    local.U16(entry.flags);
    local.U16(entry.method);
    local.U16(kDosTime);
    local.U16(kDosDate);
    local.U32(entry.crc);
    local.U32(entry.compressedSize);
    local.U32(entry.size);
    local.U16(static_cast<std::uint16_t>(entry.name.size()));
    // Length of the extra field, which is not used.
    local.U16(0);
    local.Bytes(entry.name);
    if (!WriteBytes(local.Str().data(), local.Str().size()) || !WriteBytes(header.data(), header.size())
        || !WriteBytes(payload.data(), payload.size()))
        return false;
    // Recorded only after all its bytes were written, so the directory never lists a partial
    // entry.
    mEntries.push_back(std::move(entry));
    return true;
}

bool ZipWriter::Finish()
{
    if (!mError.empty() || mFinished)
        return false;
    // Readers locate the directory by its end record and take one at the very start of the file
    // (no entries before it) for "not found", so an archive without entries could not be read.
    if (mEntries.empty())
        return Fail("nothing to pack: an archive without entries cannot be read back");
    const std::uint64_t directoryOffset = Position();
    LittleEndianBytes directory;
    for (const Entry& entry : mEntries) {
        // The fields shared with the local header must repeat the same values, which is why both
        // are filled from the same Entry.
        directory.U32(0x02014b50);
        directory.U16(kVersionMadeBy);
        directory.U16(kVersionNeeded);
        directory.U16(entry.flags);
        directory.U16(entry.method);
        directory.U16(kDosTime);
        directory.U16(kDosDate);
        directory.U32(entry.crc);
        directory.U32(entry.compressedSize);
        directory.U32(entry.size);
        directory.U16(static_cast<std::uint16_t>(entry.name.size()));
        directory.U16(0); // extra field
        directory.U16(0); // comment
        directory.U16(0); // disk number
        directory.U16(0); // internal attributes
        directory.U32(entry.directory ? kDirectoryAttributes : kFileAttributes);
        directory.U32(entry.localOffset);
        directory.Bytes(entry.name);
    }
    const std::uint64_t directorySize = directory.Str().size();
    if (directoryOffset > kMaxOffset || directoryOffset + directorySize > kMaxOffset)
        return Fail("archive does not fit in a zip archive without zip64");

    LittleEndianBytes end;
    end.U32(0x06054b50);
    end.U16(0); // this disk
    end.U16(0); // disk with the directory
    // The count is stored twice, for this disk and for the whole archive; they agree because there
    // is only one disk.
    end.U16(static_cast<std::uint16_t>(mEntries.size()));
    end.U16(static_cast<std::uint16_t>(mEntries.size()));
    end.U32(static_cast<std::uint32_t>(directorySize));
    end.U32(static_cast<std::uint32_t>(directoryOffset));
    end.U16(0); // comment
    if (!WriteBytes(directory.Str().data(), directory.Str().size())
        || !WriteBytes(end.Str().data(), end.Str().size()))
        return false;
    // Closing flushes the buffered bytes, so a full disk may show up only here. It has to be
    // checked before the rename exposes the archive.
    mOut.close();
    if (!mOut)
        return Fail("write error");
    if (std::rename(Plat::NativePath(mTempPath).c_str(), Plat::NativePath(mPath).c_str()) != 0)
        return Fail("cannot move " + mTempPath + " into place");
    // From here on the destructor leaves the files alone.
    mFinished = true;
    return true;
}

} // namespace VFS
