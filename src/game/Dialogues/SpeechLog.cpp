#include "game/Dialogues/SpeechLog.h"

#include "game/App/ScreenNotes.h"

#include <algorithm>

namespace GameDialog {

namespace {

const char* StateWords(int state)
{
    switch (state) {
    case Monolog::Appearing:
        return "comes up";
    case Monolog::Talking:
        return "shows in full";
    case Monolog::Leaving:
        return "leaves";
    default:
        return "has gone";
    }
}

} // namespace

void SpeechLog::Note(const std::string& dialog, const std::list<MonologPtr>& speeches, std::size_t count)
{
    const auto write = [&](const Followed& followed) {
        NoteScreen("Dialog \"" + dialog + "\": speech " + std::to_string(followed.number) + " of "
            + std::to_string(count) + " (" + followed.speaker + ") " + StateWords(followed.state));
    };
    for (const MonologPtr& speech : speeches) {
        const int state = speech->GetState();
        if (state == Monolog::Waiting)
            continue;
        auto it = std::find_if(mFollowed.begin(), mFollowed.end(),
            [&speech](const Followed& followed) { return followed.speech == speech.get(); });
        if (it == mFollowed.end()) {
            // Every speech that shows comes up first, however quickly it goes on; one sent off
            // before it came up (all dialogs ended at once) was never shown.
            const bool shown = state <= Monolog::Talking;
            mFollowed.push_back({ speech.get(), int(mFollowed.size()) + 1,
                shown ? int(Monolog::Appearing) : int(Monolog::Finished), speech->GetSpeakerId() });
            if (!shown)
                continue;
            write(mFollowed.back());
            it = mFollowed.end() - 1;
        }
        if (it->state != state) {
            it->state = state;
            write(*it);
        }
    }
    for (Followed& followed : mFollowed) {
        const bool listed = std::any_of(speeches.begin(), speeches.end(),
            [&followed](const MonologPtr& speech) { return speech.get() == followed.speech; });
        if (!listed && followed.state != Monolog::Finished) {
            followed.state = Monolog::Finished;
            write(followed);
        }
    }
}

} // namespace GameDialog
