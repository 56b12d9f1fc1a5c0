#pragma once

#include "velk/core/Color.h"
#include "velk/core/Geometry.h"

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

// The archive protocol: every structured file is read and written by one serialise routine per
// record that runs the same calls in both directions. The archive decides the direction (loading
// or saving) and the format (text or raw binary); the record never asks.

namespace VFS {

// One word moved by ValueIOStream::Token. Reading: length is first the capacity of data and then
// the number of characters stored (data is terminated when that is below the capacity). Writing:
// length characters of data are written.
struct TokenBuf {
    char* data;
    int length;
};

// A literal delimiter: text writers emit it, text readers skip it where present.
struct Separator {
    const char* text;
};

// Typed values of the archive's current position (an attribute, a tag's text, a section's text).
// The array operations move count items and answer how many were moved: 0 when count <= 0 or the
// stream has already failed.
class ValueIOStream {
public:
    virtual ~ValueIOStream() = default;

    virtual bool IsLoading() const = 0;
    bool IsSaving() const { return !IsLoading(); }
    virtual bool IsBinary() const = 0;
    bool IsText() const { return !IsBinary(); }

    virtual int Unsigned(std::uint32_t* items, int count) = 0;
    virtual int Int(std::int32_t* items, int count) = 0;
    // 16-bit values, in text as unsigned numbers 0..65535.
    virtual int Short(std::uint16_t* items, int count) = 0;
    virtual int Float(float* items, int count) = 0;
    // One byte per bool.
    virtual int Bool(bool* items, int count) = 0;
    // Raw characters, no separators.
    virtual int Chars(char* chars, int count) = 0;
    // One word; a text reader stops at white space, ',' or ')'.
    virtual bool Token(TokenBuf& buffer) = 0;
    virtual bool Separator(const VFS::Separator& separator) = 0;
};

// Describes an enumeration for transfer by name.
class EnumInfo {
public:
    virtual ~EnumInfo() = default;
    virtual int First() const = 0;
    // The highest value, inclusive.
    virtual int Last() const = 0;
    virtual const char* NameOf(int value) const = 0;
    // Last() when no name matches.
    virtual int ValueOf(const char* name) const = 0;
};

// An enumeration whose names lie in one block of NUL-terminated texts, the name of `first` first
// and one per value up to and including `last`.
class TheEnumInfo : public EnumInfo {
public:
    constexpr TheEnumInfo(int firstValue, int lastValue, const char* nameBlock)
        : first(firstValue)
        , last(lastValue)
        , names(nameBlock)
    {
    }

    int First() const override { return first; }
    int Last() const override { return last; }
    // Values below first give the first name, values above last the last name.
    const char* NameOf(int value) const override;
    // Compares without ASCII case against the names of first .. last - 1; no match gives last,
    // which names the last value anyway.
    int ValueOf(const char* name) const override;

