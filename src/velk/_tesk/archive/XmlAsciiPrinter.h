#pragma once

#include <string>

class TiXmlDocument;

namespace VFS {

// Prints a document of a declaration, elements, attributes and texts as XML whose bytes are all
// ASCII, so that a declaration naming "ascii" is true and every XML reader takes the file. The
// layout: one node per line, indented by four blanks per level, "\n" line breaks; an element whose
// only child is a text keeps it on its own line, an element without children is an empty-element
// tag.
//
// Texts and attribute values are UTF-8. Every character outside printable ASCII is written as a
// decimal character reference ("Renée" as "Ren&#233;e"), the markup characters & < > " ' as their
// entities. In element texts, the blanks that a reader condensing white space would drop or merge
// (at either end, or next to another blank) are written as "&#32;", which no reader condenses.
// Element and attribute names are written as they are (the program's names are ASCII).
//
// Answers an empty string with the document in `text`, or what is wrong: a text or attribute
// value that is not valid UTF-8 (writing a stand-in would give the reader another value).
std::string PrintXmlAscii(const TiXmlDocument& document, std::string& text);

} // namespace VFS
