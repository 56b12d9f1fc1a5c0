/*
 * Drives the XML reader from opening a document, over moving through its elements, to reporting
 * faults. Most tests use Document, which ties a text to a loader. EnterSection, EnterNextChild and
 * Tag move a cursor forward through the children of the current section, and a search that fails
 * still enters a level that LeaveSection must leave. Attrib, Tag and Value place the value stream
 * on a text, which Int and Text then consume. Fault tests watch the loader's error text, the log
 * and the content report, whose hook is global and is swapped by ContentReports.
 */
#include "velk/_tesk/archive/LoaderXml.h"

#include "support/ScopedLog.h"
#include "support/Utf16Bytes.h"
#include "velk/_tesk/archive/FieldList.h"
#include "velk/_tesk/archive/SaverXml.h"
#include "velk/_tesk/archive/VfsReader.h"
#include "velk/_tesk/scene/SGxReport.h"
#include "velk/_tesk/vfs/ContentLimit.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/Debug.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using TestSupport::Utf16Bytes;

// Owns a text and the loader that reads it, so a test needs a single object. Both helpers read
// from wherever the last Attrib, Tag or Value call placed the value stream.
class Document {
public:
    explicit Document(const std::string& xml, const std::string& name = "data/levels/test.xml")
        : mInput(xml)
        , loader(mInput, name)
    {
    }

    int Int()
    {
        // The result of the read is dropped, so -1 stands for a value that could not be read.
        int value = -1;
        VFS::SerializeValue(loader.GetValueStream(), value);
        return value;
    }
    std::string Text()
    {
        std::string value;
        VFS::SerializeValue(loader.GetValueStream(), value);
        return value;
    }

private:
    // Declared ahead of the loader, which is built on this stream. The order also makes the stream
    // outlive the loader on destruction.
    std::istringstream mInput;

public:
    VFS::LoaderXml loader;
};

const char* const kLevel = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<!-- a level -->\n"
                           "<Level name=\"hall\" Size=\"3\">\n"
                           "  <A id=\"1\">first a</A>\n"
                           "  <B>b text</B>\n"
                           "  <a id=\"2\"/>\n"
                           "  <C><D>4</D><E>5</E></C>\n"
                           "</Level>\n";

TEST(LoaderXmlTest, SectionsAreFoundForwardOnly)
{
    Document doc(kLevel);
    VFS::LoaderXml& l = doc.loader;
    ASSERT_FALSE(l.HasError()) << l.GetErrorText();
    EXPECT_TRUE(l.IsSectionMissing()); // the root has no element
    EXPECT_TRUE(l.EnterSection("LEVEL"));
    EXPECT_STREQ(l.GetSectionName(), "LEVEL"); // the name asked for, not the element's spelling

    EXPECT_TRUE(l.EnterSection("B")); // skips A
    // Leaving B puts the cursor behind it in Level, not back at the start.
    l.LeaveSection();
    EXPECT_FALSE(l.EnterSection("B")); // the only B lies behind the cursor now
    EXPECT_TRUE(l.IsSectionMissing());
    EXPECT_STREQ(l.GetSectionName(), "B");
    // In a missing section each read simply fails or yields an empty text, so a caller need not
    // check before reading.
    EXPECT_FALSE(l.Attrib("id"));
    EXPECT_FALSE(l.Value());
    EXPECT_EQ(doc.Text(), "");
    // The failed search entered a level as well, so it has to be left like a found one.
    l.LeaveSection();
    EXPECT_FALSE(l.EnterSection("C")); // the miss left the cursor at the end, although C follows
    l.LeaveSection();

    // Puts the cursor back before the first child, so elements already passed can be found again.
    EXPECT_TRUE(l.ResetSection());
    EXPECT_TRUE(l.EnterSection("a")); // case ignored: the first A
    EXPECT_TRUE(l.Attrib("id"));
    EXPECT_EQ(doc.Int(), 1);
    l.LeaveSection();
    EXPECT_TRUE(l.EnterSection("A")); // the same name again: the next one
    EXPECT_TRUE(l.Attrib("id"));
    EXPECT_EQ(doc.Int(), 2);
    l.LeaveSection();
    EXPECT_TRUE(l.EnterSection("C"));
    l.LeaveSection();
    l.LeaveSection();
    EXPECT_STREQ(l.GetSectionName(), "");
}

