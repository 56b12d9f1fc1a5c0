/*
 * Checks how descriptor text turns into commands, values and error messages. The fixture writes a
 * small descriptor to a temporary directory, and a parser subclass records what reaches it in
 * place of carrying commands out. The tests compare the recorded commands and messages with
 * expected text. Table tests build a new recorder for each row, so definitions and messages cannot
 * carry over between rows. A parse has to come before Arg is used, because Arg reads the last
 * recorded command.
 */
#include "velk/framework/font/DescParser.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Fw::DataElement;
using Fw::DescParser;
using Fw::ListDataElement;
using Fw::SingleDataElement;

// Tokens as <text>, lists as (...), elements separated by blanks.
std::string Show(const DataElement& element)
{
    // A single token ends the recursion. Both casts below rely on IsList to tell the two element
    // kinds apart.
    if (!element.IsList())
        return "<" + static_cast<const SingleDataElement&>(element).mText + ">";
    const auto& list = static_cast<const ListDataElement&>(element);
    std::string text = "(";
    // The blank goes before every item but the first, so an empty list shows as "()" and a list of
    // two as "(<1> <2>)".
    for (std::size_t i = 0; i < list.Size(); ++i)
        text += (i ? " " : "") + Show(list.At(i));
    return text + ")";
}

// Records every command it is given and every message, and answers each command with `result`.
class RecordingParser : public DescParser {
public:
    // Define does not show up among the recorded commands, so the parser must deal with
    // definitions before it reaches this hook.
    int ExecuteCommand(ListDataElement& command) override
    {
        const std::string shown = Show(command);
        // Cuts off the outer parentheses of the command's own list: "(<Cmd> <a>)" is stored as
        // "<Cmd> <a>".
        commands.push_back(shown.substr(1, shown.size() - 2));
        // The recorder owns this copy, so Arg can hand out pointers into it after ParseFile has
        // returned. The next command replaces it and ends those pointers.
        last = command.Clone();
        return result;
    }
    void ReportError(const std::string& message) override
    {
        // The base version still runs, so recording adds to the parser's own handling of a message
        // without replacing it.
        DescParser::ReportError(message);
        messages.push_back(message);
    }

    // The last command's element i.
    const DataElement* Arg(std::size_t i) const { return &static_cast<const ListDataElement&>(*last).At(i); }

    // Any value other than ResultDone makes the parser stop after the command that got it, which
    // the result code test uses.
    int result = ResultDone;
    std::vector<std::string> commands;
    std::vector<std::string> messages;
    std::unique_ptr<DataElement> last;
};

class DescParserTest : public ::testing::Test {
protected:
    bool Parse(const std::string& content) { return parser.ParseFile(dir.Write("font.txt", content)); }

    TestSupport::TempDir dir;
    RecordingParser parser;
};

struct ReadCase {
    const char* name;
    const char* content;
    std::vector<std::string> commands;
};

TEST_F(DescParserTest, ReadsCommandsAsTheLanguageSays)
{
    // Tokens directly in a command arrive as written, with quotes kept and names unreplaced.
    // Inside a list, quotes are removed and defined names are replaced. A name that stands for a
    // list becomes a nested list and is not spliced in: with P as (1 2), "(P)" gives "((<1>
    // <2>))". Replacement happens once, when the list closes, so B keeps the old value 1 after A
    // is defined again as 2.
    const ReadCase cases[] = {
        { "multi-line command", "Define Chars ( 'a' 'b'\n'c' );\nShow (Chars);",
            { "<Show> ((<a> <b> <c>))" } },
        { "comment line inside a command", "Cmd a\n   # a comment; with a semicolon\n b;",
            { "<Cmd> <a> <b>" } },
        { "'#' later in a line", "Cmd a#b;", { "<Cmd> <a#b>" } },
        { "comment after a command on the same line", "Cmd a; # note\nCmd b;", { "<Cmd> <a>", "<Cmd> <b>" } },
        { "';' inside quotes", "LayerSetImage Main 'a;b.png';", { "<LayerSetImage> <Main> <'a;b.png'>" } },
        { "carriage returns", "Cmd\r\n a;\r\n", { "<Cmd> <a>" } },
        { "commas and tabs separate", "Cmd (1,2,\t3);", { "<Cmd> (<1> <2> <3>)" } },
        { "doubled quote", "Cmd ('it''s');", { "<Cmd> (<it's>)" } },
        { "other kind of quote is ordinary", "Cmd (\"'\" '\"' \"a;b\");", { "<Cmd> (<'> <\"> <a;b>)" } },
        { "escaped backslash in quotes", "Cmd ('\\\\');", { "<Cmd> (<\\>)" } },
        { "backslash outside quotes", "Cmd a\\ b;", { "<Cmd> <a b>" } },
        { "nested lists", "Cmd ((1 2) (3 -4));", { "<Cmd> ((<1> <2>) (<3> <-4>))" } },
        { "names are case-insensitive", "define x 5;\nCmd (X x);", { "<Cmd> (<5> <5>)" } },
        { "list definitions", "Define P (1 2);\nCmd ((P) P);", { "<Cmd> (((<1> <2>)) (<1> <2>))" } },
        { "names resolve when the list closes", "Define A 1; Define B (A); Define A 2; Cmd (B);",
            { "<Cmd> ((<1>))" } },
        { "top-level names stay", "Cmd Foo 'x';", { "<Cmd> <Foo> <'x'>" } },
        { "empty commands", ";;  ;\n\n", {} },
        { "last command without ';'", "Cmd a", { "<Cmd> <a>" } },
    };
    for (const ReadCase& c : cases) {
        RecordingParser fresh;
        EXPECT_TRUE(fresh.ParseFile(dir.Write("case.txt", c.content))) << c.name;
        EXPECT_EQ(fresh.commands, c.commands) << c.name;
        EXPECT_TRUE(fresh.messages.empty()) << c.name;
    }
}

