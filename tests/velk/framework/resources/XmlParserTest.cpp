/*
 * Feeds XML text to the pull parser and compares the items it hands out, its error text and its
 * line number. Most tests go through helpers that write the text to a temporary file, call
 * NextElement until it returns false, and turn each item into a short string, so that a whole
 * document compares as a list. That false means either the end of the file or a failure, and
 * HasFailed must be asked to tell them apart. The remaining tests drive a parser directly to look
 * at its state after opening, ending or reopening.
 */
#include "velk/framework/resources/XmlParser.h"

#include "support/TempDir.h"
#include "support/Utf16Bytes.h"
#include "velk/_tesk/scene/SGxReport.h"
#include "velk/_tesk/vfs/ContentLimit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using Fw::XMLElement;
using Fw::XMLParser;
using TestSupport::TempDir;
using TestSupport::Utf16Bytes;

// One item as text: kind letter, section, value, then attributes in document order or the
// instruction. S start, E end, T text, P instruction.
std::string Describe(const XMLElement& e)
{
    // The item type is used as an index, so the letters must keep the order of the type values,
    // and a new type needs a letter here.
    static const char kinds[] = "-SETPC";
    std::string out = std::string(1, kinds[e.mType]) + "[" + e.mSection.GetPath() + "]" + e.mValue;
    // The order list may name an attribute twice while the value comes from the map. For z="1"
    // b="2" z="3" the text is therefore "z=3 b=2 z=3".
    for (const std::string& name : e.mAttributeOrder)
        out += " " + name + "=" + e.GetAttribute(name);
    if (!e.mInstruction.empty())
        out += " {" + e.mInstruction + "}";
    return out;
}

// What one run over a file leaves behind. Items read before a failure are kept beside the error,
// so a test can check both.
struct Outcome {
    std::vector<std::string> items;
    bool failed = false;
    std::string error;
    int line = 0;
};

Outcome ParseFile(const std::string& path)
{
    Outcome out;
    XMLParser parser;
    if (parser.OpenFile(path)) {
        // One element is used for all calls, so NextElement has to clear it. Attributes left over
        // from a start item would show up in the end item that follows.
        XMLElement e;
        while (parser.NextElement(e))
            out.items.push_back(Describe(e));
        // Asking again after the end must give false once more, and not restart or repeat the last
        // item.
        EXPECT_FALSE(parser.NextElement(e)) << "items after the end";
    }
    // Read after the loop, so the line is the one where the parser stopped. If the file could not
    // be opened, the items stay empty and these still carry the error.
    out.failed = parser.HasFailed();
    out.error = parser.GetErrorText();
    out.line = parser.GetCurrentLineNum();
    return out;
}

Outcome Parse(const std::string& content)
{
    // The directory object lives until ParseFile has returned, so the file is there for the whole
    // run.
    TempDir dir;
    return ParseFile(dir.Write("t.xml", content));
}

using Items = std::vector<std::string>;

