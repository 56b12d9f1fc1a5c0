/*
 * Moves typed values between records and an archive's value stream, with one code path for loading
 * and saving. An archive call such as Attrib first positions the stream on a piece of text, then a
 * SerializeValue overload transfers the value there, so a transfer acts on whatever was positioned
 * last. Simple overloads turn the stream's item count into a whole-or-not answer, while strings,
 * vectors and enums add chunking, bounds and name lookup. The attribute helpers combine
 * positioning, transfer and default handling, and SectionScope keeps the archive's nesting level
 * balanced.
 */
#include "velk/_tesk/archive/IOArchive.h"

#include "velk/core/PathUtils.h"
#include "velk/core/TextUtils.h"

#include <algorithm>
#include <cstring>

namespace VFS {

namespace {

// Enum names compare without ASCII case only: no slash folding, no code-page letters.
bool EqualAsciiNoCase(const char* a, const char* b)
{
    // Taking unsigned char keeps bytes above 127 positive; they pass through unchanged and so
    // match only themselves.
    auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        if (fold(static_cast<unsigned char>(*a)) != fold(static_cast<unsigned char>(*b))) {
            return false;
        }
    }
    // At least one text has ended here, so this is true only when both have; a name that is merely
    // the beginning of the other does not match.
    return *a == *b;
}

// Strings are read in chunks of this many characters.
constexpr int kStringChunk = 2047;

// Vectors are read in pieces of at most this many elements, so that a count in a damaged file
// cannot make the reader reserve much more than the text actually holds.
constexpr int kVectorPiece = 4096;

// Enum names travel in a token buffer of this capacity.
constexpr int kEnumNameCapacity = 32;

} // namespace

const char* TheEnumInfo::NameOf(int value) const
{
    const char* name = names;
    // Steps over one terminated name per value: with first 2, last 5 and value 4 it skips two
    // names. The v < last bound keeps the pointer inside the block for values that are too large.
    for (int v = first; v < value && v < last; ++v) {
        name += std::strlen(name) + 1;
    }
    return name;
}

int TheEnumInfo::ValueOf(const char* name) const
{
    const char* candidate = names;
    for (int v = first; v < last; ++v) {
        if (EqualAsciiNoCase(name, candidate)) {
            return v;
        }
        candidate += std::strlen(candidate) + 1;
    }
    return last;
}

bool SerializeValue(ValueIOStream& stream, std::uint32_t& value)
{
    return stream.Unsigned(&value, 1) == 1;
}

bool SerializeValue(ValueIOStream& stream, std::int32_t& value)
{
    return stream.Int(&value, 1) == 1;
}

bool SerializeValue(ValueIOStream& stream, std::uint16_t& value)
{
    return stream.Short(&value, 1) == 1;
}

bool SerializeValue(ValueIOStream& stream, char& value)
{
    return stream.Chars(&value, 1) == 1;
}

bool SerializeValue(ValueIOStream& stream, float& value)
{
    return stream.Float(&value, 1) == 1;
}

bool SerializeValue(ValueIOStream& stream, bool& value)
{
    // The count from Bool is ignored, so this preset is what remains when the stream stores
    // nothing.
    if (stream.IsLoading()) {
        value = true;
    }
    stream.Bool(&value, 1);
    return true;
}

bool SerializeValue(ValueIOStream& stream, TokenBuf& value)
{
    return stream.Token(value);
}

bool SerializeValue(ValueIOStream& stream, std::int32_t (&value)[2])
{
    return stream.Int(value, 2) == 2;
}

bool SerializeValue(ValueIOStream& stream, float (&value)[2])
{
    return stream.Float(value, 2) == 2;
}

bool SerializeValue(ValueIOStream& stream, float (&value)[3])
{
    return stream.Float(value, 3) == 3;
}

bool SerializeValue(ValueIOStream& stream, std::int32_t (&value)[4])
{
    return stream.Int(value, 4) == 4;
}

bool SerializeValue(ValueIOStream& stream, Fw::TPoint<int>& value)
{
    // Filled from the current members, which supplies the numbers for saving and lets an item the
    // stream does not store keep its old value on loading.
    std::int32_t items[2] = { value.mX, value.mY };
    const bool whole = SerializeValue(stream, items);
    value = { items[0], items[1] };
    return whole;
}

