/*
 * Drives an object that is held back by links to two others and checks when it enters its own
 * state. Connect resolves the link names and runs PreStart; the tests then change the linked
 * objects, whose right flags reach the waiting object as events. Results are read from
 * mLinksPending and from one log of hint states shared by the objects, so the order of entries
 * shows what ran inside what. The last test calls ConnectLinks directly to try a name that cannot
 * be found.
 */
#include "game/GameObjects/GameObject.h"

#include "game/App/AppTitles.h"
#include "game/App/GameApp.h"
#include "game/Profile/ProfileManager.h"
#include "game/Profile/ProfileRecord.h"
#include "game/Profile/ProfileServices.h"
#include "platform/fake/FakeMessageBox.h"
#include "support/GameObjectFixtures.h"
#include "support/ScopedLog.h"
#include "velk/core/DeveloperMode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace TestSupport;

using Announcements = HearAll<GameEvent_HintState>;

// Objects hall.a and hall.b (states "wrong" and "right", the second right) and hall.chest, linked
// to both, whose states announce themselves.
class GameObjectLinksTest : public ::testing::Test {
protected:
    GameObjectLinksTest()
    {
        for (const GameObjectPtr& object : { a, b }) {
            object->GetInfo().states[1]->right = true;
        }
        chest->GetInfo().links.Add("hall.a");
        chest->GetInfo().links.Add("hall.b");
    }

    // Link settings such as a delay or a links state must be made before this call. What the
    // objects announce while starting is dropped at the end, so a test compares just the results
    // of its own steps.
    void Connect(bool report = false)
    {
        GameObjectList objects { a, b, chest };
        ConnectLocationLinks({ &objects }, "loc", report);
        for (const GameObjectPtr& object : objects) {
            object->PreStart();
        }
        log.clear();
    }

    // The listener below is built from the log, so the log has to be declared first; it is then
    // also destroyed last.
    Log log;
    Announcements hear { log };
    GameObjectPtr a = MakeObject("hall.a", { "wrong", "right" });
    GameObjectPtr b = MakeObject("hall.b", { "wrong", "right" });
    GameObjectPtr chest = MakeObject("hall.chest", { "open" });
};

TEST_F(GameObjectLinksTest, TheObjectWakesInsideTheHandlerOfTheLastRightFlagAndTheLastValueCounts)
{
    Connect();
    EXPECT_TRUE(chest->mLinksPending);
    a->SetStateIndex(1);
    a->SetStateIndex(0); // a is no longer right
    // b alone is not enough: a was right for a moment, but its latest flag is false.
    b->SetStateIndex(1);
    EXPECT_TRUE(chest->mLinksPending);
    log.clear();
    a->SetStateIndex(1);
    // Woken while a entered its state: the chest's state ran before a's own actions went on.
    EXPECT_EQ(log, (Log { "HintState open entered", "HintState right entered" }));
    EXPECT_FALSE(chest->mLinksPending);
    EXPECT_TRUE(chest->GetInfo().links.list.empty());
    // Awake for good: links are not armed again.
    a->SetStateIndex(0);
    chest->SetStateIndex(0);
    EXPECT_EQ(chest->GetCurrentState(), 0);
}

TEST_F(GameObjectLinksTest, ADoneObjectCountsAsRight)
{
    Connect();
    b->SetStateIndex(1);
    log.clear();
    a->BecomeDone();
    EXPECT_FALSE(chest->mLinksPending);
    // Just the first entry is compared, so anything a announces after the wake-up does not matter
    // here.
    EXPECT_EQ(log.front(), "HintState open entered");
}

TEST_F(GameObjectLinksTest, WithADelayTheObjectWakesOnTheFirstFrameAfterTheDelayHasRunOut)
{
    chest->GetInfo().links.delay = 1.5f;
    Connect();
    a->SetStateIndex(1);
    b->SetStateIndex(1);
    // Delaying: it listens to nobody any more.
    a->SetStateIndex(0);
    log.clear();
    // Three frames of 0.5 add up to exactly 1.5, the whole delay, and the object still waits; the
    // fourth update wakes it. Both numbers are exact as floats, so rounding does not blur this
    // boundary.
    for (int frame = 1; frame <= 3; ++frame) {
        chest->Update(0.5f);
        EXPECT_TRUE(chest->mLinksPending) << frame;
    }
    EXPECT_TRUE(log.empty());
    chest->Update(0.5f);
    EXPECT_FALSE(chest->mLinksPending);
    EXPECT_EQ(log, Log { "HintState open entered" });
}

