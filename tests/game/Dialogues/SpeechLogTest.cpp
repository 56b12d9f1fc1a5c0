#include "game/Dialogues/CDialog.h"

#include "support/ScopedLog.h"
#include "velk/core/Debug.h"
#include "velk/framework/image/MemoryImage.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/render/GraphicsNullRender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace GameDialog;

DialogResources PlainBoxes()
{
    DialogResources resources;
    resources.makeBox = [](const DialogText&, int) {
        Fw::ImagePtr box(new Fw::MemoryImage);
        box->Create(100, 40);
        return box;
    };
    return resources;
}

// A speaker with a text of talk seconds for each of texts.
DialogSpeaker TimedSpeaker(const std::string& id, float transition, float talk, int texts = 1)
{
    DialogSpeaker speaker;
    speaker.id = id;
    speaker.transitionTime = transition;
    for (int n = 1; n <= texts; ++n) {
        DialogText text;
        text.key = text.text = id + "_WORDS_" + std::to_string(n);
        text.time = talk;
        speaker.texts.push_back(text);
    }
    return speaker;
}

// The lines of speech n of a two-speech dialog, without the speech's name, in order.
std::vector<std::string> LinesOf(const std::vector<std::string>& lines, const std::string& speech)
{
    const std::string name = "Dialog \"./yard/Dialogs/talk.xml\": speech " + speech + " ";
    std::vector<std::string> own;
    for (const std::string& line : lines)
        if (line.starts_with(name))
            own.push_back(line.substr(name.size()));
    return own;
}

// The lines the dialog's speeches wrote to the log, in order.
std::vector<std::string> LoggedSpeechLines(const TestSupport::ScopedLog& log)
{
    Debug::FlushLog();
    std::vector<std::string> lines;
    std::istringstream content(log.Content());
    for (std::string line; std::getline(content, line);)
        if (line.find("\": speech ") != std::string::npos)
            lines.push_back(line);
    return lines;
}

// The log says what the player is shown of each speech as it happens (the play test follows a
// dialog by it): a speech left to run comes up, shows in full, leaves and has gone; one sent off
// while it comes up is never said to have shown in full.
TEST(SpeechLogTest, EachSpeechIsLoggedAsItIsShownAndOneSentOffAsItComesUpNeverShowedInFull)
{
    const TestSupport::ScopedLog log("SpeechLogTest");
    DialogDescription description;
    description.name = "./yard/Dialogs/talk.xml";
    description.speakers = { TimedSpeaker("ferryman", 0.5f, 1), TimedSpeaker("player", 0.5f, 1) };
    const CDialogPtr dialog(new CDialog(description, false, PlainBoxes()));
    const auto advanceUntil = [&](int state, int speech) {
        for (int frame = 0; frame < 1000; ++frame) {
            const auto& speeches = dialog->GetMonologs();
            if (int(speeches.size()) > speech - 1) {
                auto it = speeches.begin();
                std::advance(it, speech - 1);
                if ((*it)->GetState() == state)
                    return;
            }
            dialog->Advance(2);
        }
    };
    // The ferryman runs his time; the player's speech comes up as he leaves and is sent off.
    advanceUntil(Monolog::Leaving, 1);
    advanceUntil(Monolog::Appearing, 2);
    dialog->GetMonologs().back()->Leave(true);
    for (int frame = 0; frame < 200 && dialog->HasUnfinishedSpeech(); ++frame)
        dialog->Advance(2);

    // Each speech's lines, in order.
    const std::string name = "Dialog \"./yard/Dialogs/talk.xml\": speech ";
    std::vector<std::string> ferryman;
    std::vector<std::string> player;
    const std::string first = name + "1 of 2 (ferryman) ";
    const std::string second = name + "2 of 2 (player) ";
    for (const std::string& line : LoggedSpeechLines(log)) {
        if (line.starts_with(first))
            ferryman.push_back(line.substr(first.size()));
        else if (line.starts_with(second))
            player.push_back(line.substr(second.size()));
        else
            ADD_FAILURE() << "a line of no speech of the dialog: " << line;
    }
    EXPECT_EQ(ferryman,
        (std::vector<std::string> {
            "comes up", "shows in full at its time", "leaves at its time", "has gone" }));
    EXPECT_EQ(player, (std::vector<std::string> { "comes up", "leaves as it is sent off", "has gone" }))
        << "the player's speech never showed";
}

// Each click says in the log what it did, one text at a time: the speech clicked while it comes up
// shows in full on the click, a text shown in full for a moment goes on to the next one, the last
// text leaves. A click on a text not yet drawn, or shown in full too short a while, acts on nothing
// and says so at once; a text that runs out goes on at its time.
TEST(SpeechLogTest, EachClickIsLoggedWithWhatItDid)
{
    const TestSupport::ScopedLog log("SpeechLogTest");
    DialogDescription description;
    description.name = "./yard/Dialogs/talk.xml";
    description.speakers = { TimedSpeaker("ferryman", 0.5f, 1, 3), TimedSpeaker("player", 0.5f, 1, 2) };
    const CDialogPtr dialog(new CDialog(description, false, PlainBoxes()));
    const auto frame = [&] {
        dialog->Advance(2);
        Graphics g(&GraphicsNullRender::Instance());
        for (const MonologPtr& speech : dialog->GetMonologs())
            speech->Draw(g);
    };
    const auto read = [&frame] {
        for (int n = 0; n < 14; ++n)
            frame();
    };
    const auto click = [&dialog] { dialog->AnswerRelease(dialog->AnswerPress()); };
    dialog->Advance(0);
    click();
    dialog->Advance(2);
    click(); // the first text was not drawn yet
    read();
    click();
    // The second and third texts run out by themselves.
    for (int n = 0; n < 200 && dialog->GetMonologs().front()->GetState() == Monolog::Talking; ++n)
        frame();
    // The player's speech: its first text runs its time, its last one is clicked away.
    for (int n = 0; n < 300 && dialog->GetMonologs().back()->GetCurrentTextIndex() == 0; ++n)
        frame();
    read();
    click();
    for (int n = 0; n < 200 && dialog->HasUnfinishedSpeech(); ++n)
        frame();

    const std::vector<std::string> lines = LoggedSpeechLines(log);
    EXPECT_EQ(LinesOf(lines, "1 of 2 (ferryman)"),
        (std::vector<std::string> { "comes up", "shows in full on a click",
            "was clicked too soon after text 1 of 3 showed in full: the click acts on nothing",
            "goes on to text 2 of 3 on a click", "goes on to text 3 of 3 at its time", "leaves at its time",
            "has gone" }));
    EXPECT_EQ(LinesOf(lines, "2 of 2 (player)"),
        (std::vector<std::string> { "comes up", "shows in full at its time",
            "goes on to text 2 of 2 at its time", "leaves on a click", "has gone" }));
}

} // namespace