TEST(LoaderXmlTest, AttributesMatchExactlyAndValueRereadsThem)
{
    Document doc(kLevel);
    VFS::LoaderXml& l = doc.loader;
    ASSERT_TRUE(l.EnterSection("Level"));
    EXPECT_FALSE(l.Attrib("size"));
    EXPECT_TRUE(l.Attrib("Size"));
    EXPECT_EQ(doc.Int(), 3);
    EXPECT_EQ(doc.Int(), -1); // the text is used up
    // Value goes back to the start of the text the current frame stands on, here the attribute
    // "Size" and not the text of Level.
    EXPECT_TRUE(l.Value());
    EXPECT_EQ(doc.Int(), 3);
    EXPECT_TRUE(l.Attrib("name"));
    EXPECT_EQ(doc.Text(), "hall");
    EXPECT_FALSE(l.IsSectionMissing()); // an attribute frame sits above the section
}

// Reports name the line of the element whose attribute was wrong.
TEST(LoaderXmlTest, TheSectionLineIsTheLineOfItsElement)
{
    Document doc(kLevel);
    VFS::LoaderXml& l = doc.loader;
    EXPECT_EQ(l.GetSectionLine(), 0) << "the root";
    ASSERT_TRUE(l.EnterSection("Level"));
    EXPECT_EQ(l.GetSectionLine(), 3);
    ASSERT_TRUE(l.EnterSection("C"));
    ASSERT_TRUE(l.EnterSection("E"));
    EXPECT_EQ(l.GetSectionLine(), 7);
    l.LeaveSection();
    // Even an attribute that does not exist puts its frame above C, and the line must be found
    // through that frame.
    l.Attrib("none");
    EXPECT_EQ(l.GetSectionLine(), 7) << "C, under the attribute's frame";
    EXPECT_FALSE(l.EnterSection("X"));
    EXPECT_EQ(l.GetSectionLine(), 0) << "a missing section";
}

// The name given to Tag does not choose the element: each call takes the next child, so "x" reads
// A and the second "D" below reads E.
TEST(LoaderXmlTest, TagsAreReadInDocumentOrderWhateverTheirNames)
{
    Document doc(kLevel);
    VFS::LoaderXml& l = doc.loader;
    ASSERT_TRUE(l.EnterSection("Level"));
    EXPECT_TRUE(l.Tag("x"));
    EXPECT_EQ(doc.Text(), "first a");
    EXPECT_TRUE(l.Tag("y"));
    EXPECT_EQ(doc.Text(), "b text");
    EXPECT_TRUE(l.Tag());
    EXPECT_EQ(doc.Text(), ""); // an element without text
    ASSERT_TRUE(l.EnterSection("C"));
    EXPECT_TRUE(l.Tag("D"));
    EXPECT_EQ(doc.Int(), 4);
    EXPECT_TRUE(l.Tag("D"));
    EXPECT_EQ(doc.Int(), 5);
    // No child left: the section's own text is read, and C exists.
    EXPECT_TRUE(l.Tag("F"));
    EXPECT_EQ(doc.Text(), "");
    l.LeaveSection(); // leaves C, not a tag
    EXPECT_STREQ(l.GetSectionName(), "Level");
    // C was the last child, so this call falls back to Level itself. It succeeds because Level
    // exists, but there is no number to read, hence -1.
    EXPECT_TRUE(l.Tag("G")); // Level has no text of its own
    EXPECT_EQ(doc.Int(), -1);
}

TEST(LoaderXmlTest, EnterNextChildWalksEveryElement)
{
    Document doc(kLevel);
    VFS::LoaderXml& l = doc.loader;
    ASSERT_TRUE(l.EnterSection("Level"));
    std::string names;
    // The names come from the elements themselves here, so the lower-case "a" keeps its spelling,
    // unlike a section entered by name.
    while (l.EnterNextChild()) {
        names += l.GetSectionName();
        // Value answers whether the element exists, not whether it has text: the empty "a" gets a
        // plus too.
        names += l.Value() ? "+" : "-";
        l.LeaveSection();
    }
    EXPECT_TRUE(l.IsSectionMissing());
    // The call that ended the loop entered a missing level, which has to be left to get back to
    // Level.
    l.LeaveSection();
    EXPECT_EQ(names, "A+B+a+C+");
    EXPECT_STREQ(l.GetSectionName(), "Level");
}

