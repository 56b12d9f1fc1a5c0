#include "velk/_tesk/vfs/VfsMp.h"

#include "platform/NativeFs.h"
#include "velk/_tesk/scene/SGxReport.h"
#include "velk/_tesk/vfs/ContentLimit.h"
#include "velk/_tesk/vfs/PakInterface.h"
#include "velk/_tesk/vfs/ZipCrypto.h"
#include "velk/_tesk/vfs/ZipOpen.h"
#include "velk/core/AppPaths.h"
#include "velk/core/Debug.h"
#include "velk/core/PathUtils.h"
#include "velk/core/TextUtils.h"
#include "velk/core/Threads.h"
#include "velk/core/Utf8Files.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <utility>
#include <vector>

#include <minizip/unzip.h>
#include <zlib.h>

namespace VFS {
namespace {

constexpr int kCaseInsensitive = 2; // minizip's file-name comparison mode

std::atomic<MP*> gInstance { nullptr };

// Damaged or unreadable archive content; a message of its own in the log. Never gets a password.
void LogProblem(const std::string& archive, const std::string& entry, const std::string& what)
{
    Debug::TraceScope scope(__FILE__, __LINE__);
    Debug::GetTraceStream() << "VFS: " << archive;
    if (!entry.empty())
        Debug::GetTraceStream() << ": \"" << entry << "\"";
    Debug::GetTraceStream() << ": " << what << "\n";
}

// Entries are held in memory whole; any size a zip directory states fits a size_t here.
static_assert(sizeof(std::size_t) >= sizeof(std::uint64_t));

// Null when the memory cannot be had (a damaged directory may state any size).
std::unique_ptr<char[]> Allocate(std::uint64_t size)
{
    return std::unique_ptr<char[]>(new (std::nothrow) char[size]);
}

// A zip directory's 32-bit size field holding this says that the size is in the entry's Zip64
// record (extra field 0x0001).
constexpr std::uint64_t kZip64Mark = 0xFFFFFFFFu;
constexpr unsigned kZip64RecordId = 0x0001;
// Deflate turns one byte into at most 1032 (a 258-byte match coded in two bits); the slack covers
// the block headers of very short streams.
constexpr std::uint64_t kMaxDeflateRatio = 1032;
constexpr std::uint64_t kDeflateSlack = 1032;
// The first piece of an entry whose size the directory does not state.
constexpr std::uint64_t kFirstPiece = 64 * 1024;

// Replaces the sizes the directory marks with kZip64Mark by those of the entry's Zip64 record,
// which holds them in the order uncompressed, compressed. Answers false when the uncompressed size
// is marked and the record does not hold it.
bool ReadZip64Sizes(
    const unsigned char* extra, std::size_t length, std::uint64_t& size, std::uint64_t& compressed)
{
    const bool wantSize = size == kZip64Mark;
    const bool wantCompressed = compressed == kZip64Mark;
    if (!wantSize && !wantCompressed)
        return true;
    for (std::size_t at = 0; at + 4 <= length;) {
        const auto id = static_cast<unsigned>(ReadLittleEndian(extra + at, 2));
        const auto blockSize = static_cast<std::size_t>(ReadLittleEndian(extra + at + 2, 2));
        const unsigned char* block = extra + at + 4;
        at += 4 + blockSize;
        if (at > length)
            break;
        if (id != kZip64RecordId)
            continue;
        std::size_t field = 0;
        const auto next = [&](std::uint64_t& value) {
            if (field + 8 > blockSize)
                return false;
            value = ReadLittleEndian(block + field, 8);
            field += 8;
            return true;
        };
        const bool sizeFound = !wantSize || next(size);
        if (sizeFound && wantCompressed)
            next(compressed);
        return sizeFound;
    }
    return !wantSize;
}

// Empty when the entry's local header agrees with its directory record, its bytes lie inside the
// archive (fileSize bytes) and, when it is encrypted, the password opens it; else what is wrong.
// Reads the local header and, for an encrypted entry, its 12-byte encryption header: nothing is
// inflated.
std::string CheckEntry(unzFile zip, const unz_file_info64& info, std::uint64_t compressed,
    const std::string& password, std::uint64_t fileSize)
{
    int method = 0;
    int level = 0;
    // minizip compares the local header with the directory record as it opens the entry.
    if (unzOpenCurrentFile2(zip, &method, &level, 1) != UNZ_OK)
        return "its local header does not agree with its directory record";
    std::string problem;
    const ZPOS64_T data = unzGetCurrentFileZStreamPos64(zip);
    if (data > fileSize || compressed > fileSize - data) {
        problem = "its bytes run past the end of the pack";
    } else if ((info.flag & 1) != 0 && password.empty()) {
        problem = "it is encrypted, and the pack was opened without a password";
    } else if ((info.flag & 1) != 0) {
        std::uint8_t header[ZipCrypto::kHeaderSize];
        ZipCrypto crypto(password);
        const std::uint8_t check = ZipCrypto::CheckByte(static_cast<std::uint16_t>(info.flag),
            static_cast<std::uint32_t>(info.crc), static_cast<std::uint16_t>(info.dosDate & 0xffff));
        if (unzReadCurrentFile(zip, header, sizeof header) != static_cast<int>(sizeof header))
            problem = "it is shorter than its encryption header";
        else if (!crypto.DecryptHeader(header, check))
            problem = "the pack's password does not open it";
    }
    unzCloseCurrentFile(zip);
    return problem;
}

// The bytes of an entry as they are read. The directory's size is only a claim: the buffer starts
// at the size given and doubles when more arrives, never past its limit.
class EntryBytes {
public:
    explicit EntryBytes(std::uint64_t limit)
        : mLimit(limit)
    {
    }

