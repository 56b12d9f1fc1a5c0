/*
 * Brings the bytes of an XML document to UTF-8 in place. XmlToUtf8 looks for a UTF-16 byte-order
 * mark first and only then for a declared encoding, because DeclaredEncoding compares single bytes
 * and cannot read UTF-16. Both conversions build a separate string and move it over the input at
 * the end, so a failure leaves the input unchanged.
 */
#include "velk/_tesk/archive/XmlEncoding.h"

#include "velk/core/TextUtils.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utf8.h>

namespace VFS {

namespace {

// The value of the encoding named in a leading XML declaration, or an empty view.
std::string_view DeclaredEncoding(std::string_view bytes)
{
    if (!bytes.starts_with("<?xml"))
        return {};
    // Limits the search to the declaration, so the word "encoding" further down is not taken for
    // it.
    const std::string_view declaration = bytes.substr(0, bytes.find("?>"));
    std::size_t at = declaration.find("encoding");
    if (at == std::string_view::npos)
        return {};
    at = declaration.find_first_not_of(" \t\r\n", at + 8);
    if (at == std::string_view::npos || declaration[at] != '=')
        return {};
    at = declaration.find_first_not_of(" \t\r\n", at + 1);
    if (at == std::string_view::npos || (declaration[at] != '"' && declaration[at] != '\''))
        return {};
    // The closing quote must be the same character as the opening one.
    const std::size_t end = declaration.find(declaration[at], at + 1);
    return end == std::string_view::npos ? std::string_view {} : declaration.substr(at + 1, end - at - 1);
}

bool IsLatin1(std::string_view encoding)
{
    for (const char* name : { "ISO-8859-1", "ISO_8859-1", "ISO8859-1", "latin1", "l1" }) {
        if (CompareNoCase(encoding, name) == 0)
            return true;
    }
    return false;
}

bool Utf16ToUtf8(std::string& bytes, bool bigEndian, std::string& error)
{
    if (bytes.size() % 2 != 0) {
        error = "UTF-16 document with an odd number of bytes";
        return false;
    }
    // The mark is not converted, hence one unit less. The caller must have found the mark: with no
    // bytes at all the subtraction would wrap.
    std::u16string units(bytes.size() / 2 - 1, u'\0');
    for (std::size_t k = 0; k < units.size(); ++k) {
        const auto first = static_cast<unsigned char>(bytes[2 + 2 * k]);
        const auto second = static_cast<unsigned char>(bytes[3 + 2 * k]);
        // The bytes 00 41 in big-endian order and 41 00 in little-endian order both give 0x41,
        // 'A'.
        units[k] = static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    }
    std::string text;
    text.reserve(units.size());
    try {
        utf8::utf16to8(units.begin(), units.end(), std::back_inserter(text));
    } catch (const utf8::exception&) {
        // utfcpp converts up to the damage: the lines before it are complete.
        const auto line = 1 + std::count(text.begin(), text.end(), '\n');
        error = "invalid UTF-16 at line " + std::to_string(line);
        return false;
    }
    bytes = std::move(text);
    return true;
}

} // namespace

bool XmlToUtf8(std::string& bytes, std::string& error)
{
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
        return Utf16ToUtf8(bytes, bytes[0] == '\xFE', error);
    if (!IsLatin1(DeclaredEncoding(bytes)))
        return true;
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 8);
    // A Latin-1 byte equals its code point, so E9 becomes C3 A9. The cast keeps bytes from 0x80 up
    // from turning negative. The declaration still names the old encoding afterwards, so a second
    // call would convert the text again.
    for (const char c : bytes)
        utf8::append(static_cast<unsigned char>(c), std::back_inserter(text));
    bytes = std::move(text);
    return true;
}

} // namespace VFS
