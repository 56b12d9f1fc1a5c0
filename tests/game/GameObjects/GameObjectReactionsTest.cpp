/*
 * Runs the reactions of a GameObject and checks what they set off: events sent to the rest of the
 * game, animas started or stopped, sounds queued. Where events matter, a listener writes each one
 * it hears into a Log, and the test compares the whole Log, so order and completeness are checked
 * together. Reactions are run directly or through the pointer calls, and time passes when a test
 * hands seconds to Update. The Log is declared before its listener, because the listener goes on
 * writing to it until it is destroyed.
 */
#include "game/GameObjects/GameObject.h"

#include "game/GAME/Level_Board.h"
#include "support/GameObjectFixtures.h"
#include "velk/_tesk/scene/EngineRandom.h"
#include "velk/framework/resources/XmlParser.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace TestSupport;

// Counts the start and stop notifications of an anima's control.
class ControlEvents : public Tesk::Subscriber<Tesk::AnimaEvent> {
public:
    // Subscribing in the constructor means that every notification after this line is recorded,
    // including the first start.
    explicit ControlEvents(Tesk::AnimaControl& control) { control.Subscribe(this, 0); }
    void OnEvent(Tesk::AnimaEvent& event) override { kinds.push_back(event.kind); }

    std::vector<int> kinds;
};

// The constructor of GameAnima is handed the object's own anima list, which holds the new anima
// from then on. The plain new is therefore no leak, and the reference stays good while the list
// keeps the anima.
GameAnima& AddAnima(GameObject& object, const std::string& id)
{
    // The braces matter: with Fw::XMLElement() inside these parentheses the line would declare a
    // function, not a variable.
    GameAnimaInfo description(Fw::XMLElement {});
    description.id = id;
    return *new GameAnima(description, new Tesk::AnimaControl(0, 10), object.GetAnimas());
}

AnimationAction Animation(const std::string& id, const std::string& state, float delay = 0.0f)
{
    AnimationAction action;
    action.id = id;
    action.state = state;
    action.delay = delay;
    return action;
}

TEST(GameObjectReactionsTest, AReactionSendsEveryListInItsOrderWithSetDoneLast)
{
    Log log;
    Everything hear(log);
    MusicLocation location(log);
    Level_Board level("cellar", &location);
    const GameObjectPtr object = MakeObject("cellar.obj", { "idle" });
    object->Load(&level);
    GameObjectProperties reaction = FullReaction();
    // A sound sends no event, so it leaves no line in the Log and is checked through GetSounds()
    // instead.
    reaction.mSounds.emplace_back("creak");
    ExecuteState(*object, reaction);
    // The whole sequence is fixed here. The state change comes first and setDone last, so that
    // other effects of the reaction are out before the object it names is told to finish.
    const Log expected {
        "ChangeState cellar.box from cellar.obj",
        "Container cellar.chest",
        "BeltPack key",
        "Dialog d.xml",
        "MM PX_end",
        "TaskList t1",
        "HintState h1",
        "SkipPoint cellar",
        "Destroy crate",
        "JumpLevel hall",
        "SetPuzzleMode cellar",
        "setPhoto cellar.p1",
        "setDiaryState page2",
        "Decapture cellar.net from ",
        "SetSelected cellar.lamp",
        "SetDeselect",
        "VisualMode vm",
        "award music/award",
        "LocationExit",
        "setDone cellar.door from cellar.obj",
    };
    EXPECT_EQ(log, expected);
    EXPECT_TRUE(object->GetSounds().HasPending());

    log.clear();
    // The same reaction on the same object now sends nothing, so the muting stops the events at
    // their source.
    object->mActionsMuted = true;
    ExecuteState(*object, reaction);
    EXPECT_TRUE(log.empty());
}

TEST(GameObjectReactionsTest, AStateChangeOfTheSameReactionIsCompleteBeforeTheObjectIsDone)
{
    Log log;
    Everything hear(log);
    const GameObjectPtr object = MakeObject("cellar.obj", { "shut", "open" });
    // Entering the first state logs a line of its own; clearing the Log afterwards leaves just
    // what the click causes.
    object->SetStateIndex(0);
    log.clear();
    MouseClick& click = object->GetInfo().mouseClick;
    // The setDone is put in before the state change, yet the state change has to go out first: the
    // kind of order decides, not the sequence of filling.
    click.mSetDones.push_back(GameEvent_setDone("cellar.obj", 0));
    click.mSetStates.push_back({ "cellar.obj", "", "open", 0, 0 });
    object->RunMouseClick();
    // The object handles each event while it is being sent, so "open entered" stands between the
    // two orders. If setDone came first, the object would already be done and would ignore the
    // state change.
    const Log expected {
        "ChangeState cellar.obj from cellar.obj",
        "HintState open entered",
        "setDone cellar.obj from cellar.obj",
        "HintState done",
    };
    EXPECT_EQ(log, expected);
}

