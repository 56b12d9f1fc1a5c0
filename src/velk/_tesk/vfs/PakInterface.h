#pragma once

#include <cstddef>

// A small C-style file layer: code written against the stdio functions (image decoders, font and
// manifest readers) reads through it so that the same calls reach archive entries and loose files.
// The layer is a chain of PakInterface implementations. Each member serves the handles it created
// and forwards every other handle to the member after it; the last member is the plain stdio base.

class PakInterface;

// The record behind a handle. Every chain member derives its own record from this one and sets
// `owner` to itself, so any member can tell its own handles from foreign ones. Callers treat the
// pointer as opaque and only hand it back to the Pak functions.
struct PakFile {
    explicit PakFile(PakInterface* creator)
        : owner(creator)
    {
    }
    virtual ~PakFile() = default;
    PakFile(const PakFile&) = delete;
    PakFile& operator=(const PakFile&) = delete;

    PakInterface* const owner;
};

// The chain member interface, in slot order. The base class itself is the stdio member: it forwards
// nothing, serves its own handles with the C library and answers foreign or null handles with the
// stdio failure value of the slot.
class PakInterface {
public:
    PakInterface() = default;
    virtual ~PakInterface() = default;
    PakInterface(const PakInterface&) = delete;
    PakInterface& operator=(const PakInterface&) = delete;

    // Mounts an archive; the stdio base mounts nothing and answers false.
    virtual bool AddPakFile(const char* name);
    // Null when the file cannot be opened. Paths go through the native path conversion, so '\'
    // separators and names in another letter case reach the file.
    virtual PakFile* FOpen(const char* path, const char* mode);
    // Closes and frees the handle; -1 for a handle this member does not own.
    virtual int FClose(PakFile* file);
    // origin: 0 from the start, 1 from the current position, 2 from the end. 0 or -1.
    virtual int FSeek(PakFile* file, long offset, int origin);
    virtual long FTell(PakFile* file);
    // Number of whole items read.
    virtual std::size_t FRead(void* buffer, std::size_t size, std::size_t count, PakFile* file);
    // The next byte (0-255), or -1 at the end or on failure.
    virtual int FGetC(PakFile* file);
    // Puts c back; c, or -1 when refused.
    virtual int UnGetC(int c, PakFile* file);
    virtual wchar_t* FGetWS(wchar_t* buffer, int length, PakFile* file);
    virtual char* FGetS(char* buffer, int length, PakFile* file);
    // Non-zero once a read hit the end of the file.
    virtual int FEof(PakFile* file);

    // The program-wide stdio member; it exists for the whole run and ends every chain.
    static PakInterface& Base();

protected:
    bool Owns(const PakFile* file) const { return file != nullptr && file->owner == this; }
};

// The head of the chain: the stdio base until a member joins. A member joins by remembering the
// current head as the member it forwards to and setting itself as head; it leaves by setting that
// remembered member back. Written only at start-up and exit; a null head means the base.
PakInterface* GetPakChainHead();
void SetPakChainHead(PakInterface* head);

// Each calls the same-named slot of the current chain head and returns its result unchanged.
PakFile* PakFOpen(const char* path, const char* mode);
int PakFClose(PakFile* file);
int PakFSeek(PakFile* file, long offset, int origin);
long PakFTell(PakFile* file);
std::size_t PakFRead(void* buffer, std::size_t size, std::size_t count, PakFile* file);
int PakFGetC(PakFile* file);
int PakUnGetC(int c, PakFile* file);
int PakFEof(PakFile* file);