    // False when the memory cannot be had.
    bool Reserve(std::uint64_t capacity)
    {
        capacity = std::min(capacity, mLimit);
        if (capacity <= mCapacity)
            return true;
        std::unique_ptr<char[]> grown = Allocate(capacity);
        if (!grown)
            return false;
        if (mSize > 0)
            std::memcpy(grown.get(), mData.get(), mSize);
        mData = std::move(grown);
        mCapacity = capacity;
        return true;
    }

    // Where the next bytes go and how many fit, growing a full buffer; null once the limit is
    // reached (AtLimit) or when the memory cannot be had.
    char* Room(std::uint64_t& available)
    {
        if (mSize == mCapacity && !Reserve(std::max(mCapacity * 2, kFirstPiece)))
            return nullptr;
        available = mCapacity - mSize;
        return available > 0 ? mData.get() + mSize : nullptr;
    }

    void Commit(std::uint64_t count) { mSize += count; }
    bool AtLimit() const { return mSize == mLimit; }
    const char* Data() const { return mData.get(); }
    std::uint64_t Size() const { return mSize; }

    IStreamPtr ToStream()
    {
        return std::make_shared<vfsstrstream>(std::move(mData), static_cast<std::size_t>(mSize));
    }

private:
    std::unique_ptr<char[]> mData;
    std::uint64_t mSize = 0;
    std::uint64_t mCapacity = 0;
    const std::uint64_t mLimit;
};

bool IsRegularFile(const std::string& nativePath)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(nativePath, ec);
}

// The file-layer handle of the mount manager: the stream it reads and owns a share of.
struct MpFile : PakFile {
    MpFile(PakInterface* creator, IStreamPtr s)
        : PakFile(creator)
        , stream(std::move(s))
    {
    }
    IStreamPtr stream;
};

std::istream& StreamOf(PakFile* file)
{
    return *static_cast<MpFile*>(file)->stream;
}

} // namespace

// vfsstrstream ---------------------------------------------------------------------------------

vfsstrstream::vfsstrstream(std::unique_ptr<char[]> bytes, std::size_t size)
    : std::istream(nullptr)
    , mBytes(std::move(bytes))
    , mBuffer(mBytes.get(), size)
{
    rdbuf(&mBuffer);
}

vfsstrstream::Buffer::pos_type vfsstrstream::Buffer::seekoff(
    off_type offset, std::ios_base::seekdir dir, std::ios_base::openmode which)
{
    if (!(which & std::ios_base::in))
        return pos_type(off_type(-1));
    off_type base = 0;
    if (dir == std::ios_base::cur)
        base = gptr() - eback();
    else if (dir == std::ios_base::end)
        base = egptr() - eback();
    const off_type target = base + offset;
    if (target < 0 || target > egptr() - eback())
        return pos_type(off_type(-1));
    setg(eback(), eback() + target, egptr());
    return pos_type(target);
}

vfsstrstream::Buffer::pos_type vfsstrstream::Buffer::seekpos(pos_type pos, std::ios_base::openmode which)
{
    return seekoff(off_type(pos), std::ios_base::beg, which);
}

// MP::Impl: the mount manager's member of the file-layer chain ------------------------------------

class MP::Impl : public PakInterface {
public:
    explicit Impl(MP& owner)
        : mOwner(owner)
        , mNext(GetPakChainHead())
    {
        SetPakChainHead(this);
    }

