// The main of every test program: the program's log goes into a temporary folder of its own, then
// the tests run.
#include "support/ProgramLog.h"

#include <gtest/gtest.h>

#include <filesystem>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // A death test of the "threadsafe" style runs the program afresh for its child, which ends
    // without returning here.
    const bool deathTestChild = !GTEST_FLAG_GET(internal_run_death_test).empty();
    const TestSupport::ProgramLog log(std::filesystem::path(argv[0]).filename().string(), !deathTestChild);
    return RUN_ALL_TESTS();
}
