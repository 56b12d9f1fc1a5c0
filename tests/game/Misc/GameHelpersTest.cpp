/*
 * Pins down, mostly through tables of input and expected result, how the helpers clamp numbers,
 * parse numbers and lists from text, split and qualify dotted names, and look up colours. Two
 * styles of parsing are kept apart: the list parsers take what they can from an item and count an
 * unreadable one as 0, while the single-value parsers accept the whole text or nothing. Targets
 * are often preloaded with a marker such as -77, 9 or 7, so an unwanted write shows. The colour
 * test alone publishes shared state, which it must withdraw before it ends.
 */
#include "game/Misc/GameHelpers.h"

#include "velk/_tesk/properties/AppProps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// The bounds may come in either order: 5 between 1 and 0 gives 1, just as it would between 0 and
// 1.
TEST(GameHelpersTest, ClampsTakeTheMiddleValueWhateverTheBoundsOrder)
{
    const struct {
        float lo, value, hi, expected;
    } floats[] = {
        { 0, 0.5f, 1, 0.5f },
        { 0, -2, 1, 0 },
        { 0, 2, 1, 1 },
        { 1, 5, 0, 1 },
        { 1, -5, 0, 0 },
        { 1, 0.25f, 0, 0.25f },
    };
    for (const auto& c : floats) {
        EXPECT_EQ(ClampFloat(c.lo, c.value, c.hi), c.expected) << c.lo << " " << c.value << " " << c.hi;
        // Scaling by 4 turns the fractions into distinct whole numbers, so one table serves both
        // clamps: 0.25 between 1 and 0 becomes 1 between 4 and 0. Unscaled, 0.25 and 0.5 would
        // both truncate to 0.
        EXPECT_EQ(
            ClampInt(static_cast<int>(c.lo * 4), static_cast<int>(c.value * 4), static_cast<int>(c.hi * 4)),
            static_cast<int>(c.expected * 4))
            << c.lo << " " << c.value << " " << c.hi;
    }
    EXPECT_EQ(MaxFloat(1, 2), 2);
    EXPECT_EQ(MaxFloat(3, -1), 3);
    // Equal values: the first one, so a negative zero first stays negative.
    EXPECT_TRUE(std::signbit(MaxFloat(-0.0f, 0.0f)));
}

TEST(GameHelpersTest, ParseIntListReadsEachItemFromItsStart)
{
    // Only commas separate items, so "255 128 0 200" is the single item 255. An empty or
    // unreadable item still counts, as 0: "5," gives two items, though "" gives none. Digits are
    // read as decimal, so "0x10" stops at the x and yields 0, and values too large for an int
    // settle at its limits.
    const struct {
        const char* text;
        int maxCount;
        std::vector<int> expected;
    } cases[] = {
        { "1,2,3,4,5", 4, { 1, 2, 3, 4 } },
        { "42", 4, { 42 } },
        { "", 4, {} },
        { "1,2", 0, {} },
        { "1,2", -1, {} },
        { " 7 , x, -3abc,+8", 4, { 7, 0, -3, 8 } },
        { "5,", 4, { 5, 0 } },
        { ",,", 4, { 0, 0, 0 } },
        { "255 128 0 200", 4, { 255 } },
        { "1.9,0x10", 4, { 1, 0 } },
        { "+-4", 4, { 0 } },
        { "99999999999,-99999999999", 2,
            { std::numeric_limits<int>::max(), std::numeric_limits<int>::min() } },
    };
    for (const auto& c : cases) {
        // Six slots leave room past the longest result of four, so the slot just after the last
        // item can be checked for the marker.
        std::vector<int> out(6, -77);
        const int count = ParseIntList(c.text, out.data(), c.maxCount);
        ASSERT_EQ(count, static_cast<int>(c.expected.size())) << '"' << c.text << '"';
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(out[i], c.expected[i]) << '"' << c.text << "\" item " << i;
        }
        EXPECT_EQ(out[c.expected.size()], -77) << '"' << c.text << "\" wrote past its count";
    }
}

TEST(GameHelpersTest, ParseFloatListTakesFractionsAndExponents)
{
    const struct {
        const char* text;
        int maxCount;
        std::vector<float> expected;
    } cases[] = {
        { "30,20,10", 2, { 30, 20 } },
        { "5", 2, { 5 } },
        { " 1.5e2, -.25 ,abc", 4, { 150, -0.25f, 0 } },
        { "2.5x,3", 4, { 2.5f, 3 } },
        { "", 2, {} },
    };
    for (const auto& c : cases) {
        std::vector<float> out(5, -77);
        const int count = ParseFloatList(c.text, out.data(), c.maxCount);
        ASSERT_EQ(count, static_cast<int>(c.expected.size())) << '"' << c.text << '"';
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_FLOAT_EQ(out[i], c.expected[i]) << '"' << c.text << "\" item " << i;
        }
        EXPECT_EQ(out[c.expected.size()], -77) << '"' << c.text << "\" wrote past its count";
    }
}

