#pragma once

#include <initializer_list>
#include <string>

namespace VFS {
class IOArchive;
}

// Numbers of a content file's attributes (positions, rectangles, sizes, counts), checked before
// they are used: each item must be a whole number within its range. A value that is not is
// reported through the game's error report, naming the file, the line, the attribute and what is
// wrong, and the reader keeps the value it had, so that the game goes on with its default.

// Where an attribute stands: the file as it was opened, the line of its element (0: not known)
// and the element's name.
struct AttributePlace {
    std::string file;
    int line = 0;
    std::string element;
};

// The values one item may take, both ends included.
struct NumberRange {
    int low;
    int high;
};

// Reads text, the value of attribute, as exactly ranges.size() whole numbers (an optional sign
// and decimal digits) separated by commas or by blanks, each within the range at its place, into
// out. False, with out unchanged and the value reported, when it is anything else: then the
// report ends with fallback, or with "the default <out> is kept" when fallback is empty.
bool ReadNumbers(const AttributePlace& place, const char* attribute, const std::string& text,
    std::initializer_list<NumberRange> ranges, int* out, const std::string& fallback = {});

// The attribute of the archive's current section, read and checked as above, the archive naming
// the file, the line and the element. False also when the attribute is missing, which is not
// reported: a reader that needs it says so.
bool ReadNumbers(VFS::IOArchive& file, const char* attribute, std::initializer_list<NumberRange> ranges,
    int* out, const std::string& fallback = {});

// The values one decimal item may take, both ends included.
struct DecimalRange {
    float low;
    float high;
};

// As ReadNumbers, for decimal numbers (times, positions, sizes that may have a fraction): each item
// an optional sign and decimal digits with at most one '.', no exponent.
bool ReadDecimals(const AttributePlace& place, const char* attribute, const std::string& text,
    std::initializer_list<DecimalRange> ranges, float* out, const std::string& fallback = {});

// Checks the items that the game's comma-list readers take from text, the value of attribute: up to
// maxCount items (a shorter list is allowed), each a number within range, a whole one when whole
// is set. True when each is; otherwise the value is reported as above, ending with fallback, and
// the reader keeps what it had instead of reading the list.
bool CheckListNumbers(const AttributePlace& place, const char* attribute, const std::string& text,
    int maxCount, DecimalRange range, bool whole, const std::string& fallback);

// values[0..count) separated by commas: "512,384,824,216".
std::string NumbersText(const int* values, int count);
std::string NumbersText(const float* values, int count);
