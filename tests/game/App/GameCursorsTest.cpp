/*
 * Checks the mapping between cursor names, cursor numbers and image ids, and the handing of loaded
 * cursor images to a setter. Names are looked up in both directions, and the images come from a
 * small manifest written for the test.
 */
#include "game/App/GameCursors.h"

#include "support/ResourceFixtures.h"
#include "velk/framework/app/CursorTypes.h"
#include "velk/framework/resources/ResourceManager.h"

#include <gtest/gtest.h>

#include <map>

namespace {

TEST(GameCursorsTest, NamesGiveTheirCursorTypes)
{
    // The "IMAGE_CUSTOM_" prefix is optional and case is ignored. Names outside the game's own
    // set, such as "JUMPS", must give whatever the framework's parser gives, so they are compared
    // with its result and not with a fixed number.
    const struct {
        const char* name;
        int id;
    } cases[] = {
        { "", -1 },
        { "FREE", 12 },
        { "image_custom_jump_up", 19 },
        { "IMAGE_CUSTOM_JUMP_UP", 19 },
        { "Image_Custom_Free", 12 },
        { "jump_right_down", 22 },
        { "JUMP_LEFT_UP", 26 },
        { "DIARY_OBJ_OVER", 29 },
        { "AIM", 30 },
        { "IMAGE_CUSTOM_", Fw::ParseCursorType("IMAGE_CUSTOM_") },
        { "POINTER", Fw::ParseCursorType("POINTER") },
        { "IMAGE_CUSTOM_POINTER", Fw::ParseCursorType("IMAGE_CUSTOM_POINTER") },
        { "JUMPS", Fw::ParseCursorType("JUMPS") },
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetCursorIdByName(c.name), c.id) << '"' << c.name << '"';
    EXPECT_EQ(GetCursorIdByName("POINTER"), 0) << "the framework's names stay the framework's";
}

TEST(GameCursorsTest, EveryTypeHasTheImageOfItsName)
{
    for (int index = kFirstGameCursor; index < kFirstGameCursor + kGameCursorCount; ++index)
        EXPECT_EQ(GetCursorIdByName(GetGameCursorImageId(index)), index);
    EXPECT_EQ(GetGameCursorImageId(11), "");
    EXPECT_EQ(GetGameCursorImageId(31), "");
    // The loop above would also pass if two names were swapped in both directions; a fixed pair
    // ties the numbers to the names.
    EXPECT_EQ(GetGameCursorImageId(27), "IMAGE_CUSTOM_PEN");
}

TEST(GameCursorsTest, OnlyTheImagesThatArePresentAreSet)
{
    TestSupport::ResourceWorkspace work { "GameCursorsTest" };
    work.WritePng("c.png", 2, 2, 0xFFFFFFFF);
    Fw::ResourceManager manager { nullptr };
    ASSERT_TRUE(manager.ParseResourcesFile(work.WriteManifest("m.xml",
        "<Resources id=\"Init\"><Image path=\"c.png\" id=\"IMAGE_CUSTOM_FREE\"/>"
        "<Image path=\"c.png\" id=\"IMAGE_CUSTOM_AIM\"/><Image path=\"c.png\" "
        "id=\"IMAGE_OTHER\"/></Resources>")));
    ASSERT_TRUE(manager.LoadResources("Init")) << manager.GetErrorText();

    // The map tells a type set to null from one never set: at() throws for the latter. IMAGE_OTHER
    // is loaded too but is no cursor, so it must not add an entry.
    std::map<int, Fw::ImagePtr> set;
    SetGameCursorImages([&](int index, const Fw::ImagePtr& image) { set[index] = image; }, manager);

    ASSERT_EQ(set.size(), 6u) << "0..3 cleared, then 12 and 30";
    for (int index = 0; index < 4; ++index)
        EXPECT_EQ(set.at(index), nullptr);
    EXPECT_EQ(set.at(12), manager.GetImage("IMAGE_CUSTOM_FREE"));
    EXPECT_EQ(set.at(30), manager.GetImage("IMAGE_CUSTOM_AIM"));
    EXPECT_FALSE(manager.HadError()) << "a missing cursor image is no error";
}

} // namespace
