#pragma once

#include <cstddef>
#include <string>

namespace Plat {

// The calls through which the game makes a folder, writes a file and puts it in place of another. Every path
// is a native path. A call that fails answers false (or -1) with errno telling why.
//
// Tests install another set of calls (RecordingFileWrites, platform/fake/) to see the order in
// which they are made.
class FileWrites {
public:
    virtual ~FileWrites() = default;
    // Makes one folder (its parent must exist), readable by all and writable by its owner as the
    // umask allows. Fails with EEXIST when the name is taken.
    virtual bool MakeFolder(const std::string& folder) = 0;
    // Creates the file, or empties it, as fopen would (the umask decides who may read it). The open
    // file, or -1.
    virtual int Create(const std::string& path) = 0;
    // Writes all the bytes, however many calls the system needs for them.
    virtual bool Write(int file, const void* bytes, std::size_t size) = 0;
    // Puts the file's bytes and size on the disk itself, past the system's caches, so that they
    // survive a power cut. A file system that cannot do so answers true: there is nothing more to do.
    virtual bool FlushFile(int file) = 0;
    // Closes the file; the system may only now report that a write failed.
    virtual bool Close(int file) = 0;
    // Gives the file from the name to, replacing a file there in one step.
    virtual bool Rename(const std::string& from, const std::string& to) = 0;
    // Puts the folder's list of names on the disk, so that a file renamed in it keeps its new name
    // after a power cut. As FlushFile for a file system that cannot.
    virtual bool FlushFolder(const std::string& folder) = 0;
};

// The system's calls.
FileWrites& SystemFileWrites();

// The installed calls: the system's unless SetFileWrites installed others.
FileWrites& GetFileWrites();

// Installs calls for the whole process; nullptr puts the system's back. The caller keeps ownership
// and must keep them alive while they are installed.
void SetFileWrites(FileWrites* writes);

} // namespace Plat
