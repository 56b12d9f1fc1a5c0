#include "platform/MessageBox.h"

#include "platform/WindowSystem.h"
#include "platform/fake/FakeMessageBox.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <optional>

namespace {

using Plat::MsgButtons;

// Runs with the given environment; the previous values are put back afterwards.
class MessageBoxPolicyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : kNames)
            mSaved.push_back(
                std::getenv(name) ? std::optional<std::string>(std::getenv(name)) : std::nullopt);
    }
    void TearDown() override
    {
        for (size_t i = 0; i < std::size(kNames); ++i) {
            if (mSaved[i])
                setenv(kNames[i], mSaved[i]->c_str(), 1);
            else
                unsetenv(kNames[i]);
        }
    }
    static void Set(const char* name, const char* value)
    {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }

    static constexpr const char* kNames[]
        = { "QUORVIN_MSGBOX", "DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER" };
    std::vector<std::optional<std::string>> mSaved;
};

TEST_F(MessageBoxPolicyTest, UnseenBoxesAnswerWhatThePolicyNames)
{
    struct Case {
        const char* policy;
        MsgButtons buttons;
        int answer;
    } cases[] = {
        { "ok", MsgButtons::Ok, Plat::kMsgOk },
        { "OK", MsgButtons::OkCancel, Plat::kMsgOk },
        { "cancel", MsgButtons::OkCancel, Plat::kMsgCancel },
        { "abort", MsgButtons::AbortRetryIgnore, Plat::kMsgAbort },
        { "Retry", MsgButtons::AbortRetryIgnore, Plat::kMsgRetry },
        { "ignore", MsgButtons::AbortRetryIgnore, Plat::kMsgIgnore },
        // An answer the box does not offer, or no answer at all, gives the box's default.
        { "ok", MsgButtons::AbortRetryIgnore, Plat::kMsgIgnore },
        { "abort", MsgButtons::Ok, Plat::kMsgOk },
        { "cancel", MsgButtons::Ok, Plat::kMsgOk },
        { "sometimes", MsgButtons::OkCancel, Plat::kMsgOk },
        { "sometimes", MsgButtons::AbortRetryIgnore, Plat::kMsgIgnore },
    };
    // A display is there, but the policy keeps the box from being shown.
    Set("DISPLAY", ":0");
    Set("SDL_VIDEODRIVER", nullptr);
    for (const Case& c : cases) {
        Set("QUORVIN_MSGBOX", c.policy);
        EXPECT_EQ(Plat::ShowMessageBox("text", "caption", c.buttons), c.answer)
            << c.policy << " " << static_cast<int>(c.buttons);
    }
}

TEST_F(MessageBoxPolicyTest, WithoutADisplayTheDefaultIsAnswered)
{
    Set("QUORVIN_MSGBOX", nullptr);
    Set("DISPLAY", nullptr);
    Set("WAYLAND_DISPLAY", nullptr);
    EXPECT_EQ(Plat::ShowMessageBox("t", "c", MsgButtons::Ok), Plat::kMsgOk);
    EXPECT_EQ(Plat::ShowMessageBox("t", "c", MsgButtons::AbortRetryIgnore), Plat::kMsgIgnore);

    // The offscreen video driver has no screen to show a box on either.
    Set("DISPLAY", ":0");
    Set("SDL_VIDEODRIVER", "offscreen");
    EXPECT_EQ(Plat::ShowMessageBox("t", "c", MsgButtons::AbortRetryIgnore), Plat::kMsgIgnore);
}

TEST_F(MessageBoxPolicyTest, UnseenBoxGoesToTheErrorStream)
{
    Set("QUORVIN_MSGBOX", "retry");
    ::testing::internal::CaptureStderr();
    Plat::ShowMessageBox("Line one\nLine two", "Assertion Failed!", MsgButtons::AbortRetryIgnore);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
        "Message box \"Assertion Failed!\" (not shown, answered retry):\nLine one\nLine two\n");
}

// A box the desktop cannot show (here: no box program beside the test program) goes to the error
// stream with its default answer; so does every box once a signal asked the program to end.
TEST_F(MessageBoxPolicyTest, BoxesNobodyCanAnswerGetTheirDefault)
{
    Set("QUORVIN_MSGBOX", nullptr);
    Set("DISPLAY", ":0");
    Set("SDL_VIDEODRIVER", nullptr);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Plat::ShowMessageBox("text", "caption", MsgButtons::AbortRetryIgnore), Plat::kMsgIgnore);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
        "Message box \"caption\" (the desktop cannot show it, answered ignore):\ntext\n");
    EXPECT_EXIT(
        {
            Plat::InstallStopSignals();
            std::raise(SIGTERM);
            std::exit(Plat::ShowMessageBox("text", "caption", MsgButtons::OkCancel));
        },
        ::testing::ExitedWithCode(Plat::kMsgOk), "not shown: the program is asked to end, answered ok");
}

TEST_F(MessageBoxPolicyTest, InstalledHandlerTakesEveryBox)
{
    Set("QUORVIN_MSGBOX", "ok");
    {
        Plat::FakeMessageBox fake(Plat::kMsgRetry);
        EXPECT_EQ(Plat::ShowMessageBox("t", "c", MsgButtons::AbortRetryIgnore), Plat::kMsgRetry);
        ASSERT_EQ(fake.Boxes().size(), 1u);
        EXPECT_EQ(fake.Boxes()[0].caption, "c");
    }
    EXPECT_EQ(Plat::ShowMessageBox("t", "c", MsgButtons::AbortRetryIgnore), Plat::kMsgIgnore);
}

} // namespace
