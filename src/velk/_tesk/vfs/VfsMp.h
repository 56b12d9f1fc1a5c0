#pragma once

#include "velk/_tesk/VfsFwd.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <ios>
#include <istream>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace VFS {

// An input stream over one whole archive entry held in memory. It owns the bytes, so it outlives
// the archive that produced it. Seeks stay inside the bytes; a character can be put back only
// where it was read from (a different character is refused, the bytes are never changed).
class vfsstrstream : public std::istream {
public:
    vfsstrstream(std::unique_ptr<char[]> bytes, std::size_t size);
    vfsstrstream(const vfsstrstream&) = delete;
    vfsstrstream& operator=(const vfsstrstream&) = delete;

private:
    class Buffer : public std::streambuf {
    public:
        Buffer(char* begin, std::size_t size) { setg(begin, begin, begin + size); }

    protected:
        pos_type seekoff(off_type offset, std::ios_base::seekdir dir, std::ios_base::openmode which) override;
        pos_type seekpos(pos_type pos, std::ios_base::openmode which) override;
    };

    std::unique_ptr<char[]> mBytes;
    Buffer mBuffer;
};

// The mount manager: every file the game reads comes through here, from the loose files (the
// working directory, then the resource folder) or from the mounted zip archives, newest first.
// One exists per process: `main` creates it before anything reads a file and destroys it at exit.
// Its file-layer member (Impl) heads the PakInterface chain while it exists, so the stdio-style
// readers see archive entries too.
//
// Threads: Open (and the file-layer slots) may run on loading threads. The Impl's lock serialises
// Open, Mount and Unmount, so the archive list and the shared minizip handles are used by one
// thread at a time. Lock order: the mount manager's lock comes after any lock its callers hold;
// while it is held only the log's trace lock is taken (for the damage reports). OpenWrite and
// the external-search flag need no lock.
class MP {
public:
    class Impl;

    // Joins the file-layer chain as its head and becomes the Instance while none exists.
    explicit MP(bool externalSearch);
    // Unmounts everything and leaves the chain. Members that joined the chain later must have left
    // it already, and every file-layer handle of this manager must be closed.
    ~MP();
    MP(const MP&) = delete;
    MP& operator=(const MP&) = delete;

    // The process-wide mount manager, or null while none exists.
    static MP* Instance();

    // Mounts the zip archive `name`, found relative to the working directory, else in the
    // resource folder, else in the executable's folder; the working directory is never changed.
    // The archive is searched before every archive mounted earlier. A name already mounted (in any
    // letter case) changes nothing and gives true. An archive found nowhere is logged with the
    // places looked in, and gives false. The password decrypts the archive's encrypted entries and
    // is never logged.
    // An archive that holds a name twice (as Open compares names) is a content error naming the
    // archive and the name, once; the copy last in its directory is the one read.
    // Any damage the archive's reader finds makes the archive damaged, a content error naming it,
    // what is wrong and what to do, once: a file that is no archive or is cut short, a directory
    // that breaks part-way or lists fewer entries than its end record states, an entry whose local
    // header disagrees with its directory record or lies past the end of the file, an encrypted
    // entry the password does not open. The entries read soundly stay mounted (none: not mounted).
    // Open finding an entry damaged (a failed check on its bytes) makes the archive damaged too.
    // An archive that is there but cannot be read (no permission, a folder of that name) is a
    // content error naming it and the system's reason, once, and gives false.
    // The first content error of an archive in the manager's life is shown to the player; later
    // ones of the same archive are listed only (Tesk::ListContentError).
    bool Mount(const std::string& name, const std::string& password);

    // The content error of the damage found in the archive mounted as `name` (letter case ignored)
    // since its last Mount, or of the archive that could not be read; empty when there is none.
    std::string Fault(const std::string& name) const;

    // Closes every archive mounted under `name` (letter case ignored), or all of them when `name`
    // is empty; true when at least one was closed. Streams already opened keep their bytes.
    bool Unmount(const std::string& name);

