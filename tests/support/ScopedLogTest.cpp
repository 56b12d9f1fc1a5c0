#include "support/ScopedLog.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>

namespace ScopedLogTest {

// A file read back is read whole up to the bound; a longer one, or one without end, fails the
// test naming it once the bound is read.
TEST(ReadFileTest, ReadsAtMostTheBoundAndFailsBeyondIt)
{
    const TestSupport::TempDir dir;
    const std::string path = dir.Write("save.xml", "<Profile/>\n");
    EXPECT_EQ(TestSupport::ReadFile(path), "<Profile/>\n");
    EXPECT_EQ(TestSupport::ReadFile(path, 1), "Profile/>\n");
    EXPECT_EQ(TestSupport::ReadFile(dir.Str() + "/missing.xml"), "");

    static std::string endless;
    EXPECT_NONFATAL_FAILURE(endless = TestSupport::ReadFile("/dev/zero"),
        "/dev/zero holds more than the 64 MiB a test reads back");
    EXPECT_EQ(endless, "");
}

} // namespace ScopedLogTest