    ~Impl() override
    {
        if (GetPakChainHead() == this)
            SetPakChainHead(mNext);
    }

    bool AddPakFile(const char* name) override { return name != nullptr && mOwner.Mount(name, {}); }

    PakFile* FOpen(const char* path, const char* mode) override
    {
        bool tooLarge = false;
        if (IStreamPtr stream = mOwner.Open(path, tooLarge)) {
            ++mOpenCount;
            return new MpFile(this, std::move(stream));
        }
        // A file refused for its size is not read through stdio instead.
        return tooLarge ? nullptr : mNext->FOpen(path, mode);
    }

    int FClose(PakFile* file) override
    {
        if (!Owns(file))
            return mNext->FClose(file);
        --mOpenCount;
        delete static_cast<MpFile*>(file);
        return 0;
    }

    int FSeek(PakFile* file, long offset, int origin) override
    {
        if (!Owns(file))
            return mNext->FSeek(file, offset, origin);
        static constexpr std::ios_base::seekdir kOrigins[]
            = { std::ios_base::beg, std::ios_base::cur, std::ios_base::end };
        if (origin < 0 || origin > 2)
            return -1;
        std::istream& in = StreamOf(file);
        in.clear();
        in.seekg(offset, kOrigins[origin]);
        return in.fail() ? -1 : 0;
    }

    long FTell(PakFile* file) override
    {
        if (!Owns(file))
            return mNext->FTell(file);
        std::istream& in = StreamOf(file);
        in.clear();
        if (in.rdbuf() == nullptr)
            return -1;
        const std::streamoff pos = in.tellg();
        return pos < 0 ? -1 : static_cast<long>(pos);
    }

    std::size_t FRead(void* buffer, std::size_t size, std::size_t count, PakFile* file) override
    {
        if (!Owns(file))
            return mNext->FRead(buffer, size, count, file);
        std::istream& in = StreamOf(file);
        in.clear();
        if (size == 0 || count == 0)
            return 0;
        const std::size_t wanted = count > SIZE_MAX / size ? (SIZE_MAX / size) * size : size * count;
        std::size_t done = 0;
        // istream::read takes a signed count; read in pieces that fit it.
        while (done < wanted) {
            const auto chunk = static_cast<std::streamsize>(std::min<std::size_t>(wanted - done, LONG_MAX));
            in.read(static_cast<char*>(buffer) + done, chunk);
            done += static_cast<std::size_t>(in.gcount());
            if (in.gcount() < chunk)
                break;
        }
        return done / size;
    }

    // Unlike a plain istream, a refused put-back (or an earlier short read) does not stop later
    // reads: every slot starts from a clear stream state, as the stdio functions do.
    int FGetC(PakFile* file) override
    {
        if (!Owns(file))
            return mNext->FGetC(file);
        std::istream& in = StreamOf(file);
        in.clear(in.rdstate() & std::ios_base::eofbit);
        const std::istream::int_type c = in.get();
        return c == std::istream::traits_type::eof() ? -1 : static_cast<int>(c);
    }

    int UnGetC(int c, PakFile* file) override
    {
        if (!Owns(file))
            return mNext->UnGetC(c, file);
        if (c == -1)
            return -1;
        std::istream& in = StreamOf(file);
        in.clear();
        in.putback(static_cast<char>(c));
        return in.fail() ? -1 : c;
    }

    // Not supported by the mount manager, not even for other members' handles.
    wchar_t* FGetWS(wchar_t*, int, PakFile*) override { return nullptr; }
    char* FGetS(char*, int, PakFile*) override { return nullptr; }

    int FEof(PakFile* file) override
    {
        if (!Owns(file))
            return mNext->FEof(file);
        return StreamOf(file).eof() ? 1 : 0;
    }

    int OpenCount() const { return mOpenCount; }

    CriticalSection lock; // serialises MP::Open, Mount and Unmount

private:
    MP& mOwner;
    PakInterface* const mNext;
    std::atomic<int> mOpenCount { 0 };
};

// MP -----------------------------------------------------------------------------------------

bool MP::PathLess::operator()(const std::string& a, const std::string& b) const
{
    return CompareNoCase(a, b) < 0;
}

MP::Archive::Archive(void* zipHandle, std::string archiveName, std::string archivePassword)
    : zip(zipHandle)
    , name(std::move(archiveName))
    , password(std::move(archivePassword))
{
}

MP::Archive::~Archive()
{
    unzClose(static_cast<unzFile>(zip));
}