TEST_F(GameObjectLinksTest, WhileWaitingTheObjectShowsTheLinksFlagsAndNeverRunsTheLinksActions)
{
    GameObjectState& waiting = chest->GetInfo().links.state;
    waiting.right = true;
    waiting.mHintStates.push_back("links state");
    // The listener has to exist before Connect, because the right flag of the links state is sent
    // while the links are set up.
    RightListener heard(*chest);
    Connect();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(chest->IsIncoming());
    EXPECT_TRUE(chest->IsRight());
    EXPECT_EQ(heard.heard, (std::vector<std::string> { "hall.chest right" }));
    // Orders from others do not reach it.
    Send(GameEvent_ChangeState { "hall.chest", "hall.a", "open", 0, 0.0f });
    EXPECT_TRUE(log.empty());
}

TEST_F(GameObjectLinksTest, RightFlagsOfObjectsNotLinkedAndOfAnAwakeObjectAreIgnored)
{
    const GameObjectPtr stranger = MakeObject("hall.c", { "right" });
    stranger->GetInfo().states[0]->right = true;
    // Subscribing the chest by hand delivers the stranger's flag to its handler, so the handler
    // itself has to tell linked senders from others.
    static_cast<Tesk::Generator<GameEvent_setRight>&>(*stranger).Subscribe(chest.get(), 0);
    Connect();
    stranger->SetStateIndex(0);
    a->SetStateIndex(1);
    EXPECT_TRUE(chest->mLinksPending);
    // a is right by now, yet both entries are still listed: they are not struck off one by one,
    // and the list is emptied when the object wakes.
    EXPECT_EQ(chest->GetInfo().links.list.size(), 2u);
}

struct MissingLinkCase {
    bool developer;
    bool report;
    bool levelCompleted;
    bool reported;
};

TEST_F(GameObjectLinksTest, AMissingLinkIsReportedOnlyInDeveloperModeAndTheObjectStartsAwake)
{
    // The third row is the one that reports. Each other row differs from it in a single input, so
    // every condition is shown to block the message by itself.
    const MissingLinkCase cases[] = {
        { false, true, false, false },
        { true, false, false, false },
        { true, true, false, true },
        { true, true, true, false },
    };
    ScopedLog scoped { "GameObjectLinksTest" };
    SetAppTitle("Links");
    Plat::FakeMessageBox boxes;
    GameApp app;
    ProfileManagerHolder profiles("Profiles.xml");
    GetProfileManager()->CreateProfile("Ann", true);
    // Boxes pile up over the cases. Without this count the last row, which shows none, would find
    // the third row's text at the back and pass it off as its own.
    std::size_t shown = 0;
    for (const MissingLinkCase& c : cases) {
        const GameObjectPtr door = MakeObject("yard.door", { "open" });
        door->GetInfo().links.Add("attic.gone");
        // The record belongs to the level named before the dot in the link, not to the door's own
        // level. It is written in every round because the cases share one profile.
        GetCurrentProfileForWrite().Progress.GetLevelRecord("loc", "attic").completed = c.levelCompleted;
        Velk::gDeveloperMode = c.developer;
        door->ConnectLinks({ { "hall.a", a.get() } }, "loc", c.report);
        Velk::gDeveloperMode = false;
        door->PreStart();
        EXPECT_FALSE(door->mLinksPending);
        EXPECT_TRUE(door->IsIncoming());
        // The entry stays: a saved game may still name it.
        EXPECT_EQ(door->GetInfo().links.list.size(), 1u);
        const bool reported = boxes.Boxes().size() > shown
            && boxes.Boxes().back().text.find("attic.gone linked for yard.door doesn't exist!") == 0;
        EXPECT_EQ(reported, c.reported) << c.developer << c.report << c.levelCompleted;
        shown = boxes.Boxes().size();
    }
    SetAppTitle("");
}

} // namespace