    int first;
    int last;
    const char* names;
};

// An enum value together with its description; transfers update `value`.
struct EnumValueRef {
    const EnumInfo* info;
    int value;
};

// The typed transfers. Each moves one value through the stream in the stream's direction and
// answers whether it moved whole.
bool SerializeValue(ValueIOStream& stream, std::uint32_t& value);
bool SerializeValue(ValueIOStream& stream, std::int32_t& value);
bool SerializeValue(ValueIOStream& stream, std::uint16_t& value);
bool SerializeValue(ValueIOStream& stream, char& value);
bool SerializeValue(ValueIOStream& stream, float& value);
// Always true. A loading stream sets the value to true first, so text that cannot be read (an empty
// attribute, a word other than true or false) loads as true.
bool SerializeValue(ValueIOStream& stream, bool& value);
bool SerializeValue(ValueIOStream& stream, TokenBuf& value);
// Two ints (a point), two floats (a 2-vector), three floats (a 3-vector), four ints (a rectangle):
// true when all of them moved.
bool SerializeValue(ValueIOStream& stream, std::int32_t (&value)[2]);
bool SerializeValue(ValueIOStream& stream, float (&value)[2]);
bool SerializeValue(ValueIOStream& stream, float (&value)[3]);
bool SerializeValue(ValueIOStream& stream, std::int32_t (&value)[4]);
// A point as two ints, a rectangle as four (x, y, width, height): true when all of them moved.
bool SerializeValue(ValueIOStream& stream, Fw::TPoint<int>& value);
bool SerializeValue(ValueIOStream& stream, Fw::TRect<int>& value);
// The four channels as four ints.
bool SerializeValue(ValueIOStream& stream, Tesk::Color& value);
bool SerializeValue(ValueIOStream& stream, const Separator& value);
// Always true. Loading takes the whole remaining text of the current value; saving writes the
// characters with no length and no terminator.
bool SerializeValue(ValueIOStream& stream, std::string& value);
// The count, a blank, then the elements; loading resizes the vector to the count (new elements 0).
// A negative count fails and leaves the vector as it was. When fewer elements arrive than the count
// announced the result is false, and the vector grows at most 4096 elements past the last one that
// came, so that a damaged count cannot exhaust memory.
bool SerializeValue(ValueIOStream& stream, std::vector<int>& value);
// The value is clamped to the enum's range; binary streams move it as an int, text streams as its
// name (at most 32 characters).
bool SerializeValue(ValueIOStream& stream, EnumValueRef& value);

namespace Detail {
// The values that are numbers: plain numbers and flags, their arrays, points, rectangles, colours.
template <class T> constexpr bool kIsNumbers = std::is_arithmetic_v<std::remove_all_extents_t<T>>;
template <> constexpr bool kIsNumbers<Fw::TPoint<int>> = true;
template <> constexpr bool kIsNumbers<Fw::TRect<int>> = true;
template <> constexpr bool kIsNumbers<Tesk::Color> = true;

// Picks the transfer by argument-dependent lookup, so that overloads declared after this header
// (for the types of other libraries) take part.
template <class T> bool Transfer(ValueIOStream& stream, T& value)
{
    return SerializeValue(stream, value);
}
} // namespace Detail

// Where an archive was opened: `name` is the path it was given (any text may be set later; the
// profile signature's dump is named "?"), `baseDir` the folder that relative paths inside the file
// resolve against.
class IOArchiveBase {
public:
    virtual ~IOArchiveBase() = default;

    const std::string& GetName() const { return mName; }
    void SetName(const std::string& name) { mName = name; }
    const std::string& GetBaseDir() const { return mBaseDir; }

protected:
    IOArchiveBase() = default;
    // With takeDirectory the base directory is the folder of name with a trailing '\' (empty when
    // name has no slash); otherwise it is name unchanged.
    IOArchiveBase(const std::string& name, bool takeDirectory);
    void SetBase(const std::string& name, bool takeDirectory);

private:
    std::string mName;
    std::string mBaseDir;
};

// A file read or written through one serialise routine. Names of sections compare without ASCII
// case ('/' equal to '\'); attribute names compare exactly. Every EnterSection and EnterNextChild
// goes one level deeper, also when it answers false, and is undone by one LeaveSection.
class IOArchive : public IOArchiveBase {
public:
    virtual bool IsLoading() const = 0;
    bool IsSaving() const { return !IsLoading(); }
    virtual bool IsBinary() const = 0;
    bool IsText() const { return !IsBinary(); }

    // The name of the current section.
    virtual const char* GetSectionName() const = 0;
    // The line of the current section's element in the input, for reports; 0 when the archive
    // does not know it.
    virtual int GetSectionLine() const { return 0; }
    // True when the current section does not exist in the input.
    virtual bool IsSectionMissing() const = 0;
    // Loading: descends into the next child section of that name; saving: creates it.
    virtual bool EnterSection(const char* name) = 0;
    // Loading: descends into the next child section of any name; false when none is left.
    virtual bool EnterNextChild() = 0;
    virtual void LeaveSection() = 0;
    // Positions the value stream on the named attribute of the current section; loading answers
    // false when it is absent. Saving: the value written next becomes the attribute's text.
    virtual bool Attrib(const char* name) = 0;
    // Positions the value stream on the current section's own text; saving: the value written next
    // becomes that text.
    virtual bool Value() = 0;
    // Restarts the walk over the current section's children (loading only).
    virtual bool ResetSection() = 0;
    bool Tag() { return Tag(nullptr); }
    // Positions the value stream on the text of the next child element; saving creates that child
    // and the value written next becomes its text.
    virtual bool Tag(const char* name) = 0;
    virtual ValueIOStream& GetValueStream() = 0;