TEST(GameObjectReactionsTest, OrdersForMissingObjectsOrStatesChangeNothing)
{
    Log log;
    Everything hear(log);
    const GameObjectPtr object = MakeObject("cellar.obj", { "shut", "open" });
    // Starting from state 1 lets an unwanted jump to state 0 show up in the check below.
    object->SetStateIndex(1);
    log.clear();
    MouseClick& click = object->GetInfo().mouseClick;
    click.mSetStates.push_back({ "cellar.nobody", "", "open", 0, 0 });
    // This order does reach the object, which has no state called "ajar" and so stays where it is.
    click.mSetStates.push_back({ "cellar.obj", "", "ajar", 0, 0 });
    click.mSetDones.push_back(GameEvent_setDone("cellar.nobody", 0));
    object->RunMouseClick();
    // Two state changes and one setDone make three lines. Entering a state or becoming done would
    // add a HintState line, so the size also proves that no reaction ran.
    EXPECT_EQ(log.size(), 3u); // sent, and heard by nobody else
    EXPECT_EQ(object->GetCurrentState(), 1);
    EXPECT_FALSE(object->IsDone());
}

TEST(GameObjectReactionsTest, ARandomPickReactionSendsOneOfItsDialogsAndAPlainOneAllInOrder)
{
    Log log;
    Everything hear(log);
    const GameObjectPtr object = MakeObject("cellar.obj", { "idle" });
    GameObjectProperties reaction;
    for (const char* path : { "w1.xml", "w2.xml", "w3.xml" }) {
        reaction.mDialogs.push_back(GameEvent_Dialog(path, 0, false, false));
    }
    ExecuteState(*object, reaction);
    EXPECT_EQ(log, (Log { "Dialog w1.xml", "Dialog w2.xml", "Dialog w3.xml" }));

    reaction.mRandomPick = true;
    // A fixed seed makes the picks the same in each run of the test, so twelve tries either reach
    // all three dialogs every time or never.
    EngineRandom().seed = 1;
    std::set<std::string> picked;
    for (int run = 0; run < 12; ++run) {
        log.clear();
        ExecuteState(*object, reaction);
        // Must be an ASSERT, since log[0] below would read past the end of an empty Log.
        ASSERT_EQ(log.size(), 1u);
        picked.insert(log[0]);
    }
    EXPECT_EQ(picked.size(), 3u);
}

TEST(GameObjectReactionsTest, AnimationActionsPlayRestartStopAndWaitForTheirDelay)
{
    const GameObjectPtr object = MakeObject("cellar.obj", { "idle" });
    GameAnima& swing = AddAnima(*object, "swing");
    GameAnima& spin = AddAnima(*object, "spin");
    // Declared after the object that holds the anima, so the listener is destroyed first, while
    // the control it subscribed to still exists.
    ControlEvents events(*swing.GetControl());

    AnimationAction play = Animation("swing", "play");
    play.play_rate_changed = true;
    play.play_rate = 2.0f;
    play.time_given = true;
    play.time = 3.0f;
    object->RunAnimationAction(play);
    EXPECT_TRUE(swing.IsRunning());
    EXPECT_FLOAT_EQ(swing.GetControl()->playRate, 2.0f);
    EXPECT_FLOAT_EQ(swing.GetControl()->time, 3.0f);
    // Playing moves an anima to the back of the list: swing was added before spin and is now
    // behind it.
    EXPECT_EQ(object->GetAnimas().back().get(), &swing);

    object->RunAnimationAction(Animation("swing", "play")); // running: stopped, then played again
    object->RunAnimationAction(Animation("swing", "stop"));
    object->RunAnimationAction(Animation("swing", "stop")); // stopped already: nothing
    object->RunAnimationAction(Animation("nothing", "play"));
    using Kind = Tesk::AnimaEvent;
    // The first play gives Started, the second Stopped and Started, the first stop Stopped. The
    // second stop and the unknown id add nothing.
    EXPECT_EQ(
        events.kinds, (std::vector<int> { Kind::Started, Kind::Stopped, Kind::Started, Kind::Stopped }));

    // A delayed action waits in the object and is counted down by Update: 2.0 - 1.5 leaves 0.5,
    // and the next 0.5 brings it to exactly 0.
    object->RunAnimationAction(Animation("spin", "play", 2.0f));
    object->Update(1.5f);
    EXPECT_FALSE(spin.IsRunning());
    object->Update(0.5f); // 2.0 reached
    EXPECT_TRUE(spin.IsRunning());
    // Stopped by hand, so that an action still left in the queue would be seen starting it again.
    spin.Stop();
    object->Update(5.0f);
    EXPECT_FALSE(spin.IsRunning()); // once
}

