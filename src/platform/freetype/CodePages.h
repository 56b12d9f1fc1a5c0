#pragma once

namespace Plat {

// The Unicode character of one byte of a single-byte text in the code page of a font request's
// character set (1251 for the Russian set, 1252 for every other); 0 for control characters and
// for bytes the code page leaves undefined.
char32_t CharsetByteToUnicode(int charset, unsigned char byte);

} // namespace Plat