MP::MP(bool externalSearch)
    : mImpl(std::make_unique<Impl>(*this))
    , mExternalSearch(externalSearch)
{
    MP* none = nullptr;
    gInstance.compare_exchange_strong(none, this);
}

MP::~MP()
{
    if (const int open = mImpl->OpenCount(); open != 0)
        LogProblem(
            "file layer", {}, std::to_string(open) + " handle(s) still open when the mount manager ends");
    Unmount({});
    MP* self = this;
    gInstance.compare_exchange_strong(self, nullptr);
}

MP* MP::Instance()
{
    return gInstance.load();
}

void MP::ReportFaults(const std::vector<FaultReport>& faults)
{
    for (const FaultReport& fault : faults) {
        if (fault.shown)
            Tesk::LogContentError(fault.text);
        else
            Tesk::ListContentError(fault.text);
    }
}

bool MP::Mount(const std::string& name, const std::string& password)
{
    std::vector<FaultReport> faults;
    bool mounted = false;
    {
        CriticalSectionLock hold(mImpl->lock);
        mounted = MountLocked(name, password, faults);
    }
    ReportFaults(faults);
    return mounted;
}

bool MP::MountLocked(const std::string& name, const std::string& password, std::vector<FaultReport>& faults)
{
    for (const Archive& archive : mArchives) {
        if (name.empty()
            || unzStringFileNameCompare(archive.name.c_str(), name.c_str(), kCaseInsensitive) == 0)
            return true;
    }
    if (name.empty())
        return false;

    // The working directory, then the resource and executable folders, each tried by its full path.
    std::vector<std::string> candidates { name };
    if (const AppPaths* paths = GetAppPaths()) {
        candidates.push_back(Normalize(name, paths->resourceDir));
        candidates.push_back(Normalize(name, paths->exeDir));
    }
    // The places often coincide (the game started in its own folder): each file is tried and
    // reported once.
    std::vector<std::string> tried;
    bool foundDamaged = false;
    std::string unreadable; // the first file found that cannot be read, and the system's reason
    unzFile zip = nullptr;
    std::string mountedPath;
    for (const std::string& candidate : candidates) {
        const std::string native = Plat::NativePath(candidate);
        std::error_code error;
        const std::string place = std::filesystem::weakly_canonical(native, error).string();
        const std::string& key = error ? native : place;
        if (std::find(tried.begin(), tried.end(), key) != tried.end())
            continue;
        tried.push_back(key);
        zip = static_cast<unzFile>(OpenZipArchive(native));
        if (zip != nullptr) {
            mountedPath = native;
            break;
        }
        if (const std::string reason = Plat::ReadFailure(native); !reason.empty()) {
            LogProblem(native, {}, "cannot be read: " + reason);
            if (unreadable.empty())
                unreadable = "(" + key + ") cannot be read: " + reason;
        } else if (IsRegularFile(native)) {
            foundDamaged = true;
            LogProblem(native, {}, "not a zip archive, or damaged (its directory cannot be read)");
        }
    }
    mFaults.erase(name);
    const auto damaged = [&](const std::string& problem) {
        faults.push_back(
            PackFault(name, "The pack \"" + name + "\" is damaged: " + problem + ". " + kMendPack));
    };
    if (zip == nullptr) {
        // A pack that is there is damaged, or cannot be read: both cost what it holds. Damage is
        // named first, since a copy of the pack that could not be read may be sound.
        if (foundDamaged)
            damaged("it is cut short or is no pack at all (its directory cannot be found)");
        else if (!unreadable.empty())
            faults.push_back(PackFault(name,
                "The pack \"" + name + "\" " + unreadable
                    + ". Let the player's account read it, or install the game again."));
        else {
            std::string places;
            for (const std::string& native : tried)
                places += (places.empty() ? "" : ", ") + native;
            LogProblem(name, {}, "not found (looked for " + places + ")");
        }
        return false;
    }

    Archive& archive = mArchives.emplace_front(zip, name, password);
    std::error_code ignored;
    archive.fileSize = std::filesystem::file_size(mountedPath, ignored);
    std::vector<char> entryName(0x10000); // the longest name a zip directory can hold, plus its end
    std::vector<unsigned char> extra(0x10000);
    unz_global_info64 global {};
    const bool globalRead = unzGetGlobalInfo64(zip, &global) == UNZ_OK;
    const bool empty = globalRead && global.number_entry == 0;
    std::uint64_t walked = 0;
    // The first entry that fails its check, with what is wrong, and how many do.
    std::string firstFailed;
    std::uint64_t failedCount = 0;
    // Names met more than once: every spelling, in directory order.
    std::map<std::string, std::vector<std::string>, PathLess> repeated;
    int err = empty ? UNZ_END_OF_LIST_OF_FILE : unzGoToFirstFile(zip);
    for (; err == UNZ_OK; err = unzGoToNextFile(zip)) {
        unz_file_info64 info {};
        err = unzGetCurrentFileInfo64(zip, &info, entryName.data(), static_cast<uLong>(entryName.size()),
            extra.data(), static_cast<uLong>(extra.size()), nullptr, 0);
        if (err != UNZ_OK)
            break;
        const std::uint64_t offset = unzGetOffset64(zip);
        if (offset == 0) {
            err = UNZ_BADZIPFILE;
            break;
        }
        ++walked;
        std::uint64_t size = info.uncompressed_size;
        std::uint64_t compressed = info.compressed_size;
        const bool sizeKnown = ReadZip64Sizes(
            extra.data(), std::min<std::size_t>(info.size_file_extra, extra.size()), size, compressed);
        std::string stored(entryName.data(), info.size_filename);
        if (const std::string problem = CheckEntry(zip, info, compressed, password, archive.fileSize);
            !problem.empty()) {
            LogProblem(mountedPath, stored, problem);
            if (failedCount++ == 0)
                firstFailed = "\"" + stored + "\" fails its check (" + problem + ")";
            continue;
        }
        const EntryInfo entry { offset, size, compressed, sizeKnown, info.compression_method == 0,
            (info.flag & 1) != 0 };
        if (const auto earlier = archive.index.find(stored); earlier != archive.index.end()) {
            // A name again: a zip tool that updates an archive appends the new copy and its
            // directory record after the old ones, so the last copy in the directory is the newest
            // and is the one read. The key takes the last spelling too (it names the entry in
            // reports).
            std::vector<std::string>& spellings = repeated[earlier->first];
            if (spellings.empty())
                spellings.push_back(earlier->first);
            spellings.push_back(stored);
            archive.index.erase(earlier);
        }
        archive.index.emplace(std::move(stored), entry);
    }
    // Damage found here makes the pack damaged as a whole: the entries it cost are files the game
    // expects, and a reader that misses one could only report that file. The sound entries stay
    // readable.
    const std::string stated = globalRead ? std::to_string(global.number_entry) : "?";
    if (err != UNZ_END_OF_LIST_OF_FILE) {
        // minizip ends its walk early at a damaged directory record; the entries after it are lost.
        LogProblem(mountedPath, {}, "directory damaged after " + std::to_string(walked) + " entries");
        damaged("its directory breaks after " + std::to_string(walked) + " of its " + stated + " entries");
    } else if (empty) {
        damaged("its directory lists no entry");
    } else if (!globalRead || walked != global.number_entry) {
        damaged("its directory lists " + std::to_string(walked) + " entries, its end record " + stated);
    } else if (failedCount > 0) {
        damaged(failedCount == 1
                ? firstFailed
                : firstFailed + ", and " + std::to_string(failedCount - 1) + " more entries fail too");
    }
    // A pack that yields no entry is not mounted: it would only hide its damage behind every file
    // it should have held.
    if (archive.index.empty()) {
        mArchives.pop_front();
        return false;
    }
    for (const auto& [first, spellings] : repeated) {
        std::string fault = "The pack \"" + name + "\" holds \"" + spellings.back() + "\" "
            + std::to_string(spellings.size()) + " times";
        std::vector<std::string> shown;
        for (const std::string& spelling : spellings)
            if (std::find(shown.begin(), shown.end(), spelling) == shown.end())
                shown.push_back(spelling);
        if (shown.size() > 1) {
            fault += " (as";
            for (std::size_t i = 0; i < shown.size(); ++i)
                fault += (i == 0 ? " \"" : ", \"") + shown[i] + "\"";
            fault += ")";
        }
        faults.push_back({ fault
            + ": the copy last in its directory, the one a zip tool added last, is read, the others are "
              "ignored. Pack it again with one copy only." });
    }
    return true;
}