bool SerializeValue(ValueIOStream& stream, Fw::TRect<int>& value)
{
    std::int32_t items[4] = { value.mX, value.mY, value.mWidth, value.mHeight };
    const bool whole = SerializeValue(stream, items);
    value = { items[0], items[1], items[2], items[3] };
    return whole;
}

bool SerializeValue(ValueIOStream& stream, Tesk::Color& value)
{
    std::int32_t channels[4] = { value.r, value.g, value.b, value.a };
    const bool moved = SerializeValue(stream, channels);
    value = Tesk::Color(channels[0], channels[1], channels[2], channels[3]);
    return moved;
}

bool SerializeValue(ValueIOStream& stream, const Separator& value)
{
    return stream.Separator(value);
}

bool SerializeValue(ValueIOStream& stream, std::string& value)
{
    if (stream.IsSaving()) {
        if (!value.empty()) {
            stream.Chars(value.data(), static_cast<int>(value.size()));
        }
        return true;
    }
    value.clear();
    char chunk[kStringChunk];
    int got = 0;
    // A full chunk means more text may follow: 5000 characters arrive as 2047, 2047 and 906. A
    // text of exactly 2047 needs one further read, which brings nothing and ends the loop.
    do {
        got = stream.Chars(chunk, kStringChunk);
        const char* end = std::find(chunk, chunk + got, '\0');
        value.append(chunk, static_cast<std::size_t>(end - chunk));
    } while (got == kStringChunk);
    return true;
}

bool SerializeValue(ValueIOStream& stream, std::vector<int>& value)
{
    // Starts as the current size, so the same Int call writes the count when saving and replaces
    // it when loading.
    std::int32_t count = static_cast<std::int32_t>(value.size());
    if (stream.Int(&count, 1) == 0) {
        return false;
    }
    if (stream.IsSaving()) {
        // Returning before the separator leaves an empty vector as the bare count, without a
        // trailing blank.
        if (count == 0) {
            return true;
        }
        stream.Separator(VFS::Separator { " " });
        return stream.Int(value.data(), count) == count;
    }
    if (count < 0) {
        return false;
    }
    if (count == 0) {
        value.clear();
        return true;
    }
    stream.Separator(VFS::Separator { " " });
    std::int32_t done = 0;
    bool complete = true;
    // The vector grows for the next piece only after the previous one arrived in full. A count of
    // 10000 is read as 4096, 4096 and 1808; if only 10 elements follow, reading stops within the
    // first piece.
    while (done < count) {
        const int piece = std::min(count - done, kVectorPiece);
        if (value.size() < static_cast<std::size_t>(done + piece)) {
            value.resize(static_cast<std::size_t>(done + piece), 0);
        }
        const int got = stream.Int(value.data() + done, piece);
        done += got;
        if (got < piece) {
            complete = false;
            break;
        }
    }
    // Growing never shrinks the vector, so one that was longer than count before loading is cut
    // here.
    value.resize(std::min(value.size(), static_cast<std::size_t>(count)));
    return complete;
}

bool SerializeValue(ValueIOStream& stream, EnumValueRef& value)
{
    const EnumInfo& info = *value.info;
    // std::clamp needs an upper bound not below the lower one, which the max ensures even if
    // Last() is less than First().
    value.value = std::clamp(value.value, info.First(), std::max(info.First(), info.Last()));
    if (stream.IsBinary()) {
        if (stream.Int(&value.value, 1) == 0) {
            return false;
        }
    } else {
        // One more byte than the capacity keeps the text terminated also at full length.
        char text[kEnumNameCapacity + 1] = {};
        TokenBuf token { text, kEnumNameCapacity };
        if (stream.IsSaving()) {
            const char* name = info.NameOf(value.value);
            token.length = static_cast<int>(std::min<std::size_t>(std::strlen(name), kEnumNameCapacity));
            std::memcpy(text, name, token.length);
        }
        if (!stream.Token(token)) {
            return false;
        }
        if (stream.IsLoading()) {
            // Token has replaced the capacity in length with the number of characters stored; the
            // clamp keeps the index within the 33-byte buffer.
            text[std::clamp(token.length, 0, kEnumNameCapacity)] = '\0';
            value.value = info.ValueOf(text);
        }
    }
    // A loaded binary int can be anything, so it is limited again: with a range of 0 to 3, a 9
    // becomes 3.
    value.value = std::clamp(value.value, info.First(), std::max(info.First(), info.Last()));
    return true;
}

