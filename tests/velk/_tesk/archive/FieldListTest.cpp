/*
 * Tests the helpers with which records move their members through an archive, using one Sample
 * that has a member of each kind. The same Serialize runs in three modes: Save produces XML text,
 * Load reads such text into a fresh Sample, and Dump yields raw bytes. Keys are looked up by name
 * and vanish at their defaults, whereas tags are written regardless and read in document order, so
 * the order of calls matters for them. Further tests cover lists whose announced size disagrees
 * with their content, transient members and records without a name.
 */
#include "velk/_tesk/archive/FieldList.h"

#include "support/ScopedLog.h"
#include "velk/_tesk/archive/BinDumper.h"
#include "velk/_tesk/archive/LoaderXml.h"
#include "velk/_tesk/archive/SaverXml.h"
#include "velk/core/Debug.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One member of each kind.
struct Sample {
    std::int32_t Level = -1; // key, default -1
    bool Flag = false; // key
    std::int32_t Point[2] = { 0, 0 }; // pair key
    std::int32_t Count = 0; // tag
    bool On = false; // tag
    std::string Title; // tag
    std::vector<std::int32_t> Ints; // int items
    std::vector<std::string> Names; // string items
    float Delay = 0; // transient key
    std::vector<std::string> Queue; // transient list
    bool countRead = false;

    // Returns true whatever the single transfers report. countRead keeps the one result that a
    // test needs to see.
    bool Serialize(VFS::IOArchive& archive)
    {
        archive.SerializeKey("level", Level, -1);
        VFS::SerializeKeyBool(archive, "flag", Flag, false);
        // The pair forms one key: a single number off its default is enough to have both written,
        // as in 0 3.
        VFS::SerializeKeyPair(archive, "point", Point, 0, 0);
        countRead = VFS::SerializeTag(archive, "Count", Count);
        VFS::SerializeTag(archive, "On", On);
        VFS::SerializeTag(archive, "Title", Title);
        VFS::SerializeIntList(archive, Ints, "I", "Ints");
        VFS::SerializeStringList(archive, Names, "Name", "Names");
        // False for an archive named with a question mark, which then neither receives nor reads
        // the two members below.
        if (VFS::TransfersTransient(archive)) {
            archive.SerializeKey("delay", Delay, 0.0f);
            VFS::SerializeStringList(archive, Queue, "Q", "Queue");
        }
        return true;
    }
};

// Takes a copy because Serialize is not const and is free to modify the sample it runs on.
std::string Save(Sample sample, const std::string& name = "profiles/0.xml")
{
    auto out = std::make_shared<std::ostringstream>();
    {
        VFS::SaverXml saver(name, out);
        saver.SetName(name);
        saver.EnterSection("S");
        sample.Serialize(saver);
        saver.LeaveSection();
    }
    // The saver has been destroyed at this point, so the document is finished. Whatever precedes
    // the root element is cut off; if there were no root, substr would throw std::out_of_range.
    const std::string text = out->str();
    return text.substr(text.find("<S"));
}

// Starts from a default Sample, so a member that the text does not supply shows its initial value
// or the default of its key.
Sample Load(const std::string& xml, const std::string& name = "profiles/0.xml")
{
    std::istringstream in(xml);
    VFS::LoaderXml loader(in, name);
    loader.SetName(name);
    Sample sample;
    loader.EnterSection("S");
    sample.Serialize(loader);
    loader.LeaveSection();
    return sample;
}

// The question mark as name keeps the transient members out of the dump.
std::string Dump(Sample sample)
{
    VFS::BinDumper dumper;
    dumper.SetName("?");
    sample.Serialize(dumper);
    return dumper.GetBytes();
}

std::string Bytes(std::initializer_list<int> bytes)
{
    std::string out;
    for (int b : bytes) {
        out.push_back(static_cast<char>(b));
    }
    return out;
}

