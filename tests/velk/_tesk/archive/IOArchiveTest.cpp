/*
 * Runs archive routines through a saver and a loader and checks what each answers and what text
 * results. SaveWith hands a routine a SaverXml standing in section "R" and returns the document;
 * LoadWith hands one a LoaderXml standing in the same section. Round-trip tests feed the first
 * result to the second, while the others load a literal document. The same call writes on a saver
 * and reads on a loader, so its value argument is the value to store in one case and the fallback
 * in the other.
 */
#include "velk/_tesk/archive/IOArchive.h"

#include "velk/_tesk/archive/LoaderXml.h"
#include "velk/_tesk/archive/SaverXml.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Runs one routine on a saver inside the section "R" and answers the printed document.
std::string SaveWith(const std::function<void(VFS::IOArchive&)>& routine)
{
    // The test keeps its own share of the stream, so the text can still be read once the saver is
    // gone. The inner block destroys the scope before the saver, and both before the text is
    // taken, so anything they write on the way out is included.
    auto out = std::make_shared<std::ostringstream>();
    {
        VFS::SaverXml saver("t.xml", out, nullptr);
        VFS::SectionScope scope(saver, "R");
        routine(saver);
    }
    return out->str();
}

// Runs one routine on a reader of the document inside its section "R".
void LoadWith(const std::string& xml, const std::function<void(VFS::IOArchive&)>& routine)
{
    std::istringstream in(xml);
    VFS::LoaderXml loader(in, "t.xml");
    VFS::SectionScope scope(loader, "R");
    routine(loader);
}

TEST(IOArchiveTest, FlagsArePresentOrAbsent)
{
    const std::string xml = SaveWith([](VFS::IOArchive& a) {
        EXPECT_TRUE(a.SerializeFlag("on", true));
        EXPECT_FALSE(a.SerializeFlag("off", false));
    });
    // A set flag is an attribute with empty text, and a cleared one leaves no trace, so "off" must
    // not show up here.
    EXPECT_NE(xml.find("<R on=\"\" />"), std::string::npos) << xml;
    LoadWith(xml, [](VFS::IOArchive& a) {
        EXPECT_TRUE(a.SerializeFlag("on", false));
        EXPECT_FALSE(a.SerializeFlag("off", false));
        EXPECT_TRUE(a.SerializeFlag("off", true)); // absent: the value given
    });
    LoadWith("<R a=\"0\" b=\"yes\" />", [](VFS::IOArchive& a) {
        EXPECT_FALSE(a.SerializeFlag("a", true));
        EXPECT_TRUE(a.SerializeFlag("b", false)); // unreadable text counts as true
    });
}

TEST(IOArchiveTest, TriStateWritesNothingForUnspecified)
{
    const std::string xml = SaveWith([](VFS::IOArchive& a) {
        EXPECT_EQ(a.SerializeTriState("zero", 0), 0);
        EXPECT_EQ(a.SerializeTriState("one", 1), 1);
        EXPECT_EQ(a.SerializeTriState("two", 2), 2);
        // 7 is clamped to 2, the unspecified state, so "big" is left out of the document just as
        // "two" is.
        EXPECT_EQ(a.SerializeTriState("big", 7), 2);
    });
    EXPECT_NE(xml.find("<R zero=\"0\" one=\"1\" />"), std::string::npos) << xml;
    LoadWith(xml, [](VFS::IOArchive& a) {
        EXPECT_EQ(a.SerializeTriState("zero", 2), 0);
        EXPECT_EQ(a.SerializeTriState("one", 2), 1);
        EXPECT_EQ(a.SerializeTriState("two", 0), 0); // absent: the value held before
        // Nothing was written for "big", so the held value is used, but clamped first: 5 comes
        // back as 2.
        EXPECT_EQ(a.SerializeTriState("big", 5), 2);
    });
    // An attribute that is present but empty means 1, even though the value held is 0.
    LoadWith("<R empty=\"\" />", [](VFS::IOArchive& a) { EXPECT_EQ(a.SerializeTriState("empty", 0), 1); });
}

TEST(IOArchiveTest, KeysWithDefaultsAndPlainAttributes)
{
    LoadWith("<R n=\"5\" bad=\"x\" s=\"text here\" />", [](VFS::IOArchive& a) {
        int n = 0;
        EXPECT_TRUE(a.SerializeKey("n", n, 9));
        EXPECT_EQ(n, 5);
        int missing = 0;
        EXPECT_FALSE(a.SerializeKey("N", missing, 9)); // attribute names keep their case
        EXPECT_EQ(missing, 9);
        // The result tells that the attribute exists, not that it could be parsed. "x" is no
        // number, so 3 stays and the default 9 is not used.
        int bad = 3;
        EXPECT_TRUE(a.SerializeKey("bad", bad, 9)); // counted, unchanged
        EXPECT_EQ(bad, 3);

        int plain = 4;
        EXPECT_TRUE(a.SerializeAttribInt("n", plain));
        EXPECT_EQ(plain, 5);
        EXPECT_FALSE(a.SerializeAttribInt("none", plain));
        EXPECT_EQ(plain, 5);
        std::string s = "old";
        EXPECT_TRUE(a.SerializeAttribString("s", s));
        EXPECT_EQ(s, "text here");
        EXPECT_FALSE(a.SerializeAttribString("none", s));
        EXPECT_EQ(s, "text here");
    });

    const std::string xml = SaveWith([](VFS::IOArchive& a) {
        // A key equal to its default is skipped when saving and answers false: 9 against 9 writes
        // nothing, 8 against 9 is written. SerializeAttribString takes no default, so even an
        // empty string is written.
        int same = 9;
        int other = 8;
        std::string empty;
        EXPECT_FALSE(a.SerializeKey("same", same, 9));
        EXPECT_TRUE(a.SerializeKey("other", other, 9));
        EXPECT_FALSE(a.SerializeKey("text", empty, std::string()));
        EXPECT_TRUE(a.SerializeAttribString("always", empty));
    });
    EXPECT_NE(xml.find("<R other=\"8\" always=\"\" />"), std::string::npos) << xml;
}

