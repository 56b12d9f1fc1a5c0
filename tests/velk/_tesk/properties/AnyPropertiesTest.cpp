/*
 * Checks a bag of named values of mixed types that keeps its entries in the order they were first
 * added. Values come in through Set, GetOrAdd and Merge, or from the children of an XML section,
 * where the attribute's name selects the type. They are read back by exact type, with a fallback
 * for entries that are missing or hold another type. The log is captured where the tests need to
 * know whether a value was refused.
 */
#include "velk/_tesk/properties/AnyProperties.h"

#include "support/ScopedLog.h"
#include "velk/_tesk/archive/LoaderXml.h"
#include "velk/core/Debug.h"
#include "velk/core/Geometry.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using Point = Fw::TPoint<int>;
using Rect = Fw::TRect<int>;

std::vector<std::string> Names(const Tesk::AnyProperties& props)
{
    std::vector<std::string> names;
    for (const auto& entry : props) {
        names.push_back(entry.name);
    }
    return names;
}

// Reads the children of the document's <Props> element into props.
void Read(Tesk::AnyProperties& props, const std::string& xml, const std::string& name = "test/props.xml")
{
    std::istringstream input(xml);
    VFS::LoaderXml loader(input, name);
    // A failed ASSERT leaves only this helper, not the test that called it; the caller then goes
    // on with whatever props held before.
    ASSERT_FALSE(loader.HasError()) << loader.GetErrorText();
    // The scope makes Props the loader's current section, and ReadTyped reads the children of that
    // section, so it must stay open during the call.
    VFS::SectionScope section(loader, "Props");
    ASSERT_TRUE(section.Found());
    AnyProps::ReadTyped(props, loader);
}

TEST(AnyPropertiesTest, ReadTypedStoresEachTypeInDocumentOrder)
{
    Tesk::AnyProperties props;
    // The raw string needs its own delimiter because the bracketed point contains a closing
    // bracket followed by a quote, which would end a plain raw string early.
    Read(props, R"xml(<Props>
        <Speed float="1.5"/>
        <Lives int="3"/>
        <Origin point="10 20"/>
        <Area rect="0 0 1024 768"/>
        <Windowed bool="0"/>
        <Caption text="Hello world"/>
        <Motto>Seek and find</Motto>
        <Both int="7" float="2.5"/>
        <Bracketed point="( -4, 5 )"/>
        <Flag bool=""/>
        <Yes bool="true"/>
        <Angle float="90d"/>
        <Empty/>
    </Props>)xml");

    EXPECT_EQ(Names(props),
        (std::vector<std::string> { "Speed", "Lives", "Origin", "Area", "Windowed", "Caption", "Motto",
            "Both", "Bracketed", "Flag", "Yes", "Angle", "Empty" }));
    ASSERT_NE(props.Find<float>("Speed"), nullptr);
    EXPECT_EQ(*props.Find<float>("Speed"), 1.5f);
    EXPECT_EQ(props.Get<int>("Lives", 0), 3);
    EXPECT_EQ(props.Get<Point>("Origin", {}), Point(10, 20));
    EXPECT_EQ(props.Get<Rect>("Area", {}), Rect(0, 0, 1024, 768));
    // The fallback is the opposite of the expected value, so an entry that was missing or had the
    // wrong type would fail the check.
    EXPECT_EQ(props.Get<bool>("Windowed", true), false);
    EXPECT_EQ(props.Get<std::string>("Caption", ""), "Hello world");
    EXPECT_EQ(props.Get<std::string>("Motto", ""), "Seek and find");
    EXPECT_EQ(props.Get<float>("Both", 0), 2.5f) << "float decides before int";
    EXPECT_EQ(props.Find<int>("Both"), nullptr);
    EXPECT_EQ(props.Get<Point>("Bracketed", {}), Point(-4, 5));
    EXPECT_EQ(props.Get<bool>("Flag", false), true) << "an empty bool is true";
    EXPECT_EQ(props.Get<bool>("Yes", false), true);
    EXPECT_NEAR(props.Get<float>("Angle", 0), 1.5707963f, 1e-6f) << "degrees become radians";
    // An element with neither a typed attribute nor text is still stored, as an empty string, so
    // the fallback is not used.
    EXPECT_EQ(props.Get<std::string>("Empty", "unset"), "");
}

