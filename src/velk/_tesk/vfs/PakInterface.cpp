/*
 * Implements the base of the file layer on top of C stdio, together with free functions that
 * forward to the current chain head. FOpen wraps a stdio stream in a StdioFile, which the other
 * methods unwrap after an Owns check. The head is a process-wide atomic pointer, and the base
 * stands in while none is set.
 */
#include "velk/_tesk/vfs/PakInterface.h"

#include "platform/NativeFs.h"
#include "velk/_tesk/scene/SGxReport.h"
#include "velk/_tesk/vfs/ContentLimit.h"
#include "velk/core/PathUtils.h"

#include <atomic>
#include <cstdio>
#include <cwchar>
#include <filesystem>
#include <string>

namespace {

struct StdioFile : PakFile {
    StdioFile(PakInterface* creator, std::FILE* f)
        : PakFile(creator)
        , file(f)
    {
    }
    std::FILE* const file;
};

// Set by the main thread at start-up and exit, read by loading threads; the atomic keeps those
// reads well defined at no cost. Null stands for the base.
std::atomic<PakInterface*> gChainHead { nullptr };

// The cast is unchecked, so callers test Owns first; a PakFile of another kind would be read as a
// StdioFile.
std::FILE* FileOf(PakFile* file)
{
    return static_cast<StdioFile*>(file)->file;
}

} // namespace

// Built on first use, which C++ makes thread-safe, and shared by every caller afterwards.
PakInterface& PakInterface::Base()
{
    static PakInterface base;
    return base;
}

bool PakInterface::AddPakFile(const char*)
{
    return false;
}

// Gives null on null arguments, an oversized file or a failed open. The caller must pass the
// result to FClose, which frees both the stream and the wrapper.
PakFile* PakInterface::FOpen(const char* path, const char* mode)
{
    if (path == nullptr || mode == nullptr)
        return nullptr;
    const std::string native = Plat::NativePath(path);
    // Files read through here are content too: they keep to the same limit as the mount manager's.
    std::error_code error;
    // Only modes starting with 'r' are measured, since "w" discards the old content. If the size
    // cannot be found, the open goes ahead and fopen decides.
    if (mode[0] == 'r' && std::filesystem::is_regular_file(native, error)) {
        if (const std::uint64_t size = std::filesystem::file_size(native, error);
            !error && size > VFS::kMaxContentFileBytes) {
            Tesk::LogContentError(VFS::TooLargeText("\"" + ShownPath(path) + "\"", size));
            return nullptr;
        }
    }
    std::FILE* f = std::fopen(native.c_str(), mode);
    if (f == nullptr)
        return nullptr;
    return new StdioFile(this, f);
}

// The wrapper is deleted even when fclose reports a failure, so the pointer must not be used after
// a call that passed the Owns check.
int PakInterface::FClose(PakFile* file)
{
    if (!Owns(file))
        return -1;
    const int result = std::fclose(FileOf(file));
    delete file;
    return result;
}

int PakInterface::FSeek(PakFile* file, long offset, int origin)
{
    if (!Owns(file))
        return -1;
    static constexpr int kOrigins[] = { SEEK_SET, SEEK_CUR, SEEK_END };
    // Checked before origin indexes the table: 0, 1 and 2 mean start, current position and end,
    // whatever values the platform gives its SEEK constants.
    if (origin < 0 || origin > 2)
        return -1;
    return std::fseek(FileOf(file), offset, kOrigins[origin]);
}

long PakInterface::FTell(PakFile* file)
{
    if (!Owns(file))
        return -1;
    return std::ftell(FileOf(file));
}

// Counts whole items, not bytes: with size 4, count 10 and 10 bytes left, the result is 2.
std::size_t PakInterface::FRead(void* buffer, std::size_t size, std::size_t count, PakFile* file)
{
    if (!Owns(file))
        return 0;
    return std::fread(buffer, size, count, FileOf(file));
}

int PakInterface::FGetC(PakFile* file)
{
    if (!Owns(file))
        return -1;
    return std::fgetc(FileOf(file));
}

// Standard C guarantees only one character of pushback between reads.
int PakInterface::UnGetC(int c, PakFile* file)
{
    if (!Owns(file))
        return -1;
    return std::ungetc(c, FileOf(file));
}

wchar_t* PakInterface::FGetWS(wchar_t* buffer, int length, PakFile* file)
{
    if (!Owns(file))
        return nullptr;
    return std::fgetws(buffer, length, FileOf(file));
}

char* PakInterface::FGetS(char* buffer, int length, PakFile* file)
{
    if (!Owns(file))
        return nullptr;
    return std::fgets(buffer, length, FileOf(file));
}

// As in stdio, this turns nonzero only after a read has hit the end. A file that fails the Owns
// check also gives 0, so 0 does not prove that more data follows.
int PakInterface::FEof(PakFile* file)
{
    if (!Owns(file))
        return 0;
    return std::feof(FileOf(file));
}

PakInterface* GetPakChainHead()
{
    PakInterface* head = gChainHead.load(std::memory_order_acquire);
    return head != nullptr ? head : &PakInterface::Base();
}

// Stores the bare pointer, so the head must outlive its use here; null brings back the base. The
// release store pairs with the acquire load in GetPakChainHead, so a thread that sees the new head
// also sees what was written to it beforehand.
void SetPakChainHead(PakInterface* head)
{
    gChainHead.store(head, std::memory_order_release);
}

PakFile* PakFOpen(const char* path, const char* mode)
{
    return GetPakChainHead()->FOpen(path, mode);
}

// The head is looked up anew on each call, so a file goes to whichever head is set now, not the
// one that opened it.
int PakFClose(PakFile* file)
{
    return GetPakChainHead()->FClose(file);
}

int PakFSeek(PakFile* file, long offset, int origin)
{
    return GetPakChainHead()->FSeek(file, offset, origin);
}

long PakFTell(PakFile* file)
{
    return GetPakChainHead()->FTell(file);
}

std::size_t PakFRead(void* buffer, std::size_t size, std::size_t count, PakFile* file)
{
    return GetPakChainHead()->FRead(buffer, size, count, file);
}

int PakFGetC(PakFile* file)
{
    return GetPakChainHead()->FGetC(file);
}

int PakUnGetC(int c, PakFile* file)
{
    return GetPakChainHead()->UnGetC(c, file);
}

int PakFEof(PakFile* file)
{
    return GetPakChainHead()->FEof(file);
}
