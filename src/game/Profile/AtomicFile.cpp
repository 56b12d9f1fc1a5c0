#include "game/Profile/AtomicFile.h"

#include "platform/FileWrites.h"
#include "platform/NativeFs.h"
#include "velk/core/PathUtils.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <system_error>

namespace {

bool FailWrite(std::string* error, const std::string& text)
{
    if (error != nullptr) {
        *error = text;
    }
    return false;
}

// The system's words for the error of the last failed call ("No space left on device").
std::string Reason()
{
    return std::generic_category().message(errno);
}

} // namespace

bool WriteFileToDisk(const std::string& path, const std::string& bytes, std::string* error)
{
    Plat::FileWrites& files = Plat::GetFileWrites();
    const std::string native = Plat::NativePath(path);
    const int file = files.Create(native);
    if (file < 0) {
        return FailWrite(error, "cannot create " + ShownPath(path) + ": " + Reason());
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
        return FailWrite(error, "cannot write " + ShownPath(path) + ": " + reason);
    }
    return true;
}

bool MoveFileIntoPlace(const std::string& from, const std::string& to, std::string* error)
{
    Plat::FileWrites& files = Plat::GetFileWrites();
    const std::string nativeFrom = Plat::NativePath(from);
    const std::string nativeTo = Plat::NativePath(to);
    if (!files.Rename(nativeFrom, nativeTo)) {
        const std::string reason = Reason();
        std::remove(nativeFrom.c_str());
        return FailWrite(
            error, "cannot move " + ShownPath(from) + " into place as " + ShownPath(to) + ": " + reason);
    }
    // A file in the root lies in "/"; a name without a folder in the working directory.
    std::string folder = GetDirectory(nativeTo, false);
    if (folder.empty()) {
        folder = nativeTo.starts_with('/') ? "/" : ".";
    }
    if (!files.FlushFolder(folder)) {
        return FailWrite(error, "cannot put the folder " + folder + " on the disk: " + Reason());
    }
    return true;
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error)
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
