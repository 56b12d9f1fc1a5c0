#pragma once

#include "velk/_tesk/archive/IOArchive.h"

#include <cstdint>
#include <string>
#include <vector>

// The rules by which saved records transfer their members. A record has one field list, a
// Serialize(archive) routine that runs the same member operations in three modes: saving into an
// XML saver, loading from an XML reader, and dumping raw value bytes into a BinDumper (the profile
// signature). Sections, attributes and tags write nothing in a dump, so a dump holds only values.
//
// Member kinds:
// - keyed value: an attribute written only when it differs from its default; an absent attribute
//   loads as the default (archive.SerializeKey, SerializeKeyBool, SerializeKeyPair);
// - tag value: a child element whose text is the value, always written; loading takes the next child
//   element whatever its name (SerializeTag);
// - list: a container element with a "size" attribute and one item element per element
//   (SerializeList); a dump holds the count as a 32-bit int, then the items;
// - transient members: saved to and loaded from files, but skipped by archives whose name begins
//   with '?' (the signature dump), so they never change a signature (TransfersTransient).

namespace VFS {

// False for archives whose name begins with '?': they skip every transient member.
bool TransfersTransient(const IOArchive& archive);

// A bool key. Saving writes 0 or 1. Loading an attribute whose text is no bool (an empty one
// included) gives false and answers false.
bool SerializeKeyBool(IOArchive& archive, const char* name, bool& value, bool defaultValue);

// A pair key: one attribute holding two numbers, written when either differs from its default.
bool SerializeKeyPair(
    IOArchive& archive, const char* name, std::int32_t (&value)[2], std::int32_t first, std::int32_t second);
bool SerializeKeyPair(IOArchive& archive, const char* name, float (&value)[2], float first, float second);

// A tag value. Loading a number from a missing or unreadable element answers false and leaves the
// member as it was; a bool element without a bool (an empty one included) loads false and answers
// false.
bool SerializeTag(IOArchive& archive, const char* name, std::int32_t& value);
bool SerializeTag(IOArchive& archive, const char* name, std::uint32_t& value);
bool SerializeTag(IOArchive& archive, const char* name, std::uint16_t& value);
bool SerializeTag(IOArchive& archive, const char* name, bool& value);
bool SerializeTag(IOArchive& archive, const char* name, std::string& value);
bool SerializeTag(IOArchive& archive, const char* name, std::vector<int>& value);

// Loading, inside a list's container: the number of elements the list gets. The "size" attribute
// when it is present and not negative, else the number of children named itemName; a "size"
// above that number is cut down to it, so a damaged count costs nothing, and *truncated tells.
// The walk over the children starts again at the first one afterwards.
int CountListItems(IOArchive& archive, const char* itemName, bool* truncated = nullptr);

// Saving and dumping: the list's count as the key "size" (default -1, so always written).
bool WriteListCount(IOArchive& archive, std::int32_t count);

// The item forms of lists. Each transfers one element as the item named itemName.
// A record item: the element holding the record's own field list (record.Serialize(archive)).
template <class Record> bool TransferRecordItem(IOArchive& archive, Record& record, const char* itemName)
{
    SectionScope item(archive, itemName);
    return item && record.Serialize(archive);
}
// A string item: an element whose text is the string.
bool TransferStringItem(IOArchive& archive, std::string& value, const char* itemName);
// An int item: the key "int" with default -1 (-1 is an element without attributes). Always true.
bool TransferIntItem(IOArchive& archive, std::int32_t& value, const char* itemName);
// A point item: the keys "X" and "Y", each with default -1. Always true.
struct GridPoint {
    std::int32_t X = -1;
    std::int32_t Y = -1;
    bool operator==(const GridPoint&) const = default;
};
bool TransferPointItem(IOArchive& archive, GridPoint& value, const char* itemName);

// A list member. Saving and dumping: the container, its count, then every element until one fails.
// Loading: an absent container leaves the list as it was and answers false (and restarts the walk
// over the element's children, see SerializeSection); otherwise the list is
// resized to CountListItems (new elements default-constructed) and its elements are read in order
// until one fails (the rest keep their defaults). True when every element was transferred and, on
// loading, the file held as many elements as its "size" announced.
// transferItem(archive, element, itemName) moves one element. List is a vector or a deque.
template <class List, class TransferItem>
bool SerializeList(IOArchive& archive, List& list, const char* itemName, const char* containerName,
    TransferItem transferItem)
{
    SectionScope container(archive, containerName);
    bool truncated = false;
    if (archive.IsLoading()) {
        if (!container) {
            container.Leave();
            archive.ResetSection();
            return false;
        }
        list.resize(static_cast<std::size_t>(CountListItems(archive, itemName, &truncated)));
    } else {
        WriteListCount(archive, static_cast<std::int32_t>(list.size()));
    }
    for (auto& element : list) {
        if (!transferItem(archive, element, itemName)) {
            return false;
        }
    }
    return !truncated;
}

// A section member: transfer() runs inside the section when it is there (always when saving or
// dumping); the answer tells whether it was. Loading a section the element lacks restarts the walk
// over the element's children, so that the members after it are still found: the sections and lists
// of a record all have names of their own, and its tags come before them.
template <class Transfer> bool SerializeSection(IOArchive& archive, const char* name, Transfer transfer)
{
    SectionScope section(archive, name);
    if (section) {
        transfer();
        return true;
    }
    section.Leave();
    archive.ResetSection();
    return false;
}

// The lists of the three item forms.
template <class List>
bool SerializeRecordList(IOArchive& archive, List& list, const char* itemName, const char* containerName)
{
    return SerializeList(
        archive, list, itemName, containerName, TransferRecordItem<typename List::value_type>);
}
bool SerializeStringList(
    IOArchive& archive, std::vector<std::string>& list, const char* itemName, const char* containerName);
bool SerializeIntList(
    IOArchive& archive, std::vector<std::int32_t>& list, const char* itemName, const char* containerName);
bool SerializePointList(
    IOArchive& archive, std::vector<GridPoint>& list, const char* itemName, const char* containerName);

// Writes the log line for a record of a list that has no name and is passed over.
void LogUnnamedRecord(const IOArchive& archive, const char* itemName);

// A list of records that are known by their Name. A record without a name transfers only what its
// field list transfers without one and answers false; such a record is logged and passed over, and
// the list goes on with the next element (it keeps its place, so positions stay as they were). Any
// other failing record ends the list as in SerializeList, and sets *ended when it is given.
template <class List>
bool SerializeNamedRecordList(
    IOArchive& archive, List& list, const char* itemName, const char* containerName, bool* ended = nullptr)
{
    bool complete = true;
    const bool listed = SerializeList(archive, list, itemName, containerName,
        [&complete, ended](IOArchive& a, auto& record, const char* item) {
            if (TransferRecordItem(a, record, item)) {
                return true;
            }
            if (!record.Name.empty()) {
                if (ended != nullptr) {
                    *ended = true;
                }
                return false;
            }
            LogUnnamedRecord(a, item);
            complete = false;
            return true;
        });
    return listed && complete;
}

} // namespace VFS
