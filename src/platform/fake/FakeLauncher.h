#pragma once

#include "platform/ShellOpen.h"

#include <mutex>
#include <string>
#include <vector>

namespace Plat {

// A program launcher that starts nothing: it records each argument vector it is given and
// answers the result the test set. Installs itself for its lifetime.
class FakeLauncher final : public ProgramLauncher {
public:
    explicit FakeLauncher(bool succeed = true)
        : mSucceed(succeed)
    {
        SetProgramLauncher(this);
    }
    ~FakeLauncher() override { SetProgramLauncher(nullptr); }
    FakeLauncher(const FakeLauncher&) = delete;
    FakeLauncher& operator=(const FakeLauncher&) = delete;

    bool Launch(const std::vector<std::string>& argv) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mLaunches.push_back(argv);
        return mSucceed;
    }

    std::vector<std::vector<std::string>> Launches() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mLaunches;
    }

private:
    mutable std::mutex mMutex;
    bool mSucceed;
    std::vector<std::vector<std::string>> mLaunches;
};

} // namespace Plat
