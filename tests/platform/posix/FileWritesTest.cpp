#include "platform/FileWrites.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// The test program is linked with fdatasync and fsync wrapped (tests/CMakeLists.txt): every call
// the program makes to them reaches these functions first, which write down what the descriptor
// names and then make the system's call, or fail as a test asks.
namespace FileWritesTest {

struct SystemFlushes {
    std::vector<std::string> dataSyncs; // what fdatasync was called on, by path
    std::vector<std::string> syncs; // what fsync was called on, by path
    int failWith = 0; // the errno of a failure in place of the system's call; 0: the call is made
};

SystemFlushes gFlushes;

std::string NameOfDescriptor(int file)
{
    std::error_code error;
    const std::filesystem::path name
        = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(file), error);
    return error ? "<descriptor " + std::to_string(file) + ">" : name.string();
}

} // namespace FileWritesTest

extern "C" {
// The linker's names for the system's own functions and for the ones that stand before them.
// NOLINTBEGIN(bugprone-reserved-identifier)
int __real_fdatasync(int file);
int __real_fsync(int file);

int __wrap_fdatasync(int file)
{
    FileWritesTest::gFlushes.dataSyncs.push_back(FileWritesTest::NameOfDescriptor(file));
    if (FileWritesTest::gFlushes.failWith != 0) {
        errno = FileWritesTest::gFlushes.failWith;
        return -1;
    }
    return __real_fdatasync(file);
}

int __wrap_fsync(int file)
{
    FileWritesTest::gFlushes.syncs.push_back(FileWritesTest::NameOfDescriptor(file));
    if (FileWritesTest::gFlushes.failWith != 0) {
        errno = FileWritesTest::gFlushes.failWith;
        return -1;
    }
    return __real_fsync(file);
}
// NOLINTEND(bugprone-reserved-identifier)
}

namespace FileWritesTest {

using Paths = std::vector<std::string>;

class SystemFileWritesTest : public ::testing::Test {
protected:
    void SetUp() override { gFlushes = {}; }

    TestSupport::TempDir dir;
    Plat::FileWrites& system = Plat::SystemFileWrites();
};

// A file's bytes reach the disk through fdatasync on that file, and a folder's names through fsync
// on that folder: each call is made once, on what it names, and its answer is passed on.
TEST_F(SystemFileWritesTest, TheFlushesAreTheSystemsCallsOnTheFileAndTheFolder)
{
    const std::string path = dir.Str() + "/0.xml.tmp";
    const int file = system.Create(path);
    ASSERT_GE(file, 0) << path;
    ASSERT_TRUE(system.Write(file, "saved", 5));
    EXPECT_TRUE(system.FlushFile(file));
    EXPECT_TRUE(system.Close(file));
    EXPECT_EQ(gFlushes.dataSyncs, Paths { path });

    EXPECT_TRUE(system.FlushFolder(dir.Str()));
    EXPECT_EQ(gFlushes.syncs, Paths { dir.Str() });
    EXPECT_EQ(gFlushes.dataSyncs, Paths { path }) << "the folder is flushed with fsync alone";
}

// What the system answers decides: a file system that cannot flush (EINVAL) leaves nothing more to
// do, any other error is a failure with errno telling why.
TEST_F(SystemFileWritesTest, TheSystemsAnswerIsTheFlushsAnswer)
{
    const struct {
        int failWith;
        bool flushed;
    } cases[] = { { 0, true }, { EINVAL, true }, { EIO, false }, { ENOSPC, false } };
    for (const auto& c : cases) {
        const std::string name = c.failWith == 0 ? "none" : std::generic_category().message(c.failWith);
        const int file = system.Create(dir.Str() + "/save");
        ASSERT_GE(file, 0);
        gFlushes = {};
        gFlushes.failWith = c.failWith;
        errno = 0;
        EXPECT_EQ(system.FlushFile(file), c.flushed) << name;
        if (!c.flushed) {
            EXPECT_EQ(errno, c.failWith) << name;
        }
        errno = 0;
        EXPECT_EQ(system.FlushFolder(dir.Str()), c.flushed) << name;
        if (!c.flushed) {
            EXPECT_EQ(errno, c.failWith) << name;
        }
        gFlushes.failWith = 0;
        EXPECT_TRUE(system.Close(file));
        EXPECT_EQ(gFlushes.dataSyncs.size(), 1u) << name;
        EXPECT_EQ(gFlushes.syncs, Paths { dir.Str() }) << name;
    }
}

// A folder that cannot be opened is not flushed: a failure, naming why.
TEST_F(SystemFileWritesTest, AMissingFolderIsAFailure)
{
    errno = 0;
    EXPECT_FALSE(system.FlushFolder(dir.Str() + "/missing"));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_TRUE(gFlushes.syncs.empty());
}

} // namespace FileWritesTest