struct ErrorCase {
    const char* content;
    std::vector<std::string> messages;
};

// Text that cannot be read gives two messages, the exact cause and then "Parsing Error". A command
// that reads well but has the wrong shape gives one.
TEST_F(DescParserTest, ReportsEveryErrorAndStops)
{
    // One hundred lists inside one another have to be refused. ErrorCase holds only a pointer to
    // its content, so this string must stay alive and unchanged for as long as the table is used.
    const std::string deep = "Cmd " + std::string(100, '(') + std::string(100, ')') + ";";
    const ErrorCase cases[] = {
        { "Cmd (a;", { "Unterminated List", "Parsing Error" } },
        { "Cmd 'abc;", { "Unterminated Single Quotes", "Parsing Error" } },
        { "Cmd \"abc;", { "Unterminated Double Quotes", "Parsing Error" } },
        { "Cmd a);", { "Unexpected List End", "Parsing Error" } },
        { "Cmd a(b);", { "Unexpected List Start", "Parsing Error" } },
        { "Cmd (undefinedName);", { "Unable to Dereference \"undefinedName\"", "Parsing Error" } },
        { "(a) b;", { "Unable to Dereference \"a\"", "Parsing Error" } },
        { "(1) b;", { "Missing Command" } },
        { "Define 5 x;", { "Invalid Parameters Format" } },
        { "Define (1) 1;", { "Invalid Parameters Format" } },
        { "Define x;", { "Invalid Number of Parameters" } },
        { deep.c_str(), { "List Too Large", "Parsing Error" } },
    };
    for (const ErrorCase& c : cases) {
        RecordingParser fresh;
        // A valid command follows each faulty one. If parsing went on after the error, the
        // recorder would hold "<Cmd> <after>".
        EXPECT_FALSE(fresh.ParseFile(dir.Write("case.txt", std::string(c.content) + "\nCmd after;")))
            << c.content;
        EXPECT_EQ(fresh.messages, c.messages) << c.content;
        // The error text is the last message reported, so the more exact first message can only be
        // found in the recorded list.
        EXPECT_EQ(fresh.GetErrorText(), c.messages.back()) << c.content;
        for (const std::string& command : fresh.commands)
            EXPECT_NE(command, "<Cmd> <after>") << c.content;
    }
}

TEST_F(DescParserTest, ResultCodesOfCommandsGiveTheirMessages)
{
    // A null message marks a code that ends the load without reporting anything.
    const std::pair<int, const char*> cases[] = {
        { DescParser::ResultFailed, nullptr },
        { DescParser::ResultParameterCount, "Invalid Number of Parameters" },
        { DescParser::ResultParameterFormat, "Invalid Parameters Format" },
        { 4, nullptr },
        { DescParser::ResultSizeMismatch, "Size Mismatch" },
        { DescParser::ResultParsingError, "Parsing Error" },
        { DescParser::ResultMissingCommand, "Missing Command" },
        { DescParser::ResultUnknownCommand, "Unlnown Command" },
        { 9, nullptr },
    };
    for (auto [result, message] : cases) {
        RecordingParser fresh;
        fresh.result = result;
        EXPECT_FALSE(fresh.ParseFile(dir.Write("case.txt", "First 1;\nSecond 2;"))) << result;
        // Only the first command was recorded, so its result code was enough to keep the second
        // from running.
        EXPECT_EQ(fresh.commands, std::vector<std::string> { "<First> <1>" }) << result;
        if (message)
            EXPECT_EQ(fresh.messages, std::vector<std::string> { message }) << result;
        else
            EXPECT_TRUE(fresh.messages.empty()) << result;
    }
}

TEST_F(DescParserTest, MissingFileFailsWithoutMessage)
{
    // A file that cannot be opened shows only in the return value; nothing passes through
    // ReportError.
    EXPECT_FALSE(parser.ParseFile(dir.Str() + "/absent.txt"));
    EXPECT_TRUE(parser.messages.empty());
}

