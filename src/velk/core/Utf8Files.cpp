#include "velk/core/Utf8Files.h"

#include "platform/NativeFs.h"

#include <filesystem>

namespace {

// Writable in the sense of a read-only file attribute: nobody has write permission. The access
// check alone would let a process with override rights (root) write over a read-only file.
bool IsReadOnly(const std::string& nativePath)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::perms perms = fs::status(nativePath, ec).permissions();
    if (ec)
        return false;
    constexpr fs::perms kWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    return (perms & kWrite) == fs::perms::none;
}

} // namespace

bool Utf8Access(const std::string& path, int mode)
{
    return Plat::Access(path, mode);
}

bool Utf8ChDir(const std::string& path)
{
    return Plat::ChDir(path);
}

std::string Utf8GetCwd()
{
    return Plat::GetCwd();
}

std::shared_ptr<std::ofstream> OpenNativeOutFile(const std::string& path, std::ios::openmode openMode)
{
    const std::string native = Plat::NativePath(path);
    if (Plat::Access(native, 0) && (!Plat::Access(native, 2) || IsReadOnly(native)))
        return {};
    return std::make_shared<std::ofstream>(native, openMode | std::ios::out);
}
