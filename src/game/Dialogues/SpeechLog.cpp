/*
 * Writes a dialog's progress to the log by comparing each speech with what was recorded of it at
 * the last look. Note does the comparing: it goes through the live list first, then through the
 * recorded speeches to find those that have left the list. A click that moves a speech on is only
 * remembered by NoteClick, and the next Note uses it up as the reason for a change, so NoteClick
 * has to come before that look. Clicks without effect are written at once and leave the records
 * alone.
 */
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
    // This stands for Finished; Note passes over waiting speeches before it asks for words.
    default:
        return "has gone";
    }
}

// How the log ends the line of a click that changed nothing.
const std::string kActsOnNothing = "the click acts on nothing";

std::string TextWords(const Monolog& speech, int text)
{
    // Indices count from 0 and the log from 1, so index 1 of three boxes reads "text 2 of 3".
    return "text " + std::to_string(text + 1) + " of " + std::to_string(speech.GetTextBoxes().size());
}

} // namespace

void SpeechLog::Write(
    const std::string& dialog, std::size_t count, const Followed& followed, const std::string& words)
{
    NoteScreen("Dialog \"" + dialog + "\": speech " + std::to_string(followed.number) + " of "
        + std::to_string(count) + " (" + followed.speaker + ") " + words);
}

void SpeechLog::NoteClick(const Monolog* speech)
{
    // A speech is listed once however often it is clicked between two looks, so erasing one entry
    // uses up all those clicks.
    if (std::find(mClicked.begin(), mClicked.end(), speech) == mClicked.end())
        mClicked.push_back(speech);
}

const SpeechLog::Followed* SpeechLog::Find(const Monolog& speech) const
{
    const auto it = std::find_if(mFollowed.begin(), mFollowed.end(),
        [&speech](const Followed& followed) { return followed.speech == &speech; });
    return it == mFollowed.end() ? nullptr : &*it;
}

void SpeechLog::NoteClickTooSoon(const std::string& dialog, const Monolog& speech, std::size_t count)
{
    if (const Followed* followed = Find(speech))
        Write(dialog, count, *followed,
            "was clicked too soon after " + TextWords(speech, speech.GetCurrentTextIndex())
                + " showed in full: " + kActsOnNothing);
}

void SpeechLog::NoteReleaseAfterTextWent(
    const std::string& dialog, const Monolog& speech, int text, std::size_t count)
{
    // The caller passes the text that was pressed, since the speech's own current index has
    // already moved on.
    if (const Followed* followed = Find(speech))
        Write(dialog, count, *followed,
            "was released after " + TextWords(speech, text) + " had gone: " + kActsOnNothing);
}

void SpeechLog::Note(const std::string& dialog, const std::list<MonologPtr>& speeches, std::size_t count)
{
    const auto write
        = [&](const Followed& followed, const std::string& words) { Write(dialog, count, followed, words); };
    // Why a speech that was shown moved on: a click given since the last look, the dialog's end,
    // or its own time.
    const auto why = [&](const Monolog& speech, bool leaving) -> std::string {
        const auto clicked = std::find(mClicked.begin(), mClicked.end(), &speech);
        if (clicked != mClicked.end()) {
            // A click explains one change only. The next change of the same speech needs a new
            // click, or it is put down to its time or to the dialog's end.
            mClicked.erase(clicked);
            return " on a click";
        }
        return leaving && speech.WasSentOff() ? " as it is sent off" : " at its time";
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
            // The number is the place in the order of first sight, and a speech that was never
            // shown takes one too. The recorded state starts at Appearing even if the speech is
            // already talking, so the comparison below still writes "shows in full" after "comes
            // up" in the same look.
            mFollowed.push_back({ speech.get(), shown ? speech : nullptr, int(mFollowed.size()) + 1,
                shown ? int(Monolog::Appearing) : int(Monolog::Finished), 0, speech->GetSpeakerId() });
            if (!shown)
                continue;
            write(mFollowed.back(), StateWords(Monolog::Appearing));
            // push_back may have moved the vector's storage, so the iterator is taken afresh.
            it = mFollowed.end() - 1;
        }
        const int text = speech->GetCurrentTextIndex();
        // The text is compared before the state, so when both changed since the last look, a
        // remembered click is given to the text.
        if (it->text != text && state == Monolog::Talking) {
            it->text = text;
            write(*it,
                "goes on to text " + std::to_string(text + 1) + " of "
                    + std::to_string(speech->GetTextBoxes().size()) + why(*speech, false));
        }
        if (it->state != state) {
            it->state = state;
            const bool movedOn = state == Monolog::Talking || state == Monolog::Leaving;
            write(
                *it, StateWords(state) + (movedOn ? why(*speech, state == Monolog::Leaving) : std::string()));
        }
    }
    for (Followed& followed : mFollowed) {
        const bool listed = std::any_of(speeches.begin(), speeches.end(),
            [&followed](const MonologPtr& speech) { return speech.get() == followed.speech; });
        if (!listed && followed.state != Monolog::Finished) {
            // Sent off while it talked, it may have finished within the same update.
            if (followed.state != Monolog::Leaving)
                write(followed, StateWords(Monolog::Leaving) + why(*followed.held, true));
            followed.state = Monolog::Finished;
            followed.held = nullptr;
            write(followed, StateWords(Monolog::Finished));
        }
        if (!listed)
            std::erase(mClicked, followed.speech);
    }
}

} // namespace GameDialog