bool MP::Unmount(const std::string& name)
{
    CriticalSectionLock hold(mImpl->lock);
    const auto removed = mArchives.remove_if([&name](const Archive& archive) {
        return name.empty()
            || unzStringFileNameCompare(archive.name.c_str(), name.c_str(), kCaseInsensitive) == 0;
    });
    return removed > 0;
}

IStreamPtr MP::OpenLoose(
    const std::string& key, const std::string& path, bool& tooLarge, std::vector<FaultReport>& faults) const
{
    std::vector<std::string> candidates { key };
    if (const AppPaths* paths = GetAppPaths()) {
        // The resource folder is often the working directory (the game started in its own
        // folder): a file missing there is not looked for twice.
        std::string resource = Normalize(path, paths->resourceDir);
        if (resource != key && resource != Normalize(key, Plat::GetCwd()))
            candidates.push_back(std::move(resource));
    }
    for (const std::string& candidate : candidates) {
        const std::string native = Plat::NativePath(candidate);
        if (!IsRegularFile(native))
            continue;
        std::error_code error;
        if (const std::uint64_t size = std::filesystem::file_size(native, error);
            !error && size > kMaxContentFileBytes) {
            tooLarge = true;
            faults.push_back({ TooLargeText("\"" + ShownPath(path) + "\"", size) });
            return nullptr;
        }
        auto stream = std::make_shared<std::ifstream>(native, std::ios::in | std::ios::binary);
        if (stream->good())
            return stream;
    }
    return nullptr;
}

