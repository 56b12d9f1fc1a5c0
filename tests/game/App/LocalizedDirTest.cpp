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
// most 7 characters; "en" when the file is absent or its first line gives no code, one with
// characters that could lead out of the language folders or one without localized files, with a log
// line naming the file.
TEST(LocalizedDirTest, LanguageFile)
{
    const struct {
        const char* name;
        std::optional<std::string> file; // none: absent
        const char* code;
        bool logged;
        bool hasFiles = true; // the language's folder holds its resource list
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
        { "cut short", "e", "en", true, false },
    };
    for (const auto& c : cases) {
        TestSupport::ScopedLog log;
        TestSupport::TempDir work;
        if (c.file)
            work.Write("localized/lang.txt", *c.file);
        if (c.hasFiles)
            work.Write(std::string("localized/") + c.code + "/properties/resources.xml", "<Resources/>");
        const TestSupport::WorkingDirectory cwd(work.Str());
        // Loose files, as the test has no packs: the language folders are looked for with "./".
        VFS::MP files(true);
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