TEST(XmlParserTest, ItemSequences)
{
    // A start item carries the path of its parents, and an end item a path that includes itself:
    // "S[r]a" but "E[r/a]a". A self-closing tag gives both. Runs of blanks in text shrink to one
    // and the ends are trimmed, except inside quotes. Text of blanks alone gives no item, and
    // neither do comments.
    struct Case {
        const char* xml;
        Items items;
    } cases[] = {
        { "<r><a b=\"1\" c=\"x y\"/></r>", { "S[]r", "S[r]a b=1 c=x y", "E[r/a]a", "E[r]r" } },
        { "<a/><a />", { "S[]a", "E[a]a", "S[]a", "E[a]a" } },
        { "<a b=1/>", { "S[]a b=1", "E[a]a" } },
        { "<a\tb = \"1\"\nc=2 d=\"\" e=3 >", { "S[]a b=1 c=2 d= e=3" } },
        { "<a z=\"1\" b=\"2\" z=\"3\">", { "S[]a z=3 b=2 z=3" } }, // the map keeps the last value
        { "<a u=\"p?q=1&amp;r=2\"/>", { "S[]a u=p?q=1&r=2", "E[a]a" } },
        { "<t>  hello   world </t>", { "S[]t", "T[t]hello world", "E[t]t" } },
        { "<t>say \"a  <b> c\"</t>", { "S[]t", "T[t]say \"a  <b> c\"", "E[t]t" } },
        { "<t>&lt;b&gt;&cr;</t>", { "S[]t", "T[t]<b>\n", "E[t]t" } },
        { "<?xml version=\"1.0\"?><a/>", { "P[]xml { version=\"1.0\"}", "S[]a", "E[a]a" } },
        { "<?xml?>", { "P[]xml" } },
        { "<a><!-- a <note> --><b/><!----></a>", { "S[]a", "S[a]b", "E[a/b]b", "E[a]a" } },
        { "<a><b><c/></b>x</a>", { "S[]a", "S[a]b", "S[a/b]c", "E[a/b/c]c", "E[a/b]b", "T[a]x", "E[a]a" } },
        { "<a>\n</a>\n\n", { "S[]a", "E[a]a" } },
    };
    for (const Case& c : cases) {
        const Outcome out = Parse(c.xml);
        EXPECT_FALSE(out.failed) << c.xml << ": " << out.error;
        EXPECT_EQ(out.items, c.items) << c.xml;
    }
}

// The source "&amp;lt;" must come out as "&lt;". A second pass of decoding would turn it into "<".
TEST(XmlParserTest, AttributeEndingSelfClosingTagIsDecodedOnce)
{
    // With or without a blank before "/>" the value is decoded exactly once.
    EXPECT_EQ(Parse("<a t=\"&amp;lt;\"/>").items, (Items { "S[]a t=&lt;", "E[a]a" }));
    EXPECT_EQ(Parse("<a t=\"&amp;lt;\" />").items, (Items { "S[]a t=&lt;", "E[a]a" }));
}

TEST(XmlParserTest, ErrorsWithLineNumbers)
{
    struct Case {
        const char* xml;
        Items items;
        const char* error;
        int line;
    } cases[] = {
        { "<a>\n</b>", { "S[]a" }, "End 'b' Doesn't Match Start 'a'", 2 },
        { "<a>\n<b>\n</a>", { "S[]a", "S[a]b" }, "End 'a' Doesn't Match Start 'b'", 3 },
        { "\n</a>", {}, "Unexpected End", 2 },
        { "<a>\n<b\n", { "S[]a" }, "Unexpected End of File (the tag opened on line 2 is not closed)", 3 },
        { "<a>text", { "S[]a" }, "Unexpected End of File (the text from line 1 runs to the end)", 1 },
        // The end of the file names where the unclosed construct began.
        { "<a>\n<b c=\"1\" d=\"2>\n</b>\n</a>\n", { "S[]a" },
            "Unexpected End of File (the quote opened on line 2 is not closed)", 5 },
        { "<a>\n<!-- note\n\n", { "S[]a" },
            "Unexpected End of File (the comment opened on line 2 is not closed)", 4 },
        { "\n<?xml version=\"1.0\"\n", {},
            "Unexpected End of File (the processing instruction opened on line 2 is not closed)", 3 },
        { "<a <b>", {}, "Unexpected '<'", 1 },
        { "<a>\n\nx > y</a>", { "S[]a" }, "Unexpected '>'", 3 },
        { "<a>\x01</a>", { "S[]a" }, "Illegal Character", 1 },
        { "<a\x02>", {}, "Illegal Character", 1 },
    };
    for (const Case& c : cases) {
        const Outcome out = Parse(c.xml);
        EXPECT_TRUE(out.failed) << c.xml;
        EXPECT_EQ(out.items, c.items) << c.xml;
        EXPECT_EQ(out.error, c.error) << c.xml;
        EXPECT_EQ(out.line, c.line) << c.xml;
    }

    // Inside quotes and comments control characters and markup are content.
    EXPECT_FALSE(Parse("<a b=\"\x01<>\"><!-- \x02 < --></a>").failed);
}

