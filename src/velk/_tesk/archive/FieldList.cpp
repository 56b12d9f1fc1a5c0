/*
 * Moves named fields and lists between records and an archive, either as attributes that are left
 * out of a save while they hold their default, or as tags that are written whatever they hold.
 * Bool keys and tags of single numbers or bools load through ReadStrict, which accepts the whole
 * text or nothing; pairs, strings and int vectors use the archive's own transfer. For lists, the
 * helpers here settle the item count and supply the function that transfers one item.
 */
#include "velk/_tesk/archive/FieldList.h"

#include "velk/_tesk/archive/ValueText.h"
#include "velk/core/Debug.h"

#include <type_traits>

namespace VFS {

namespace {

// Loading a value strictly: the whole text of the current value must be one value of T, else the
// member keeps what it held and the answer is false. The archives' own transfers count a number they
// could not read and load an empty text as the bool true.
template <class T> bool ReadStrict(ValueIOStream& stream, T& value)
{
    // Fetching the text first lets the parser judge all of it, so "12x" is refused instead of
    // being read as 12.
    std::string text;
    SerializeValue(stream, text);
    if constexpr (std::is_same_v<T, bool>) {
        // Blank text is settled here as false. A bool that cannot be read ends up false, while a
        // number keeps its earlier value.
        if (text.find_first_not_of(" \t\n\v\f\r") == std::string::npos) {
            value = false;
            return false;
        }
    }
    // Parsing into a copy keeps a failed attempt from leaving a partly read number in value.
    T read = value;
    if (!ReadWholeValue(text, read)) {
        if constexpr (std::is_same_v<T, bool>) {
            value = false;
        }
        return false;
    }
    value = read;
    return true;
}

// A value of the current attribute or tag: written as it is, read strictly.
template <class T> bool TransferStrict(ValueIOStream& stream, T& value)
{
    return stream.IsSaving() ? SerializeValue(stream, value) : ReadStrict(stream, value);
}

// A missing attribute loads both defaults and answers false, and a save of the defaults also
// answers false, so false alone does not mean an error. One differing member is enough to write
// both: with defaults 0, 0 the pair 0, 5 is saved whole.
template <class T>
bool SerializeKeyPairOf(IOArchive& archive, const char* name, T (&value)[2], T first, T second)
{
    if (archive.IsLoading()) {
        if (archive.Attrib(name)) {
            const bool read = SerializeValue(archive.GetValueStream(), value);
            archive.CheckNumbersRead(name, read);
            return read;
        }
        value[0] = first;
        value[1] = second;
        return false;
    }
    if (value[0] == first && value[1] == second) {
        return false;
    }
    return archive.Attrib(name) && SerializeValue(archive.GetValueStream(), value);
}

template <class T> bool SerializeTagOf(IOArchive& archive, const char* name, T& value)
{
    // The tag has to be reached before the stream is used. Unlike the keys, an absent tag has no
    // default and leaves value as it was.
    return archive.Tag(name) && TransferStrict(archive.GetValueStream(), value);
}

} // namespace

bool TransfersTransient(const IOArchive& archive)
{
    // Answers false only for names that begin with '?'. The empty test comes first because front()
    // on an empty string is undefined.
    return archive.GetName().empty() || archive.GetName().front() != '?';
}

// The default applies only when the attribute is missing. One that is present but unreadable gives
// false, even where defaultValue is true.
bool SerializeKeyBool(IOArchive& archive, const char* name, bool& value, bool defaultValue)
{
    if (archive.IsLoading()) {
        if (archive.Attrib(name)) {
            const bool read = TransferStrict(archive.GetValueStream(), value);
            archive.CheckNumbersRead(name, read);
            return read;
        }
        value = defaultValue;
        return false;
    }
    if (value == defaultValue) {
        return false;
    }
    return archive.Attrib(name) && TransferStrict(archive.GetValueStream(), value);
}

bool SerializeKeyPair(
    IOArchive& archive, const char* name, std::int32_t (&value)[2], std::int32_t first, std::int32_t second)
{
    return SerializeKeyPairOf(archive, name, value, first, second);
}

bool SerializeKeyPair(IOArchive& archive, const char* name, float (&value)[2], float first, float second)
{
    return SerializeKeyPairOf(archive, name, value, first, second);
}

bool SerializeTag(IOArchive& archive, const char* name, std::int32_t& value)
{
    return SerializeTagOf(archive, name, value);
}

bool SerializeTag(IOArchive& archive, const char* name, std::uint32_t& value)
{
    return SerializeTagOf(archive, name, value);
}

bool SerializeTag(IOArchive& archive, const char* name, std::uint16_t& value)
{
    return SerializeTagOf(archive, name, value);
}

bool SerializeTag(IOArchive& archive, const char* name, bool& value)
{
    return archive.Tag(name) && TransferStrict(archive.GetValueStream(), value);
}

bool SerializeTag(IOArchive& archive, const char* name, std::string& value)
{
    // Strings skip the strict path, which exists to refuse text that is not one whole value.
    return archive.Tag(name) && SerializeValue(archive.GetValueStream(), value);
}

bool SerializeTag(IOArchive& archive, const char* name, std::vector<int>& value)
{
    return archive.Tag(name) && SerializeValue(archive.GetValueStream(), value);
}

// Trusts the "size" attribute only as far as the children bear it out. With 3 matching children,
// size 5 answers 3 and reports truncation, size 2 answers 2, and a missing size answers 3.
int CountListItems(IOArchive& archive, const char* itemName, bool* truncated)
{
    std::int32_t size = -1;
    archive.SerializeKey("size", size, -1);
    int children = 0;
    {
        // The inner block destroys this scope before ResetSection, so the walk over the children
        // is finished when the archive is put back for the caller.
        SectionScope child(archive);
        for (bool more = child.EnterNextChild(); more; more = child.NextChild()) {
            // Children of other names are passed over and do not add to the count.
            if (archive.IsSection(itemName)) {
                ++children;
            }
        }
    }
    archive.ResetSection();
    const bool cut = size > children;
    if (truncated != nullptr) {
        *truncated = cut;
    }
    return size >= 0 && !cut ? size : children;
}

bool WriteListCount(IOArchive& archive, std::int32_t count)
{
    // No real count equals the default -1, so an empty list's 0 stays distinct from a missing
    // attribute.
    return archive.SerializeKey("size", count, -1);
}

bool TransferStringItem(IOArchive& archive, std::string& value, const char* itemName)
{
    return SerializeTag(archive, itemName, value);
}

// Answers true in every case, so an item without "int" still takes its place in the list; -1 is
// the default.
bool TransferIntItem(IOArchive& archive, std::int32_t& value, const char* itemName)
{
    SectionScope item(archive, itemName);
    archive.SerializeKey("int", value, -1);
    return true;
}

// Like the int item, this answers true in every case; X and Y fall back to -1 independently of
// each other.
bool TransferPointItem(IOArchive& archive, GridPoint& value, const char* itemName)
{
    SectionScope item(archive, itemName);
    archive.SerializeKey("X", value.X, -1);
    archive.SerializeKey("Y", value.Y, -1);
    return true;
}

// This and the two list functions below differ only in the item function they pass to
// SerializeList.
bool SerializeStringList(
    IOArchive& archive, std::vector<std::string>& list, const char* itemName, const char* containerName)
{
    return SerializeList(archive, list, itemName, containerName, TransferStringItem);
}

bool SerializeIntList(
    IOArchive& archive, std::vector<std::int32_t>& list, const char* itemName, const char* containerName)
{
    return SerializeList(archive, list, itemName, containerName, TransferIntItem);
}

bool SerializePointList(
    IOArchive& archive, std::vector<GridPoint>& list, const char* itemName, const char* containerName)
{
    return SerializeList(archive, list, itemName, containerName, TransferPointItem);
}

// Only writes the log line; passing over the record is up to the caller.
void LogUnnamedRecord(const IOArchive& archive, const char* itemName)
{
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << "Saved state " << archive.GetName() << ": a \"" << itemName
                            << "\" record without a name is passed over\n";
}

} // namespace VFS