TEST(AnyPropertiesTest, RepeatedNameKeepsFirstPositionWithLastValueAndType)
{
    Tesk::AnyProperties props;
    props.Set("Volume", 0.5f);
    Read(props, R"(<Props>
        <A int="1"/>
        <volume int="80"/>
        <B int="2"/>
        <A text="again"/>
    </Props>)");

    // The document's lower-case volume finds the entry set in code. That entry keeps its place and
    // spelling but takes the new value and its type, here going from the float 0.5 to the int 80.
    EXPECT_EQ(Names(props), (std::vector<std::string> { "Volume", "A", "B" }));
    EXPECT_EQ(props.Get<int>("Volume", -1), 80);
    EXPECT_EQ(props.Get<float>("Volume", -1), -1) << "an int is not found as a float";
    EXPECT_EQ(props.Get<std::string>("A", ""), "again");
    EXPECT_EQ(props.Find<int>("A"), nullptr);
}

TEST(AnyPropertiesTest, ValuesThatDoNotParseAreSkippedAndLogged)
{
    TestSupport::ScopedLog log("AnyPropertiesTest");
    // Each case pairs an element with text the log must contain. An empty int is refused, although
    // an empty bool counts as true. A bool must match as a whole, so "1x" is refused where a
    // number would be read up to the first letter.
    struct Case {
        const char* element;
        const char* logged;
    } cases[] = {
        { R"(<F float="fast"/>)", R"(<Props>/<F>: float value "fast" does not parse; skipped)" },
        { R"(<F float="1e9"/>)", R"(<Props>/<F>: float value "1e9" does not parse; skipped)" },
        { R"(<F float="inf"/>)", R"(<F>: float value "inf")" },
        { R"(<I int="x12"/>)", R"(<Props>/<I>: int value "x12" does not parse; skipped)" },
        { R"(<I int=""/>)", R"(<I>: int value "")" },
        { R"(<I int="99999999999"/>)", R"(<I>: int value "99999999999")" },
        { R"(<P point="10"/>)", R"(<P>: point value "10")" },
        { R"(<R rect="1 2 3"/>)", R"(<R>: rect value "1 2 3")" },
        { R"(<B bool="yes"/>)", R"(<B>: bool value "yes")" },
        { R"(<B bool="-1"/>)", R"(<B>: bool value "-1")" },
        { R"(<B bool="1x"/>)", R"(<B>: bool value "1x")" },
    };
    for (const Case& c : cases) {
        Tesk::AnyProperties props;
        // All five names start out as strings, so a refused value that still cleared or retyped
        // its entry would be noticed.
        props.Set("F", std::string("old"));
        props.Set("I", std::string("old"));
        props.Set("P", std::string("old"));
        props.Set("R", std::string("old"));
        props.Set("B", std::string("old"));
        // The log grows through all the cases, so its length is noted first and only the text
        // added by this case is searched.
        const std::size_t before = log.Content().size();
        Read(props, std::string("<Props>") + c.element + R"(<After int="1"/></Props>)", "data/bad.xml");
        // Messages may still be waiting to be written, so the log is flushed before it is read.
        Debug::FlushLog();
        const std::string logged = log.Content().substr(before);

        for (const char* name : { "F", "I", "P", "R", "B" }) {
            EXPECT_EQ(props.Get<std::string>(name, ""), "old")
                << c.element << " must leave " << name << " as it was";
        }
        EXPECT_EQ(props.Get<int>("After", 0), 1) << c.element << ": reading goes on";
        EXPECT_NE(logged.find("XML file \"data/bad.xml\""), std::string::npos) << logged;
        EXPECT_NE(logged.find(c.logged), std::string::npos) << logged;
    }
}

TEST(AnyPropertiesTest, NumbersTakeTheReadableStartOfTheirText)
{
    TestSupport::ScopedLog log("AnyPropertiesTest");
    Tesk::AnyProperties props;
    Read(props, R"(<Props>
        <Half float="0.5f"/>
        <Lives int="1.5"/>
        <Count int="12abc"/>
        <Origin point="10 20 30"/>
        <Area rect="(1, 2, 3, 4) 5"/>
    </Props>)");
    EXPECT_EQ(props.Get<float>("Half", -1), 0.5f);
    // Reading stops at the first character that does not fit, so 1.5 gives the int 1. In the same
    // way surplus numbers are ignored, so a point takes two of three, whereas too few numbers make
    // the value fail.
    EXPECT_EQ(props.Get<int>("Lives", -1), 1);
    EXPECT_EQ(props.Get<int>("Count", -1), 12);
    EXPECT_EQ(props.Get<Point>("Origin", {}), Point(10, 20));
    EXPECT_EQ(props.Get<Rect>("Area", {}), Rect(1, 2, 3, 4));
    Debug::FlushLog();
    EXPECT_EQ(log.Content().find("does not parse"), std::string::npos) << log.Content();
}

