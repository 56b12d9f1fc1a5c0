/*
 * Pins down how a command line, given as one string or as an argument vector, becomes a list
 * bounded both in entries and in total bytes.
 */
#include "velk/framework/app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Args = std::vector<std::string>;

TEST(CommandLineTest, Splitting)
{
    // Sixteen words, one more than the list holds, so the expected result lacks the final "o".
    const std::string sixteen = "p a b c d e f g h i j k l m n o";
    const struct {
        std::string line;
        Args args;
    } cases[] = {
        { R"(game "C:\My Games\data" -x)", { "game", R"(C:\My Games\data)", "-x" } },
        { R"(ab"c d"e)", { "abc d", "e" } },
        { R"(a "" b)", { "a", "b" } },
        { "  a\t b  ", { "a", "b" } },
        { sixteen, { "p", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n" } },
        { R"("unterminated quote)", { "unterminated quote" } },
        { "", {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Fw::SplitCommandLine(c.line), c.args) << c.line;
}

// The texts and their terminators fill 512 bytes at most: a token that does not fit is cut and
// nothing after it is taken.
TEST(CommandLineTest, OverLongLineIsCutAndEndsTheList)
{
    const std::string huge(600, 'x');
    const Args args = Fw::SplitCommandLine("game " + huge + " after");
    // Fatal on a mismatch, since the checks below index both entries.
    ASSERT_EQ(args.size(), 2u);
    EXPECT_EQ(args[0], "game");
    // "game" and its terminator take 5 bytes and this token's own terminator 1, which leaves 506
    // characters.
    EXPECT_EQ(args[1], std::string(512 - 5 - 1, 'x'));

    const char* argv[] = { "game", huge.c_str(), "after" };
    EXPECT_EQ(Fw::LimitArguments(3, argv), args);
}

TEST(CommandLineTest, ArgumentVectorKeepsFifteenEntries)
{
    std::vector<std::string> words;
    for (int i = 0; i < 16; ++i)
        words.push_back("w" + std::to_string(i));
    // Filled only once words is complete: growing that vector could move its strings and leave
    // these pointers dangling.
    std::vector<const char*> argv;
    for (const std::string& w : words)
        argv.push_back(w.c_str());
    const Args args = Fw::LimitArguments(int(argv.size()), argv.data());
    // w0 to w14 stay and w15 is dropped.
    ASSERT_EQ(args.size(), 15u);
    EXPECT_EQ(args.back(), "w14");
}

} // namespace
