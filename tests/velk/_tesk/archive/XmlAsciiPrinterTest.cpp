/*
 * Checks the printer that turns a TinyXML document into ASCII text. Documents are built node by
 * node, printed, and compared with the exact text expected, for escapes, for layout and for input
 * that is refused. The printer returns an error message, empty on success, and delivers the
 * document through its second argument, so the cases look at both.
 */
#include "velk/_tesk/archive/XmlAsciiPrinter.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <string>

namespace {

// A document <Player name="value">value</Player> printed.
std::string PrintPlayer(const std::string& value, std::string* error = nullptr)
{
    TiXmlDocument document;
    document.LinkEndChild(new TiXmlDeclaration("1.0", "ascii", ""));
    // LinkEndChild hands a node over to its parent, so the document frees them all and nothing is
    // deleted here.
    auto* player = new TiXmlElement("Player");
    player->SetAttribute("name", value);
    player->LinkEndChild(new TiXmlText(value));
    document.LinkEndChild(player);
    std::string text;
    const std::string problem = VFS::PrintXmlAscii(document, text);
    if (error != nullptr) {
        *error = problem;
    }
    return text;
}

TEST(XmlAsciiPrinterTest, CharactersOutsideAsciiAndMarkupBecomeReferences)
{
    // The references are decimal code points: \xC3\xA9 is U+00E9, hence 233, and \xE2\x82\xAC is
    // U+20AC, hence 8364.
    const struct {
        std::string value;
        std::string attribute; // as printed inside the quotes
        std::string text; // as printed between the tags
    } cases[] = {
        { "Ren\xC3\xA9"
          "e",
            "Ren&#233;e", "Ren&#233;e" },
        { "\xF0\x9F\x98\x80 \xE2\x82\xAC", "&#128512; &#8364;", "&#128512; &#8364;" },
        { "a<b>&\"c'", "a&lt;b&gt;&amp;&quot;c&apos;", "a&lt;b&gt;&amp;&quot;c&apos;" },
        // A reference typed by the player is text, not a reference.
        { "&#x41;", "&amp;#x41;", "&amp;#x41;" },
        { "tab\there\nline\x7F", "tab&#9;here&#10;line&#127;", "tab&#9;here&#10;line&#127;" },
        // Attribute values keep their blanks; in element text the reader would drop or merge these.
        { " two  blanks ", " two  blanks ", "&#32;two&#32;&#32;blanks&#32;" },
        { " ", " ", "&#32;" },
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(PrintPlayer(c.value, &error),
            "<?xml version=\"1.0\" encoding=\"ascii\" ?>\n<Player name=\"" + c.attribute + "\">" + c.text
                + "</Player>\n")
            << c.value;
        EXPECT_EQ(error, "");
    }
}

TEST(XmlAsciiPrinterTest, LayoutOfNestedEmptyAndMixedElements)
{
    TiXmlDocument document;
    // An empty encoding leaves that attribute out of the declaration.
    document.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
    auto* root = new TiXmlElement("Root");
    auto* list = new TiXmlElement("List");
    list->SetAttribute("size", "0");
    root->LinkEndChild(list);
    auto* mixed = new TiXmlElement("Mixed");
    // Beside a sibling element the text goes on an indented line of its own; its leading blank is
    // written as a reference and so stays distinct from the indent.
    mixed->LinkEndChild(new TiXmlText(" caf\xC3\xA9"));
    mixed->LinkEndChild(new TiXmlElement("Inner"));
    root->LinkEndChild(mixed);
    auto* empty = new TiXmlElement("Empty");
    // An empty text still counts as a child, so this element gets an opening and a closing tag,
    // while List and Inner, without children, end in " />".
    empty->LinkEndChild(new TiXmlText(""));
    root->LinkEndChild(empty);
    document.LinkEndChild(root);
    std::string text;
    EXPECT_EQ(VFS::PrintXmlAscii(document, text), "");
    EXPECT_EQ(text,
        "<?xml version=\"1.0\" ?>\n"
        "<Root>\n"
        "    <List size=\"0\" />\n"
        "    <Mixed>\n"
        "        &#32;caf&#233;\n"
        "        <Inner />\n"
        "    </Mixed>\n"
        "    <Empty></Empty>\n"
        "</Root>\n");
}

// A stand-in character would be read back as another value, so nothing is printed.
TEST(XmlAsciiPrinterTest, InvalidUtf8IsRefused)
{
    // In turn: a lead byte with a wrong follower, a lone Latin-1 byte, the surrogate U+D800,
    // U+110000 just past the last code point, and a sequence cut off by the end of the text.
    for (const char* bad : { "\xC3\x28",
             "Ren\xE9"
             "e",
             "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xC3" }) {
        std::string error;
        EXPECT_EQ(PrintPlayer(bad, &error), "");
        EXPECT_EQ(error, "a value is not valid UTF-8");
    }
}

} // namespace
