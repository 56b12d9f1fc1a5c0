#pragma once

// The demo game as a content author changes it: the staged demo with some of its files edited and
// new files added, packed again into a data.pak of its own with the build's archive password, in a
// folder from which the game is started. The game takes that data.pak before the one beside its
// executable; its other packs come from beside the executable, the publisher's links from the
// folder. localized.pak is searched first: a localized file that the demo has already cannot be
// changed this way, but one it lacks is found in the changed data.pak.
#include "support/TempDir.h"

#include <map>
#include <string>
#include <vector>

namespace PlayTest {

class ChangedDemo {
public:
    // In a staged file (a path below the data root), the text `from` becomes `to`.
    struct Edit {
        std::string file;
        std::string from;
        std::string to;
    };

    ChangedDemo(const std::string& file, const std::string& from, const std::string& to);
    // The edits, each in its file, the new files of the pack (path below the data root -> content)
    // and loose files beside it in the folder (path below the folder -> content), which a game
    // started with the folder as its resource folder ("-ard=cwd") reads where the content names a
    // file of its resource folder.
    ChangedDemo(const std::vector<Edit>& edits, const std::map<std::string, std::string>& added,
        const std::map<std::string, std::string>& loose = {});

    // The folder to start the game in.
    std::string Folder() const { return mGame.Str(); }
    // Empty when the changed game was made; else what went wrong.
    const std::string& Error() const { return mError; }

private:
    TestSupport::TempDir mSources;
    TestSupport::TempDir mGame;
    std::string mError;
};

} // namespace PlayTest