    // The file at `path`, or an empty pointer. Loose files are tried first, unless the path starts
    // with "./" or ".\" and external search is off; then the archives, newest first. Archive names
    // compare without letter case and with '/' equal to '\'. The first archive holding the name
    // decides: when its entry is a directory or unreadable, the result is empty (damage is logged
    // with the archive and the entry name, makes the archive damaged, and is reported as
    // HeldDamage says); an empty entry, like an empty loose file, gives an empty stream. A file that holds
    // more than kMaxContentFileBytes (ContentLimit.h) is not read: the result is empty, and the file is a
    // content error naming it and the limit (once per file).
    IStreamPtr Open(const char* path);

    // True when Open refused path for holding more than kMaxContentFileBytes. That was reported
    // already, so a reader that did not get the file does not report it missing as well.
    bool IsTooLarge(const char* path) const;

    // The archive whose entry path reached was found damaged when it was last read, or empty: a
    // reader that did not get the file says it is damaged in that archive, never that it is missing.
    std::string DamagedIn(const char* path) const;

    // When path's entry was found damaged: words (a reader's report naming the file, that it is
    // damaged in the archive, and what that costs the player) become the report of that damage,
    // with what to do added, and the result is true. The report goes out at once, or when the
    // thread's HeldDamage ends.
    bool ReportDamage(const char* path, const std::string& words);

    // The reports held on this thread's innermost HeldDamage, for a box the caller shows itself
    // (the game cannot go on): they are listed now, and their archives count as shown. Empty when
    // none is held.
    std::string TakeHeldDamage();

    // An output file: flag 2 tries the path against the user-data folder, flag 4 against the
    // resource folder (both only once the application paths exist), then flag 1, or no flag at all,
    // the path as given. openMode is added to the output mode. Empty pointer on failure.
    OStreamPtr OpenWrite(const std::string& path, int locationFlags, std::ios_base::openmode openMode);

    // Hears of every file Open finds, by the path it was asked for, on the thread that opened it
    // and with the mount manager's lock held (it must not open files itself). For tools that list
    // what a piece of work reads.
    class OpenObserver {
    public:
        virtual void Opened(const char* path) = 0;

    protected:
        ~OpenObserver() = default;
    };

    // Installs observer (null: none) and returns the one it replaces. Not owned.
    OpenObserver* ExchangeOpenObserver(OpenObserver* observer);

    void SetExternalSearch(bool on) { mExternalSearch = on; }
    bool GetExternalSearch() const { return mExternalSearch; }

private:
    struct EntryInfo {
        std::uint64_t offset; // position in the central directory, as minizip reports it
        std::uint64_t size; // uncompressed, as the directory states it (Zip64 record included)
        std::uint64_t compressedSize;
        bool sizeKnown; // false when the directory holds the Zip64 mark but no Zip64 record
        bool stored; // not compressed
        bool encrypted; // read raw and decrypted with the archive password
    };

    // Orders entry names as the engine compares paths: letter case ignored, '/' equal to '\'.
    struct PathLess {
        bool operator()(const std::string& a, const std::string& b) const;
    };

    struct Archive {
        Archive(void* zipHandle, std::string archiveName, std::string archivePassword);
        ~Archive();
        Archive(const Archive&) = delete;
        Archive& operator=(const Archive&) = delete;

        void* zip; // minizip handle, owned
        std::string name; // as passed to Mount
        std::uint64_t fileSize = 0; // bytes of the archive file: no entry can hold more
        std::string password;
        std::map<std::string, EntryInfo, PathLess> index; // the last of equal names only
    };

    // Damage found in an entry when it was read.
    struct EntryDamage {
        std::string pack; // as passed to Mount
        std::string entry; // as stored in the archive
        std::string problem;
        std::string words; // the reader's report; empty while it gave none
        bool reported = false;
    };

    // A content error, shown to the player or only listed.
    struct FaultReport {
        std::string text;
        bool shown = true;
    };

    // What a player is told to do about a damaged pack.
    static constexpr const char* kMendPack = "Install the game again to replace it.";