TEST(LoaderXmlTest, NamesAndBaseDirectoryComeFromThePath)
{
    Document doc("<a/>", "data\\levels/x.xml");
    EXPECT_EQ(doc.loader.GetName(), "data\\levels/x.xml");
    // The path is cut behind its last separator, and the slash there comes out as a backslash.
    // GetName keeps the path as it was given.
    EXPECT_EQ(doc.loader.GetBaseDir(), "data\\levels\\");
    EXPECT_TRUE(doc.loader.IsLoading());
    EXPECT_FALSE(doc.loader.IsBinary());
    Document bare("<a/>", "x.xml");
    EXPECT_EQ(bare.loader.GetBaseDir(), "");
}

TEST(LoaderXmlTest, NestingBeyondTheFrameStackReadsAsMissing)
{
    // Builds exactly as many nested elements as the loader has levels for, each carrying its own
    // index, so the deepest one holds kMaxDepth - 1.
    std::string xml;
    for (int i = 0; i < VFS::LoaderXml::kMaxDepth; ++i) {
        xml += "<n v=\"" + std::to_string(i) + "\">";
    }
    for (int i = 0; i < VFS::LoaderXml::kMaxDepth; ++i) {
        xml += "</n>";
    }
    Document doc(xml);
    VFS::LoaderXml& l = doc.loader;
    ASSERT_FALSE(l.HasError()) << l.GetErrorText();
    for (int i = 0; i < VFS::LoaderXml::kMaxDepth; ++i) {
        ASSERT_TRUE(l.EnterSection("n")) << i;
    }
    EXPECT_TRUE(l.Attrib("v"));
    EXPECT_EQ(doc.Int(), VFS::LoaderXml::kMaxDepth - 1);
    // Entries beyond the limit are still counted, so the same number of LeaveSection calls leads
    // back to the deepest element. The failed Attrib and Tag calls add nothing that must be left.
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(l.EnterSection("n"));
        EXPECT_TRUE(l.IsSectionMissing());
        EXPECT_FALSE(l.Attrib("v"));
        EXPECT_FALSE(l.Tag("t"));
    }
    for (int i = 0; i < 5; ++i) {
        l.LeaveSection();
    }
    EXPECT_FALSE(l.IsSectionMissing());
    EXPECT_TRUE(l.Attrib("v"));
    EXPECT_EQ(doc.Int(), VFS::LoaderXml::kMaxDepth - 1);
    for (int i = 0; i < VFS::LoaderXml::kMaxDepth + 3; ++i) {
        l.LeaveSection(); // more than entered: stays at the root
    }
    EXPECT_FALSE(l.ResetSection()); // the root has no element, but its walk restarts
    EXPECT_TRUE(l.EnterSection("n"));
}

TEST(LoaderXmlTest, BadInputGivesAnErrorNamingTheFileAndNoDocument)
{
    TestSupport::ScopedLog log("LoaderXmlTest");
    std::string deep;
    for (int i = 0; i < 100000; ++i) {
        deep += "<a>";
    }
    struct Case {
        std::string name;
        std::string xml;
        std::string reason;
    };
    const Case cases[] = {
        { "malformed.xml", "<a><b></a></b>", "Error reading end tag" },
        { "unclosed.xml", "<a><b>text", "Error" },
        { "deep.xml", deep, "nested deeper than 30 levels at line 1" },
        { "huge.xml", "<a v=\"" + std::string(10 * 1024 * 1024, 'x') + "\"/>",
            "attribute value longer than" },
        { "utf8.xml", "<a>caf\xE9</a>", "invalid UTF-8" },
        { "reference.xml", "<a>&#x<b>x41;</a>", "malformed character reference" },
        { "empty.xml", "", "the file is empty" },
        { "stray.xml", "<a>1 < 2</a>", "'<' that starts no tag" },
        { "odd.xml", Utf16Bytes(u"<a/>", false) + "x", "UTF-16 document with an odd number of bytes" },
        { "surrogate.xml", Utf16Bytes(u"<a>\n\xD800</a>", true), "invalid UTF-16 at line 2" },
    };
    for (const Case& c : cases) {
        Document doc(c.xml, "data/" + c.name);
        VFS::LoaderXml& l = doc.loader;
        EXPECT_TRUE(l.HasError()) << c.name;
        EXPECT_NE(l.GetErrorText().find("\"data/" + c.name + "\""), std::string::npos) << l.GetErrorText();
        EXPECT_NE(l.GetErrorText().find(c.reason), std::string::npos) << l.GetErrorText();
        EXPECT_FALSE(l.EnterSection("a")) << c.name;
        EXPECT_FALSE(l.Attrib("v")) << c.name;
        EXPECT_EQ(doc.Text(), "") << c.name;
        // The search for "a" entered a missing level even without a document, so it is left before
        // the next attempt.
        l.LeaveSection();
        EXPECT_FALSE(l.EnterNextChild()) << c.name;
        l.LeaveSection();
    }
    // A name written with backslashes is shown with forward slashes, as every path is.
    Document backslashed("<a>", "data\\sub\\unclosed.xml");
    EXPECT_NE(backslashed.loader.GetErrorText().find("\"data/sub/unclosed.xml\""), std::string::npos)
        << backslashed.loader.GetErrorText();
    // The log is flushed before it is read, so that the entries written so far are in the content
    // compared below.
    Debug::FlushLog();
    const std::string logged = log.Content();
    for (const Case& c : cases) {
        EXPECT_NE(logged.find("\"data/" + c.name + "\""), std::string::npos) << c.name;
    }
}

