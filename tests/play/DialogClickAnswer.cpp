#include "DialogClickAnswer.h"

#include "PlaySupport.h"

#include <algorithm>
#include <sstream>

namespace PlayTest {

namespace {

std::vector<std::string> Lines(const std::string& log)
{
    std::vector<std::string> lines;
    std::istringstream text(log);
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

std::string LoggedDialog::Line(std::size_t n, const std::string& state) const
{
    return dialog + ": speech " + std::to_string(n) + " of " + std::to_string(speeches.size()) + " ("
        + speeches.at(n - 1).speaker + ") " + state;
}

ClickAnswer AnswerToClick(
    const std::string& log, const LoggedDialog& dialog, std::size_t speech, std::size_t text)
{
    const std::size_t n = speech;
    const std::size_t count = dialog.speeches.size();
    const std::size_t texts = dialog.speeches.at(n - 1).texts;
    const std::string own = dialog.Line(n, "");
    const std::string expected = text < texts
        ? dialog.Line(n, "goes on to text " + std::to_string(text + 1) + " of " + std::to_string(texts))
        : dialog.Line(n, "leaves");
    // The first line after the click that tells of a change of the speech, or of the click: the
    // dialog's, or the screen's when the click came before the player could have seen the dialog.
    const std::vector<std::string> lines = Lines(log);
    const auto first = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(own + "goes on to text") != std::string::npos
            || line.find(own + "leaves") != std::string::npos
            || (line.find(own) != std::string::npos && line.ends_with(kClickActsOnNothing))
            || SaysTheScreenTookNothing(line);
    });
    if (first == lines.end())
        return ClickAnswer::TakenByNothing;
    if (first->ends_with(expected + " on a click"))
        return ClickAnswer::MovedItOn;
    if (first->ends_with(kClickActsOnNothing) || SaysTheScreenTookNothing(*first))
        return ClickAnswer::ActedOnNothing;
    if (!first->ends_with(expected + " at its time"))
        return ClickAnswer::TakenByNothing;
    // The text ran its time before the game took the click: what came next took it, as a later line
    // of this speech or of the next one says, moved on a click or told that the click acted on
    // nothing.
    bool answered = false;
    for (auto line = first; !answered && line != lines.end(); ++line) {
        const bool ofAClick = line->ends_with(" on a click") || line->ends_with(kClickActsOnNothing);
        answered = ofAClick
            && (line->find(own) != std::string::npos
                || (n < count && line->find(dialog.Line(n + 1, "")) != std::string::npos));
    }
    if (answered)
        return ClickAnswer::TakenByWhatCame;
    return n == count && text == texts ? ClickAnswer::NothingWasLeft : ClickAnswer::TakenByNothing;
}

const char* AnswerWords(ClickAnswer answer)
{
    switch (answer) {
    case ClickAnswer::MovedItOn:
        return "moved its text on";
    case ClickAnswer::ActedOnNothing:
        return "acted on nothing";
    case ClickAnswer::TakenByWhatCame:
        return "came as the text ran its time and was taken by what came next";
    case ClickAnswer::NothingWasLeft:
        return "came as the last text ran its time, with nothing left to take it";
    case ClickAnswer::TakenByNothing:
        break;
    }
    return "was taken by nothing";
}

} // namespace PlayTest
