#include "game/PhotoAlbum/PhotoFiles.h"

#include "game/App/GameApp.h"
#include "game/Hints/OverlayFixtures.h"
#include "game/PhotoAlbum/PhotoSettings.h"
#include "platform/fake/FakeMessageBox.h"
#include "support/ScopedLog.h"
#include "velk/core/PathUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The photo files as plain text: the thumbnail of the photo marked m holds "t<m>", the photo "p<m>".
class PhotoFilesTest : public ::testing::Test {
protected:
    std::string Folder() const { return space.work.Folder() + "7/"; }
    void WritePhoto(const PhotoSettings& settings, int n, int mark) const
    {
        fs::create_directories(settings.ThumbFolder());
        std::ofstream(settings.ThumbPath(n)) << "t" << mark;
        std::ofstream(settings.PhotoPath(n)) << "p" << mark;
    }
    static std::string Content(const std::string& path) { return TestSupport::ReadFile(path); }
    // The marks of the whole photos from number 1 up to the first number without both files; a
    // thumbnail and photo of different marks give -1.
    static std::vector<int> Marks(const PhotoSettings& settings)
    {
        std::vector<int> marks;
        for (int n = 1; fs::exists(settings.ThumbPath(n)) && fs::exists(settings.PhotoPath(n)); ++n) {
            const std::string thumb = Content(settings.ThumbPath(n));
            const std::string photo = Content(settings.PhotoPath(n));
            marks.push_back(thumb.substr(1) == photo.substr(1) ? std::stoi(photo.substr(1)) : -1);
        }
        return marks;
    }
    // Every file left in the photo folder and its thumbnail folder, but the photos 1 to 9.
    std::vector<std::string> Leftovers() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(Folder())) {
            const std::string name = entry.path().filename().string();
            if (entry.is_regular_file() && !(name.size() == 11 && name.starts_with("photo_")))
                names.push_back(name);
        }
        return names;
    }

    OverlayFixtures::Workspace space;
    Plat::FakeMessageBox boxes;
    GameApp app;
};

TEST_F(PhotoFilesTest, ADeleteCutShortAtAnyStepIsFinishedOrUndoneWhenTheFolderIsOpenedAgain)
{
    // The steps of deleting photo 2 of five, in the order the delete takes them.
    const auto rename
        = [](const std::string& from, const std::string& to) { return [from, to] { fs::rename(from, to); }; };
    const auto remove = [](const std::string& path) { return [path] { fs::remove(path); }; };
    const PhotoSettings paths(Folder());
    std::vector<std::function<void()>> steps {
        rename(paths.ThumbPath(2), paths.ThumbPath(2) + ".deleted"),
        rename(paths.PhotoPath(2), paths.PhotoPath(2) + ".deleted"),
    };
    for (int k = 3; k <= 5; ++k) {
        steps.push_back(rename(paths.ThumbPath(k), paths.ThumbPath(k - 1)));
        steps.push_back(rename(paths.PhotoPath(k), paths.PhotoPath(k - 1)));
    }
    steps.push_back(remove(paths.ThumbPath(2) + ".deleted"));
    steps.push_back(remove(paths.PhotoPath(2) + ".deleted"));

    for (std::size_t done = 1; done < steps.size(); ++done) {
        SCOPED_TRACE("killed after step " + std::to_string(done));
        fs::remove_all(Folder());
        for (int n = 1; n <= 5; ++n)
            WritePhoto(paths, n, 10 * n);
        for (std::size_t step = 0; step < done; ++step)
            steps[step]();
        const PhotoSettings reopened(Folder());
        const std::vector<int> expected
            = done == 1 ? std::vector<int> { 10, 20, 30, 40, 50 } : std::vector<int> { 10, 30, 40, 50 };
        EXPECT_EQ(Marks(reopened), expected);
        EXPECT_FALSE(fs::exists(reopened.ThumbPath(int(expected.size()) + 1)));
        EXPECT_FALSE(fs::exists(reopened.PhotoPath(int(expected.size()) + 1)));
        EXPECT_EQ(Leftovers(), std::vector<std::string> {});
    }
}

TEST_F(PhotoFilesTest, ADeleteCutShortPastAGapFillsNoNumberTwice)
{
    const PhotoSettings paths(Folder());
    for (const int n : { 1, 2, 4, 5 })
        WritePhoto(paths, n, 10 * n);
    // Photo 1 deleted; photo 2 moved to 1; photo 4 was moving to 2 when the game was killed.
    fs::rename(paths.ThumbPath(1), paths.ThumbPath(1) + ".deleted");
    fs::rename(paths.PhotoPath(1), paths.PhotoPath(1) + ".deleted");
    fs::rename(paths.ThumbPath(2), paths.ThumbPath(1));
    fs::rename(paths.PhotoPath(2), paths.PhotoPath(1));
    fs::rename(paths.ThumbPath(4), paths.ThumbPath(2));
    const PhotoSettings reopened(Folder());
    EXPECT_EQ(Marks(reopened), (std::vector<int> { 20, 40, 50 }));
    EXPECT_EQ(Leftovers(), std::vector<std::string> {});
    EXPECT_NE(space.Log().find("The deletion of photo 1 was cut short; it is finished"), std::string::npos);
}

TEST_F(PhotoFilesTest, UnfinishedPhotoWritesAreRemovedWhenTheFolderIsOpened)
{
    const PhotoSettings paths(Folder());
    WritePhoto(paths, 1, 10);
    std::ofstream(paths.PhotoPath(2) + ".part") << "half";
    std::ofstream(paths.ThumbPath(2) + ".part") << "half";
    std::ofstream(Folder() + "notes.part") << "the player's own";
    // The player's folder as the profiles give it: the user-data folder in the file system's form.
    const PhotoSettings reopened(VFS::Normalize(space.work.Folder(), "") + "7/");
    EXPECT_EQ(Marks(paths), std::vector<int> { 10 });
    EXPECT_EQ(Leftovers(), std::vector<std::string> { "notes.part" });
    // The log spells the path as the player's system does.
    const std::string log = space.Log();
    EXPECT_NE(
        log.find("The unfinished photo file " + Folder() + "photo_2.png.part is removed"), std::string::npos)
        << log;
    EXPECT_NE(log.find("The unfinished photo file " + Folder() + "thumbs/photo_2.png.part is removed"),
        std::string::npos)
        << log;
}

} // namespace
