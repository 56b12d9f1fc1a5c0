/*
 * Checks how a cursor's name or number becomes a type index, and which system shape the default
 * table holds for each type. ParseCursorType ignores case and gives -1 for text it doesn't know.
 */
#include "velk/framework/app/CursorTypes.h"

#include <gtest/gtest.h>

namespace {

TEST(CursorTypesTest, ParseCursorType)
{
    const struct {
        const char* text;
        int type;
    } cases[] = {
        { "custom3", 15 },
        { "Hand", 1 },
        { "7", 7 },
        { "", -1 },
        { "arrow", -1 },
        { "POINTER", 0 },
        { "circle_slash", 4 },
        { "NONE", 11 },
        { "CUSTOM", 12 },
        { "Custom19", 31 },
        { "custom20", -1 }, // past the last type
        { "custom-1", -1 },
        { "32", -1 },
        { "7x", -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Fw::ParseCursorType(c.text), c.type) << '"' << c.text << '"';
}

TEST(CursorTypesTest, TableHoldsTheSystemShapes)
{
    const Fw::CursorTable table = Fw::MakeCursorTable();
    EXPECT_EQ(table[0].shape, Plat::CursorShape::Arrow);
    EXPECT_EQ(table[1].shape, Plat::CursorShape::Hand);
    EXPECT_EQ(table[2].shape, Plat::CursorShape::Drag);
    EXPECT_EQ(table[10].shape, Plat::CursorShape::Wait);
    for (int type = 11; type < Fw::kCursorTypes; ++type)
        EXPECT_EQ(table[std::size_t(type)].shape, Plat::CursorShape::None) << type;
    // The table has one entry more than there are types, and this extra one holds the arrow.
    EXPECT_EQ(table[Fw::kCursorTypes].shape, Plat::CursorShape::Arrow);
    for (const Fw::CursorEntry& entry : table)
        EXPECT_EQ(entry.picture, Plat::kNoCursorPicture);
}

} // namespace