TEST(FieldListTest, MemberKindsInTheThreeModes)
{
    Sample sample;
    const std::string defaults = Save(sample);
    // Keys at their defaults are left out; tags and list containers are always written.
    EXPECT_EQ(defaults,
        "<S>\n    <Count>0</Count>\n    <On>0</On>\n    <Title></Title>\n    <Ints size=\"0\" />\n"
        "    <Names size=\"0\" />\n    <Queue size=\"0\" />\n</S>\n");
    // The dump holds the tags' values and the lists' counts, nothing for keys at their defaults.
    EXPECT_EQ(Dump(sample), Bytes({ 0, 0, 0, 0, /*On*/ 0, /*Ints*/ 0, 0, 0, 0, /*Names*/ 0, 0, 0, 0 }));

    sample.Level = 7;
    sample.Flag = true;
    sample.Point[1] = 3;
    sample.Count = 2;
    sample.Title = "a  b";
    const std::string xml = Save(sample);
    EXPECT_NE(xml.find("<S level=\"7\" flag=\"1\" point=\"0 3\">"), std::string::npos) << xml;
    const Sample loaded = Load(xml);
    EXPECT_EQ(loaded.Level, 7);
    EXPECT_TRUE(loaded.Flag);
    EXPECT_EQ(loaded.Point[0], 0);
    EXPECT_EQ(loaded.Point[1], 3);
    EXPECT_EQ(loaded.Count, 2);
    EXPECT_EQ(loaded.Title, "a  b"); // blanks kept exactly
    // In order: level 7, one byte for the flag, the pair 0 and 3, Count 2, one byte for On, the
    // four characters of the title without a length, and two list counts of 0. Numbers take four
    // bytes, lowest first.
    EXPECT_EQ(Dump(sample),
        Bytes({ 7, 0, 0, 0, 1, 0, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 0, 'a', ' ', ' ', 'b', 0, 0, 0, 0, 0, 0, 0,
            0 }));

    // Absent keys load as their defaults.
    const Sample bare = Load("<S><Count>1</Count></S>");
    EXPECT_EQ(bare.Level, -1);
    EXPECT_FALSE(bare.Flag);
}

TEST(FieldListTest, BoolsWithoutValueLoadFalseAndFail)
{
    // An empty or non-numeric text gives false, and a number other than 0, such as 5 or 7, gives
    // true.
    struct Case {
        const char* xml;
        bool flag;
        bool on;
    } cases[] = {
        { "<S flag=\"\"><Count>1</Count><On/></S>", false, false },
        { "<S flag=\"x\"><Count>1</Count><On>x</On></S>", false, false },
        { "<S flag=\"1\"><Count>1</Count><On>1</On></S>", true, true },
        { "<S flag=\"5\"><Count>1</Count><On>7</On></S>", true, true },
        { "<S flag=\"0\"><Count>1</Count><On>0</On></S>", false, false },
    };
    for (const Case& c : cases) {
        const Sample s = Load(c.xml);
        EXPECT_EQ(s.Flag, c.flag) << c.xml;
        EXPECT_EQ(s.On, c.on) << c.xml;
    }
    std::istringstream in("<S><On/></S>");
    VFS::LoaderXml loader(in, "t.xml");
    loader.EnterSection("S");
    // Starts out true so that the false below proves the failed transfer wrote it.
    bool on = true;
    EXPECT_FALSE(VFS::SerializeTag(loader, "On", on));
    EXPECT_FALSE(on);
    bool flag = true;
    std::istringstream in2("<S flag=\"\"/>");
    VFS::LoaderXml loader2(in2, "t.xml");
    loader2.EnterSection("S");
    // The default passed here is true, yet the result is false: an attribute that is present but
    // empty is not treated like an absent one.
    EXPECT_FALSE(VFS::SerializeKeyBool(loader2, "flag", flag, true));
    EXPECT_FALSE(flag);
}

