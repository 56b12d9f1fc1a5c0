#include "game/Profile/AtomicFile.h"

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

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error)
{
    const std::string temp = path + ".tmp";
    const std::string nativeTemp = Plat::NativePath(temp);
    std::FILE* out = std::fopen(nativeTemp.c_str(), "wb");
    if (out == nullptr) {
        return FailWrite(error, "cannot create " + ShownPath(temp) + ": " + Reason());
    }
    // A full disk shows at the write, at the flush of the buffer or at the close.
    errno = 0;
    const bool written
        = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size() && std::fflush(out) == 0;
    const std::string writeReason = written ? std::string() : Reason();
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed) {
        const std::string reason = written ? Reason() : writeReason;
        std::remove(nativeTemp.c_str());
        return FailWrite(error, "cannot write " + ShownPath(temp) + ": " + reason);
    }
    if (std::rename(nativeTemp.c_str(), Plat::NativePath(path).c_str()) != 0) {
        const std::string reason = Reason();
        std::remove(nativeTemp.c_str());
        return FailWrite(
            error, "cannot move " + ShownPath(temp) + " into place as " + ShownPath(path) + ": " + reason);
    }
    return true;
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
