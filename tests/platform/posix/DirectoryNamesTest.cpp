#include "platform/posix/DirectoryNames.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using TestSupport::TempDir;

// Looked up in a directory read afresh and, once it has stood unchanged for a second, in the
// names kept of it: the same answers.
TEST(DirectoryNamesTest, FindsNamesInAnyCaseTheExactOneFirst)
{
    TempDir root;
    root.Write("Pics/Front.PNG", "x");
    root.Write("Pics/back.png", "x");
    root.Write("Pics/Back.png", "x");
    const std::string pics = root.Str() + "/Pics";
    // The temporary folder's first component, looked up in the root in capitals.
    const std::string topName = std::next(root.Path().begin())->string();
    std::string top = topName;
    std::transform(top.begin(), top.end(), top.begin(), [](unsigned char c) { return std::toupper(c); });
    const auto check = [&](const char* when) {
        EXPECT_EQ(Plat::EntryName(pics, "front.png"), "Front.PNG") << when;
        EXPECT_EQ(Plat::EntryName(pics, "Front.PNG"), "Front.PNG") << when;
        EXPECT_EQ(Plat::EntryName(pics, "back.png"), "back.png") << when;
        EXPECT_EQ(Plat::EntryName(pics, "Back.png"), "Back.png") << when;
        EXPECT_EQ(Plat::EntryName(pics, "front_.png"), "") << when;
        EXPECT_EQ(Plat::EntryName(root.Str(), "pics"), "Pics") << when;
        EXPECT_EQ(Plat::EntryName("/", top), topName) << when;
        EXPECT_EQ(Plat::EntryName(root.Str() + "/missing", "front.png"), std::nullopt) << when;
        EXPECT_EQ(Plat::EntryName(pics + "/back.png", "front.png"), std::nullopt) << when;
    };
    check("read afresh");
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    check("first read once settled");
    check("from the names kept");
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
                if (Plat::EntryName(path(dir), "old.txt") != "Old.txt"
                    || Plat::EntryName(path(dir), "new.txt") != "")
                    ++wrong;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong, 0);

    root.Write("added/New.txt", "y");
    EXPECT_EQ(Plat::EntryName(path("added"), "new.txt"), "New.txt");

    fs::remove(root.Path() / "removed/Old.txt");
    EXPECT_EQ(Plat::EntryName(path("removed"), "old.txt"), "");

    fs::rename(root.Path() / "replaced", root.Path() / "gone");
    root.Write("replaced/New.txt", "y");
    EXPECT_EQ(Plat::EntryName(path("replaced"), "old.txt"), "");
    EXPECT_EQ(Plat::EntryName(path("replaced"), "new.txt"), "New.txt");

    // Extracting an archive or copying with its times puts the old modification time back; the
    // change time still moves.
    const fs::file_time_type modified = fs::last_write_time(root.Path() / "retimed");
    root.Write("retimed/New.txt", "y");
    fs::last_write_time(root.Path() / "retimed", modified);
    EXPECT_EQ(Plat::EntryName(path("retimed"), "new.txt"), "New.txt");
}

} // namespace
