#pragma once

#include "game/Dialogues/Monolog.h"

#include <list>
#include <string>
#include <vector>

namespace GameDialog {

// The log's record of a dialog's speeches as the player is shown them: a line as each speech comes
// up, shows in full, leaves and has gone, naming the dialog, the speech's number in it and its
// speaker. Main thread.
class SpeechLog {
public:
    // Writes what changed since the last look at the dialog's speeches (those still in the list;
    // one gone from it has gone). count is the number of speeches the dialog has.
    void Note(const std::string& dialog, const std::list<MonologPtr>& speeches, std::size_t count);

private:
    struct Followed {
        const Monolog* speech;
        int number;
        int state;
        std::string speaker;
    };
    std::vector<Followed> mFollowed;
};

} // namespace GameDialog