TEST(IOArchiveTest, PointsAndRectanglesRoundTrip)
{
    const std::string xml = SaveWith([](VFS::IOArchive& a) {
        Fw::TPoint<int> point(3, -4);
        Fw::TRect<int> rect(1, 2, 30, 40);
        EXPECT_TRUE(a.SerializeKey("point", point, Fw::TPoint<int>()));
        EXPECT_TRUE(a.SerializeKey("rect", rect, Fw::TRect<int>()));
    });
    LoadWith(xml, [](VFS::IOArchive& a) {
        Fw::TPoint<int> point;
        Fw::TRect<int> rect;
        EXPECT_TRUE(a.SerializeKey("point", point, Fw::TPoint<int>()));
        EXPECT_TRUE(a.SerializeKey("rect", rect, Fw::TRect<int>()));
        EXPECT_EQ(point, Fw::TPoint<int>(3, -4));
        EXPECT_EQ(rect, Fw::TRect<int>(1, 2, 30, 40));
    });
    LoadWith("<R p=\"(5, 6)\" short=\"7\" r=\"1, 2, 3, 4\" />", [](VFS::IOArchive& a) {
        Fw::TPoint<int> point(-1, -1);
        // Attrib must come first, since it places the value stream on the attribute's text.
        // Numbers may stand in parentheses, as here, or bare with commas, as in "r".
        EXPECT_TRUE(a.Attrib("p") && VFS::SerializeValue(a.GetValueStream(), point));
        EXPECT_EQ(point, Fw::TPoint<int>(5, 6));
        Fw::TPoint<int> partial(-1, -1);
        EXPECT_TRUE(a.Attrib("short"));
        EXPECT_FALSE(VFS::SerializeValue(a.GetValueStream(), partial)); // one of two numbers
        // A failed read is not rolled back: the first coordinate is already 7 and the second keeps
        // its -1.
        EXPECT_EQ(partial, Fw::TPoint<int>(7, -1));
        Fw::TRect<int> rect;
        EXPECT_TRUE(a.Attrib("r") && VFS::SerializeValue(a.GetValueStream(), rect));
        EXPECT_EQ(rect, Fw::TRect<int>(1, 2, 3, 4));
    });
}

TEST(IOArchiveTest, SectionScopeLeavesWhatItEntered)
{
    LoadWith("<R><A x=\"1\"/><B><C/></B></R>", [](VFS::IOArchive& a) {
        {
            VFS::SectionScope missing(a, "Missing");
            EXPECT_FALSE(missing.Found());
            EXPECT_TRUE(a.IsSectionMissing());
        }
        // The scope left the missing level: back in R, whose cursor is now at the end.
        EXPECT_TRUE(a.IsSection("r"));
        // Without this the walk below would start at the end of R and find no child.
        EXPECT_TRUE(a.ResetSection());

        VFS::SectionScope here(a);
        EXPECT_TRUE(here.Enter(nullptr)); // stays at the current level
        EXPECT_TRUE(a.IsSection("R"));

        VFS::SectionScope walk(a);
        std::string names;
        // NextChild leaves the current child before it enters the next one, so C, which lies
        // inside B, is not visited. The loop ends on a missing level, which is why Leave is still
        // needed afterwards.
        for (walk.EnterNextChild(); walk; walk.NextChild()) {
            names += a.GetSectionName();
        }
        EXPECT_EQ(names, "AB");
        walk.Leave();
        EXPECT_TRUE(a.IsSection("R"));

        VFS::SectionScope reuse(a);
        // The walk has used up the children of R, so the cursor must go back before B can be
        // found.
        EXPECT_TRUE(a.ResetSection());
        EXPECT_TRUE(reuse.Enter("B"));
        EXPECT_FALSE(reuse.Enter("B")); // leaves B first, then looks for a second B
        reuse.Leave();
        EXPECT_TRUE(a.IsSection("R"));
    });
}

TEST(IOArchiveTest, IsSectionComparesWithoutCaseAndSlashKind)
{
    LoadWith("<R><Dir.Sub/></R>", [](VFS::IOArchive& a) {
        VFS::SectionScope scope(a, "dir.sub");
        EXPECT_TRUE(scope.Found());
        EXPECT_TRUE(a.IsSection("DIR.SUB"));
        EXPECT_FALSE(a.IsSection("Dir"));
        EXPECT_FALSE(a.IsSection(nullptr));
    });
    std::istringstream in("<A/>");
    VFS::LoaderXml loader(in, "p.xml");
    // The document has no such element, yet the missing level keeps the name asked for, and
    // IsSection compares against that name.
    loader.EnterSection("a\\b");
    EXPECT_TRUE(loader.IsSection("A/B"));
}

} // namespace
