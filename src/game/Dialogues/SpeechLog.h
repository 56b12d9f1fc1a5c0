#pragma once

#include "game/Dialogues/Monolog.h"

#include <list>
#include <string>
#include <vector>

namespace GameDialog {

// The log's record of a dialog's speeches as the player is shown them: a line as each speech comes
// up, shows in full, goes on to its next text, leaves and has gone, naming the dialog, the speech's
// number in it and its speaker. A speech that shows in full, goes on or leaves says why: "on a
// click" (the player's), "at its time" (its own clock), or, leaving, "as it is sent off" (the
// dialog was ended). A click that came too soon after a text showed in full, and one released after
// the text it was pressed on had gone, are written as acting on nothing. Main thread.
class SpeechLog {
public:
    // Writes what changed since the last look at the dialog's speeches (those still in the list;
    // one gone from it has gone). count is the number of speeches the dialog has.
    void Note(const std::string& dialog, const std::list<MonologPtr>& speeches, std::size_t count);
    // The player's click has moved speech on: its next change is written as made on a click.
    void NoteClick(const Monolog* speech);
    // The player clicked speech before its text had shown in full for long enough: written at once,
    // as a click that acts on nothing (nothing for a speech that has not come up).
    void NoteClickTooSoon(const std::string& dialog, const Monolog& speech, std::size_t count);
    // The release of a press on text (an index) of speech came after that text had gone: written at
    // once, as a click that acts on nothing.
    void NoteReleaseAfterTextWent(
        const std::string& dialog, const Monolog& speech, int text, std::size_t count);

private:
    struct Followed;
    // The speech as followed; null when it has not come up.
    const Followed* Find(const Monolog& speech) const;
    static void Write(
        const std::string& dialog, std::size_t count, const Followed& followed, const std::string& words);

    struct Followed {
        const Monolog* speech;
        // Held until the speech is written to have gone: one that finished within an update is
        // removed from the dialog before the log has said why it left.
        MonologPtr held;
        int number;
        int state;
        int text;
        std::string speaker;
    };
    std::vector<Followed> mFollowed;
    // The speeches moved on by a click whose change has not been written yet.
    std::vector<const Monolog*> mClicked;
};

} // namespace GameDialog