TEST(GameObjectReactionsTest, ADelayedMouseEnterRunsTheCarriedItemsEntryAfterItsPeriod)
{
    Log log;
    Everything hear(log);
    const GameObjectPtr object = MakeObject("cellar.obj", { "idle" });
    GameObjectInfo& info = object->GetInfo();
    // Two updates of 0.25 add up to exactly 0.5 in binary floating point, so the reaction is due
    // on the second.
    info.visibility.mouse_enter = 0.5f;
    info.mouseEnter.mHintStates.push_back("plain");
    AppliedObjPtr key(new AppliedObj);
    key->name = "cellar.key";
    key->mHintStates.push_back("key over");
    info.mouseEnter.carried.push_back(key);

    object->BeginMouseEnter("cellar.key");
    object->Update(0.25f);
    EXPECT_TRUE(log.empty());
    object->Update(0.25f);
    // The entry for the carried item replaces the plain reaction; "HintState plain" is not sent as
    // well.
    EXPECT_EQ(log, Log { "HintState key over" });

    log.clear();
    object->BeginMouseEnter("");
    object->Update(0.3f);
    EXPECT_TRUE(object->CancelPendingMouseEnter());
    object->Update(1.0f);
    // There is no entry for this item, and the object does not fall back to the plain reaction
    // either.
    object->RunMouseEnter("cellar.rag");
    EXPECT_TRUE(log.empty());

    info.visibility.mouse_enter = 0.0f;
    // With a period of 0 the reaction runs inside this call, without an Update, and leaves nothing
    // to cancel.
    object->BeginMouseEnter("");
    EXPECT_EQ(log, Log { "HintState plain" });
    EXPECT_FALSE(object->CancelPendingMouseEnter());
}

TEST(GameObjectReactionsTest, AHeldMouseLeaveRunsWhenThePopupClosesEachTime)
{
    Log log;
    Everything hear(log);
    const GameObjectPtr object = MakeObject("cellar.obj", { "idle" });
    object->GetInfo().mouseLeave.mHintStates.push_back("leave");
    object->HoldMouseLeave(true);
    object->RunMouseLeave();
    EXPECT_TRUE(log.empty());
    object->HoldMouseLeave(false);
    EXPECT_EQ(log, Log { "HintState leave" });
    object->HoldMouseLeave(true);
    object->HoldMouseLeave(false);
    object->HoldMouseLeave(false);
    object->RunMouseLeave();
    // The Log was not cleared, so two lines are new. Ending the second hold gives one, though
    // RunMouseLeave was not called during it, and the direct call gives the other; the repeated
    // release adds none.
    EXPECT_EQ(log, (Log { "HintState leave", "HintState leave", "HintState leave" }));
}

TEST(GameObjectReactionsTest, SoundsQueueWhileTheLevelIsActiveOrTheObjectUpdatesAlways)
{
    const GameObjectPtr object = MakeObject("cellar.obj", { "idle" });
    GameObjectProperties reaction;
    reaction.mSounds.emplace_back("surf");
    reaction.mSounds.back().looped = true;
    ExecuteState(*object, reaction);
    // A looped sound is taken up even while the level is inactive, but nothing is queued as
    // pending.
    EXPECT_TRUE(object->GetSounds().HasLooped());
    EXPECT_FALSE(object->GetSounds().HasPending());

    // The same sound with state 0 ends the loop.
    reaction.mSounds.back().state = 0;
    ExecuteState(*object, reaction);
    EXPECT_FALSE(object->GetSounds().HasLooped());

    GameEvent_InActiveLevel active { true };
    // Calling OnEvent directly tells this one object that its level is active; from then on the
    // sound order is queued as pending.
    object->OnEvent(active);
    ExecuteState(*object, reaction);
    EXPECT_TRUE(object->GetSounds().HasPending());
}

} // namespace