TEST(FieldListTest, TagsAreReadInDocumentOrder)
{
    // A tag takes the next child whatever its name.
    const Sample swapped = Load("<S><Title>9</Title><On>1</On><Count>x</Count></S>");
    // Count is transferred first and so takes the 9 from the Title element; Title comes third and
    // takes the x from Count.
    EXPECT_EQ(swapped.Count, 9);
    EXPECT_TRUE(swapped.On);
    EXPECT_EQ(swapped.Title, "x");

    // A section that is not found leaves nothing to read at that level until the walk restarts.
    std::istringstream in("<S><A>1</A><B>2</B></S>");
    VFS::LoaderXml loader(in, "t.xml");
    loader.EnterSection("S");
    EXPECT_FALSE(VFS::SectionScope(loader, "Missing").Found());
    std::int32_t value = -5;
    EXPECT_FALSE(VFS::SerializeTag(loader, "A", value));
    EXPECT_EQ(value, -5);
    // Without this restart the lookup of A would go on failing, although the element is there.
    loader.ResetSection();
    EXPECT_TRUE(VFS::SerializeTag(loader, "A", value));
    EXPECT_EQ(value, 1);

    // A missing number element fails and keeps the member.
    Sample kept;
    kept.Count = 4;
    std::istringstream empty("<S/>");
    VFS::LoaderXml emptyLoader(empty, "t.xml");
    emptyLoader.EnterSection("S");
    // Serialize has to stand on the left because it sets countRead. As it returns true in any
    // case, countRead alone decides the outcome.
    EXPECT_FALSE(kept.Serialize(emptyLoader) && kept.countRead);
    EXPECT_EQ(kept.Count, 4);
}

TEST(FieldListTest, ListCounts)
{
    struct Case {
        const char* names;
        std::size_t count;
        bool complete;
    } cases[] = {
        { "<Names size=\"0\"/>", 0, true },
        { "<Names><Name>a</Name><Name>b</Name><Name>c</Name></Names>", 3, true },
        { "<Names size=\"2\"><Name>a</Name><Name>b</Name><Name>c</Name></Names>", 2, true },
        // More announced than the file holds: only what it holds, and the list reports failure.
        { "<Names size=\"3\"><Name>a</Name><Name>b</Name></Names>", 2, false },
        { "<Names size=\"2147483647\"><Name>a</Name><Name>b</Name></Names>", 2, false },
        { "<Names size=\"-4\"><Name>a</Name><Other/><Name>b</Name></Names>", 2, true },
    };
    // A negative size counts as no size: the Name children are counted instead and the Other
    // element between them is left out, which gives 2. An announced size smaller than the content
    // cuts the list off, so 2 of 3 names are read.
    for (const Case& c : cases) {
        std::istringstream in(std::string("<S>") + c.names + "</S>");
        VFS::LoaderXml loader(in, "t.xml");
        loader.EnterSection("S");
        // The old entry must be gone after the load, so the items replace the list instead of
        // being appended.
        std::vector<std::string> names = { "old" };
        EXPECT_EQ(VFS::SerializeStringList(loader, names, "Name", "Names"), c.complete) << c.names;
        ASSERT_EQ(names.size(), c.count) << c.names;
        if (c.count > 0) {
            EXPECT_EQ(names[0], "a");
        }
    }
    // An absent container keeps the list as it was and reports failure.
    std::istringstream in("<S/>");
    VFS::LoaderXml loader(in, "t.xml");
    loader.EnterSection("S");
    // A deque goes through the general list function here, so the container need not be a vector;
    // the item's transfer is passed in as a function.
    std::deque<std::string> kept = { "old" };
    EXPECT_FALSE(VFS::SerializeList(loader, kept, "Name", "Names", VFS::TransferStringItem));
    EXPECT_EQ(kept.size(), 1u);
}