// Lists of a fixed length count only items that are numbers.
TEST(GameHelpersTest, ListItemsAreNumbersOnlyWhenEachItemIsWhole)
{
    // This check catches what the list parsers would quietly turn into a number: the gap in
    // "1,2,,4" or the tail of "2x". An item must also fit a float, which 1e50 does not.
    const struct {
        const char* text;
        int maxCount;
        bool numbers;
    } cases[] = {
        { "1,2,3,4", 4, true },
        { " 1 , -2.5,+3,4e1 ", 4, true },
        { "1,2,3,4,x", 4, true }, // items past the count are not read
        { "1,2", 4, true }, // short lists are the count's business
        { "a,b,c,d", 4, false },
        { "1,2,,4", 4, false },
        { "1,2x,3", 3, false },
        { "1,inf,3", 3, false },
        { "1e30,1e50", 2, false },
        { "+-1", 1, false },
        { "", 1, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ListItemsAreNumbers(c.text, c.maxCount), c.numbers) << '"' << c.text << '"';
}

TEST(GameHelpersTest, StrictParsesKeepTheDefaultOnAnythingElse)
{
    // Hexadecimal is accepted here (0x1F is 16 + 15 = 31), but a leading space is refused, unlike
    // in the lists.
    EXPECT_EQ(StringToIntDefault("12", 5), 12);
    EXPECT_EQ(StringToIntDefault("0x1F", 5), 31);
    EXPECT_EQ(StringToIntDefault("-3", 5), -3);
    EXPECT_EQ(StringToIntDefault("12a", 5), 5);
    EXPECT_EQ(StringToIntDefault("", 5), 5);
    EXPECT_EQ(StringToIntDefault(" 1", 5), 5);

    const struct {
        const char* text;
        bool parsed;
        float value;
    } floats[] = {
        { "-0.5", true, -0.5f },
        { "40", true, 40 },
        { "1e2", false, 9 },
        { "", false, 9 },
        { "1.2.3", false, 9 },
        { "+1", false, 9 },
    };
    for (const auto& c : floats) {
        // Set afresh for each row, so a value parsed by an earlier row can't be mistaken for an
        // untouched target.
        float out = 9;
        EXPECT_EQ(TryStringToFloat(c.text, out), c.parsed) << '"' << c.text << '"';
        EXPECT_EQ(out, c.value) << '"' << c.text << '"';
    }
}

// The reader's parses leave their target alone unless the whole text is the number; the scope
// helpers split a name at its first dot only.
TEST(GameHelpersTest, TryParsesWriteOnSuccessOnlyAndScopeHelpersCutAtTheFirstDot)
{
    const struct {
        const char* text;
        bool parsed;
        int value;
    } ints[] = {
        { "0x1F", true, 31 },
        { "0X1f", true, 31 },
        { "-12", true, -12 },
        { "1e3", false, 7 },
        { "", false, 7 },
        { "12 ", false, 7 },
    };
    for (const auto& c : ints) {
        int out = 7;
        EXPECT_EQ(TryParseInt(c.text, out), c.parsed) << '"' << c.text << '"';
        EXPECT_EQ(out, c.value) << '"' << c.text << '"';
    }
    float out = 9;
    // Exponents are refused here although ParseFloatList takes them. The failing parse comes
    // first, while the target still holds 9.
    EXPECT_FALSE(TryParseFloat("2.5e1", out));
    EXPECT_EQ(out, 9.0f);
    EXPECT_TRUE(TryParseFloat("-2.5", out));
    EXPECT_EQ(out, -2.5f);

    // A name without a dot comes back whole from both helpers, so equal results don't mean that a
    // scope was given. A dot at either end leaves that side empty.
    const struct {
        const char* name;
        const char* scope;
        const char* local;
    } names[] = {
        { "Study.drawer.key", "Study", "drawer.key" },
        { "drawer", "drawer", "drawer" },
        { ".key", "", "key" },
        { "Study.", "Study", "" },
        { "", "", "" },
    };
    for (const auto& c : names) {
        EXPECT_EQ(GetScopePrefix(c.name), c.scope) << '"' << c.name << '"';
        EXPECT_EQ(StripScopePrefix(c.name), c.local) << '"' << c.name << '"';
    }
}

// Any dot counts as already qualified, even a lone ".", and an empty name stays empty instead of
// becoming "Hall.".
TEST(GameHelpersTest, QualifyNamePrefixesPlainNamesOnly)
{
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        { "door", "Hall.door" },
        { "Attic.door", "Attic.door" },
        { "", "" },
        { "two words", "Hall.two words" },
        { ".", "." },
    };
    for (const auto& c : cases) {
        std::string name = c.name;
        QualifyName(name, "Hall");
        EXPECT_EQ(name, c.expected) << '"' << c.name << '"';
    }
}

TEST(GameHelpersTest, PropColorFromColourOrFourIntegerText)
{
    Velk::AppProps props;
    props.Set("GUI_Stored", Tesk::Color(1, 2, 3, 4));
    props.Set("GUI_Text", std::string("10 20 30 40"));
    props.Set("GUI_Short", std::string("10 20"));
    props.Set("GUI_Int", 7);
    const Tesk::Color fallback(9, 9, 9, 9);
    Tesk::Color out;

    // Must run before SetAppProps: the colour is already stored in props, so getting the fallback
    // shows that the lookup goes through the published set.
    GetPropColor("GUI_Stored", out, fallback);
    EXPECT_EQ(out, fallback) << "no properties published yet";

    SetAppProps(&props);
    // The lower-case "gui_stored" finds "GUI_Stored", so case is ignored. Text with too few
    // numbers, a value of another type and a missing name all end in the fallback.
    const struct {
        const char* name;
        Tesk::Color expected;
    } cases[] = {
        { "gui_stored", Tesk::Color(1, 2, 3, 4) },
        { "GUI_Text", Tesk::Color(10, 20, 30, 40) },
        { "GUI_Short", fallback },
        { "GUI_Int", fallback },
        { "GUI_Absent", fallback },
    };
    for (const auto& c : cases) {
        // No row expects all zeros, so a lookup that left the target unwritten would fail.
        out = Tesk::Color(0, 0, 0, 0);
        GetPropColor(c.name, out, fallback);
        EXPECT_EQ(out, c.expected) << c.name;
    }
    // props is local to this test, so it must be unpublished before it is destroyed. The checks
    // above use EXPECT, which carries on after a failure and still reaches this line.
    SetAppProps(nullptr);
}

} // namespace
