/*
 * Encodes UTF-16 units as bytes in either order; surrogate pairs simply pass through as two units.
 */
#include "support/Utf16Bytes.h"

namespace TestSupport {

std::string Utf16Bytes(std::u16string_view text, bool bigEndian)
{
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text) {
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        // 'A' becomes 00 41 in big-endian order and 41 00 in little-endian.
        bytes += bigEndian ? std::string { high, low } : std::string { low, high };
    }
    return bytes;
}

} // namespace TestSupport
