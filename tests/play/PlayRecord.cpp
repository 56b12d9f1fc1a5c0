#include "PlayRecord.h"

#include <gtest/gtest.h>

namespace PlayTest {

PlayRecord::PlayRecord()
    : mArtefacts(std::filesystem::path(QUORVIN_BINARY_DIR) / "artefacts" / "play"
        / ::testing::UnitTest::GetInstance()->current_test_info()->name())
{
    std::error_code error;
    std::filesystem::remove_all(mArtefacts, error);
    std::filesystem::create_directories(mArtefacts, error);
}

ScreenPicture PlayRecord::Step(const GameOnDesktop& game, const std::string& name)
{
    ScreenPicture screen = game.Screen();
    ++mSteps;
    // Three digits: a whole play-through keeps more than a hundred screens, listed in their order.
    const std::string number = (mSteps < 10 ? "00" : mSteps < 100 ? "0" : "") + std::to_string(mSteps) + "-";
    EXPECT_TRUE(screen.Save((mArtefacts / (number + name + ".png")).string())) << name;
    return screen;
}

} // namespace PlayTest
