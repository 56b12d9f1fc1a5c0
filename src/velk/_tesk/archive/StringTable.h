#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Fw {
class XMLParser;
}

// Localized texts by key, read from a "StringTable" XML file. Keys match ids without ASCII case;
// a key "#n" selects the n-th text added, also one added without an id. Lookups never fail: an
// empty key gives mEmptyString, an unknown key mNotFoundString (followed by the key when
// mNotFoundAddId is set), so a missing translation still shows something recognisable. A table
// read from a file reports each unknown key once as a content error naming the file and the key
// (Tesk::LogContentError), also when it is looked up through a copy of the table; any thread.
class StringTable {
public:
    StringTable() = default;

    // Reads the table from a parser whose file is open, which the reports of unknown keys name.
    // False when no "StringTable" element comes, when the file ends early or when an item other
    // than "String" elements and their text follows; the texts read before stay in the table.
    bool Load(Fw::XMLParser& parser);

    // Appends a text, reachable by id when the id is not empty; returns the new number of texts.
    int Add(const std::string& text, const std::string& id);
    // Releases spare capacity and sorts the ids for binary search.
    void Finalize();

    // The index of a key's text, or -1 (also for a "#n" past the last text).
    int FindIndex(const char* key) const;

    std::string Get(const char* key) const;
    std::string Get(const std::string& key) const { return Get(key.c_str()); }
    std::string GetString(const char* key) const { return Get(key); }
    std::string GetString(const std::string& key) const { return Get(key.c_str()); }

    std::string mNotFoundString;
    std::string mEmptyString;
    bool mNotFoundAddId = true;

private:
    struct IdEntry {
        std::string id;
        int index;
    };

    void Sort();
    void ReportUnknownKey(const char* key, const std::string& shown) const;

    // The keys reported as unknown, shared by the copies of a table read from a file.
    struct UnknownKeys;

    std::vector<std::string> mTexts;
    // The first (size - mUnsortedCount) entries are sorted by id without case; ids added after
    // the last sort follow unsorted.
    std::vector<IdEntry> mIds;
    int mUnsortedCount = 0;
    std::string mFile; // the file the table was read from; empty for one built in code
    std::shared_ptr<UnknownKeys> mUnknownKeys; // null for a table built in code
};
