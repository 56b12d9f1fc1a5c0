// Sanitizer builds check for leaks when a program ends. A GL device loads the GL driver, which keeps
// memory it never frees and is unloaded again with the device: kept loaded until exit, the driver
// leaves nothing to report, while a block our own code loses still fails the program.
#include "platform/Device.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLeakChecked = true;
#else
constexpr bool kLeakChecked = false;
#endif

// What the game does with its device, then the end of the program (where the leak check runs);
// with plantLeak, first loses a block of 77 bytes.
void OpenAndCloseDeviceThenExit(bool plantLeak)
{
    {
        const std::unique_ptr<Plat::Device> device = Plat::MakeDevice();
        if (!device)
            std::exit(3);
    }
    if (plantLeak) {
        void* volatile lost = std::malloc(77);
        std::memset(lost, 1, 77);
        lost = nullptr;
    }
    std::exit(0);
}

bool ExitedWithAnError(int status)
{
    return WIFEXITED(status) && WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 3;
}

class LoadedLibrariesTest : public testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(LoadedLibrariesTest, ClosedGlDeviceLeavesNoLeak)
{
    EXPECT_EXIT(OpenAndCloseDeviceThenExit(false), testing::ExitedWithCode(0), "");
}

TEST_F(LoadedLibrariesTest, LeakOfOurOwnStillFailsTheProgram)
{
    if (!kLeakChecked)
        GTEST_SKIP() << "this build has no leak checker";
    EXPECT_EXIT(OpenAndCloseDeviceThenExit(true), ExitedWithAnError,
        "SUMMARY: AddressSanitizer: 77 byte\\(s\\) leaked in 1 allocation\\(s\\)");
}

} // namespace