    // The current section's name equals name (ASCII case ignored, '/' equal to '\').
    bool IsSection(const char* name) const;

    bool SerializeValue(float& value) { return VFS::SerializeValue(GetValueStream(), value); }
    bool SerializeValue(std::int32_t (&value)[4]) { return VFS::SerializeValue(GetValueStream(), value); }
    bool SerializeValue(std::string& value) { return VFS::SerializeValue(GetValueStream(), value); }

    // A flag is an attribute that is present (true) or absent. Loading answers the attribute's bool
    // (empty or unreadable text gives true), or value when it is absent. Saving writes an empty
    // attribute for true and nothing for false, and answers value.
    bool SerializeFlag(const char* name, bool value);

    // value 0 or 1, or 2 for "unspecified" (every other value counts as 2). Loading answers the
    // attribute as 0 or 1 (empty text gives 1), or the clamped value when it is absent. Saving
    // writes "0" or "1", nothing for 2, and answers the clamped value.
    int SerializeTriState(const char* name, int value);

    // A keyed value with a default. Loading: the attribute read into value (its transfer's result),
    // or value = defaultValue and false when it is absent. Saving: nothing and false when value
    // equals defaultValue, otherwise the attribute, true when it was written whole.
    template <class T>
    bool SerializeKey(const char* name, T& value, const std::type_identity_t<T>& defaultValue)
    {
        if (IsLoading()) {
            if (Attrib(name)) {
                const bool read = Detail::Transfer(GetValueStream(), value);
                if constexpr (Detail::kIsNumbers<T>) {
                    CheckNumbersRead(name, read);
                }
                return read;
            }
            value = defaultValue;
            return false;
        }
        if (value == defaultValue) {
            return false;
        }
        return Attrib(name) && Detail::Transfer(GetValueStream(), value);
    }

    // Loading: reports an attribute whose text was not read whole as the numbers it should hold
    // (read: what the transfer answered), naming the file, the element and the text.
    virtual void CheckNumbersRead(const char* /*name*/, bool /*read*/) { }

    // An attribute without default: loading leaves value unchanged when the attribute is absent;
    // saving always writes it. True when the attribute was positioned and the value moved whole.
    bool SerializeAttribInt(const char* name, int& value);
    bool SerializeAttribString(const char* name, std::string& value);

    // A range attribute: two floats, the low end first. Loading: the defaults, then up to two
    // numbers of the attribute over them (a single number sets the low end only); true when the
    // attribute was there. Saving: writes both; true when they moved whole.
    bool SerializeRange(const char* name, float (&range)[2], float defaultLow, float defaultHigh);
};

// Pairs entering a section with leaving it: the scope leaves what it entered, also when the
// section was missing, at the latest when it ends.
class SectionScope {
public:
    explicit SectionScope(IOArchive& archive)
        : mArchive(archive)
    {
    }
    SectionScope(IOArchive& archive, const char* name)
        : mArchive(archive)
    {
        Enter(name);
    }
    ~SectionScope() { Leave(); }
    SectionScope(const SectionScope&) = delete;
    SectionScope& operator=(const SectionScope&) = delete;

    // A null name stays at the current level and counts as found. A scope that had entered a
    // section leaves it first.
    bool Enter(const char* name);
    bool EnterNextChild();
    void Leave();
    // The step of a walk over all children: leave the current one, enter the next.
    bool NextChild();

    bool Found() const { return mFound; }
    explicit operator bool() const { return mFound; }

private:
    IOArchive& mArchive;
    bool mEntered = false;
    bool mFound = false;
};

} // namespace VFS
