/*
 * Turns a TinyXML tree into indented ASCII text by walking it depth first. PrintXmlAscii starts at
 * the document's children; PrintChildren, PrintNode and PrintElement then call each other, one
 * round for each level of nesting. All of them append to the same string, and values of texts and
 * attributes pass through AppendText, which does the escaping. A false from AppendText travels up
 * through every caller and ends the walk, after which the partial output is thrown away.
 */
#include "velk/_tesk/archive/XmlAsciiPrinter.h"

#include <tinyxml.h>
#include <utf8.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace VFS {

namespace {

constexpr std::string_view kIndent = "    ";

class AsciiPrinter {
public:
    explicit AsciiPrinter(std::string& out)
        : mOut(out)
    {
    }

    // False when a value is not valid UTF-8; what was printed until then is incomplete.
    bool PrintChildren(const TiXmlNode& parent, int depth)
    {
        for (const TiXmlNode* node = parent.FirstChild(); node != nullptr; node = node->NextSibling()) {
            if (!PrintNode(*node, depth)) {
                return false;
            }
        }
        return true;
    }

private:
    bool PrintNode(const TiXmlNode& node, int depth)
    {
        if (const TiXmlElement* element = node.ToElement()) {
            return PrintElement(*element, depth);
        }
        // Reached for a text that has siblings; a text that is an only child is written by
        // PrintElement without a line of its own.
        if (const TiXmlText* text = node.ToText()) {
            Indent(depth);
            const bool ok = AppendText(text->ValueStr(), true);
            mOut += '\n';
            return ok;
        }
        if (const TiXmlDeclaration* declaration = node.ToDeclaration()) {
            PrintDeclaration(*declaration, depth);
        }
        // Other kinds of node, such as comments, print nothing and do not count as a failure.
        return true;
    }

    void PrintDeclaration(const TiXmlDeclaration& declaration, int depth)
    {
        Indent(depth);
        mOut += "<?xml ";
        const std::pair<const char*, const char*> fields[] = { { "version", declaration.Version() },
            { "encoding", declaration.Encoding() }, { "standalone", declaration.Standalone() } };
        for (const auto& [name, value] : fields) {
            // Fields left empty are omitted, so a declaration with only a version prints as <?xml
            // version="1.0" ?>. The values are written without escaping.
            if (value != nullptr && *value != '\0') {
                mOut.append(name).append("=\"").append(value).append("\" ");
            }
        }
        mOut += "?>\n";
    }

    bool PrintElement(const TiXmlElement& element, int depth)
    {
        Indent(depth);
        mOut += '<';
        mOut += element.ValueStr();
        for (const TiXmlAttribute* attribute = element.FirstAttribute(); attribute != nullptr;
             attribute = attribute->Next()) {
            mOut += ' ';
            mOut += attribute->NameTStr();
            mOut += "=\"";
            if (!AppendText(attribute->ValueStr(), false)) {
                return false;
            }
            mOut += '"';
        }
        const TiXmlNode* first = element.FirstChild();
        if (first == nullptr) {
            mOut += " />\n";
            return true;
        }
        mOut += '>';
        // A lone text stays between its tags, so no line break or indent is added to the value. An
        // empty text node also comes here and gives a start and an end tag, not the short form.
        if (first->ToText() != nullptr && first->NextSibling() == nullptr) {
            if (!AppendText(first->ValueStr(), true)) {
                return false;
            }
        } else {
            mOut += '\n';
            if (!PrintChildren(element, depth + 1)) {
                return false;
            }
            // The children ended with a line break, so the end tag needs the indent of its own
            // start tag.
            Indent(depth);
        }
        mOut += "</";
        mOut += element.ValueStr();
        mOut += ">\n";
        return true;
    }

    void Indent(int depth)
    {
        for (int i = 0; i < depth; ++i) {
            mOut += kIndent;
        }
    }

    void AppendReference(char32_t code)
    {
        mOut += "&#";
        mOut += std::to_string(static_cast<std::uint32_t>(code));
        mOut += ';';
    }

    // Appends a UTF-8 value as ASCII character data; false when it is not valid UTF-8. In element
    // text a blank at either end or beside another blank is a reference, as the reader keeps those.
    bool AppendText(std::string_view value, bool elementText)
    {
        // Comparing bytes is enough: in UTF-8 the byte of a blank is never part of a longer
        // character. An index past the end answers false.
        const auto isBlankAt = [value](std::size_t i) { return i < value.size() && value[i] == ' '; };
        auto it = value.begin();
        while (it != value.end()) {
            // Taken before utf8::next moves the iterator, so it is the offset of the character's
            // first byte.
            const std::size_t at = static_cast<std::size_t>(it - value.begin());
            char32_t code = 0;
            try {
                // Reads one whole character and throws on a damaged sequence. The bytes C3 A9 give
                // 233, which is later written as &#233;.
                code = utf8::next(it, value.end());
            } catch (const utf8::exception&) {
                return false;
            }
            switch (code) {
            case '&':
                mOut += "&amp;";
                break;
            case '<':
                mOut += "&lt;";
                break;
            case '>':
                mOut += "&gt;";
                break;
            case '"':
                mOut += "&quot;";
                break;
            case '\'':
                mOut += "&apos;";
                break;
            case ' ':
                // In "a  b" the blank at 1 has one after it and the blank at 2 has one before it,
                // so the result is a&#32;&#32;b, while "a b" keeps its plain blank. Attribute
                // values keep all their blanks plain.
                if (elementText
                    && (at == 0 || at + 1 == value.size() || isBlankAt(at - 1) || isBlankAt(at + 1))) {
                    AppendReference(code);
                } else {
                    mOut += ' ';
                }
                break;
            default:
                // Tabs and line breaks fall below 0x20 and become &#9; and &#10;, in attribute
                // values too. 0x7F is a control character and is therefore included.
                if (code < 0x20 || code >= 0x7F) {
                    AppendReference(code);
                } else {
                    mOut += static_cast<char>(code);
                }
            }
        }
        return true;
    }

    // Belongs to the caller of PrintXmlAscii and must outlive the printer.
    std::string& mOut;
};

} // namespace

std::string PrintXmlAscii(const TiXmlDocument& document, std::string& text)
{
    text.clear();
    AsciiPrinter printer(text);
    if (!printer.PrintChildren(document, 0)) {
        // Leaves no half-printed document with the caller when an error is answered.
        text.clear();
        return "a value is not valid UTF-8";
    }
    return {};
}

} // namespace VFS
