/*
 * Tests two pure text steps for a message box: WrapBoxText breaks text to a pixel width, and
 * KeepBoxLines cuts text to a number of lines. The wrapper measures through a function it is
 * given, so Width stands in for a font and widths can be written as character counts. Lines and
 * Words take a wrapped result apart again, one to measure its lines and the other to compare its
 * words with the source.
 */
#include "platform/sdl/BoxTextLayout.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using Plat::KeepBoxLines;
using Plat::WrapBoxText;

constexpr int kGlyph = 7; // the width of every character in the tests' font

// Every character (a whole UTF-8 sequence) kGlyph pixels wide.
int Width(std::string_view text)
{
    // UTF-8 continuation bytes have the form 10xxxxxx, so counting the other bytes counts
    // sequences: "\xC3\xA9" is two bytes but one character, 7 pixels wide.
    int characters = 0;
    for (const char c : text)
        characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return characters * kGlyph;
}

// Blank lines between newlines are kept, but getline yields no empty line after a final newline:
// "a\n" gives one line, while KeepBoxLines counts two there.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Splits at any whitespace, so a blank turned into a line break makes no difference, while a word
// cut in two shows up as two words.
std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// Widths are given in characters and multiplied by kGlyph. With 20 characters the path breaks
// after "/home/user/build/" (17), since "src/" would bring it to 21. In "/abcdefghijklmnop" the
// one separator would leave "/" alone on a line, so the cut falls at the full 10 characters
// instead. Even a width of 0 must take one character per line, or the wrapping could not advance.
TEST(BoxTextLayoutTest, LongLinesBreakWhereAReaderExpects)
{
    struct Case {
        const char* name;
        const char* text;
        int characters; // per line
        const char* wrapped;
    } cases[] = {
        { "a line that fits stays", "short", 10, "short" },
        { "the text's own line breaks stay", "one\ntwo\n\nthree\n", 10, "one\ntwo\n\nthree\n" },
        { "at blanks", "the quick brown fox jumps", 10, "the quick\nbrown fox\njumps" },
        { "a run of blanks goes with the break", "aaaa     bbbbbbb", 10, "aaaa\nbbbbbbb" },
        { "blanks at the end go with the break", "aaaa bbbb     ", 8, "aaaa\nbbbb" },
        { "an indent stays", "     Continue showing errors?", 20, "     Continue\nshowing errors?" },
        { "a long path after its separators", "/home/user/build/src/game/GAME/LevelRestore.cpp", 20,
            "/home/user/build/\nsrc/game/GAME/\nLevelRestore.cpp" },
        { "backslashes too", "C:\\games\\keeper\\data\\levels.xml", 14,
            "C:\\games\\\nkeeper\\data\\\nlevels.xml" },
        { "a separator near the start leaves no short line", "/abcdefghijklmnop", 10, "/abcdefghi\njklmnop" },
        { "a word without separators where it must", "abcdefghijklmnopqrstuvwxy", 10,
            "abcdefghij\nklmnopqrst\nuvwxy" },
        { "never inside a UTF-8 sequence", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 3,
            "\xC3\xA9\xC3\xA9\xC3\xA9\n\xC3\xA9\xC3\xA9" },
        { "a line narrower than a character still shows every one", "abc", 0, "a\nb\nc" },
        { "a word after a break that is too long itself", "see /a/very/long/folder/name here", 12,
            "see\n/a/very/\nlong/folder/\nname here" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(WrapBoxText(c.text, c.characters * kGlyph, Width), c.wrapped) << c.name;
}

// The longest box players met: every line fits, no word is lost or changed, and the question
// keeps its own line below the blank ones.
TEST(BoxTextLayoutTest, AContentErrorBoxFitsAndKeepsEveryWord)
{
    const std::string text
        = "\"locations/lighthouse/study/Puzzle.xml\": the 9 saved cell positions do not fit "
          "the puzzle of 8 cells: it starts afresh, and the saved positions are kept "
          "for the day the file fits them\n\n\n     Continue showing errors?";
    const int maxWidth = 60 * kGlyph;
    const std::string wrapped = WrapBoxText(text, maxWidth, Width);
    const std::vector<std::string> lines = Lines(wrapped);
    // The message wraps to four lines; with the two blank ones and the question that makes seven.
    ASSERT_GE(lines.size(), 6u) << wrapped;
    for (const std::string& line : lines)
        EXPECT_LE(Width(line), maxWidth) << line;
    // The longest word, the quoted path with its colon, has 40 characters and fits in 60, so no
    // word may be cut here.
    EXPECT_EQ(Words(wrapped), Words(text));
    // Words skips whitespace, so the blank lines and the five-space indent need this check of
    // their own.
    EXPECT_TRUE(wrapped.ends_with("them\n\n\n     Continue showing errors?")) << wrapped;
}

// The "..." takes one of the allowed lines and the rest are shared between start and end, the
// start getting the odd one: a limit of 5 keeps 2 and 2, a limit of 4 keeps 2 and 1.
TEST(BoxTextLayoutTest, TooManyLinesGiveWayInTheMiddle)
{
    struct Case {
        const char* text;
        int maxLines;
        const char* kept;
    } cases[] = {
        { "1\n2\n3", 3, "1\n2\n3" }, { "1\n2\n3\n4\n5\n6\n7\n8\n9\n10", 5, "1\n2\n...\n9\n10" },
        { "1\n2\n3\n4\n5\n6", 4, "1\n2\n...\n6" },
        { "1\n2\n3\n4\n5", 0, "1\n...\n5" }, // never fewer than three lines
        { "1\n2\n3\n4\n", 4, "1\n2\n...\n" }, // a last empty line is a line too
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeepBoxLines(c.text, c.maxLines), c.kept) << c.text << " / " << c.maxLines;
}

} // namespace
