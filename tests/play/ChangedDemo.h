#pragma once

// The demo game as a content author changes it: the staged demo with one of its files edited,
// packed again into a data.pak of its own with the build's archive password, in a folder from which
// the game is started. The game takes that data.pak before the one beside its executable; its other
// packs come from beside the executable, the publisher's links from the folder.
#include "support/TempDir.h"

#include <string>

namespace PlayTest {

class ChangedDemo {
public:
    // In the staged file (a path below the data root), the text `from` becomes `to`.
    ChangedDemo(const std::string& file, const std::string& from, const std::string& to);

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