TEST(FieldListTest, ItemForms)
{
    Sample sample;
    sample.Ints = { 4, -1, 6 };
    sample.Names = { "", "b" };
    const std::string xml = Save(sample);
    // An item of -1 equals the default of its attribute, so the element is written without one.
    // The empty element still holds the item's place, and the list loads back as 4, -1, 6.
    EXPECT_NE(xml.find("<Ints size=\"3\">\n        <I int=\"4\" />\n        <I />\n        <I int=\"6\" />"),
        std::string::npos)
        << xml;
    EXPECT_NE(
        xml.find("<Names size=\"2\">\n        <Name></Name>\n        <Name>b</Name>"), std::string::npos)
        << xml;
    const Sample loaded = Load(xml);
    EXPECT_EQ(loaded.Ints, sample.Ints);
    EXPECT_EQ(loaded.Names, sample.Names);

    // Coordinates default to -1 one by one: the first point becomes an empty element, while the
    // second keeps its X of 2 and drops its Y.
    std::vector<VFS::GridPoint> points = { { -1, -1 }, { 2, -1 } };
    auto out = std::make_shared<std::ostringstream>();
    {
        VFS::SaverXml saver("t.xml", out);
        saver.EnterSection("S");
        VFS::SerializePointList(saver, points, "P", "Points");
        saver.LeaveSection();
    }
    EXPECT_NE(out->str().find("<P />\n        <P X=\"2\" />"), std::string::npos) << out->str();
    std::istringstream in(out->str());
    VFS::LoaderXml loader(in, "t.xml");
    loader.EnterSection("S");
    std::vector<VFS::GridPoint> back;
    EXPECT_TRUE(VFS::SerializePointList(loader, back, "P", "Points"));
    EXPECT_EQ(back, points);
}

TEST(FieldListTest, TransientMembersSkippedByArchivesNamedWithQuestionMark)
{
    Sample sample;
    sample.Delay = 2.5f;
    sample.Queue = { "q" };
    const std::string inFile = Save(sample);
    EXPECT_NE(inFile.find("delay=\"2.5\""), std::string::npos);
    EXPECT_NE(inFile.find("<Queue size=\"1\">"), std::string::npos);
    const Sample loaded = Load(inFile);
    EXPECT_EQ(loaded.Delay, 2.5f);
    EXPECT_EQ(loaded.Queue, sample.Queue);

    const std::string skipped = Save(sample, "?");
    EXPECT_EQ(skipped.find("delay"), std::string::npos);
    EXPECT_EQ(skipped.find("Queue"), std::string::npos);
    // The text does contain the delay and the queue, but the loader's name keeps them from being
    // read, so the initial values stay.
    const Sample notLoaded = Load(inFile, "?");
    EXPECT_EQ(notLoaded.Delay, 0.0f);
    EXPECT_TRUE(notLoaded.Queue.empty());

    // Delay and Queue are the only members set in this sample, so its dump must match that of a
    // default one.
    EXPECT_EQ(Dump(sample), Dump(Sample()));
}

struct Named {
    std::string Name;
    std::int32_t Value = 0;
    bool Serialize(VFS::IOArchive& archive)
    {
        // The result is kept and returned at the end so that the value is transferred for an
        // unnamed record too.
        const bool named = archive.SerializeKey("name", Name, "");
        archive.SerializeKey("value", Value, 0);
        return named;
    }
};

TEST(FieldListTest, UnnamedRecordsArePassedOverNotEndingTheList)
{
    TestSupport::ScopedLog log("FieldListTest");
    std::vector<Named> records = { { "a", 1 }, { "", 2 }, { "c", 3 } };
    auto out = std::make_shared<std::ostringstream>();
    {
        VFS::SaverXml saver("profiles/1.xml", out);
        saver.EnterSection("S");
        // The unnamed second record makes the save report failure, but the records after it are
        // still written, as the load below shows.
        EXPECT_FALSE(VFS::SerializeNamedRecordList(saver, records, "R", "Rs"));
        saver.LeaveSection();
    }
    std::istringstream in(out->str());
    VFS::LoaderXml loader(in, "profiles/1.xml");
    loader.EnterSection("S");
    std::vector<Named> back;
    EXPECT_FALSE(VFS::SerializeNamedRecordList(loader, back, "R", "Rs"));
    // The unnamed record keeps its place in the list, so the one after it is still found at index
    // 2 with its own value.
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[2].Name, "c");
    EXPECT_EQ(back[2].Value, 3);
    // The message has to be flushed to the log before its content is searched.
    Debug::FlushLog();
    EXPECT_NE(log.Content().find("\"R\" record without a name is passed over"), std::string::npos);
}

} // namespace