IStreamPtr MP::ReadEntry(Archive& archive, const std::string& entryName, const EntryInfo& entry,
    bool& tooLarge, std::vector<FaultReport>& faults)
{
    unzFile zip = static_cast<unzFile>(archive.zip);
    // An entry that cannot be had for want of memory: the pack itself may be sound.
    const auto unreadable = [&](const std::string& what) {
        LogProblem(archive.name, entryName, what);
        return nullptr;
    };
    // Damage: the pack is damaged as a whole, and the first damaged entry names it.
    const auto fail = [&](const std::string& what) {
        LogProblem(archive.name, entryName, what);
        KeepEntryDamage({ archive.name, entryName, what, {}, false }, faults);
        return nullptr;
    };
    if (unzSetOffset64(zip, entry.offset) != UNZ_OK)
        return fail("cannot find the entry in the archive directory");
    // A directory holds no bytes and is no file. An empty file is one: it opens as an empty stream,
    // so that its reader can tell it from an absent file and name it.
    if (entryName.ends_with('/') || entryName.ends_with('\\'))
        return nullptr;
    if (entry.sizeKnown && entry.size == 0)
        return std::make_shared<vfsstrstream>(nullptr, 0);

    // A damaged or crafted directory may state any size: never believe more than the entry's
    // bytes in the archive can hold.
    const std::uint64_t packed = std::min(entry.compressedSize, archive.fileSize);
    const std::uint64_t most = entry.stored ? packed : packed * kMaxDeflateRatio + kDeflateSlack;
    if (entry.sizeKnown && entry.size > most)
        return fail("the directory states " + std::to_string(entry.size) + " bytes, more than the entry's "
            + std::to_string(packed) + " bytes in the archive can hold");
    const auto refuse = [&](std::uint64_t size) {
        tooLarge = true;
        faults.push_back(
            { TooLargeText("\"" + entryName + "\" in the pack \"" + archive.name + "\"", size) });
        return nullptr;
    };
    if (entry.sizeKnown && entry.size > kMaxContentFileBytes)
        return refuse(entry.size);
    // One byte more than the size shows an entry that holds more than it may; an entry of unknown
    // size is read up to one byte past the limit for content files at most.
    const bool limitedByContent = !entry.sizeKnown && most > kMaxContentFileBytes;
    EntryBytes bytes((entry.sizeKnown ? entry.size : std::min(most, kMaxContentFileBytes)) + 1);
    if (!bytes.Reserve(entry.sizeKnown ? entry.size + 1 : kFirstPiece))
        return unreadable("entry too large to hold in memory");
    unz_file_info64 info {};
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return fail("cannot read the entry's directory record");
    const auto checkedStream = [&](EntryBytes& read) -> IStreamPtr {
        if (crc32_z(0, reinterpret_cast<const Bytef*>(read.Data()), read.Size()) != info.crc)
            return fail("CRC mismatch");
        return read.ToStream();
    };
    const auto sizeProblem = [&]() -> std::string {
        if (!entry.sizeKnown)
            return bytes.AtLimit() && !limitedByContent
                ? "damaged data (more than its compressed bytes can hold)"
                : "";
        if (!bytes.AtLimit() && bytes.Size() == entry.size)
            return {};
        return "size does not match: the directory states " + std::to_string(entry.size)
            + " bytes, the entry holds " + (bytes.AtLimit() ? "more" : std::to_string(bytes.Size()));
    };

    if (!entry.encrypted) {
        // minizip inflates; its CRC verdict comes when the entry is closed.
        if (unzOpenCurrentFile(zip) != UNZ_OK)
            return fail("cannot open the entry (damaged or unsupported compression)");
        int got = 0;
        std::uint64_t room = 0;
        while (char* at = bytes.Room(room)) {
            got = unzReadCurrentFile(zip, at, static_cast<unsigned>(std::min<std::uint64_t>(room, INT_MAX)));
            if (got <= 0)
                break;
            bytes.Commit(static_cast<unsigned>(got));
        }
        const int closed = unzCloseCurrentFile(zip);
        if (got < 0)
            return fail("damaged data (read error " + std::to_string(got) + ")");
        if (got > 0 && !bytes.AtLimit())
            return unreadable("entry too large to hold in memory");
        if (limitedByContent && bytes.AtLimit())
            return refuse(0);
        if (const std::string problem = sizeProblem(); !problem.empty())
            return fail(problem);
        if (closed == UNZ_CRCERROR)
            return fail("CRC mismatch");
        if (closed != UNZ_OK)
            return fail("damaged data (close error " + std::to_string(closed) + ")");
        // minizip checks the CRC only when the bytes read reach the size it took from the directory
        // (not so for a size from the Zip64 record or an unknown one).
        return info.uncompressed_size == bytes.Size() ? bytes.ToStream() : checkedStream(bytes);
    }

    // Encrypted: minizip hands out the raw bytes; decrypt, inflate and check them here.
    if (archive.password.empty())
        return fail("encrypted entry, but the archive was mounted without a password");
    if (info.compression_method != 0 && info.compression_method != Z_DEFLATED)
        return fail("unsupported compression method " + std::to_string(info.compression_method));
    if (packed < ZipCrypto::kHeaderSize)
        return fail("truncated: encrypted entry shorter than its header");
    if (packed > UINT_MAX) // zlib's one-call limit
        return unreadable("entry too large");
    int method = 0;
    int level = 0;
    if (unzOpenCurrentFile2(zip, &method, &level, 1) != UNZ_OK)
        return fail("cannot open the entry (damaged)");
    std::unique_ptr<char[]> raw = Allocate(packed);
    if (!raw) {
        unzCloseCurrentFile(zip);
        return unreadable("entry too large to hold in memory");
    }
    std::uint64_t rawSize = 0;
    while (rawSize < packed) {
        const int got = unzReadCurrentFile(zip, raw.get() + rawSize,
            static_cast<unsigned>(std::min<std::uint64_t>(packed - rawSize, INT_MAX)));
        if (got <= 0)
            break;
        rawSize += static_cast<unsigned>(got);
    }
    unzCloseCurrentFile(zip);
    if (rawSize != packed)
        return fail("truncated: the archive ends inside the entry");

    auto* cipher = reinterpret_cast<std::uint8_t*>(raw.get());
    ZipCrypto crypto(archive.password);
    const std::uint8_t check = ZipCrypto::CheckByte(static_cast<std::uint16_t>(info.flag),
        static_cast<std::uint32_t>(info.crc), static_cast<std::uint16_t>(info.dosDate & 0xffff));
    if (!crypto.DecryptHeader(cipher, check))
        return fail("wrong password");
    std::uint8_t* data = cipher + ZipCrypto::kHeaderSize;
    const std::uint64_t dataSize = packed - ZipCrypto::kHeaderSize;
    crypto.Decrypt(data, dataSize);

    std::uint64_t room = 0;
    if (info.compression_method == 0) {
        for (std::uint64_t done = 0; done < dataSize; done += room) {
            char* at = bytes.Room(room);
            if (at == nullptr) {
                if (!bytes.AtLimit())
                    return unreadable("entry too large to hold in memory");
                break;
            }
            room = std::min(room, dataSize - done);
            std::memcpy(at, data + done, room);
            bytes.Commit(room);
        }
    } else {
        z_stream z {};
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
            return unreadable("cannot start inflating");
        z.next_in = data;
        z.avail_in = static_cast<uInt>(dataSize);
        int result = Z_OK;
        while (char* at = bytes.Room(room)) {
            z.next_out = reinterpret_cast<Bytef*>(at);
            z.avail_out = static_cast<uInt>(std::min<std::uint64_t>(room, UINT_MAX));
            result = inflate(&z, Z_NO_FLUSH);
            bytes.Commit(z.next_out - reinterpret_cast<Bytef*>(at));
            // Output space left over means the input ran out (or the stream ended, or is damaged).
            if (result != Z_OK || z.avail_out != 0)
                break;
        }
        inflateEnd(&z);
        if (result != Z_STREAM_END && result != Z_OK && result != Z_BUF_ERROR)
            return fail("damaged data");
        if (result != Z_STREAM_END && !bytes.AtLimit())
            return z.avail_out != 0 ? fail("truncated or wrong size")
                                    : unreadable("entry too large to hold in memory");
    }
    if (limitedByContent && bytes.AtLimit())
        return refuse(0);
    if (const std::string problem = sizeProblem(); !problem.empty())
        return fail(problem);
    return checkedStream(bytes);
}