// A file cut between items ends without failure; the open elements tell that it was cut.
TEST(XmlParserTest, TheEndOfTheFileKeepsTheElementsLeftOpen)
{
    const struct {
        const char* xml;
        const char* open;
    } cases[] = {
        { "<a><b/></a>", "" },
        { "<a><b/>", "a" },
        { "<a>\n<b><c></c>", "a/b" },
        { "", "" },
    };
    for (const auto& c : cases) {
        TempDir dir;
        XMLParser parser;
        ASSERT_TRUE(parser.OpenFile(dir.Write("t.xml", c.xml)));
        XMLElement e;
        // The items are of no interest here; the loop only brings the parser to its end, where the
        // section path shows what was not closed. In "<a>\n<b><c></c>" the element c is closed,
        // which leaves "a/b".
        while (parser.NextElement(e)) { }
        EXPECT_FALSE(parser.HasFailed()) << c.xml;
        EXPECT_EQ(parser.GetSection().GetPath(), c.open) << c.xml;
    }
}

TEST(XmlParserTest, NestingIsLimitedToTheLoadersDepth)
{
    // Builds a document of the given depth, for example "<n><n></n></n>" for 2.
    const auto nested = [](int depth) {
        std::string xml;
        for (int i = 0; i < depth; ++i)
            xml += "<n>";
        for (int i = 0; i < depth; ++i)
            xml += "</n>";
        return xml;
    };
    const Outcome deepest = Parse(nested(XMLParser::kMaxDepth));
    EXPECT_FALSE(deepest.failed) << deepest.error;
    // Each level gives one start and one end item. The first kMaxDepth items are the starts, so
    // the one at index kMaxDepth - 1 is the deepest and has the longest path.
    ASSERT_EQ(deepest.items.size(), 2u * XMLParser::kMaxDepth);
    EXPECT_EQ(deepest.items[XMLParser::kMaxDepth - 1].substr(0, 6), "S[n/n/");

    const Outcome deeper = Parse(nested(XMLParser::kMaxDepth + 1));
    EXPECT_TRUE(deeper.failed);
    // The limit is spelled out in this text, so a change of kMaxDepth needs a change here too. The
    // items handed out are the starts of the permitted levels; the start that goes one too deep is
    // not among them.
    EXPECT_EQ(deeper.error, "Elements nested deeper than 30 levels");
    EXPECT_EQ(deeper.items.size(), std::size_t(XMLParser::kMaxDepth));
}

TEST(XmlParserTest, UnopenableFile)
{
    TempDir dir;
    const std::string path = dir.Str() + "/none.xml";
    XMLParser parser;
    EXPECT_FALSE(parser.OpenFile(path));
    EXPECT_TRUE(parser.HasFailed());
    EXPECT_EQ(parser.GetErrorText(), "Unable to open file " + path);
    // No line has been read, so the number stays 0, whereas an opened file counts from 1.
    EXPECT_EQ(parser.GetCurrentLineNum(), 0);
    XMLElement e;
    EXPECT_FALSE(parser.NextElement(e));

    // A parser that has not been given a file hands out nothing, but that alone does not count as
    // a failure.
    XMLParser unopened;
    EXPECT_FALSE(unopened.NextElement(e));
    EXPECT_FALSE(unopened.HasFailed());

    // A file over the limit for content files is not read, and is a content error naming it.
    const std::string huge = dir.Write("huge.xml", "<a>");
    // Enlarges the small file to one byte over the limit, 67108864 + 1 = 67108865, without having
    // to write that much text.
    std::filesystem::resize_file(huge, VFS::kMaxContentFileBytes + 1);
    // The lambda below captures nothing, so it can reach this list only because the list is
    // static.
    static std::vector<std::string> reports;
    const Tesk::ContentErrorReport before
        = Tesk::SetContentErrorReport([](const std::string& text) { reports.push_back(text); });
    XMLParser tooLarge;
    EXPECT_FALSE(tooLarge.OpenFile(huge));
    // The former handler is put back before the checks, because a failing ASSERT leaves the test
    // at once and would otherwise keep this one installed.
    Tesk::SetContentErrorReport(before);
    EXPECT_EQ(tooLarge.GetErrorText(), "Unable to open file " + huge);
    ASSERT_EQ(reports.size(), 1u);
    // A find result of 0 means that the report begins with this text; what follows it is left
    // open.
    EXPECT_EQ(reports[0].find("\"" + huge + "\" holds 67108865 bytes, more than the 67108864 bytes"), 0u)
        << reports[0];
}

