#include "game/App/LocalizedDir.h"

#include "support/ScopedLog.h"
#include "support/TempDir.h"
#include "support/WorkingDirectory.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/Debug.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// The language code from the first line of localized/lang.txt: lower-cased, ended by a blank, at
// most 7 characters; "en" when the file is absent or its first line gives no code or one with
// characters that could lead out of the language folders, with a log line naming the file.
TEST(LocalizedDirTest, LanguageFile)
{
    const struct {
        const char* name;
        std::optional<std::string> file; // none: absent
        const char* code;
        bool logged;
    } cases[] = {
        { "upper case", "DE\n", "de", false },
        { "two words", "pt br\nsecond line", "pt", false },
        { "over 7 letters", "abcdefghij", "abcdefg", false },
        { "CRLF line end", "fr\r\n", "fr", false },
        { "region", "pt-BR_x", "pt-br_x", false },
        { "a way out of the folder", "../../x", "en", true },
        { "a folder in the code", "e/n", "en", true },
        { "a drive", "c:", "en", true },
        { "empty first line", "\nde", "en", true },
        { "empty file", "", "en", true },
        { "absent", std::nullopt, "en", true },
    };
    for (const auto& c : cases) {
        TestSupport::ScopedLog log;
        TestSupport::TempDir work;
        if (c.file)
            work.Write("localized/lang.txt", *c.file);
        const TestSupport::WorkingDirectory cwd(work.Str());
        VFS::MP files(false);
        EXPECT_EQ(ReadLanguageCode(), c.code) << c.name;
        EXPECT_EQ(GetLanguageCode(), c.code) << c.name;
        EXPECT_EQ(GetLocalizedDir(), std::string("./localized/") + c.code + "/") << c.name;
        Debug::FlushLog();
        EXPECT_EQ(log.Content().find("localized/lang.txt") != std::string::npos, c.logged) << c.name << "\n"
                                                                                           << log.Content();
    }
    SetLanguageCode("en");
}

} // namespace