TEST_F(DescParserTest, DefinitionsThatDoubleEachOtherAreRefused)
{
    // Names are replaced as each list closes, so every definition holds twice the values of the
    // one before: A0 has 2, A1 has 4, and A39 would have 2 to the power of 40. The parser must
    // refuse on size long before that, or memory would run out.
    std::string content = "Define A0 (1 2);\n";
    for (int i = 1; i < 40; ++i)
        content += "Define A" + std::to_string(i) + " (A" + std::to_string(i - 1) + " A"
            + std::to_string(i - 1) + ");\n";
    EXPECT_FALSE(Parse(content));
    EXPECT_EQ(parser.messages, (std::vector<std::string> { "List Too Large", "Parsing Error" }));
}

TEST_F(DescParserTest, CommandLineOfAFailureIsKnown)
{
    EXPECT_FALSE(Parse("Cmd a;\n\n# note\nCmd\n  (b;"));
    EXPECT_EQ(parser.GetCommandLine(), 4);
}

TEST_F(DescParserTest, ParameterAccess)
{
    // Element 0 is the command name; then come F, L, the inline list, S, the quoted text and N. F,
    // L and S stay as names in the command, so the getters below have to look up the definitions
    // themselves.
    ASSERT_TRUE(Parse("Define F 'x y.png'; Define L (1 0x10 -3); Define S ('a' (1));\n"
                      "Cmd F L (1 '2x') S 'q''s' N;"));
    std::string text;
    EXPECT_TRUE(parser.GetTextParameter(parser.Arg(1), text));
    EXPECT_EQ(text, "x y.png");
    EXPECT_FALSE(parser.GetTextParameter(parser.Arg(2), text));
    EXPECT_TRUE(parser.GetTextParameter(parser.Arg(5), text));
    EXPECT_EQ(text, "q's");
    EXPECT_TRUE(parser.GetTextParameter(parser.Arg(6), text));
    EXPECT_EQ(text, "N");

    // Hexadecimal and signed numbers are accepted, so 0x10 reads as 16. The conversion fails when
    // an item such as '2x' is not wholly a number, or when the parameter is not a list.
    std::vector<int> ints;
    EXPECT_TRUE(parser.ListToInts(parser.Arg(2), ints));
    EXPECT_EQ(ints, (std::vector<int> { 1, 16, -3 }));
    EXPECT_FALSE(parser.ListToInts(parser.Arg(3), ints));
    EXPECT_FALSE(parser.ListToInts(parser.Arg(1), ints));

    std::vector<std::string> strings;
    EXPECT_TRUE(parser.ListToStrings(parser.Arg(3), strings));
    EXPECT_EQ(strings, (std::vector<std::string> { "1", "2x" }));
    EXPECT_FALSE(parser.ListToStrings(parser.Arg(4), strings)) << "an item is a list";

    EXPECT_EQ(parser.GetListParameter(parser.Arg(1)), nullptr);
    // Must be an ASSERT, because the next line uses the pointer.
    ASSERT_NE(parser.GetListParameter(parser.Arg(2)), nullptr);
    EXPECT_EQ(parser.GetListParameter(parser.Arg(2))->Size(), 3u);
    EXPECT_EQ(parser.ResolveName(parser.Arg(6)), parser.Arg(6)) << "undefined names stand for themselves";
}

TEST(DescParserTextTest, UnquoteAndLiterals)
{
    // Only a doubled quote of the enclosing kind is reduced to one; the other kind passes through
    // untouched, and so does text without quotes.
    EXPECT_EQ(DescParser::Unquote("'abc'"), "abc");
    EXPECT_EQ(DescParser::Unquote("'it''s'"), "it's");
    EXPECT_EQ(DescParser::Unquote("\"say \"\"hi\"\" now\""), "say \"hi\" now");
    EXPECT_EQ(DescParser::Unquote("\"it's\""), "it's");
    EXPECT_EQ(DescParser::Unquote("plain"), "plain");

    for (const char* literal : { "5", "-1", "+2", "'a'", "\"b\"" })
        EXPECT_TRUE(DescParser::IsLiteral(literal)) << literal;
    // A digit later in the word, as in x5, does not make it a literal, and empty text is not one
    // either.
    for (const char* name : { "Chars", "_x", "", "x5" })
        EXPECT_FALSE(DescParser::IsLiteral(name)) << name;
}

TEST(DescParserTextTest, CommandTextDirectly)
{
    // One parser serves all the calls, so state carries on between them: the error in the second
    // call does not block the third, and the Q defined there is known to the fourth. The text is
    // passed without a closing semicolon.
    RecordingParser parser;
    EXPECT_EQ(parser.ParseCommandText("   "), DescParser::ResultDone);
    EXPECT_EQ(parser.ParseCommandText("(x) y"), DescParser::ResultParsingError);
    EXPECT_EQ(parser.ParseCommandText("Define Q ( 1 2 )"), DescParser::ResultDone);
    EXPECT_EQ(parser.ParseCommandText("Cmd (Q)"), DescParser::ResultDone);
    EXPECT_EQ(parser.commands.back(), "<Cmd> ((<1> <2>))");
}

} // namespace
