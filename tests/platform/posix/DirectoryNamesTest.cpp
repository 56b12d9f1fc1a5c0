#include "platform/posix/DirectoryNames.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using TestSupport::TempDir;

TEST(DirectoryNamesTest, FindsNamesInAnyCase)
{
    TempDir root;
    root.Write("Pics/Front.PNG", "x");
    const std::string pics = root.Str() + "/Pics";
    EXPECT_EQ(Plat::FindNameNoCase(pics, "front.png"), "Front.PNG");
    EXPECT_EQ(Plat::FindNameNoCase(pics, "FRONT.PNG"), "Front.PNG");
    EXPECT_EQ(Plat::FindNameNoCase(pics, "front_.png"), "");
    EXPECT_EQ(Plat::FindNameNoCase(root.Str(), "pics"), "Pics");
    EXPECT_EQ(Plat::FindNameNoCase(root.Str() + "/missing", "front.png"), "");
}

// Directories that have stood unchanged long enough for their names to be kept, each changed
// after a first lookup in its own way: every change shows at the next lookup.
TEST(DirectoryNamesTest, KeptNamesFollowChangesOfTheDirectory)
{
    TempDir root;
    for (const char* dir : { "added", "removed", "replaced", "retimed" })
        root.Write(std::string(dir) + "/Old.txt", "x");
    const auto path = [&root](const char* dir) { return (root.Path() / dir).string(); };
    // Names of a directory changed less than a second ago are not kept.
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    // Loading threads look names up at the same time.
    std::atomic<int> wrong { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (const char* dir : { "added", "removed", "replaced", "retimed" }) {
                if (Plat::FindNameNoCase(path(dir), "old.txt") != "Old.txt"
                    || !Plat::FindNameNoCase(path(dir), "new.txt").empty())
                    ++wrong;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong, 0);

    root.Write("added/New.txt", "y");
    EXPECT_EQ(Plat::FindNameNoCase(path("added"), "new.txt"), "New.txt");

    fs::remove(root.Path() / "removed/Old.txt");
    EXPECT_EQ(Plat::FindNameNoCase(path("removed"), "old.txt"), "");

    fs::rename(root.Path() / "replaced", root.Path() / "gone");
    root.Write("replaced/New.txt", "y");
    EXPECT_EQ(Plat::FindNameNoCase(path("replaced"), "old.txt"), "");
    EXPECT_EQ(Plat::FindNameNoCase(path("replaced"), "new.txt"), "New.txt");

    // Extracting an archive or copying with its times puts the old modification time back; the
    // change time still moves.
    const fs::file_time_type modified = fs::last_write_time(root.Path() / "retimed");
    root.Write("retimed/New.txt", "y");
    fs::last_write_time(root.Path() / "retimed", modified);
    EXPECT_EQ(Plat::FindNameNoCase(path("retimed"), "new.txt"), "New.txt");
}

} // namespace
