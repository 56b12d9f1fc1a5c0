/*
 * Writes files into a temporary workspace, then checks which one path resolution and image loading
 * pick for the current language: its own folder first, then the plain path, else an empty result.
 */
#include "game/FrontEnd/LocalizedFile.h"

#include "MainMenuWorld.h"
#include "game/App/LocalizedDir.h"

#include <gtest/gtest.h>

namespace {

TEST(LocalizedFileTest, TheLanguageFoldersFileComesFirstThenThePlainOneOnDiskOnly)
{
    MainMenuTest::MainMenuWorld world;
    SetLanguageCode("de");
    // The same name exists in both places, so this pair proves the order of the search.
    world.work.Write("localized/de/publisher/both.xml", "de");
    world.work.Write("publisher/both.xml", "plain");
    world.work.Write("publisher/plain.xml", "plain");
    world.work.Write("localized/en/publisher/english.xml", "en");
    EXPECT_EQ(ResolveLocalizedFile("publisher/both.xml"), "localized/de/publisher/both.xml");
    EXPECT_EQ(ResolveLocalizedFile("publisher/plain.xml"), "./publisher/plain.xml");
    EXPECT_EQ(ResolveLocalizedFile("publisher/english.xml"), "") << "another language's file does not count";
    EXPECT_EQ(ResolveLocalizedFile("publisher/missing.xml"), "");

    // Each picture has its own width, so the width alone tells which file was loaded: 4 is the
    // German logo, 8 would be the plain one.
    world.work.WritePng("localized/de/logo.png", 4, 2, 0xFF0000FFu);
    world.work.WritePng("logo.png", 8, 2, 0xFF00FF00u);
    world.work.WritePng("plain.png", 6, 2, 0xFF00FF00u);
    Fw::ImagePtr localized = LoadLocalizedImage("logo.png");
    ASSERT_TRUE(localized);
    EXPECT_EQ(localized->GetWidth(), 4);
    Fw::ImagePtr plain = LoadLocalizedImage("plain.png");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->GetWidth(), 6);
    EXPECT_FALSE(LoadLocalizedImage("none.png"));
    SetLanguageCode("en");
}

} // namespace
