/*
 * Runs the check made on XML input over documents it must accept and documents it must refuse. An
 * accepted document gives an empty error, and a refused one gives a message that has to contain
 * the expected part. The limits on nesting and length are passed in, so very short documents are
 * enough to reach them.
 */
#include "velk/_tesk/archive/XmlInputCheck.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Depth first, then bytes: a fourth open level or a value of 17 bytes is one too many, as the
// digits 12345678901234567 in the refused cases are.
const VFS::XmlInputLimits kLimits { 3, 16 };

TEST(XmlInputCheckTest, AcceptsWhatTheReaderReads)
{
    const char* const accepted[] = {
        "<a/>",
        "<?xml version=\"1.0\" encoding='UTF-8' standalone=\"yes\"?>\n<a/>",
        "\xEF\xBB\xBF<a>text</a>",
        "<!DOCTYPE a><?pi anything?><a/>",
        "<a x=\"1 > 2\" y='\"' z=bare w=\"&#65;&#x41;&amp;&\"/>",
        "<a><b><c/></b><b/></a>",
        "<a><![CDATA[<not><a><tag>]]><!-- <b><c><d> --></a>",
        "<a>caf\xC3\xA9 &#x20ac; &lt; \xE2\x82\xAC</a>",
        "<a></a >trailing text",
        "<_x.y-z:w \xC3\xA9=\"1\"/>",
        // Well-formed documents written as savers and content authors write them.
        "<r><n><![CDATA[Jo</n> <b>]]></n></r>",
        "<r><![CDATA[<a><b><c><d><e>]]></r>",
        "<r><?pi <a><b>?></r>",
        "<r><?pi <b>bold</b>?></r>",
        "<?pi </x>?><r/>",
        "<r><!-- &#x; &#12a --></r>",
        "<r><:a/><_b/><c.d-e/><f:g/></r>",
        "<r _x=\"1\" a.b-c=\"2\" :c=\"3\"/>",
        "<?xml-stylesheet type=\"text/xsl\" href=\"s.xsl\"?><r/>",
        "<r><?xml-foo bar?></r>",
        "<?XML version=\"1.0\" encoding='ISO-8859-1'?><r/>",
        "<!DOCTYPE r [ <!ENTITY e \"x\"> ]><r/>",
    };
    for (const char* xml : accepted) {
        // The byte limit is raised to 64 because some of these values are longer than 16 as
        // written, such as the 17 bytes of the attribute w. The depth stays at 3.
        EXPECT_EQ(VFS::CheckXmlInput(xml, VFS::XmlInputLimits { 3, 64 }), "") << xml;
    }
}

TEST(XmlInputCheckTest, RefusesWhatTheParserCouldReadDifferently)
{
    struct Case {
        // A std::string and not a plain pointer, since one case holds a NUL in the middle and
        // gives its length, 8, explicitly.
        std::string xml;
        std::string error;
    };
    // Tags inside an instruction or a DOCTYPE count as nesting, so "<a><?pi <b><c><d><e>?></a>"
    // goes too deep at <d>, while five tags inside CDATA are accepted above.
    const Case refused[] = {
        { "<a><b><c><d/></c></b></a>", "elements nested deeper than 3 levels at line 1" },
        { "<a>\n<b>\n<c>\n<d>", "elements nested deeper than 3 levels at line 4" },
        { "<a x=\"12345678901234567\"/>", "attribute value longer than 16 bytes at line 1" },
        { "<a>12345678901234567</a>", "text longer than 16 bytes" },
        { "<a><![CDATA[12345678901234567]]></a>", "CDATA section longer than 16 bytes" },
        { "<a>\xC3</a>", "invalid UTF-8 at line 1" },
        { std::string("<a>\0</a>", 8), "NUL byte" },
        { "<a>&#x;</a>", "malformed character reference" },
        { "<a>&#12a;</a>", "malformed character reference" },
        { "<a x=\"&#x<b>x41;\"/>", "malformed character reference" },
        { "<a>< b</a>", "'<' that starts no tag" },
        { "<a><?pi <b><c><d><e>?></a>", "elements nested deeper than 3 levels" },
        { "<a><!DOCTYPE x \"<y>\"<b><c><d>></a>", "elements nested deeper than 3 levels" },
        { "<a></a x>", "malformed closing tag" },
        { "<a/ >", "malformed tag" },
        { "<a x>", "malformed attribute" },
        { "<a x=y\"z\">", "malformed attribute" },
        { "<a x=\"1", "unterminated attribute value" },
        { "<a", "unterminated tag" },
        { "<!-- open", "unterminated comment" },
        { "<![CDATA[ open", "unterminated CDATA section" },
        { "<!DOCTYPE", "unterminated markup" },
        { "<?xml version=\"1.0\"", "unterminated XML declaration" },
        { "<?xml version='1.0\"?>", "unterminated attribute value" },
        { "<?xml x=\"a>\"<b><c><d><e>?>", "elements nested deeper than 3 levels" },
        { "<?xml encoding=\"&#x<a>;\"?>", "malformed character reference" },
    };
    for (const Case& c : refused) {
        const std::string error = VFS::CheckXmlInput(c.xml, kLimits);
        EXPECT_NE(error.find(c.error), std::string::npos) << c.xml << " -> " << error;
    }
}

} // namespace
