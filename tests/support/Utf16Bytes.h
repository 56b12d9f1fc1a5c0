#pragma once

#include <string>
#include <string_view>

namespace TestSupport {

// The bytes of a UTF-16 file holding `text`, led by its byte-order mark.
std::string Utf16Bytes(std::u16string_view text, bool bigEndian);

} // namespace TestSupport
