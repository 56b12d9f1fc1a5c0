#include "support/ScopedLog.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using TestSupport::TempDir;

// The tool as the build made it (`make test` builds everything before the tests run).
const std::string kMkart = QUORVIN_BINARY_DIR "/tools/mkart/mkart";

// Every file below a folder by its relative path, with its bytes.
std::map<std::string, std::string> FilesBelow(const fs::path& root)
{
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file())
            continue;
        files[fs::relative(entry.path(), root).generic_string()] = TestSupport::ReadFile(entry.path());
    }
    return files;
}

// Runs the tool into out; with a font configuration, the tool sees only the faces it names, and
// what the tool says on its error output goes to errors.
int RunInto(const fs::path& out, const std::string& fontConfig = {}, const std::string& errors = "/dev/null")
{
    const std::string command = (fontConfig.empty() ? "" : "FONTCONFIG_FILE='" + fontConfig + "' ") + "'"
        + kMkart + "' '" + out.string() + "' >/dev/null 2>'" + errors + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The demo's pictures are made at build time: two runs over the same sources must give the same
// bytes, or every build would change the packs (and the golden pictures drawn from them).
TEST(MkartTest, TwoRunsWriteByteIdenticalPictures)
{
    ASSERT_TRUE(fs::exists(kMkart)) << "build the mkart target first: " << kMkart;
    TempDir first;
    TempDir second;
    ASSERT_EQ(RunInto(first.Path()), 0);
    ASSERT_EQ(RunInto(second.Path()), 0);
    const std::map<std::string, std::string> a = FilesBelow(first.Path());
    const std::map<std::string, std::string> b = FilesBelow(second.Path());
    ASSERT_GT(a.size(), 50u) << "the tool wrote too few pictures";
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [name, bytes] : a) {
        const auto other = b.find(name);
        ASSERT_NE(other, b.end()) << name << " is missing from the second run";
        EXPECT_FALSE(bytes.empty()) << name;
        EXPECT_TRUE(bytes == other->second) << name << " differs between two runs";
    }
}

// A face the system lacks must stop the tool with its name: fontconfig would offer another face,
// and the picture would be drawn in it without a word.
TEST(MkartTest, AMissingFaceStopsTheToolNamingIt)
{
    ASSERT_TRUE(fs::exists(kMkart)) << "build the mkart target first: " << kMkart;
    TempDir scratch;
    // Only the upright faces of the system's DejaVu families: the yard's boat has its name in bold italic.
    const fs::path fonts = scratch.Path() / "fonts";
    fs::create_directories(fonts);
    for (const char* face :
        { "DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf" })
        fs::create_symlink(fs::path("/usr/share/fonts/truetype/dejavu") / face, fonts / face);
    const fs::path config = scratch.Path() / "fonts.conf";
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << fonts.string()
                          << "</dir><cachedir>" << (scratch.Path() / "cache").string()
                          << "</cachedir></fontconfig>\n";
    const fs::path errors = scratch.Path() / "errors.txt";

    EXPECT_EQ(RunInto(scratch.Path() / "out", config.string(), errors.string()), 1);
    const std::string said = TestSupport::ReadFile(errors);
    EXPECT_NE(said.find("'DejaVu Serif bold italic' is not installed"), std::string::npos) << said;
}

} // namespace