IOArchiveBase::IOArchiveBase(const std::string& name, bool takeDirectory)
{
    SetBase(name, takeDirectory);
}

void IOArchiveBase::SetBase(const std::string& name, bool takeDirectory)
{
    // SetName later changes the name alone, so relative paths keep resolving against the base set
    // here.
    mName = name;
    mBaseDir = takeDirectory ? GetDirectoryWithSlash(name) : name;
}

bool IOArchive::IsSection(const char* name) const
{
    const char* current = GetSectionName();
    // A null on either side counts as an empty name, so neither reaches CompareNoCase.
    return CompareNoCase(current != nullptr ? current : "", name != nullptr ? name : "") == 0;
}

bool IOArchive::SerializeFlag(const char* name, bool value)
{
    if (IsLoading()) {
        if (!Attrib(name)) {
            return value;
        }
        bool read = value;
        VFS::SerializeValue(GetValueStream(), read);
        // The bool transfer always answers true, so there is no failure result to pass on.
        CheckNumbersRead(name, true);
        return read;
    }
    if (value) {
        // Positioning alone creates the attribute; its presence carries the flag, so no value
        // follows.
        Attrib(name);
    }
    return value;
}

int IOArchive::SerializeTriState(const char* name, int value)
{
    // A 7, for example, becomes 2, which saving leaves out; loading such a file then answers the
    // caller's own clamped value.
    const int clamped = value == 0 || value == 1 ? value : 2;
    if (IsLoading()) {
        if (!Attrib(name)) {
            return clamped;
        }
        bool read = true;
        VFS::SerializeValue(GetValueStream(), read);
        CheckNumbersRead(name, true);
        return read ? 1 : 0;
    }
    if (clamped != 2) {
        bool write = clamped == 1;
        Attrib(name);
        VFS::SerializeValue(GetValueStream(), write);
    }
    return clamped;
}

bool IOArchive::SerializeAttribInt(const char* name, int& value)
{
    if (!Attrib(name)) {
        return false;
    }
    const bool read = VFS::SerializeValue(GetValueStream(), value);
    if (IsLoading()) {
        CheckNumbersRead(name, read);
    }
    return read;
}

bool IOArchive::SerializeAttribString(const char* name, std::string& value)
{
    return Attrib(name) && VFS::SerializeValue(GetValueStream(), value);
}

bool IOArchive::SerializeRange(const char* name, float (&range)[2], float defaultLow, float defaultHigh)
{
    if (IsLoading()) {
        range[0] = defaultLow;
        range[1] = defaultHigh;
        if (!Attrib(name)) {
            return false;
        }
        // Float is called directly because the two-float transfer would answer false for a single
        // number, which is accepted here: defaults 1 and 5 with the text "3" give 3 and 5.
        GetValueStream().Float(range, 2);
        CheckNumbersRead(name, true);
        return true;
    }
    return Attrib(name) && VFS::SerializeValue(GetValueStream(), range);
}

bool SectionScope::Enter(const char* name)
{
    Leave();
    // mEntered stays false for a null name, so Leave does not close the enclosing section, which
    // this scope never opened.
    if (name == nullptr) {
        mFound = true;
        return true;
    }
    mFound = mArchive.EnterSection(name);
    // Set even when the section was not found, because the archive has gone one level deeper
    // either way and needs the matching LeaveSection.
    mEntered = true;
    return mFound;
}

bool SectionScope::EnterNextChild()
{
    // Leaving the previous child first makes repeated calls step through siblings instead of
    // descending into them.
    Leave();
    mFound = mArchive.EnterNextChild();
    mEntered = true;
    return mFound;
}

void SectionScope::Leave()
{
    if (mEntered) {
        mArchive.LeaveSection();
        // Clearing this makes a second Leave harmless, so an early call can be followed by the
        // destructor's. mFound is kept and still tells the result of the last entry.
        mEntered = false;
    }
}

bool SectionScope::NextChild()
{
    return EnterNextChild();
}

} // namespace VFS