// Well-formed documents as savers and content authors write them: each reads, and the text of
// r/n comes out in UTF-8.
// Captures what reaches the content-error report while it lives.
class ContentReports {
public:
    // Installs the collecting function and keeps the one in force before, which the destructor
    // puts back. Objects of this class must therefore be destroyed in reverse order of creation.
    ContentReports() { mPrevious = Tesk::SetContentErrorReport(&Take); }
    ~ContentReports()
    {
        Tesk::SetContentErrorReport(mPrevious);
        // The list outlives the object, so it is emptied here and the next test starts with no
        // reports.
        sTaken.clear();
    }
    const std::vector<std::string>& Taken() const { return sTaken; }

private:
    // Being static, it can be installed without an object, and so the list it fills is static too.
    // Two objects alive at once would share that list.
    static void Take(const std::string& text) { sTaken.push_back(text); }
    static inline std::vector<std::string> sTaken;
    Tesk::ContentErrorReport mPrevious = nullptr;
};

TEST(LoaderXmlTest, AFileThatCannotBeReadGoesToTheContentReportUnlessTheCallerTellsIt)
{
    const ContentReports reports;
    Document cut("<a><b>text", "data/cut.xml");
    ASSERT_EQ(reports.Taken().size(), 1u);
    EXPECT_EQ(reports.Taken()[0], cut.loader.GetErrorText());

    std::istringstream again("<a><b>text");
    VFS::LoaderXml quiet;
    // Has to be called before Open, because the fault is found and reported while the document is
    // being opened. Open still answers false.
    quiet.LeaveFaultToCaller();
    EXPECT_FALSE(quiet.Open(again, "data/cut.xml"));
    // A file that is not there is the caller's to report: only it knows whether it may be missing.
    VFS::LoaderXml missing(VFS::IStreamPtr(), "data/missing.xml");
    EXPECT_TRUE(missing.HasError());
    // Still the single report from the first document: neither the quiet loader nor the missing
    // file added one.
    EXPECT_EQ(reports.Taken().size(), 1u);
}

// A stream from outside the file system (a socket, a generated text) may run on without end: the
// reader stops at the limit for content files and reports the file.
TEST(LoaderXmlTest, AStreamLongerThanTheContentLimitIsReadNoFurther)
{
    // A stream buffer that never reports an end. Each time its block is used up, underflow refills
    // it with blanks and adds the size to served, which tells how much the loader really took.
    class Endless : public std::streambuf {
    public:
        std::uint64_t served = 0;

    protected:
        int_type underflow() override
        {
            // Static, because setg keeps pointers into the array that are used after the function
            // has returned.
            static char blanks[4096];
            std::fill(std::begin(blanks), std::end(blanks), ' ');
            served += sizeof blanks;
            setg(blanks, blanks, blanks + sizeof blanks);
            return ' ';
        }
    } endless;
    std::istream stream(&endless);
    const ContentReports reports;
    VFS::LoaderXml loader(stream, "data/endless.xml");
    EXPECT_TRUE(loader.HasError());
    ASSERT_EQ(reports.Taken().size(), 1u);
    EXPECT_EQ(reports.Taken()[0],
        "XML file \"data/endless.xml\": larger than 67108864 bytes, the most a content file may hold: it is "
        "not read");
    // The margin of 131072 bytes allows for reading in blocks, which can overshoot the limit
    // before the loader stops.
    EXPECT_LT(endless.served, VFS::kMaxContentFileBytes + 128 * 1024);
}

