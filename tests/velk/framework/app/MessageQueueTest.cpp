/*
 * Checks which messages the queue keeps and which it drops on Append, and that Take hands them out
 * from the front. What is dropped depends on what is still waiting, so taking a message can let a
 * later one in.
 */
#include "velk/framework/app/MessageQueue.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Plat::Msg;

// Appends the messages in order without taking any and returns the kinds that stayed, so each rule
// is seen against a queue that is still full.
std::vector<Msg> Feed(const std::vector<Msg>& messages)
{
    Fw::MessageQueue queue;
    for (const Msg msg : messages)
        queue.Append({ nullptr, msg, 0, 0 });
    std::vector<Msg> kept;
    for (const Plat::WinMessage& m : queue.Records())
        kept.push_back(m.msg);
    return kept;
}

TEST(MessageQueueTest, Coalescing)
{
    const struct {
        const char* name;
        std::vector<Msg> in, kept;
    } cases[] = {
        { "two timers in a row", { Msg::Timer, Msg::Timer }, { Msg::Timer } },
        { "a move between timers", { Msg::Timer, Msg::MouseMove, Msg::Timer },
            { Msg::Timer, Msg::MouseMove, Msg::Timer } },
        { "nothing after a close", { Msg::KeyDown, Msg::Close, Msg::KeyUp, Msg::Timer, Msg::Close },
            { Msg::KeyDown, Msg::Close } },
        { "one system change waits",
            { Msg::SysColorChange, Msg::KeyDown, Msg::DisplayChange, Msg::SysColorChange },
            { Msg::SysColorChange, Msg::KeyDown } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Feed(c.in), c.kept) << c.name;
}

TEST(MessageQueueTest, TakenFromTheFront)
{
    Fw::MessageQueue queue;
    EXPECT_TRUE(queue.Append({ nullptr, Msg::Close, 0, 0 }));
    Plat::WinMessage m;
    ASSERT_TRUE(queue.Take(m));
    EXPECT_EQ(m.msg, Msg::Close);
    EXPECT_TRUE(queue.Empty());
    // Taking from an empty queue returns false.
    EXPECT_FALSE(queue.Take(m));
    EXPECT_TRUE(queue.Append({ nullptr, Msg::Timer, 0, 0 })) << "a processed close no longer blocks";
}

} // namespace
