#include "game/Dialogues/CDialog.h"

#include "support/ScopedLog.h"
#include "velk/core/Debug.h"
#include "velk/framework/image/MemoryImage.h"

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

DialogSpeaker TimedSpeaker(const std::string& id, float transition, float talk)
{
    DialogSpeaker speaker;
    speaker.id = id;
    speaker.transitionTime = transition;
    DialogText text;
    text.key = text.text = id + "_WORDS";
    text.time = talk;
    speaker.texts.push_back(text);
    return speaker;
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
    EXPECT_EQ(ferryman, (std::vector<std::string> { "comes up", "shows in full", "leaves", "has gone" }));
    ASSERT_FALSE(player.empty());
    EXPECT_EQ(player.front(), "comes up");
    EXPECT_EQ(player.back(), "has gone");
    EXPECT_EQ(std::count(player.begin(), player.end(), "shows in full"), 0)
        << "the player's speech never showed";
}

} // namespace