// A number attribute must be used up by the read, apart from blanks. As an int "1e9" yields 1 and
// leaves "e9", so it is reported, and so is "12 x". Text attributes take anything, and an empty
// flag is valid because that is how a set flag is saved.
TEST(LoaderXmlTest, ANumberAttributeNotReadWholeIsReportedWithFileLineAndText)
{
    struct Case {
        std::string value;
        std::function<void(VFS::IOArchive&)> read;
        bool reported;
    };
    const auto asInt = [](VFS::IOArchive& a) {
        int v = 0;
        a.SerializeKey("v", v, 0);
    };
    const auto asFloats = [](VFS::IOArchive& a) {
        float v[2] = {};
        VFS::SerializeKeyPair(a, "v", v, 0.0f, 0.0f);
    };
    const auto asFlag = [](VFS::IOArchive& a) { a.SerializeFlag("v", false); };
    const auto asRect = [](VFS::IOArchive& a) {
        Fw::TRect<int> v;
        a.SerializeKey("v", v, Fw::TRect<int>());
    };
    const auto asText = [](VFS::IOArchive& a) {
        std::string v;
        a.SerializeKey("v", v, std::string());
    };
    const Case cases[] = {
        { "12", asInt, false },
        { " -3 ", asInt, false },
        { "abc", asInt, true },
        { "1e9", asInt, true },
        { "12 x", asInt, true },
        { "1.5, 2.5", asFloats, false },
        { "(1 2)", asFloats, false },
        { "1.5 abc", asFloats, true },
        { "", asFlag, false },
        { "true", asFlag, false },
        { "abc", asFlag, true },
        { "1 2 3 4", asRect, false },
        { "512,384,1e9,-1", asRect, true },
        { "abc", asText, false },
    };
    for (const Case& c : cases) {
        // Made anew for each case, so the count checked below covers this case alone.
        const ContentReports reports;
        Document doc("<Level>\n  <Item v=\"" + c.value + "\"/>\n</Level>", "data/level.xml");
        ASSERT_TRUE(doc.loader.EnterSection("Level"));
        ASSERT_TRUE(doc.loader.EnterSection("Item"));
        c.read(doc.loader);
        // One attribute gives one report at most, even where several of its numbers could not be
        // read.
        ASSERT_EQ(reports.Taken().size(), c.reported ? 1u : 0u) << '"' << c.value << '"';
        if (c.reported) {
            const std::string& text = reports.Taken()[0];
            EXPECT_NE(text.find("data/level.xml (line 2)"), std::string::npos) << text;
            EXPECT_NE(text.find("<Item>"), std::string::npos) << text;
            EXPECT_NE(text.find('"' + c.value + '"'), std::string::npos) << text;
        }
    }
}

