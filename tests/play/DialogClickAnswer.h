#pragma once

// What became of a player's click on a dialog's text that showed in full, judged from the lines the
// game logged after the click (the dialog's speech lines). It needs no game: its own test hands it
// log lines written by hand.
#include <cstddef>
#include <string>
#include <vector>

namespace PlayTest {

// A speech of a dialog as the log names it: its speaker and the number of its texts.
struct LoggedSpeech {
    std::string speaker;
    std::size_t texts = 1;
};

// A dialog as the log names it: dialog is its name as the log writes it, closing quote included
// (`yard/Dialogs/dialog_begin.xml"` matches the end of the logged path).
struct LoggedDialog {
    std::string dialog;
    std::vector<LoggedSpeech> speeches;

    // The log's line on speech n (from 1), from the dialog's name to the given state.
    std::string Line(std::size_t n, const std::string& state) const;
};

// How the dialog ends the line of a click that changed nothing: it came too soon after the text
// showed in full, or its release after the text it was pressed on had gone. The player clicks
// again, as he does after a click that the screen says came before it could be seen
// (kClickThatActedOnNothing).
inline const std::string kClickActsOnNothing = ": the click acts on nothing";

// What the log says a click on a text shown in full did.
enum class ClickAnswer {
    MovedItOn, // the speech's next line: on to the next text, or leaving, on a click
    ActedOnNothing, // the dialog or the screen said the click changed nothing
    // The text ran its time before the game took the click; a later line of the speech or of the
    // next one tells what the click did: moved it on, or acted on nothing.
    TakenByWhatCame,
    NothingWasLeft, // the last text of the last speech ran its time before the game took the click
    TakenByNothing, // none of these: the log does not answer the click
};

// The answer to a click on text `text` of speech `speech` (both from 1) of the dialog, given while
// the log said that text showed in full: log holds the lines the game wrote from the mark taken
// right before the click on.
ClickAnswer AnswerToClick(
    const std::string& log, const LoggedDialog& dialog, std::size_t speech, std::size_t text);

// The answer in words, for a step's notes and failures.
const char* AnswerWords(ClickAnswer answer);

} // namespace PlayTest