TEST(XmlParserTest, ByteOrderMarks)
{
    // "é" and a character beyond U+FFFF; 8-bit files hand their bytes out unchanged.
    const std::string utf8 = "<a t=\"\xC3\xA9\">\n\xF0\x9F\x98\x80 &amp;</a>";
    // The UTF-16 forms must give the same UTF-8 bytes as the 8-bit ones, so one list of expected
    // items serves all four cases.
    const Items expected = { "S[]a t=\xC3\xA9", "T[a]\xF0\x9F\x98\x80 &", "E[a]a" };
    const std::u16string wide = u"<a t=\"\u00E9\">\n\U0001F600 &amp;</a>";

    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        { "utf-8", utf8 },
        { "utf-8 with mark", "\xEF\xBB\xBF" + utf8 },
        { "utf-16 le", Utf16Bytes(wide, false) },
        { "utf-16 be", Utf16Bytes(wide, true) },
    };
    for (const Case& c : cases) {
        const Outcome out = Parse(c.bytes);
        EXPECT_FALSE(out.failed) << c.name << ": " << out.error;
        EXPECT_EQ(out.items, expected) << c.name;
        // The document has one line break, which has to count once in each encoding, although it
        // takes two bytes in UTF-16.
        EXPECT_EQ(out.line, 2) << c.name;
    }

    // A lone surrogate becomes U+FFFD; the text around it survives.
    EXPECT_EQ(Parse(Utf16Bytes(u"<a>x\xD800y</a>", false)).items,
        (Items { "S[]a", "T[a]x\xEF\xBF\xBDy", "E[a]a" }));
    // A second mark after the first is an ordinary character.
    EXPECT_EQ(Parse(Utf16Bytes(u"\uFEFF<a/>", false)).failed, false);
    // Short files.
    EXPECT_EQ(Parse("").items, Items {});
    EXPECT_EQ(Parse("x").error, "Unexpected End of File (the text from line 1 runs to the end)");
    // A file that holds only a byte order mark is like an empty one and gives no items.
    EXPECT_EQ(Parse("\xFF\xFE").items, Items {});
}

TEST(XmlParserTest, ReopenStartsFresh)
{
    TempDir dir;
    const std::string bad = dir.Write("bad.xml", "<a>\n</b>");
    const std::string good = dir.Write("good.xml", "<c/>");
    XMLParser parser;
    XMLElement e;
    ASSERT_TRUE(parser.OpenFile(bad));
    // Runs into the mismatched end tag, so the parser is left with an error, a line number and the
    // element a still open.
    while (parser.NextElement(e)) { }
    ASSERT_TRUE(parser.HasFailed());

    ASSERT_TRUE(parser.OpenFile(good));
    EXPECT_FALSE(parser.HasFailed());
    EXPECT_EQ(parser.GetErrorText(), "");
    EXPECT_EQ(parser.GetFileName(), good);
    ASSERT_TRUE(parser.NextElement(e));
    // The empty section shows that the element left open in the first file is forgotten; otherwise
    // the path would read "a".
    EXPECT_EQ(Describe(e), "S[]c");
}

} // namespace
