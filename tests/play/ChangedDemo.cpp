#include "ChangedDemo.h"

#include "support/ScopedLog.h"
#include "velk/_tesk/vfs/PakBuilder.h"

#include <filesystem>
#include <fstream>

namespace PlayTest {

namespace fs = std::filesystem;

ChangedDemo::ChangedDemo(const std::string& file, const std::string& from, const std::string& to)
{
    const fs::path staged = fs::path(QUORVIN_BINARY_DIR) / "data" / "demo-staged";
    std::error_code error;
    fs::copy(staged, mSources.Path(), fs::copy_options::recursive, error);
    if (!error)
        fs::copy(fs::path(QUORVIN_BINARY_DIR) / "publisher", mGame.Path() / "publisher", error);
    if (error) {
        mError = "the demo cannot be copied: " + error.message();
        return;
    }
    const fs::path edited = mSources.Path() / file;
    std::string text = TestSupport::ReadFile(edited.string());
    const std::size_t at = text.find(from);
    if (at == std::string::npos) {
        mError = "\"" + from + "\" is not in " + file;
        return;
    }
    text.replace(at, from.size(), to);
    std::ofstream(edited, std::ios::binary | std::ios::trunc) << text;

    VFS::PakOptions options;
    options.exclude = { "localized", "main" };
    options.password = TestSupport::ReadFile(QUORVIN_BINARY_DIR "/data/private/pak-password");
    if (options.password.empty()) {
        mError = "no archive password in the build folder";
        return;
    }
    std::string problem;
    if (!VFS::BuildPak(mSources.Str(), (mGame.Path() / "data.pak").string(), options, problem))
        mError = "the changed data.pak cannot be packed: " + problem;
}

} // namespace PlayTest
