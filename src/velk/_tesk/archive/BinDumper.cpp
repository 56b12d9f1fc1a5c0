/*
 * Packs values into a little-endian byte stream held in memory. Integers go through
 * WriteLittleEndian, floats do so after conversion to their bit pattern, and bools and characters
 * go straight to the stream. A count of zero or less writes nothing and answers 0.
 */
#include "velk/_tesk/archive/BinDumper.h"

#include <bit>
#include <cstring>
#include <type_traits>

namespace VFS {

ValueOutBin::ValueOutBin(std::ostream& output)
    : mOutput(output)
{
}

template <class T> int ValueOutBin::WriteLittleEndian(const T* items, int count)
{
    if (count <= 0) {
        return 0;
    }
    for (int i = 0; i < count; ++i) {
        // Shifting an unsigned copy gives the same bytes on any host: 0x01020304 goes out as 04 03
        // 02 01.
        auto bits = std::bit_cast<std::make_unsigned_t<T>>(items[i]);
        char bytes[sizeof(T)];
        for (char& byte : bytes) {
            byte = static_cast<char>(bits & 0xFFu);
            bits = static_cast<decltype(bits)>(bits >> 8);
        }
        mOutput.write(bytes, sizeof bytes);
    }
    return count;
}

int ValueOutBin::Unsigned(std::uint32_t* items, int count)
{
    return WriteLittleEndian(items, count);
}

int ValueOutBin::Int(std::int32_t* items, int count)
{
    return WriteLittleEndian(items, count);
}

int ValueOutBin::Short(std::uint16_t* items, int count)
{
    return WriteLittleEndian(items, count);
}

int ValueOutBin::Float(float* items, int count)
{
    if (count <= 0) {
        return 0;
    }
    for (int i = 0; i < count; ++i) {
        // std::make_unsigned does not accept float, so the bits are taken first; 1.0f becomes 00
        // 00 80 3F.
        const std::uint32_t bits = std::bit_cast<std::uint32_t>(items[i]);
        WriteLittleEndian(&bits, 1);
    }
    return count;
}

int ValueOutBin::Bool(bool* items, int count)
{
    if (count <= 0) {
        return 0;
    }
    for (int i = 0; i < count; ++i) {
        mOutput.put(items[i] ? '\1' : '\0');
    }
    return count;
}

int ValueOutBin::Chars(char* chars, int count)
{
    if (count <= 0) {
        return 0;
    }
    mOutput.write(chars, count);
    return count;
}

bool ValueOutBin::Token(TokenBuf& buffer)
{
    // No length is written, so the tokens "ab" and "c" leave the same bytes as "abc".
    if (buffer.data != nullptr && buffer.length > 0) {
        mOutput.write(buffer.data, buffer.length);
    }
    return true;
}

bool ValueOutBin::Separator(const VFS::Separator& /*separator*/)
{
    return true;
}

// mBytes must stay declared before mValue, which is constructed with a reference to it.
BinDumper::BinDumper()
    : mValue(mBytes)
{
}

} // namespace VFS