    // The key of path in the archives' indexes and the records kept by it.
    static std::string KeyOf(const char* path);
    // Reports content errors found while the lock was held, once it is released (a report may wait
    // for the player).
    static void ReportFaults(const std::vector<FaultReport>& faults);
    // Open, telling whether the file was refused for its size (the file layer then does not look
    // for it elsewhere).
    IStreamPtr Open(const char* path, bool& tooLarge);
    // The bodies of Mount and Open, run with the lock held; the content errors they find are put
    // into faults, which their callers report once the lock is released (a report may wait for the
    // player).
    bool MountLocked(const std::string& name, const std::string& password, std::vector<FaultReport>& faults);
    IStreamPtr OpenLocked(const char* path, bool& tooLarge, std::vector<FaultReport>& faults);
    // A loose file at key (or path in the resource folder); tooLarge when it is there but over the
    // limit, with the content error in faults.
    IStreamPtr OpenLoose(const std::string& key, const std::string& path, bool& tooLarge,
        std::vector<FaultReport>& faults) const;
    // An archive entry; tooLarge as for OpenLoose.
    IStreamPtr ReadEntry(Archive& archive, const std::string& entryName, const EntryInfo& entry,
        bool& tooLarge, std::vector<FaultReport>& faults);
    // The archive's fault, kept for Fault and shown unless one of the archive was shown already.
    FaultReport PackFault(const std::string& pack, std::string text);
    // Keeps the damage of the entry found on this thread: held when a HeldDamage lives, else
    // reported at once through faults.
    void KeepEntryDamage(EntryDamage damage, std::vector<FaultReport>& faults);
    // The report of damage, now counted as reported.
    FaultReport DamageReport(EntryDamage& damage);
    // Reports the damage held under keys that is not reported yet.
    void ReportHeld(const std::vector<std::string>& keys);
    // Tells the observer of an opened stream; returns the stream.
    IStreamPtr Found(const char* path, IStreamPtr stream) const;

    std::unique_ptr<Impl> mImpl;
    std::list<Archive> mArchives; // front: mounted last, searched first
    std::set<std::string, PathLess> mTooLarge; // keys Open refused for their size; guarded by the lock
    std::map<std::string, std::string, PathLess> mFaults; // pack name -> its fault; guarded by the lock
    std::map<std::string, EntryDamage, PathLess> mEntryDamage; // by entry name; guarded by the lock
    std::set<std::string, PathLess> mShownPacks; // packs a fault of which was shown; guarded by the lock
    std::atomic<bool> mExternalSearch;
    OpenObserver* mOpenObserver = nullptr; // guarded by the Impl's lock

    friend class HeldDamage;
};

// While one lives on a thread, damage that the thread's reads find in the archives' entries is not
// reported at once: the reader that could not read the file words the report (ReportDamage) with
// what the damage costs the player, and the reports go out when the hold ends. Damage no reader
// worded goes out in the mount manager's words. Holds nest: the innermost one holds. The game holds
// the damage of its start-up, of each step of its loop and of each loading thread's work, so that
// the player gets one report per damaged file and one box per damaged archive.
class HeldDamage {
public:
    HeldDamage();
    ~HeldDamage();
    HeldDamage(const HeldDamage&) = delete;
    HeldDamage& operator=(const HeldDamage&) = delete;

private:
    friend class MP;
    std::vector<std::string> mKeys; // the damaged entries found or worded on this thread, in order
    HeldDamage* mOuter;
};

// MP::IsTooLarge of the process-wide mount manager; false while there is none.
bool WasRefusedForSize(const std::string& path);

// MP::DamagedIn, ReportDamage and TakeHeldDamage of the process-wide mount manager; empty, false
// and empty while there is none.
std::string DamagedIn(const std::string& path);
bool ReportDamage(const std::string& path, const std::string& words);
std::string TakeHeldDamage();

// When the file at path could not be read because its entry in a pack is damaged: reports before +
// "the file is damaged in <pack>" + after through ReportDamage, and true. For a reader that would
// otherwise say the file is missing.
bool ReportDamagedFile(const std::string& path, const std::string& before, const std::string& after);

} // namespace VFS
