/*
 * Checks that FileOpenMe starts xdg-open for web addresses and for regular files inside the game
 * or user-data folder, and refuses other paths. The fixture creates real files and publishes those
 * folders through the log's application paths. Each test then calls FileOpenMe and compares its
 * result with the launches and message boxes recorded by the fakes, or with the log text.
 */
#include "velk/core/FileOpenMe.h"

#include "platform/fake/FakeLauncher.h"
#include "platform/fake/FakeMessageBox.h"
#include "support/ScopedLog.h"
#include "velk/core/Debug.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using Plat::FakeLauncher;
using Plat::FakeMessageBox;
using TestSupport::ScopedLog;
using TestSupport::TempDir;

using Argv = std::vector<std::string>;

// A game folder and a user-data folder (the log's), published as the application paths, and a
// folder outside both.
class FileOpenMeTest : public ::testing::Test {
protected:
    FileOpenMeTest()
    {
        log.Paths().exeDir = game.Str() + "\\";
        log.Paths().resourceDir = game.Str() + "\\";
        // Canonical because the launched argument is the resolved path, and the tests compare it
        // as an exact string.
        gameFile = fs::canonical(game.Write("Docs/Manual.txt", "manual")).string();
        userFile = fs::canonical(log.Dir().Write("Saves/Photo.png", "png")).string();
        secret = outside.Write("secret.txt", "secret");
        fs::create_symlink(secret, game.Path() / "Docs" / "link.txt");
    }

    // Quotes the path as the caller passed it, not the resolved one. The trailing spaces and line
    // breaks count, because one test matches the end of the box text.
    std::string FailureText(const std::string& path, int code)
    {
        return "FileOpenMe( " + path + " ) failed with code = " + std::to_string(code) + "   \n\n";
    }

    TempDir game;
    TempDir outside;
    ScopedLog log;
    FakeMessageBox box;
    std::string gameFile;
    std::string userFile;
    std::string secret;
};

TEST_F(FileOpenMeTest, WhatIsOpenedAndWhatIsRefused)
{
    // The shell characters must arrive unchanged inside a single argument, which shows that the
    // address is not split or rewritten on its way to the opener.
    const std::string url = "http://example.com/a?b=1;rm -rf ~ `x` $(y)";
    const std::string docs = game.Str() + "/Docs";
    // Code 2 goes with missing files and unaccepted addresses, code 5 with paths that exist but
    // are refused. The ".." case climbs from Docs past the game folder into its sibling, so it
    // relies on both temporary folders sharing a parent. Backslashes and wrong letter case still
    // resolve to the name on disk.
    struct Case {
        std::string path;
        Argv launched; // empty: nothing may be started
        int code; // the failure code when nothing is started
    } cases[] = {
        { url, { "xdg-open", url }, 0 },
        { "HTTPS://Example.com/", { "xdg-open", "HTTPS://Example.com/" }, 0 },
        { gameFile, { "xdg-open", gameFile }, 0 },
        { docs + "/../Docs/./Manual.txt", { "xdg-open", gameFile }, 0 },
        { log.Dir().Str() + "\\saves\\PHOTO.png", { "xdg-open", userFile }, 0 },
        { secret, {}, 5 }, // outside the folders
        { docs + "/../../" + fs::path(outside.Str()).filename().string() + "/secret.txt", {},
            5 }, // ".." escapes
        { docs + "/link.txt", {}, 5 }, // a link inside that points outside
        { docs, {}, 5 }, // not a regular file
        { docs + "/Missing.txt", {}, 2 },
        { "ftp://example.com/x", {}, 2 },
        { "file://" + gameFile, {}, 2 },
        { "http://", {}, 2 },
    };
    for (const Case& c : cases) {
        // New fakes for each case, so launches and boxes of earlier cases are not counted.
        FakeLauncher launcher;
        FakeMessageBox answers;
        const bool opened = FileOpenMe(c.path, 0);
        EXPECT_EQ(opened, !c.launched.empty()) << c.path;
        if (c.launched.empty()) {
            EXPECT_TRUE(launcher.Launches().empty()) << c.path;
            const auto boxes = answers.Boxes();
            // Stops the test unless there is exactly one box, since boxes[0] is read next.
            ASSERT_EQ(boxes.size(), 1u) << c.path;
            EXPECT_EQ(boxes[0].caption, "DBG_MSGBOX");
            EXPECT_TRUE(boxes[0].text.ends_with(FailureText(c.path, c.code))) << boxes[0].text;
        } else {
            EXPECT_EQ(launcher.Launches(), std::vector<Argv> { c.launched }) << c.path;
            EXPECT_TRUE(answers.Boxes().empty()) << c.path;
        }
    }
}

TEST_F(FileOpenMeTest, RefusalsAreLogged)
{
    FakeLauncher launcher;
    FileOpenMe(secret, 2);
    FileOpenMe(game.Str() + "/Docs", 2);
    // The log must be flushed before its content is read back.
    Debug::FlushLog();
    EXPECT_EQ(log.Content(),
        "FileOpenMe( " + secret
            + " ) refused: outside the game and user-data folders\n"
              "FileOpenMe( "
            + game.Str() + "/Docs ) refused: not a regular file\n");
}

TEST_F(FileOpenMeTest, Flags)
{
    FakeLauncher launcher;
    // 1: an unreadable path returns false before anything else.
    EXPECT_FALSE(FileOpenMe(game.Str() + "/Docs/Missing.txt", 1));
    EXPECT_FALSE(FileOpenMe("https://example.com/", 1));
    EXPECT_TRUE(box.Boxes().empty());
    EXPECT_TRUE(FileOpenMe(gameFile, 1));
    // 2: a failure answers true and shows nothing; the readable check of 1 still comes first.
    EXPECT_TRUE(FileOpenMe(secret, 2));
    // 3 combines both flags: the secret is readable, so it passes the check of 1, and 2 then turns
    // the refusal into true.
    EXPECT_TRUE(FileOpenMe(secret, 3));
    EXPECT_FALSE(FileOpenMe(game.Str() + "/Docs/Missing.txt", 3));
    EXPECT_TRUE(box.Boxes().empty());
    // The one launch is gameFile; the address under flag 1 started nothing.
    EXPECT_EQ(launcher.Launches().size(), 1u);
}

TEST_F(FileOpenMeTest, OpenerThatCannotStart)
{
    FakeLauncher launcher(false);
    EXPECT_FALSE(FileOpenMe("https://example.com/", 0));
    ASSERT_EQ(box.Boxes().size(), 1u);
    EXPECT_NE(box.Boxes()[0].text.find(FailureText("https://example.com/", 31)), std::string::npos);
    // The failed start is still recorded as an attempt.
    EXPECT_EQ(launcher.Launches().size(), 1u);
}

TEST_F(FileOpenMeTest, WithoutApplicationPathsNoFileIsOpened)
{
    FakeLauncher launcher;
    AppPaths* paths = GetAppPaths();
    SetAppPaths(nullptr);
    // Flag 2 answers true even for a failure, so the empty launch list is what proves the refusal.
    EXPECT_TRUE(FileOpenMe(gameFile, 2));
    EXPECT_TRUE(launcher.Launches().empty());
    EXPECT_TRUE(FileOpenMe("http://example.com/", 0));
    EXPECT_EQ(launcher.Launches().size(), 1u);
    // The paths are shared beyond this test, so the saved pointer is put back.
    SetAppPaths(paths);
}

} // namespace