TEST(AnyPropertiesTest, NamesIgnoreAsciiCaseButNotSlashes)
{
    Tesk::AnyProperties props;
    props.Set("Render.MaxFPS", 100);
    props.Set("dir/name", 1);
    props.Set("dir\\name", 2);

    EXPECT_EQ(props.Get<int>("RENDER.maxfps", 0), 100);
    // The two slashes are kept apart, so these are two entries; treating names like file paths
    // would merge them.
    EXPECT_EQ(props.Get<int>("dir/name", 0), 1);
    EXPECT_EQ(props.Get<int>("DIR\\NAME", 0), 2);
    EXPECT_EQ(Names(props), (std::vector<std::string> { "Render.MaxFPS", "dir/name", "dir\\name" }));
    // Find without a type returns an iterator, which is end() for an unknown name; the typed form
    // returns a null pointer instead.
    EXPECT_EQ(props.Find("Missing"), props.end());
    EXPECT_EQ(props.Get<int>("Missing", 7), 7);
}

TEST(AnyPropertiesTest, SetReplacesValueAndTypeAndGetOrAddAppendsEmpty)
{
    Tesk::AnyProperties props;
    // Values are matched by exact type, so a literal kept as a character pointer would not be
    // found as a std::string.
    props.Set("Title", "literal");
    EXPECT_EQ(props.Get<std::string>("Title", ""), "literal") << "a literal is stored as std::string";
    props.Set("title", true);
    EXPECT_EQ(props.Find<std::string>("Title"), nullptr);
    EXPECT_EQ(props.Get<bool>("Title", false), true);
    props.Set("Area", Rect(1, 2, 3, 4));
    ASSERT_NE(props.Find<Rect>("Area"), nullptr);
    // The typed Find points at the stored value itself, so the width changes inside the bag
    // without another Set.
    props.Find<Rect>("Area")->mWidth = 30;
    EXPECT_EQ(props.Get<Rect>("Area", {}), Rect(1, 2, 30, 4));

    boost::any& slot = props.GetOrAdd("New");
    EXPECT_TRUE(slot.empty());
    // Comparing addresses shows that the second call, in other letter case, returns the same slot
    // and adds no new one.
    EXPECT_EQ(&props.GetOrAdd("NEW"), &slot);
    EXPECT_EQ(Names(props), (std::vector<std::string> { "Title", "Area", "New" }));
}

TEST(AnyPropertiesTest, MergeAppendsMissingEntriesInTheirOrder)
{
    Tesk::AnyProperties base;
    base.Set("A", 1);
    base.Set("B", 2);
    base.Set("C", 3);
    Tesk::AnyProperties derived;
    derived.Set("b", 9);

    derived.Merge(base);
    // An entry already present wins over the merged one, so b keeps its 9, its spelling and its
    // first place; A and C follow in the order they have in base.
    EXPECT_EQ(Names(derived), (std::vector<std::string> { "b", "A", "C" }));
    EXPECT_EQ(derived.Get<int>("B", 0), 9);
    EXPECT_EQ(derived.Get<int>("A", 0), 1);
    // Merging a bag into itself finds each name already present, so nothing is added and the loop
    // over the entries is not disturbed.
    derived.Merge(derived);
    EXPECT_EQ(Names(derived), (std::vector<std::string> { "b", "A", "C" }));

    // Copies own their values: changing one bag leaves the other.
    Tesk::AnyProperties copy(derived);
    copy.Set("A", 100);
    EXPECT_EQ(derived.Get<int>("A", 0), 1);
    // Assignment replaces the whole contents, unlike Merge, so the entry b is gone and the order
    // is that of base.
    copy = base;
    EXPECT_EQ(Names(copy), (std::vector<std::string> { "A", "B", "C" }));
    copy.Clear();
    EXPECT_TRUE(copy.IsEmpty());
    EXPECT_EQ(base.Get<int>("C", 0), 3);
}

} // namespace
