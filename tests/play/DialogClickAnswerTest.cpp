// The judgement of what a click on a dialog's text did, over log lines the test writes itself as the
// game writes them: no game, no desktop.
#include "DialogClickAnswer.h"
#include "PlaySupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using PlayTest::AnswerToClick;
using PlayTest::ClickAnswer;
using PlayTest::LoggedDialog;

// The ferryman's exchange as the yard's file has it: the third speech says two texts.
const LoggedDialog kExchange { "Dialog \"./locations/lighthouse/yard/Dialogs/dialog_begin.xml\"",
    { { "ferryman", 1 }, { "player", 1 }, { "ferryman", 2 }, { "player", 1 } } };

// The log after the click, a line for each entry: "n: state" is the line on speech n, other
// entries are written as they stand.
std::string Log(const std::vector<std::string>& entries)
{
    std::string log;
    for (const std::string& entry : entries) {
        const std::size_t colon = entry.find(": ");
        const bool onASpeech = colon == 1 && entry[0] >= '1' && entry[0] <= '4';
        log += (onASpeech ? kExchange.Line(std::size_t(entry[0] - '0'), entry.substr(3)) : entry) + "\n";
    }
    return log;
}

struct Case {
    const char* what;
    std::size_t speech;
    std::size_t text;
    std::vector<std::string> log;
    ClickAnswer answer;
};

// Each kind of answer, and the lines that look like one but are not: an "at its time" line where
// a click's line is needed, a line on another speech or a later text, and a click line of a speech
// that has nothing to do with the click.
TEST(DialogClickAnswerTest, TheLogsNextLinesOnTheSpeechAnswerTheClick)
{
    const Case cases[] = {
        { "moved on to the next text", 3, 1,
            { "3: goes on to text 2 of 2 on a click", "Level \"yard\" shown" }, ClickAnswer::MovedItOn },
        { "the last text leaves", 2, 1, { "2: leaves on a click", "2: has gone", "3: comes up" },
            ClickAnswer::MovedItOn },
        { "a line on the next speech first", 1, 1, { "2: shows in full on a click", "1: leaves on a click" },
            ClickAnswer::MovedItOn },
        { "too soon", 3, 2,
            { "3: was clicked too soon after text 2 of 2 showed in full: the click acts on nothing" },
            ClickAnswer::ActedOnNothing },
        { "before the screen had been seen", 1, 1,
            { "A click at (480, 330) " + PlayTest::kClickThatActedOnNothing[0], "1: leaves at its time" },
            ClickAnswer::ActedOnNothing },
        { "released after its text had gone", 3, 1,
            { "3: was released after text 1 of 2 had gone: the click acts on nothing",
                "3: goes on to text 2 of 2 at its time" },
            ClickAnswer::ActedOnNothing },
        { "its time, then the next text too soon", 3, 1,
            { "3: goes on to text 2 of 2 at its time",
                "3: was clicked too soon after text 2 of 2 showed in full: the click acts on nothing" },
            ClickAnswer::TakenByWhatCame },
        { "its time, then the next speech in full", 1, 1,
            { "1: leaves at its time", "2: comes up", "2: shows in full on a click" },
            ClickAnswer::TakenByWhatCame },
        { "its time and nothing after", 1, 1, { "1: leaves at its time", "2: comes up", "1: has gone" },
            ClickAnswer::TakenByNothing },
        { "its time, the next text at its time too", 3, 1,
            { "3: goes on to text 2 of 2 at its time", "3: leaves at its time", "4: comes up" },
            ClickAnswer::TakenByNothing },
        { "its time, and a click on a speech two on", 2, 1,
            { "2: leaves at its time", "3: comes up", "4: leaves on a click" }, ClickAnswer::TakenByNothing },
        { "the last text of the last speech ran its time", 4, 1, { "4: leaves at its time", "4: has gone" },
            ClickAnswer::NothingWasLeft },
        { "a text skipped", 3, 1, { "3: leaves on a click" }, ClickAnswer::TakenByNothing },
        { "left as it was sent off", 2, 1, { "2: leaves as it is sent off" }, ClickAnswer::TakenByNothing },
        { "nothing said yet", 2, 1, { "2: shows in full at its time" }, ClickAnswer::TakenByNothing },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AnswerToClick(Log(c.log), kExchange, c.speech, c.text), c.answer)
            << c.what << ": the click "
            << PlayTest::AnswerWords(AnswerToClick(Log(c.log), kExchange, c.speech, c.text)) << ", not "
            << PlayTest::AnswerWords(c.answer) << "\n"
            << Log(c.log);
    }
}

} // namespace
