/*
 * Remembers the current folder before changing it, so the destructor returns there even if the
 * change failed.
 */
#include "support/WorkingDirectory.h"

#include "platform/NativeFs.h"

#include <gtest/gtest.h>

namespace TestSupport {

WorkingDirectory::WorkingDirectory(const std::string& folder)
    : mPrevious(Plat::GetCwd())
{
    EXPECT_TRUE(Plat::ChDir(folder)) << folder;
}

WorkingDirectory::~WorkingDirectory()
{
    Plat::ChDir(mPrevious);
}

} // namespace TestSupport
