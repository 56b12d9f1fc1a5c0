#include "game/Profile/AtomicFile.h"

#include "platform/FileWrites.h"
#include "platform/NativeFs.h"
#include "velk/core/PathUtils.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <system_error>
#include <vector>

namespace {

// The system's words for the error of the last failed call ("No space left on device").
std::string Reason()
{
    return std::generic_category().message(errno);
}

// Fails with what text says went wrong, completed by the system's reason (taken before anything
// else may change errno).
bool FailWrite(FileWriteError* error, const std::string& text, const std::string& reason)
{
    if (error != nullptr) {
        *error = { text + ": " + reason, reason };
    }
    return false;
}

// The folder a native path lies in: "/" for one in the root, "." for a name without a folder.
std::string ParentFolder(const std::string& nativePath)
{
    std::string folder = GetDirectory(nativePath, false);
    if (folder.empty()) {
        folder = nativePath.starts_with('/') ? "/" : ".";
    }
    return folder;
}

} // namespace

bool MakeFolderOnDisk(const std::string& folder, FileWriteError* error)
{
    Plat::FileWrites& files = Plat::GetFileWrites();
    // The folders that are not there yet, the deepest first.
    std::vector<std::string> missing;
    for (std::string at = RemoveTrailingSlash(Plat::NativePath(folder)); !at.empty() && !Plat::Access(at, 0);
         at = GetDirectory(at, false)) {
        missing.push_back(at);
    }
    for (auto made = missing.rbegin(); made != missing.rend(); ++made) {
        // Another thread of the game may have made it meanwhile: it is there, as asked.
        if (!files.MakeFolder(*made) && errno != EEXIST) {
            const std::string reason = Reason();
            return FailWrite(error, "cannot make the folder " + *made, reason);
        }
        const std::string parent = ParentFolder(*made);
        if (!files.FlushFolder(parent)) {
            const std::string reason = Reason();
            return FailWrite(error, "cannot put the folder " + parent + " on the disk", reason);
        }
    }
    return true;
}

bool WriteFileToDisk(const std::string& path, const std::string& bytes, FileWriteError* error)
{
    Plat::FileWrites& files = Plat::GetFileWrites();
    const std::string native = Plat::NativePath(path);
    const int file = files.Create(native);
    if (file < 0) {
        const std::string reason = Reason();
        return FailWrite(error, "cannot create " + ShownPath(path), reason);
    }
    // A full disk shows at the write, at the flush or at the close.
    std::string reason;
    if (!files.Write(file, bytes.data(), bytes.size()) || !files.FlushFile(file)) {
        reason = Reason();
    }
    if (!files.Close(file) && reason.empty()) {
        reason = Reason();
    }
    if (!reason.empty()) {
        std::remove(native.c_str());
        return FailWrite(error, "cannot write " + ShownPath(path), reason);
    }
    return true;
}

bool MoveFileIntoPlace(const std::string& from, const std::string& to, FileWriteError* error)
{
    Plat::FileWrites& files = Plat::GetFileWrites();
    const std::string nativeFrom = Plat::NativePath(from);
    const std::string nativeTo = Plat::NativePath(to);
    if (!files.Rename(nativeFrom, nativeTo)) {
        const std::string reason = Reason();
        std::remove(nativeFrom.c_str());
        return FailWrite(error, "cannot move " + ShownPath(from) + " into place as " + ShownPath(to), reason);
    }
    const std::string folder = ParentFolder(nativeTo);
    if (!files.FlushFolder(folder)) {
        const std::string reason = Reason();
        return FailWrite(error, "cannot put the folder " + folder + " on the disk", reason);
    }
    return true;
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes, FileWriteError* error)
{
    const std::string temp = path + ".tmp";
    return WriteFileToDisk(temp, bytes, error) && MoveFileIntoPlace(temp, path, error);
}

bool ReadWholeFile(const std::string& path, std::string& bytes, std::size_t maxBytes)
{
    std::ifstream in(Plat::NativePath(path), std::ios::binary);
    if (!in) {
        return false;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0 || static_cast<std::size_t>(size) > maxBytes) {
        return false;
    }
    in.seekg(0, std::ios::beg);
    bytes.resize(static_cast<std::size_t>(size));
    in.read(bytes.data(), size);
    return static_cast<bool>(in);
}
