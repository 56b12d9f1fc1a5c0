/*
 * Runs a reaction, a bundle of event lists, through the level's sender and the container's, and
 * compares what listeners wrote to a log with the expected lines. The log is created first, then
 * the listeners that write to it, and only then is the reaction run. Both senders accept the same
 * reaction but differ in the lists they send and in their order, so each has its own expected log.
 */
#include "game/GAME/ReactionExecution.h"

#include "game/GAME/GameObjectProperties.h"
#include "game/GAME/Level_Board.h"
#include "game/GAME/LocationBoard.h"
#include "support/GameEventLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace TestSupport;

TEST(ReactionExecutionTest, TheLevelSendsItsListsInItsOrderAndSkipsTheRest)
{
    Log log;
    Everything hear(log);
    MusicLocation location(log);
    Level_Board level("cellar", &location);
    GameObjectProperties reaction = FullReaction();
    level.RunReaction(reaction);
    // The whole log is compared, so an extra, missing or swapped event fails. MM, SetPuzzleMode
    // and SetDeselect are absent here, although the same reaction makes the container send them.
    const Log expected {
        "ChangeState cellar.box from cellar",
        "setDone cellar.door from cellar",
        "Decapture cellar.net from ",
        "Container cellar.chest",
        "BeltPack key",
        "Dialog d.xml",
        "setPhoto cellar.p1",
        "setDiaryState page2",
        "TaskList t1",
        "HintState h1",
        "SkipPoint cellar",
        "Destroy crate",
        "JumpLevel hall",
        "VisualMode vm",
        "LocationExit",
        "award music/award",
    };
    EXPECT_EQ(log, expected);
}

TEST(ReactionExecutionTest, TheContainerSendsItsListsInItsOrderAndSkipsTheRest)
{
    Log log;
    Everything hear(log);
    GameObjectProperties reaction = FullReaction();
    RunContainerReaction(reaction, "chest");
    // The sender is now "chest", while the targets keep their "cellar." prefix. JumpLevel comes
    // before BeltPack here, not near the end as for the level, and setPhoto, setDiaryState,
    // Destroy and the award are left out.
    const Log expected {
        "ChangeState cellar.box from chest",
        "setDone cellar.door from chest",
        "Container cellar.chest",
        "JumpLevel hall",
        "BeltPack key",
        "Dialog d.xml",
        "MM PX_end",
        "TaskList t1",
        "HintState h1",
        "SkipPoint cellar",
        "SetPuzzleMode cellar",
        "Decapture cellar.net from ",
        "SetDeselect",
        "VisualMode vm",
        "LocationExit",
    };
    EXPECT_EQ(log, expected);
}

TEST(ReactionExecutionTest, AnEmptyReactionSendsNothing)
{
    Log log;
    Everything hear(log);
    // The location gets the same log, so anything it wrote would show up as well.
    MusicLocation location(log);
    GameObjectProperties reaction;
    RunLevelReaction(reaction, "cellar", &location);
    RunContainerReaction(reaction, "chest");
    EXPECT_TRUE(log.empty());
}

TEST(ReactionExecutionTest, RunningTwiceSendsTwiceAndTheSenderNameStays)
{
    Log log;
    Hear<GameEvent_ChangeState> hear(log);
    GameObjectProperties reaction;
    reaction.mSetStates.push_back({ "cellar.box", "", "open", 0, 0 });
    RunLevelReaction(reaction, "cellar", nullptr);
    RunLevelReaction(reaction, "cellar", nullptr);
    EXPECT_EQ(log, Log(2, "ChangeState cellar.box from cellar"));
    // Sending writes the sender's name into the reaction's own entry, which was empty before. The
    // entry stays in its list, and this is why a second run sends it again.
    EXPECT_EQ(reaction.mSetStates.front().generator_name, "cellar");
}

// A level that opens the container it hears about and, once it is open, reports the dialog.
class ContainerLevel : public Tesk::Subscriber<GameEvent_Container>,
                       public Tesk::Subscriber<GameEvent_Dialog> {
public:
    ContainerLevel()
    {
        Tesk::Generator<GameEvent_Container>::Instance().Subscribe(this, 0);
        Tesk::Generator<GameEvent_Dialog>::Instance().Subscribe(this, 0);
    }
    void OnEvent(GameEvent_Container& event) override { open = event.open; }
    // Keeps the value open has when the dialog arrives; a container event delivered later can no
    // longer change it.
    void OnEvent(GameEvent_Dialog&) override { openWhenDialog = open; }

    bool open = false;
    bool openWhenDialog = false;
};

TEST(ReactionExecutionTest, AnEarlierListHasActedBeforeALaterOneIsSent)
{
    ContainerLevel level;
    GameObjectProperties reaction;
    // The dialog is added before the container, so the result depends on the sender's order of
    // lists and not on the order of filling them.
    reaction.mDialogs.push_back(GameEvent_Dialog("d.xml", 0, false, false));
    reaction.mContainers.push_back({ "cellar.chest", true, 0 });
    RunLevelReaction(reaction, "cellar", nullptr);
    EXPECT_TRUE(level.openWhenDialog);
}

} // namespace