IStreamPtr MP::Open(const char* path)
{
    bool tooLarge = false;
    return Open(path, tooLarge);
}

IStreamPtr MP::Open(const char* path, bool& tooLarge)
{
    if (path == nullptr || *path == '\0')
        return nullptr;
    std::vector<FaultReport> faults;
    IStreamPtr stream;
    {
        CriticalSectionLock hold(mImpl->lock);
        stream = OpenLocked(path, tooLarge, faults);
    }
    ReportFaults(faults);
    return stream;
}

namespace {

// The path without its "./" or ".\\" (which asks for the archives only), and whether it had one.
std::string_view WithoutArchivesPrefix(const char* path, bool& archivesOnly)
{
    std::string_view rest(path);
    archivesOnly = rest.starts_with("./") || rest.starts_with(".\\");
    if (archivesOnly)
        rest.remove_prefix(2);
    return rest;
}

} // namespace

IStreamPtr MP::OpenLocked(const char* path, bool& tooLarge, std::vector<FaultReport>& faults)
{
    bool archivesOnly = false;
    const std::string_view rest = WithoutArchivesPrefix(path, archivesOnly);
    const std::string key = Normalize(rest, {});
    const auto result = [&](IStreamPtr stream) {
        // A file refused for its size is reported once, however often it is asked for; once it
        // opens (mended) it is forgotten, as is damage found in it.
        if (!tooLarge)
            mTooLarge.erase(key);
        else if (!mTooLarge.insert(key).second)
            faults.clear();
        if (stream)
            mEntryDamage.erase(key);
        return Found(path, std::move(stream));
    };
    if (!archivesOnly || mExternalSearch) {
        IStreamPtr stream = OpenLoose(key, std::string(rest), tooLarge, faults);
        if (stream || tooLarge)
            return result(std::move(stream));
    }
    for (Archive& archive : mArchives) {
        const auto found = archive.index.find(key);
        if (found != archive.index.end())
            return result(ReadEntry(archive, found->first, found->second, tooLarge, faults));
    }
    return nullptr;
}

