#include "velk/_tesk/archive/XmlInputCheck.h"

#include <algorithm>
#include <utf8.h>

namespace VFS {

namespace {

bool IsSpace(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsAsciiLetter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDecimalDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

bool IsHexDigit(unsigned char c)
{
    return IsDecimalDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The parser starts an element at a letter or '_', and takes every byte from 127 up for a letter.
bool IsElementStart(unsigned char c)
{
    return IsAsciiLetter(c) || c == '_' || c >= 127;
}

// ':' starts a name in XML too; the parser reads such a tag as unknown markup, which nests nothing.
bool IsNameStart(unsigned char c)
{
    return IsElementStart(c) || c == ':';
}

bool IsNameChar(unsigned char c)
{
    return IsNameStart(c) || IsDecimalDigit(c) || c == '-' || c == '.' || c == ':';
}

class Scanner {
public:
    Scanner(std::string_view xml, const XmlInputLimits& limits)
        : mXml(xml)
        , mLimits(limits)
    {
    }

    std::string Run()
    {
        const auto invalid = utf8::find_invalid(mXml.begin(), mXml.end());
        if (invalid != mXml.end()) {
            Fail("invalid UTF-8", static_cast<std::size_t>(invalid - mXml.begin()));
            return mError;
        }
        const std::size_t nul = mXml.find('\0');
        if (nul != std::string_view::npos) {
            Fail("NUL byte", nul);
            return mError;
        }
        // Text outside every element ends the parser's reading; the check reads on regardless.
        std::size_t i = 0;
        while (i < mXml.size() && (mXml[i] == '<' ? Markup(i) : Text(i))) { }
        return mError;
    }

private:
    unsigned char At(std::size_t i) const
    {
        return i < mXml.size() ? static_cast<unsigned char>(mXml[i]) : 0;
    }

    bool StartsWith(std::size_t i, std::string_view literal) const
    {
        return mXml.substr(std::min(i, mXml.size()), literal.size()) == literal;
    }

    bool StartsWithNoCase(std::size_t i, std::string_view literal) const
    {
        for (std::size_t k = 0; k < literal.size(); ++k) {
            unsigned char c = At(i + k);
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<unsigned char>(c + ('a' - 'A'));
            }
            if (c != static_cast<unsigned char>(literal[k])) {
                return false;
            }
        }
        return true;
    }

    bool Fail(const std::string& what, std::size_t at)
    {
        const auto line = 1 + std::count(mXml.begin(), mXml.begin() + std::min(at, mXml.size()), '\n');
        mError = what + " at line " + std::to_string(line);
        return false;
    }

    std::size_t SkipSpaces(std::size_t i) const
    {
        while (i < mXml.size() && IsSpace(At(i))) {
            ++i;
        }
        return i;
    }

    std::size_t SkipName(std::size_t i) const
    {
        while (i < mXml.size() && IsNameChar(At(i))) {
            ++i;
        }
        return i;
    }

    bool CheckLength(std::size_t begin, std::size_t end, const char* what)
    {
        if (end - begin > mLimits.maxValueBytes) {
            return Fail(
                std::string(what) + " longer than " + std::to_string(mLimits.maxValueBytes) + " bytes",
                begin);
        }
        return true;
    }

    // At an '&': steps over a character reference, which the parser would otherwise let swallow
    // everything up to the next ';'. Other '&' are plain characters to the parser.
    bool Reference(std::size_t& i)
    {
        if (At(i + 1) != '#') {
            ++i;
            return true;
        }
        std::size_t k = i + 2;
        const bool hex = At(k) == 'x';
        if (hex) {
            ++k;
        }
        const std::size_t digits = k;
        while (hex ? IsHexDigit(At(k)) : IsDecimalDigit(At(k))) {
            ++k;
        }
        if (k == digits || At(k) != ';') {
            return Fail("malformed character reference", i);
        }
        i = k + 1;
        return true;
    }

    // Runs up to the end marker, checking references on the way; false when it never comes.
    bool SkipTo(std::size_t& i, std::string_view end, bool references)
    {
        while (i < mXml.size()) {
            if (StartsWith(i, end)) {
                i += end.size();
                return true;
            }
            if (references && At(i) == '&') {
                if (!Reference(i)) {
                    return false;
                }
            } else {
                ++i;
            }
        }
        return false;
    }

    bool Text(std::size_t& i)
    {
        const std::size_t begin = i;
        while (i < mXml.size() && At(i) != '<') {
            if (At(i) == '&') {
                if (!Reference(i)) {
                    return false;
                }
            } else {
                ++i;
            }
        }
        return CheckLength(begin, i, "text");
    }

    bool Markup(std::size_t& i)
    {
        const std::size_t begin = i;
        if (StartsWith(i, "</") && mDepth > 0) {
            return EndTag(i);
        }
        if (StartsWithNoCase(i, "<?xml")) {
            return Declaration(i);
        }
        if (StartsWith(i, "<!--")) {
            // The parser keeps a comment's text as it stands, references included.
            i += 4;
            return SkipTo(i, "-->", false) || Fail("unterminated comment", begin);
        }
        if (StartsWith(i, "<![CDATA[")) {
            i += 9;
            const std::size_t value = i;
            if (!SkipTo(i, "]]>", false)) {
                return Fail("unterminated CDATA section", begin);
            }
            return CheckLength(value, i - 3, "CDATA section");
        }
        if (IsElementStart(At(i + 1))) {
            return StartTag(i);
        }
        if (!IsNameStart(At(i + 1)) && At(i + 1) != '!' && At(i + 1) != '?' && At(i + 1) != '/') {
            return Fail("'<' that starts no tag", begin);
        }
        // Markup the parser does not interpret (document types, processing instructions, names
        // starting with ':', end tags outside every element) ends at the first '>', whatever
        // quotes or tags stand before it: tags written inside it are read as the parser reads them.
        const std::size_t end = mXml.find('>', i + 1);
        if (end == std::string_view::npos) {
            return Fail("unterminated markup", begin);
        }
        i = end + 1;
        return true;
    }

    // Any end tag closes the innermost element: where the names differ the parser stops with an
    // error, so counting it as a close never understates the depth the parser reaches.
    bool EndTag(std::size_t& i)
    {
        const std::size_t begin = i;
        std::size_t k = i + 2;
        if (!IsNameStart(At(k))) {
            return Fail("malformed closing tag", begin);
        }
        k = SkipSpaces(SkipName(k));
        if (At(k) != '>') {
            return Fail("malformed closing tag", begin);
        }
        i = k + 1;
        --mDepth;
        return true;
    }

    bool StartTag(std::size_t& i)
    {
        const std::size_t begin = i;
        if (mDepth + 1 > mLimits.maxDepth) {
            return Fail("elements nested deeper than " + std::to_string(mLimits.maxDepth) + " levels", begin);
        }
        std::size_t k = SkipName(i + 1);
        for (;;) {
            k = SkipSpaces(k);
            if (k >= mXml.size()) {
                return Fail("unterminated tag", begin);
            }
            if (At(k) == '/') {
                if (At(k + 1) != '>') {
                    return Fail("malformed tag", begin);
                }
                i = k + 2;
                return true;
            }
            if (At(k) == '>') {
                i = k + 1;
                ++mDepth;
                return true;
            }
            if (!Attribute(k)) {
                return false;
            }
        }
    }

    bool Attribute(std::size_t& k)
    {
        const std::size_t begin = k;
        if (!IsNameStart(At(k))) {
            return Fail("malformed attribute", begin);
        }
        k = SkipSpaces(SkipName(k));
        if (At(k) != '=') {
            return Fail("malformed attribute", begin);
        }
        k = SkipSpaces(k + 1);
        const unsigned char quote = At(k);
        if (quote == '"' || quote == '\'') {
            const std::size_t value = ++k;
            while (At(k) != quote) {
                if (k >= mXml.size()) {
                    return Fail("unterminated attribute value", begin);
                }
                if (At(k) == '&') {
                    if (!Reference(k)) {
                        return false;
                    }
                } else {
                    ++k;
                }
            }
            if (!CheckLength(value, k, "attribute value")) {
                return false;
            }
            ++k;
            return true;
        }
        // Unquoted values, as the parser accepts them: up to a blank, '/' or '>'.
        const std::size_t value = k;
        while (k < mXml.size() && !IsSpace(At(k)) && At(k) != '/' && At(k) != '>') {
            if (At(k) == '"' || At(k) == '\'') {
                return Fail("malformed attribute", begin);
            }
            ++k;
        }
        if (k >= mXml.size()) {
            return Fail("unterminated tag", begin);
        }
        return CheckLength(value, k, "attribute value");
    }

    // Every markup starting "<?xml" (in any letter case) is an XML declaration to the parser,
    // "<?xml-stylesheet ...?>" included: it reads the words version, encoding and standalone as
    // attributes, steps over any other word up to a blank or '>', and ends at the first '>' it
    // meets between words.
    bool Declaration(std::size_t& i)
    {
        const std::size_t begin = i;
        std::size_t k = i + 5;
        while (k < mXml.size()) {
            if (At(k) == '>') {
                i = k + 1;
                return true;
            }
            k = SkipSpaces(k);
            if (StartsWithNoCase(k, "version") || StartsWithNoCase(k, "encoding")
                || StartsWithNoCase(k, "standalone")) {
                if (!Attribute(k)) {
                    return false;
                }
            } else {
                while (k < mXml.size() && At(k) != '>' && !IsSpace(At(k))) {
                    ++k;
                }
            }
        }
        return Fail("unterminated XML declaration", begin);
    }

    std::string_view mXml;
    const XmlInputLimits& mLimits;
    int mDepth = 0;
    std::string mError;
};

} // namespace

std::string CheckXmlInput(std::string_view xml, const XmlInputLimits& limits)
{
    return Scanner(xml, limits).Run();
}

} // namespace VFS
