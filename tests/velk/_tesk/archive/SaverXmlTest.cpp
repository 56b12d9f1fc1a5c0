/*
 * Checks the XML saver by writing records into memory and comparing the text, or by reading it
 * back through the XML loader. The record's one Serialize method drives both directions, so a
 * round trip can compare the loaded record with the original. Other cases call the section,
 * attribute, tag and value operations directly, or give the saver a failing stream, no stream or
 * content it must refuse. Where the text alone matters the saver is simply destroyed before the
 * stream is read; the failure cases call Close and look at its result.
 */
#include "velk/_tesk/archive/SaverXml.h"

#include "ArchiveSampleRecord.h"
#include "support/ScopedLog.h"
#include "support/TempDir.h"
#include "velk/_tesk/archive/LoaderXml.h"
#include "velk/_tesk/vfs/VfsMp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <ios>
#include <memory>
#include <sstream>
#include <streambuf>

namespace {

using ArchiveSample::FilledRecord;
using ArchiveSample::Record;

// Takes the record by value, so that callers can pass a const one although Serialize, which also
// loads, works on a modifiable record.
std::string Save(Record record, const char* encoding = nullptr)
{
    auto out = std::make_shared<std::ostringstream>();
    {
        // Close is not called here: the end of this scope destroys the saver, which completes the
        // document, and only then is `out` read.
        VFS::SaverXml saver("saves/record.xml", out, encoding);
        record.Serialize(saver);
    }
    return out->str();
}

// The record starts at its defaults and is returned even when reading fails, so a caller that
// cares about the result has to pass `ok`.
Record LoadSaved(const std::string& xml, bool* ok = nullptr)
{
    std::istringstream in(xml);
    VFS::LoaderXml loader(in, "saves/record.xml");
    Record record;
    const bool read = record.Serialize(loader);
    if (ok != nullptr) {
        *ok = read;
    }
    return record;
}

TEST(SaverXmlTest, RecordReadsBackWithEveryValue)
{
    const Record original = FilledRecord();
    bool ok = false;
    const Record loaded = LoadSaved(Save(original), &ok);
    EXPECT_TRUE(ok);
    // The fields are compared one by one before the whole record, so that a failure names the
    // field that differs.
    EXPECT_EQ(loaded.count, original.count);
    EXPECT_EQ(loaded.big, original.big);
    EXPECT_EQ(loaded.volume, original.volume);
    EXPECT_EQ(loaded.speed, original.speed);
    EXPECT_EQ(loaded.on, original.on);
    EXPECT_EQ(loaded.letter, original.letter);
    EXPECT_EQ(loaded.name, original.name);
    EXPECT_EQ(loaded.flag, original.flag);
    EXPECT_EQ(loaded.tri, original.tri);
    EXPECT_EQ(loaded.mode, original.mode);
    EXPECT_EQ(loaded.note, original.note);
    EXPECT_EQ(loaded.list, original.list);
    EXPECT_EQ(loaded.color, original.color);
    EXPECT_EQ(loaded.children, original.children);
    EXPECT_EQ(loaded, original);
}

TEST(SaverXmlTest, DefaultsWriteNothingAndReadBackAsDefaults)
{
    Record record;
    // One child with default values brings a child's attributes into the search below as well.
    record.children.resize(1);
    const std::string xml = Save(record);
    // The leading blank and the equals sign tie each match to a whole attribute name. Without the
    // blank, "on=" would be found in the declaration's version="1.0".
    for (const char* absent : { " count=", " big=", " volume=", " speed=", " on=", " letter=", " name=",
             " same=", " flag=", " tri=", " id=", " value=" }) {
        EXPECT_EQ(xml.find(absent), std::string::npos) << absent << " in\n" << xml;
    }

    // Loading into a filled record shows which absent attributes are reset, such as count to 0 and
    // volume to 100. The children are emptied first, so the single child expected below can only
    // come from the text.
    Record changed = FilledRecord();
    changed.children.clear();
    std::istringstream in(xml);
    VFS::LoaderXml loader(in, "saves/record.xml");
    changed.Serialize(loader);
    EXPECT_EQ(changed.count, 0);
    EXPECT_EQ(changed.volume, 100);
    EXPECT_EQ(changed.speed, 1.0f);
    EXPECT_EQ(changed.name, "");
    EXPECT_EQ(changed.same, 7);
    // A false flag and an unspecified tri-state write nothing, so the values held before stay.
    EXPECT_TRUE(changed.flag);
    EXPECT_EQ(changed.tri, 0);
    ASSERT_EQ(changed.children.size(), 1u);
    EXPECT_EQ(changed.children[0], ArchiveSample::Child {});
}

TEST(SaverXmlTest, PrintsDocumentWithDeclarationIndentAndTags)
{
    Record record;
    record.count = 3;
    record.flag = true;
    record.tri = 1;
    record.mode = ArchiveSample::ModeSlow;
    record.note = "hi";
    record.list = {};
    record.children = { ArchiveSample::Child { "c", 0, { 0.5f, 100.0f } } };
    // Attributes at their default are left out, while elements are printed even then, as Rect,
    // Color and Done show. The empty list is just its count, 0, and the child's zero leaves no
    // attribute beside id.
    EXPECT_EQ(Save(record, "ascii"),
        "<?xml version=\"1.0\" encoding=\"ascii\" ?>\n"
        "<Record count=\"3\" flag=\"\" tri=\"1\" mode=\"slow\">\n"
        "    <Note>hi</Note>\n"
        "    <List>0</List>\n"
        "    <Rect>0 0 0 0</Rect>\n"
        "    <Color>0 0 0 255</Color>\n"
        "    <Done>0</Done>\n"
        "    <Children size=\"1\">\n"
        "        <Child id=\"c\">\n"
        "            <Position>0.5 100</Position>\n"
        "        </Child>\n"
        "    </Children>\n"
        "</Record>\n");
}

TEST(SaverXmlTest, EncodingNullOrEmptyGivesPlainDeclaration)
{
    for (const char* encoding : { static_cast<const char*>(nullptr), "" }) {
        auto out = std::make_shared<std::ostringstream>();
        {
            // The saver is destroyed without a single section having been entered, and the
            // declaration is still written.
            VFS::SaverXml saver("a.xml", out, encoding);
        }
        EXPECT_EQ(out->str(), "<?xml version=\"1.0\" ?>\n");
    }
}

TEST(SaverXmlTest, PendingValuesFollowTheStructuralOperations)
{
    auto out = std::make_shared<std::ostringstream>();
    {
        VFS::SaverXml saver("a.xml", out, nullptr);
        // Values sent to this stream land in whatever Attrib, Tag or Value opened last, so the
        // order of the calls below decides where each number ends up.
        VFS::ValueIOStream& stream = saver.GetValueStream();
        int number = 5;
        saver.EnterSection("S");
        EXPECT_STREQ(saver.GetSectionName(), "S");
        VFS::SerializeValue(stream, number); // nothing pending: dropped
        saver.Attrib("first"); // no value before the next Attrib: empty
        saver.Attrib("second");
        VFS::SerializeValue(stream, number);
        saver.Attrib("second"); // overwritten
        // From here on the number is 6, so the 5 first stored in `second` must not show up in the
        // output, and the attribute must appear only once.
        number = 6;
        VFS::SerializeValue(stream, number);
        saver.Tag("T");
        VFS::SerializeValue(stream, number);
        EXPECT_FALSE(saver.Tag()); // a tag needs a name when saving
        saver.LeaveSection(); // closes the section, not the tag
        EXPECT_STREQ(saver.GetSectionName(), "");
        saver.EnterSection("Next");
        EXPECT_FALSE(saver.IsSectionMissing());
        // While saving there is no existing child or section to move to: both calls return false
        // and leave the section as it is, so the attribute that follows still belongs to "Next".
        EXPECT_FALSE(saver.EnterNextChild());
        EXPECT_FALSE(saver.ResetSection());
        saver.Attrib("n");
        VFS::SerializeValue(stream, number);
        EXPECT_TRUE(saver.Value()); // the section's own text
        VFS::SerializeValue(stream, number);
        saver.LeaveSection();
        EXPECT_FALSE(saver.Value()); // the document has no text
        saver.LeaveSection(); // one too many: stays at the document
        // The saver is also destroyed right after this Close, and the expected text holds the
        // document once, so the destructor must not write it again.
        EXPECT_TRUE(saver.Close());
    }
    EXPECT_EQ(out->str(),
        "<?xml version=\"1.0\" ?>\n"
        "<S first=\"\" second=\"6\">\n"
        "    <T>6</T>\n"
        "</S>\n"
        "<Next n=\"6\">6</Next>\n");
}

TEST(SaverXmlTest, BaseDirectoryAndNameComeFromThePath)
{
    VFS::SaverXml saver("profiles/p1.xml", std::make_shared<std::ostringstream>(), nullptr);
    EXPECT_EQ(saver.GetName(), "profiles/p1.xml");
    // The base directory keeps its closing separator and has it as a backslash, although the path
    // was given with a forward slash; the name stays as given.
    EXPECT_EQ(saver.GetBaseDir(), "profiles\\");
    EXPECT_FALSE(saver.IsLoading());
    EXPECT_FALSE(saver.IsBinary());
}

// Accepts a fixed number of bytes, then fails every write, as a full disk does.
class FullDiskBuffer : public std::streambuf {
public:
    explicit FullDiskBuffer(int room)
        : mRoom(room)
    {
    }

protected:
    // No put area is set up, so the stream passes each character through here. Returning eof makes
    // the stream record the failure; not_eof keeps a stored character from being mistaken for that
    // signal.
    int_type overflow(int_type c) override
    {
        if (mRoom <= 0) {
            return traits_type::eof();
        }
        --mRoom;
        return traits_type::not_eof(c);
    }

private:
    int mRoom;
};

TEST(SaverXmlTest, FailedWriteIsReportedNotSuccess)
{
    // Ten bytes do not even hold "<?xml version", so the stream is good at first and fails in the
    // middle of the declaration.
    FullDiskBuffer buffer(10);
    auto out = std::make_shared<std::ostream>(&buffer);
    VFS::SaverXml saver("a.xml", out, nullptr);
    Record record = FilledRecord();
    record.Serialize(saver);
    EXPECT_FALSE(saver.Close());
    // A repeated Close must go on reporting the failure and not turn into success because nothing
    // is left to do.
    EXPECT_FALSE(saver.Close());

    VFS::SaverXml noStream("b.xml", nullptr, nullptr);
    EXPECT_FALSE(noStream.Close());

    TestSupport::TempDir dir;
    // The folder does not exist, so the pointer is valid but the stream is in a failed state from
    // the start, unlike the null stream above.
    auto unopened = std::make_shared<std::ofstream>(dir.Str() + "/missing/folder/c.xml");
    VFS::SaverXml unopenedSaver("c.xml", unopened, nullptr);
    EXPECT_FALSE(unopenedSaver.Close());
}

TEST(SaverXmlTest, DocumentsTheReaderWouldNotGiveBackAreNotWritten)
{
    // The NUL case gives its length, 3, because a plain literal would end at the NUL. \xC3 opens a
    // two-byte sequence that \x28 does not continue, and the last note is one byte over the
    // loader's limit.
    const struct {
        std::string note; // an element text
        std::string error;
    } cases[] = {
        { std::string("a\0b", 3), "a NUL" },
        { "\xC3\x28", "not valid UTF-8" },
        { std::string(VFS::LoaderXml::kMaxValueBytes + 1, 'n'), "longer than" },
    };
    for (const auto& c : cases) {
        Record record = FilledRecord();
        record.note = c.note;
        auto out = std::make_shared<std::ostringstream>();
        VFS::SaverXml saver("saves/record.xml", out);
        record.Serialize(saver);
        EXPECT_FALSE(saver.Close()) << c.error;
        // Not even the declaration is there, so the whole document has to be checked before the
        // first byte goes out.
        EXPECT_TRUE(out->str().empty()) << c.error;
        EXPECT_NE(saver.GetErrorText().find("\"saves/record.xml\" not written: "), std::string::npos)
            << saver.GetErrorText();
        EXPECT_NE(saver.GetErrorText().find(c.error), std::string::npos) << saver.GetErrorText();
    }
}

// The file declares "ascii" and holds only ASCII, so that other XML readers take it; ours gives
// back every value, whatever characters and blanks it holds.
TEST(SaverXmlTest, FileIsAsciiAndEveryValueReadsBack)
{
    Record record = FilledRecord();
    // The values cover two-byte and four-byte characters, blanks at the ends and in a row, "]]>",
    // and text that looks like references: "&#x41;" must come back as six characters, not as "A".
    // The first literal is split because a hex escape takes in every hex digit that follows, and
    // the next letter, e, is one.
    for (const std::string& value : { std::string("Ren\xC3\xA9"
                                                  "e"),
             std::string("\xF0\x9F\x98\x80 smile \xF0\x9F\x98\x80"), std::string(" a  ]]> b "),
             std::string("&#x41;&amp;") }) {
        record.name = value;
        record.note = value;
        const std::string xml = Save(record, "ascii");
        // Where char is signed, bytes from 0x80 up are negative, and where it is unsigned they
        // exceed 0x7F; either way the test fails them, as it does NUL and DEL.
        EXPECT_TRUE(std::all_of(xml.begin(), xml.end(), [](char c) { return c > 0 && c < 0x7F; })) << xml;
        bool ok = false;
        EXPECT_EQ(LoadSaved(xml, &ok), record) << xml;
        EXPECT_TRUE(ok);
    }
}

// Files written before held the UTF-8 bytes of their texts as they are, under the same declaration.
TEST(SaverXmlTest, OlderFileWithUtf8BytesStillReads)
{
    const Record loaded = LoadSaved("<?xml version=\"1.0\" encoding=\"ascii\" ?>\n"
                                    "<Record name=\"Ren\xC3\xA9"
                                    "e\">\n"
                                    "    <Note>\xF0\x9F\x98\x80 Ren\xC3\xA9"
                                    "e</Note>\n"
                                    "</Record>\n");
    EXPECT_EQ(loaded.name,
        "Ren\xC3\xA9"
        "e");
    EXPECT_EQ(loaded.note,
        "\xF0\x9F\x98\x80 Ren\xC3\xA9"
        "e");
}

TEST(SaverXmlTest, FileWrittenThroughTheFileSystemReadsBack)
{
    TestSupport::ScopedLog log("SaverXmlTest");
    VFS::MP files(true);
    const std::string path = log.Dir().Str() + "/profile.xml";
    const Record original = FilledRecord();
    {
        // Binary mode keeps the line ends as written, without the translation some platforms apply
        // to text files.
        VFS::SaverXml saver(path, files.OpenWrite(path, 0, std::ios::binary), "ascii");
        Record copy = original;
        copy.Serialize(saver);
        // The file has to be complete before the loader below opens the same path, so the saver is
        // closed here and destroyed at the end of the scope.
        ASSERT_TRUE(saver.Close());
    }
    VFS::LoaderXml loader(path);
    ASSERT_FALSE(loader.HasError()) << loader.GetErrorText();
    Record loaded;
    EXPECT_TRUE(loaded.Serialize(loader));
    EXPECT_EQ(loaded, original);
}

} // namespace
