/*
 * Builds a changed copy of the staged demo in two temporary folders: one holds the unpacked
 * sources, the other the folder the game starts in. Edits and then added files go into the
 * sources, loose files straight into the game folder, and the sources are packed last, so the pack
 * holds every change. A step that finds a problem stores it in mError and returns, leaving the
 * folder unfinished, so Error() has to be checked before Folder() is used.
 */
#include "ChangedDemo.h"

#include "support/ScopedLog.h"
#include "velk/_tesk/vfs/PakBuilder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace PlayTest {

namespace fs = std::filesystem;

ChangedDemo::ChangedDemo(const std::string& file, const std::string& from, const std::string& to)
    : ChangedDemo(std::vector<Edit> { { file, from, to } }, {})
{
}

ChangedDemo::ChangedDemo(const std::vector<Edit>& edits, const std::map<std::string, std::string>& added,
    const std::map<std::string, std::string>& loose)
{
    const fs::path staged = fs::path(QUORVIN_BINARY_DIR) / "data" / "demo-staged";
    std::error_code error;
    fs::copy(staged, mSources.Path(), fs::copy_options::recursive, error);
    // Runs only after a good first copy, since a second call would overwrite the error of the
    // first.
    if (!error)
        fs::copy(fs::path(QUORVIN_BINARY_DIR) / "publisher", mGame.Path() / "publisher", error);
    if (error) {
        mError = "the demo cannot be copied: " + error.message();
        return;
    }
    for (const Edit& edit : edits) {
        const fs::path edited = mSources.Path() / edit.file;
        std::string text = TestSupport::ReadFile(edited.string());
        // Only the first match is replaced, and each edit sees the result of those before it:
        // changing "a" to "b" twice in "a a" gives "b a", then "b b".
        const std::size_t at = text.find(edit.from);
        if (at == std::string::npos) {
            mError = "\"" + edit.from + "\" is not in " + edit.file;
            return;
        }
        text.replace(at, edit.from.size(), edit.to);
        std::ofstream(edited, std::ios::binary | std::ios::trunc) << text;
    }
    for (const auto& [file, content] : added) {
        const fs::path path = mSources.Path() / file;
        // An added file must be new; a change to an existing one has to be an Edit, which checks
        // the old text.
        if (fs::exists(path)) {
            mError = file + " is in the demo already";
            return;
        }
        fs::create_directories(path.parent_path(), error);
        std::ofstream(path, std::ios::binary) << content;
    }
    for (const auto& [file, content] : loose) {
        const fs::path path = mGame.Path() / file;
        fs::create_directories(path.parent_path(), error);
        std::ofstream(path, std::ios::binary) << content;
    }

    VFS::PakOptions options;
    // The localized files go along only when some are new: those the demo has are found in
    // localized.pak first all the same.
    const bool newLocalized = std::any_of(added.begin(), added.end(),
        [](const auto& entry) { return entry.first.rfind("localized/", 0) == 0; });
    options.exclude = { "main" };
    if (!newLocalized)
        options.exclude.push_back("localized");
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