std::string MP::KeyOf(const char* path)
{
    bool archivesOnly = false;
    return Normalize(WithoutArchivesPrefix(path, archivesOnly), {});
}

bool MP::IsTooLarge(const char* path) const
{
    if (path == nullptr)
        return false;
    const std::string key = KeyOf(path);
    CriticalSectionLock hold(mImpl->lock);
    return mTooLarge.contains(key);
}

std::string MP::Fault(const std::string& name) const
{
    CriticalSectionLock hold(mImpl->lock);
    const auto found = mFaults.find(name);
    return found == mFaults.end() ? std::string() : found->second;
}

bool WasRefusedForSize(const std::string& path)
{
    const MP* files = MP::Instance();
    return files != nullptr && files->IsTooLarge(path.c_str());
}

IStreamPtr MP::Found(const char* path, IStreamPtr stream) const
{
    if (stream && mOpenObserver != nullptr)
        mOpenObserver->Opened(path);
    return stream;
}

MP::OpenObserver* MP::ExchangeOpenObserver(OpenObserver* observer)
{
    CriticalSectionLock hold(mImpl->lock);
    return std::exchange(mOpenObserver, observer);
}

OStreamPtr MP::OpenWrite(const std::string& path, int locationFlags, std::ios_base::openmode openMode)
{
    if (path.empty())
        return nullptr;
    std::vector<std::string> candidates;
    if (const AppPaths* paths = GetAppPaths()) {
        if (locationFlags & 2)
            candidates.push_back(Normalize(path, paths->userDataDir));
        if (locationFlags & 4)
            candidates.push_back(Normalize(path, paths->resourceDir));
    }
    if ((locationFlags & 1) || locationFlags == 0)
        candidates.push_back(Normalize(path, {}));
    for (const std::string& candidate : candidates) {
        std::shared_ptr<std::ofstream> stream = OpenNativeOutFile(candidate, openMode);
        if (stream && stream->good())
            return stream;
    }
    return nullptr;
}

} // namespace VFS