// Whatever the encoding of the document, the text comes out in UTF-8. In the ISO-8859-1 case the
// raw byte E9 and the reference &#233; are the same character, so both become C3 A9. The
// big-endian case has no declaration, so its encoding has to be told from the bytes.
TEST(LoaderXmlTest, ReadsEveryWellFormedDocumentKind)
{
    struct Case {
        const char* label;
        std::string xml;
        std::string text;
    } cases[] = {
        { "tags in CDATA", "<r><n><![CDATA[Jo</n> <b>]]></n></r>", "Jo</n> <b>" },
        { "tags in a processing instruction", "<r><?pi <a><b>?><n>v</n></r>", "v" },
        { "malformed reference in a comment", "<r><!-- &#x; &#12a --><n>v</n></r>", "v" },
        { "names with '_', ':', '.' and '-'", "<r><_a b.c-d=\"1\" e:f=\"2\"/><:g/><h.i-j/><n>v</n></r>",
            "v" },
        { "instruction target starting with xml",
            "<?xml-stylesheet type=\"text/xsl\" href=\"s.xsl\"?><r><n>v</n></r>", "v" },
        { "UTF-16 little-endian",
            Utf16Bytes(
                u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><r><n>caf\u00E9 \U0001F600</n></r>", false),
            "caf\xC3\xA9 \xF0\x9F\x98\x80" },
        { "UTF-16 big-endian", Utf16Bytes(u"<r><n>\u20AC</n></r>", true), "\xE2\x82\xAC" },
        { "ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r><n>caf\xE9 &#233;</n></r>",
            "caf\xC3\xA9 \xC3\xA9" },
        { "latin1 in single quotes", "<?xml version='1.0' encoding='latin1'?><r><n>\xA3</n></r>",
            "\xC2\xA3" },
        { "UTF-8 with a reference beyond ASCII", "<r><n>&#x20AC;</n></r>", "\xE2\x82\xAC" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Document doc(c.xml);
        VFS::LoaderXml& l = doc.loader;
        ASSERT_FALSE(l.HasError()) << l.GetErrorText();
        ASSERT_TRUE(l.EnterSection("r"));
        ASSERT_TRUE(l.EnterSection("n"));
        EXPECT_TRUE(l.Value());
        EXPECT_EQ(doc.Text(), c.text);
    }

    // A player name holding markup, written by the saver, reads back.
    auto out = std::make_shared<std::ostringstream>();
    {
        // The document is read only after this block, when the scope has left "Profile" and the
        // saver is destroyed.
        VFS::SaverXml saver("profile.xml", out, nullptr);
        VFS::SectionScope scope(saver, "Profile");
        // The name contains the five characters "&amp;" literally. The saver has to escape the
        // ampersand itself, or the name would read back with a bare "&".
        std::string name = "Ann </Profile> <b>&amp;";
        saver.Tag("Name");
        VFS::SerializeValue(saver.GetValueStream(), name);
    }
    Document saved(out->str());
    ASSERT_FALSE(saved.loader.HasError()) << saved.loader.GetErrorText() << "\n" << out->str();
    ASSERT_TRUE(saved.loader.EnterSection("Profile"));
    ASSERT_TRUE(saved.loader.Tag("Name"));
    EXPECT_EQ(saved.Text(), "Ann </Profile> <b>&amp;");
}

TEST(LoaderXmlTest, ReopeningReplacesTheDocument)
{
    std::istringstream first("<one a=\"1\"/>");
    VFS::Reader reader;
    // A reader that has opened nothing is in the error state, and its searches miss like those in
    // a broken document.
    EXPECT_TRUE(reader.HasError());
    EXPECT_FALSE(reader.EnterSection("one"));
    reader.LeaveSection();
    EXPECT_TRUE(reader.Open(first, "one.xml"));
    EXPECT_TRUE(reader.EnterSection("one"));
    std::istringstream bad("<two");
    // A failed Open also drops the document that was there: the position is back at the root, and
    // "one" can no longer be found.
    EXPECT_FALSE(reader.Open(bad, "two.xml"));
    EXPECT_STREQ(reader.GetSectionName(), "");
    EXPECT_FALSE(reader.EnterSection("one"));
    reader.LeaveSection();
    std::istringstream second("<two b=\"2\"/>");
    EXPECT_TRUE(reader.Open(second, "two.xml"));
    // A successful Open clears the error left by the failed one, so one reader can be used for
    // file after file.
    EXPECT_TRUE(reader.GetErrorText().empty());
    EXPECT_TRUE(reader.EnterSection("two"));
    EXPECT_TRUE(reader.Attrib("b"));
}

TEST(LoaderXmlTest, OpensFilesThroughTheFileSystem)
{
    TestSupport::ScopedLog log("LoaderXmlTest");
    const std::string path = log.Dir().Write("props/p.xml", "<P x=\"7\"/>");
    {
        // The file has been written already, so the failure comes from opening it before files
        // exists.
        VFS::LoaderXml withoutFiles(path);
        EXPECT_TRUE(withoutFiles.HasError());
    }
    VFS::MP files(true);
    VFS::LoaderXml loader(path);
    ASSERT_FALSE(loader.HasError()) << loader.GetErrorText();
    EXPECT_TRUE(loader.EnterSection("p"));
    int x = 0;
    EXPECT_TRUE(loader.SerializeAttribInt("x", x));
    EXPECT_EQ(x, 7);

    VFS::LoaderXml missing(log.Dir().Str() + "/none.xml");
    EXPECT_TRUE(missing.HasError());
    // The error names the file and says that it could not be opened, which sets it apart from a
    // file that was read but is malformed.
    EXPECT_NE(missing.GetErrorText().find("none.xml\": cannot be opened"), std::string::npos)
        << missing.GetErrorText();
    // A null stream is accepted by the constructor and ends in the error state, so a failed open
    // can be passed straight on.
    VFS::LoaderXml nullStream(VFS::IStreamPtr(), "null.xml");
    EXPECT_TRUE(nullStream.HasError());
}

} // namespace
