/*
 * Turns a linker map file into two ordered tables, symbols and source lines, both keyed by section
 * and offset, and uses them to put names in place of the logical addresses in a report. Load
 * passes each line to AddLine, which remembers the source file of the latest line block between
 * calls, so lines must arrive in file order. Symbolise only reads the tables. DemangleSymbols and
 * FindMapFile need no loaded map.
 */
#include "velk/framework/app/CrashMapFile.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace Fw {

namespace {

constexpr std::size_t kMaxLine = 4096;

// value may hold a partial result after a false return, so callers read it only on true. Eight
// digits, the longest count used here, exactly fill its 32 bits.
bool ParseHex(const std::string& text, std::size_t at, std::size_t count, std::uint32_t& value)
{
    if (at + count > text.size())
        return false;
    value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        const char c = text[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        value = value << 4 | std::uint32_t(digit);
    }
    return true;
}

// A decimal number of the field, blanks around it allowed.
bool ParseDecimal(const std::string& field, int& value)
{
    std::size_t i = field.find_first_not_of(' ');
    const std::size_t end = field.find_last_not_of(' ');
    if (i == std::string::npos)
        return false;
    value = 0;
    for (; i <= end; ++i) {
        // The limit is tested before multiplying: value is at most 99999999 at that point, so the
        // result stays within 999999999 and fits an int.
        if (field[i] < '0' || field[i] > '9' || value > 99999999)
            return false;
        value = value * 10 + (field[i] - '0');
    }
    return true;
}

std::string Demangle(const std::string& name)
{
    int status = 0;
    // The demangler allocates its result with malloc, so it must be released with std::free.
    std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status), &std::free);
    return status == 0 && readable ? std::string(readable.get()) : name;
}

// The entry of table at or below key in key's section, or null.
template <class Map>
const typename Map::value_type* AtOrBelow(const Map& table, const typename Map::key_type& key)
{
    // upper_bound finds the first entry above key, so the one before it is the candidate. That one
    // may belong to a lower section: for section 2, offset 0x10, with section 2 starting at 0x40,
    // the step back lands in section 1 and the answer is null.
    auto it = table.upper_bound(key);
    if (it == table.begin())
        return nullptr;
    --it;
    return it->first.first == key.first ? &*it : nullptr;
}

} // namespace

bool CrashMapFile::Load(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() > kMaxLine)
            line.resize(kMaxLine);
        AddLine(line);
    }
    return true;
}

void CrashMapFile::AddLine(const std::string& line)
{
    std::uint32_t section, offset;
    // Symbol line: section in columns 1 to 4, ':' in 5, offset in 6 to 13, and the name from 21 up
    // to the next blank.
    if (line.size() > 22 && line[5] == ':' && ParseHex(line, 1, 4, section) && ParseHex(line, 6, 8, offset)
        && line[20] == ' ') {
        const std::size_t space = line.find(' ', 21);
        if (space != std::string::npos)
            mSymbols[{ section, offset }] = line.substr(21, space - 21);
        return;
    }
    if (line.compare(0, 12, "Line numbers") == 0) {
        const std::size_t open = line.find('(');
        const std::size_t close = line.rfind(')');
        // Without a '(' from is the line's length, which substr accepts, and the file name becomes
        // empty.
        const std::size_t from = open == std::string::npos ? line.size() : open + 1;
        mSourceFile = line.substr(
            from, close == std::string::npos || close < from ? std::string::npos : close - from);
        mInLineBlock = true;
        return;
    }
    if (!mInLineBlock || line.size() != 80)
        return;
    // Four records of 20 characters fill the line: the number in 6, a blank, the section in 4, ':'
    // and the offset in 8. column is where the offset starts, 12 in the first record. A record
    // that does not parse is skipped alone.
    for (std::size_t column : { 12u, 32u, 52u, 72u }) {
        int number;
        if (ParseDecimal(line.substr(column - 12, 6), number) && ParseHex(line, column - 5, 4, section)
            && ParseHex(line, column, 8, offset))
            mLines[{ section, offset }] = { mSourceFile, number };
    }
}

std::string CrashMapFile::Symbolise(const std::string& report) const
{
    std::string out;
    std::size_t copied = 0;
    for (std::size_t colon = report.find(':'); colon != std::string::npos;
         colon = report.find(':', colon + 1)) {
        std::uint32_t section, offset;
        // The four section digits must exist and must lie after the text already replaced.
        if (colon < 4 || colon < copied + 4 || !ParseHex(report, colon - 4, 4, section)
            || !ParseHex(report, colon + 1, 8, offset))
            continue;
        const Key key { section, offset };
        const auto* symbol = AtOrBelow(mSymbols, key);
        if (!symbol)
            continue;
        std::string name = Demangle(symbol->second);
        // With a symbol at 0001:00000010, the address 0001:00000034 becomes its name and "+0x24".
        if (const std::uint32_t distance = offset - symbol->first.second; distance != 0) {
            char text[16];
            std::snprintf(text, sizeof(text), "+0x%X", distance);
            name += text;
        }
        if (const auto* line = AtOrBelow(mLines, key)) {
            char text[48];
            std::snprintf(
                text, sizeof(text), " line %d +0x%X", line->second.line, offset - line->first.second);
            name += "\r\n    " + line->second.file + text;
        }
        out.append(report, copied, colon - 4 - copied);
        out += name;
        // Skips the colon and the eight offset digits.
        copied = colon + 9;
    }
    out.append(report, copied, std::string::npos);
    return out;
}

std::string DemangleSymbols(const std::string& text)
{
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        // A name counts only at the start of the text or after a blank or newline, so "_Z" inside
        // a longer word is left alone.
        const bool tokenStart
            = text.compare(i, 2, "_Z") == 0 && (i == 0 || text[i - 1] == ' ' || text[i - 1] == '\n');
        if (!tokenStart) {
            out += text[i++];
            continue;
        }
        const std::size_t end = text.find_first_of(" +\r\n", i);
        const std::size_t stop = end == std::string::npos ? text.size() : end;
        out += Demangle(text.substr(i, stop - i));
        i = stop;
    }
    return out;
}

std::string FindMapFile(const std::string& folder)
{
    std::error_code error;
    // A folder that cannot be opened gives an empty range and so an empty result. The iteration
    // order is unspecified: with several map files, any of them may be the one returned.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".map" && entry.is_regular_file(error))
            return entry.path().string();
    return {};
}

} // namespace Fw
