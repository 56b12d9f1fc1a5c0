/*
 * Keeps localized texts in the order they were added and finds them by id or by position. Load
 * hands the String elements to Add, which appends the text and puts its id on the unsorted tail of
 * the id list, and Finalize sorts the tail in. Get asks FindIndex for a position; when there is
 * none it builds the replacement text and passes it to ReportUnknownKey. Sorting and both searches
 * go through CompareIds, so its order must stay the same for all of them.
 */
#include "velk/_tesk/archive/StringTable.h"

#include "velk/_tesk/scene/SGxReport.h"
#include "velk/core/PathUtils.h"
#include "velk/framework/resources/XmlParser.h"

#include <algorithm>
#include <mutex>
#include <set>

namespace {

int ToLowerAscii(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

// ASCII letters without case, other bytes as unsigned values.
int CompareIds(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        const int ca = ToLowerAscii(static_cast<unsigned char>(*a));
        const int cb = ToLowerAscii(static_cast<unsigned char>(*b));
        // Two equal zero bytes mean that both strings ended together, so the loop stops before
        // passing a terminator. "Ab" against "aC" gives 'b' - 'c' = -1.
        if (ca != cb || ca == 0)
            return ca - cb;
    }
}

// Only these two words are false, in any letter case; "0" and an empty value count as true.
bool IsFalseWord(const std::string& text)
{
    return CompareIds(text.c_str(), "false") == 0 || CompareIds(text.c_str(), "no") == 0;
}

} // namespace

struct StringTable::UnknownKeys {
    std::mutex mutex;
    std::set<std::string> keys;
};

int StringTable::Add(const std::string& text, const std::string& id)
{
    mTexts.push_back(text);
    const int index = static_cast<int>(mTexts.size()) - 1;
    if (!id.empty()) {
        mIds.push_back({ id, index });
        ++mUnsortedCount;
    }
    // One more than the index: the first text answers 1, while its positional key is "#0".
    return index + 1;
}

void StringTable::Finalize()
{
    mTexts.shrink_to_fit();
    mIds.shrink_to_fit();
    Sort();
}

void StringTable::Sort()
{
    if (mUnsortedCount <= 0)
        return;
    mUnsortedCount = 0;
    std::sort(mIds.begin(), mIds.end(),
        [](const IdEntry& a, const IdEntry& b) { return CompareIds(a.id.c_str(), b.id.c_str()) < 0; });
}

int StringTable::FindIndex(const char* key) const
{
    if (key == nullptr)
        return -1;
    if (key[0] == '#' && key[1] >= '0' && key[1] <= '9') {
        // Past the last text there is nothing to read: the key is not found.
        std::size_t index = 0;
        for (const char* p = key + 1; *p >= '0' && *p <= '9'; ++p) {
            index = index * 10 + static_cast<std::size_t>(*p - '0');
            // Checking after each digit also keeps a long number from overflowing. With 12 texts,
            // "#15" passes at 1 and fails at 15; "#3x" gives 3, as reading stops at the first
            // non-digit.
            if (index >= mTexts.size())
                return -1;
        }
        return static_cast<int>(index);
    }
    if (mIds.empty())
        return -1;

    const auto sortedEnd = mIds.end() - mUnsortedCount;
    const auto found = std::lower_bound(mIds.begin(), sortedEnd, key,
        [](const IdEntry& e, const char* k) { return CompareIds(e.id.c_str(), k) < 0; });
    if (found != sortedEnd && CompareIds(found->id.c_str(), key) == 0)
        return found->index;
    // Ids added since the last sort lie outside the range of the binary search and are compared
    // one by one. A sorted entry wins over a later one with the same id.
    for (auto it = sortedEnd; it != mIds.end(); ++it) {
        if (CompareIds(it->id.c_str(), key) == 0)
            return it->index;
    }
    return -1;
}

std::string StringTable::Get(const char* key) const
{
    if (key == nullptr || key[0] == '\0')
        return mEmptyString;
    const int index = FindIndex(key);
    if (index >= 0)
        return mTexts[static_cast<std::size_t>(index)];
    std::string shown = mNotFoundAddId ? mNotFoundString + key : mNotFoundString;
    ReportUnknownKey(key, shown);
    return shown;
}

void StringTable::ReportUnknownKey(const char* key, const std::string& shown) const
{
    if (!mUnknownKeys)
        return;
    {
        // Texts are looked up on every drawing: each key is reported the first time only.
        std::lock_guard<std::mutex> lock(mUnknownKeys->mutex);
        // insert answers false for a key already in the set. The lock ends with this block, so it
        // is not held while the error is logged.
        if (!mUnknownKeys->keys.insert(key).second)
            return;
    }
    Tesk::LogContentError('"' + ShownPath(mFile) + "\": the string table has no text for the key \"" + key
        + "\"; \"" + shown + "\" is shown in its place");
}

bool StringTable::Load(Fw::XMLParser& parser)
{
    mFile = parser.GetFileName();
    // A new load starts with an empty set; copies made earlier keep the old one.
    mUnknownKeys = std::make_shared<UnknownKeys>();
    Fw::XMLElement element;
    do {
        if (!parser.NextElement(element))
            return false;
    } while (element.mType != Fw::XMLElement::TYPE_START || element.mValue != "StringTable");

    mNotFoundString = element.GetAttribute("NotFoundString");
    if (element.mAttributes.count("NotFoundAddId") != 0)
        mNotFoundAddId = !IsFalseWord(element.GetAttribute("NotFoundAddId"));
    mEmptyString = element.GetAttribute("EmptyString");

    std::string id;
    std::string text;
    while (parser.NextElement(element)) {
        switch (element.mType) {
        case Fw::XMLElement::TYPE_START:
            if (element.mValue != "String")
                return false;
            // Both values are replaced at each start tag, so a String without text yields an empty
            // one and not that of its predecessor. Element text, which comes later, overrides the
            // attribute.
            id = element.GetAttribute("id");
            text = element.GetAttribute("text");
            break;
        case Fw::XMLElement::TYPE_TEXT:
            text = element.mValue;
            break;
        case Fw::XMLElement::TYPE_END:
            if (element.mValue == "String") {
                Add(text, id);
            } else if (element.mValue == "StringTable") {
                Finalize();
                return true;
            } else {
                return false;
            }
            break;
        default:
            return false;
        }
    }
    // Finalize has not run here, yet the ids read so far are still found through the unsorted
    // tail.
    return false;
}
