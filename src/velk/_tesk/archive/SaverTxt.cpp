/*
 * Formats typed values as text into a string buffer that a subclass empties value by value. The
 * array writers share one loop, which sets a blank between items and stops when the stream fails.
 * Nothing separates two successive arrays unless the caller writes a Separator.
 */
#include "velk/_tesk/archive/SaverTxt.h"

#include <charconv>
#include <locale>

namespace VFS {

ValueOutTxt::ValueOutTxt(std::ostream& output)
    : mOutput(output)
{
}

// Returns the items fully written; one whose output failed is not counted.
template <class T, class WriteOne> int ValueOutTxt::WriteArray(const T* items, int count, WriteOne writeOne)
{
    if (count <= 0 || mOutput.fail()) {
        return 0;
    }
    int written = 0;
    while (written < count) {
        if (written > 0) {
            mOutput << ' ';
        }
        writeOne(items[written]);
        if (mOutput.fail()) {
            break;
        }
        ++written;
    }
    return written;
}

int ValueOutTxt::Unsigned(std::uint32_t* items, int count)
{
    return WriteArray(items, count, [this](std::uint32_t item) { mOutput << item; });
}

int ValueOutTxt::Int(std::int32_t* items, int count)
{
    return WriteArray(items, count, [this](std::int32_t item) { mOutput << item; });
}

int ValueOutTxt::Short(std::uint16_t* items, int count)
{
    return WriteArray(items, count, [this](std::uint16_t item) { mOutput << static_cast<unsigned>(item); });
}

int ValueOutTxt::Float(float* items, int count)
{
    // The shortest text that reads back as the same float (a stream's default six digits do not).
    return WriteArray(items, count, [this](float item) {
        // Long enough for any float: the shortest form has at most 9 significant digits besides
        // sign, point and exponent. It bypasses the stream's locale and precision.
        char text[32];
        const std::to_chars_result end = std::to_chars(text, text + sizeof text, item);
        mOutput.write(text, end.ptr - text);
    });
}

int ValueOutTxt::Bool(bool* items, int count)
{
    return WriteArray(items, count, [this](bool item) { mOutput << (item ? '1' : '0'); });
}

int ValueOutTxt::Chars(char* chars, int count)
{
    if (count <= 0 || mOutput.fail()) {
        return 0;
    }
    mOutput.write(chars, count);
    return mOutput.fail() ? 0 : count;
}

// Writes exactly length characters, so the buffer needs no NUL, just as the reading side may
// return a full one without it.
bool ValueOutTxt::Token(TokenBuf& buffer)
{
    if (buffer.data != nullptr && buffer.length > 0) {
        mOutput.write(buffer.data, buffer.length);
    }
    return true;
}

bool ValueOutTxt::Separator(const VFS::Separator& separator)
{
    if (separator.text != nullptr) {
        mOutput << separator.text;
    }
    return true;
}

SaverTxt::SaverTxt(const std::string& name)
    : IOArchive()
    , mValue(mBuffer)
{
    SetBase(name, true);
    // Another locale could group digits, turning 1000 into "1,000", which reads back as two
    // numbers.
    mBuffer.imbue(std::locale::classic());
}

std::string SaverTxt::TakeBuffer()
{
    std::string text = mBuffer.str();
    mBuffer.str(std::string());
    // str() leaves the error flags alone; without clear() one failed value would block all later
    // ones.
    mBuffer.clear();
    return text;
}

} // namespace VFS
