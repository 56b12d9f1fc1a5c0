#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace VFS {

struct XmlInputLimits {
    // Deepest element nesting accepted (a root element alone is depth 1).
    int maxDepth;
    // Longest attribute value or text run, in bytes.
    std::size_t maxValueBytes;
};

// Checks the UTF-8 bytes of an XML document before they reach the XML parser, whose recursion
// would overflow the stack on deep nesting. Answers an empty string when the document may be
// parsed, otherwise what is wrong and on which line. It refuses what would exhaust or mislead the
// parser, never a well-formed document: whether the parser reads a document is the parser's
// verdict.
//
// The check tokenizes the input as the parser does wherever the two could disagree on where an
// element starts or ends: markup the parser does not interpret (processing instructions, document
// types) ends at its first '>', every "<?xml" markup is read as the parser reads a declaration, and
// comments and CDATA sections run to their end markers. It refuses invalid UTF-8, NUL bytes, a '<'
// followed by a blank or nothing, a malformed start or end tag, character references in text and
// attribute values other than "&#" digits ";" and "&#x" hex digits ";" (the parser would skip any
// text up to the next ';'), unterminated comments, CDATA sections and markup, nesting deeper than
// maxDepth, and values longer than maxValueBytes. Every document it accepts is therefore parsed to
// at most maxDepth levels.
std::string CheckXmlInput(std::string_view xml, const XmlInputLimits& limits);

} // namespace VFS
