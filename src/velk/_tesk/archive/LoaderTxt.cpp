/*
 * Reads typed values out of a text held in memory. SetValueText lays a stream buffer over the text
 * and clears the stream, from which the ValueInpTxt reader then extracts. The array readers share
 * one loop that skips separators and leaves the extraction to a small function per type. Stream
 * state carries over between reads, so a text read to its end gives no further values until
 * SetValueText is called again. CheckNumbersRead judges what those reads left over and therefore
 * has to follow them.
 */
#include "velk/_tesk/archive/LoaderTxt.h"

#include "velk/_tesk/scene/SGxReport.h"
#include "velk/core/PathUtils.h"

#include <cctype>
#include <cstring>
#include <locale>

namespace VFS {

namespace {

bool IsBlank(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsLetter(int c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(int c)
{
    return c >= '0' && c <= '9';
}

// Degrees to radians, in single precision.
constexpr float kRadiansPerDegree = 0.017453292f;

// Separators applied before the first item of an array and before every further one.
constexpr const char* kFirstNumber = " ) ( ,";
// The closing blank matters to Bool, which chooses how to read from the next character and must
// not find white space there.
constexpr const char* kFirstReal = " ) ( ";
constexpr const char* kNextItem = " , ";

} // namespace

ValueInpTxt::ValueInpTxt(std::istream& input)
    : mInput(input)
{
}

// Separator characters are optional in the input: with " , " the texts "1,2", "1 , 2" and "1 2"
// all lead from the 1 to the 2.
void ValueInpTxt::Skip(const char* separator)
{
    for (const char* s = separator; *s != '\0'; ++s) {
        if (*s == ' ') {
            while (IsBlank(mInput.peek())) {
                mInput.get();
            }
        } else if (mInput.peek() == static_cast<unsigned char>(*s)) {
            mInput.get();
        }
    }
}

// The result counts the items tried, including a failed extraction: "1 x" with a count of 3 reads
// 1, fails on x and returns 2. Only a readOne that answers false keeps its item out of the count.
template <class T, class ReadOne>
int ValueInpTxt::ReadArray(T* items, int count, const char* first, ReadOne readOne)
{
    if (count <= 0 || !mInput.good()) {
        return 0;
    }
    int moved = 0;
    while (moved < count) {
        Skip(moved == 0 ? first : kNextItem);
        if (!readOne(items[moved])) {
            break;
        }
        ++moved;
        if (!mInput.good()) {
            break;
        }
    }
    return moved;
}

namespace {

// Extracts one number into a temporary, so that a failed read leaves the item as it was.
template <class T, class Stream> bool ExtractInto(Stream& input, T& item)
{
    T value {};
    if (input >> value) {
        item = value;
    }
    // True even after a failure, so that ReadArray counts the item and then stops on the stream's
    // state.
    return true;
}

} // namespace

int ValueInpTxt::Unsigned(std::uint32_t* items, int count)
{
    return ReadArray(
        items, count, kFirstNumber, [this](std::uint32_t& item) { return ExtractInto(mInput, item); });
}

int ValueInpTxt::Int(std::int32_t* items, int count)
{
    return ReadArray(
        items, count, kFirstNumber, [this](std::int32_t& item) { return ExtractInto(mInput, item); });
}

int ValueInpTxt::Short(std::uint16_t* items, int count)
{
    return ReadArray(
        items, count, kFirstNumber, [this](std::uint16_t& item) { return ExtractInto(mInput, item); });
}

int ValueInpTxt::Float(float* items, int count)
{
    return ReadArray(items, count, kFirstReal, [this](float& item) {
        float value = 0.0f;
        if (mInput >> value) {
            // Peeking after the end was reached would set the fail flag as well. "90d" gives 90 *
            // 0.017453292, about 1.5708.
            if (!mInput.eof() && mInput.peek() == 'd') {
                mInput.get();
                value *= kRadiansPerDegree;
            }
            item = value;
        }
        return true;
    });
}

int ValueInpTxt::Bool(bool* items, int count)
{
    return ReadArray(items, count, kFirstReal, [this](bool& item) {
        const int next = mInput.peek();
        if (IsLetter(next)) {
            bool value = false;
            if (mInput >> std::boolalpha >> value) {
                item = value;
            }
            return true;
        }
        // Read as unsigned because extracting a bool accepts no digits under boolalpha, and only 0
        // and 1 without it; here "2" is true.
        if (IsDigit(next)) {
            unsigned number = 0;
            if (mInput >> number) {
                item = number != 0;
            }
            return true;
        }
        return false;
    });
}

int ValueInpTxt::Chars(char* chars, int count)
{
    if (count <= 0 || mInput.fail()) {
        return 0;
    }
    mInput.read(chars, count);
    return static_cast<int>(mInput.gcount());
}

// buffer.length is the capacity on entry and the stored length on return. The NUL is added only
// when there is room: "name" fills a buffer of 4 unterminated. Whatever does not fit stays in the
// input, as does the ',' or ')' that ends a token.
bool ValueInpTxt::Token(TokenBuf& buffer)
{
    if (!mInput.good()) {
        return false;
    }
    const int capacity = buffer.data != nullptr ? buffer.length : 0;
    while (IsBlank(mInput.peek())) {
        mInput.get();
    }
    int stored = 0;
    while (stored < capacity) {
        const int next = mInput.peek();
        if (next == std::char_traits<char>::eof() || IsBlank(next) || next == ',' || next == ')') {
            break;
        }
        buffer.data[stored++] = static_cast<char>(mInput.get());
    }
    if (stored < capacity) {
        buffer.data[stored] = '\0';
    }
    buffer.length = stored;
    return true;
}

bool ValueInpTxt::Separator(const VFS::Separator& separator)
{
    if (separator.text != nullptr) {
        Skip(separator.text);
    }
    return true;
}

void LoaderTxt::TextBuffer::Set(const char* text)
{
    // The get area only reads; the streambuf interface merely asks for a mutable pointer.
    char* begin = const_cast<char*>(text);
    setg(begin, begin, begin + std::strlen(text));
}

LoaderTxt::LoaderTxt()
    : mText(&mTextBuffer)
    , mValue(mText)
{
    mText.imbue(std::locale::classic());
    SetValueText("");
}

void LoaderTxt::SetValueText(const char* text)
{
    mValueText = text != nullptr ? text : "";
    mTextBuffer.Set(mValueText);
    // The previous text may have left the end or fail flag set, which would block every read of
    // the new one.
    mText.clear();
    mText.unsetf(std::ios_base::boolalpha);
}

void LoaderTxt::CheckNumbersRead(const char* name, bool read)
{
    // After the numbers only blanks and the separators that may stand between them may follow.
    bool whole = read && !mText.bad();
    // get() delivers nothing while an end or fail flag is set. After two numbers from "1 2 )" the
    // loop accepts the remaining " )"; after the integer in "12px" it meets the p and reports.
    mText.clear();
    for (int c = mText.get(); whole && c != std::istream::traits_type::eof(); c = mText.get()) {
        whole = std::isspace(c) != 0 || c == ',' || c == '(' || c == ')';
    }
    if (whole) {
        return;
    }
    std::string where = ShownPath(GetName());
    if (const int line = GetSectionLine(); line > 0) {
        where += " (line " + std::to_string(line) + ")";
    }
    Tesk::LogContentError(where + ": the attribute " + name + " of <" + GetSectionName() + "> is \""
        + mValueText + "\", which is not the number its place needs; it is read as far as it goes");
}

} // namespace VFS
