#pragma once

#include <string>

namespace VFS {

// Converts the bytes of an XML document to UTF-8, the only encoding the XML parser is given:
// UTF-16 with a byte-order mark (either byte order), and documents whose XML declaration names
// ISO-8859-1 (also as "latin1", "l1", "ISO_8859-1" or "ISO8859-1", in any letter case). Everything
// else is taken for UTF-8 and left as it is. False, with `error` naming the problem and its line,
// when UTF-16 text is damaged (an odd number of bytes, a lone surrogate).
bool XmlToUtf8(std::string& bytes, std::string& error);

} // namespace VFS
