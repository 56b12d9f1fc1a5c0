/*
 * Checks which web addresses may be opened and which shortcut files lead to a launch. The first
 * test calls the address check alone; the others write files into a temporary game folder, hand
 * their paths to the opener and look at what the fake launcher recorded. The fixture makes the
 * game folder known as the application's own, so a file in the second temporary folder counts as
 * outside.
 */
#include "game/FrontEnd/WebLinkOpener.h"

#include "platform/fake/FakeLauncher.h"
#include "support/ScopedLog.h"
#include "support/TempDir.h"
#include "velk/core/AppPaths.h"
#include "velk/core/Debug.h"

#include <gtest/gtest.h>

namespace {

TEST(WebLinkOpenerTest, OnlyPlainHttpAndHttpsAddressesAreAllowed)
{
    const struct {
        std::string address;
        bool allowed;
    } cases[] = {
        { "https://example.org/", true },
        { "HTTP://example.org/keeper?clock=1", true },
        { "https://", false },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "ftp://example.org/", false },
        { "example.org", false },
        { "https://example.org/a b", false },
        { "https://example.org/\n--help", false },
        { "https://example.org/" + std::string(kMaxWebAddress - 20, 'a'), true },
        { "https://example.org/" + std::string(10000, 'a'), false },
        { "", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsAllowedWebAddress(c.address), c.allowed) << c.address.substr(0, 60);
}

class WebLinkOpenerFiles : public ::testing::Test {
protected:
    WebLinkOpenerFiles()
    {
        paths.exeDir = game.Str() + "/";
        paths.resourceDir = game.Str() + "/";
        SetAppPaths(&paths);
    }
    // The application keeps the pointer to paths, so it is reset before that member is destroyed.
    ~WebLinkOpenerFiles() override { SetAppPaths(nullptr); }

    TestSupport::ScopedLog log;
    TestSupport::TempDir game;
    TestSupport::TempDir elsewhere;
    AppPaths paths;
    Plat::FakeLauncher launcher;
};

TEST_F(WebLinkOpenerFiles, AShortcutInTheGamesFoldersOpensItsAddressAsOneArgument)
{
    // Three decoys precede the right line: a comment, a URL in another section and a spaced
    // lower-case key. The CRLF endings must not end up in the address.
    game.Write("publisher/site.url",
        "; a comment\r\n[Other]\r\nURL=https://wrong.example/\r\n"
        "[InternetShortcut]\r\nIconIndex=0\r\n  url = ignored\r\nURL=https://example.org/clock\r\n");
    EXPECT_TRUE(OpenWebLinkFile(game.Str() + "/publisher/site.url"));
    ASSERT_EQ(launcher.Launches().size(), 1u);
    EXPECT_EQ(launcher.Launches()[0], (std::vector<std::string> { "xdg-open", "https://example.org/clock" }));
}

TEST_F(WebLinkOpenerFiles, EverythingElseIsRefusedAndLogged)
{
    game.Write("publisher/file.url", "[InternetShortcut]\nURL=file:///etc/passwd\n");
    game.Write("publisher/script.url", "[InternetShortcut]\nURL=javascript:alert(1)\n");
    game.Write("publisher/long.url",
        "[InternetShortcut]\nURL=https://example.org/" + std::string(10000, 'a') + "\n");
    game.Write("publisher/empty.url", "[InternetShortcut]\n");
    game.Write("publisher/run.sh", "#!/bin/sh\n");
    game.Write("publisher/page.html", "<html/>");
    elsewhere.Write("away.url", "[InternetShortcut]\nURL=https://example.org/\n");
    game.Write("publisher/ok.url", "[InternetShortcut]\nURL=https://example.org/\n");
    // The path with ".." leads to ok.url, a valid shortcut, and is refused for its form. The last
    // path is a folder.
    const std::string cases[] = {
        game.Str() + "/publisher/file.url",
        game.Str() + "/publisher/script.url",
        game.Str() + "/publisher/long.url",
        game.Str() + "/publisher/empty.url",
        game.Str() + "/publisher/run.sh",
        game.Str() + "/publisher/page.html",
        game.Str() + "/publisher/missing.url",
        elsewhere.Str() + "/away.url",
        game.Str() + "/publisher/../publisher/ok.url",
        game.Str() + "/publisher",
    };
    for (const std::string& path : cases) {
        EXPECT_FALSE(OpenWebLinkFile(path)) << path;
        EXPECT_TRUE(ReadWebLinkTarget(path).empty()) << path;
    }
    EXPECT_TRUE(launcher.Launches().empty());
    // The refusals are looked up in the log's text, so the log is flushed first.
    Debug::FlushLog();
    for (const std::string& path : cases)
        EXPECT_NE(log.Content().find("Web link \"" + path + "\": refused"), std::string::npos) << path;
}

} // namespace
