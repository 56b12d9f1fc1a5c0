/*
 * Words the refusal of an oversized file, deriving both figures from the one constant: 67108864
 * bytes, shifted right by 20, reads as 64 MiB.
 */
#include "velk/_tesk/vfs/ContentLimit.h"

namespace VFS {

std::string TooLargeText(const std::string& file, std::uint64_t size)
{
    const std::string held = size > 0 ? std::to_string(size) + " bytes" : "more bytes";
    return file + " holds " + held + ", more than the " + std::to_string(kMaxContentFileBytes) + " bytes ("
        + std::to_string(kMaxContentFileBytes >> 20)
        + " MiB) a content file may hold: it is not read until it is made smaller";
}

} // namespace VFS
