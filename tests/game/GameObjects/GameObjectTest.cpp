/*
 * Tests how a GameObject takes orders and changes state, apart from its reactions and its saving.
 * Orders are broadcast with Send, and an object acts on those that carry its name, after checking
 * the sender, its incoming flag and whether it is already done. Delayed orders wait inside the
 * object until Update has counted them down. State changes show up through a Log, a listener for
 * the right flag or a visual that records its commands. Further tests cover the scene node, photo
 * mode, loading, and building objects on a second thread.
 */
#include "game/GameObjects/GameObject.h"

#include "support/GameObjectFixtures.h"
#include "velk/framework/resources/XmlParser.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace GameObjectTest {

namespace {

using namespace TestSupport;

using Announcements = HearAll<GameEvent_HintState, GameEvent_Destroy>;

// The default sender is some other object, so orders count as foreign unless a test passes the
// object's own name.
GameEvent_ChangeState ChangeState(const std::string& object, const std::string& state, int offset = 0,
    float delay = 0.0f, const std::string& sender = "hall.other")
{
    return { object, sender, state, offset, delay };
}

GameEvent_setDone SetDone(
    const std::string& object, float delay = 0.0f, const std::string& sender = "hall.other")
{
    // The sender is not among the constructor's arguments here, so it is filled in afterwards.
    GameEvent_setDone done(object, delay);
    done.generator_name = sender;
    return done;
}

// A visual that records the particle commands it is given.
class RecordingVisual : public Object_Container {
public:
    Tesk::SGxNodePtr GetNode() override { return node; }
    void SetParticlesPlaying(bool play, bool given) override
    {
        // A "-" stands for a call with no command given, whatever the value of play, so a stray
        // call would show up in the list too.
        commands.push_back(given ? (play ? "play" : "stop") : "-");
    }
    void GetPos(float& x, float& y, float& z) const override
    {
        // Three different values, so that mixed-up axes would be noticed.
        x = 7;
        y = 8;
        z = 9;
    }
    Tesk::AnimaControlPtr BindAnimations(const std::shared_ptr<Tesk::AnimaContainer>&) override
    {
        // Counts the calls, so a test can prove that no binding was attempted.
        ++bound;
        return nullptr;
    }

    Tesk::SGxNodePtr node { new Tesk::SGxVecGroup };
    std::vector<std::string> commands;
    int bound = 0;
};

struct StepCase {
    int current;
    int offset;
    int expected;
};

TEST(GameObjectTest, AStateChangeStepsThroughTheStatesWithWrapAround)
{
    // The target is current plus offset, wrapped to the three states: 2 + 2 = 4 gives 1, and 0 - 4
    // = -4 gives 2. In C++ -4 % 3 is -1, so a bare remainder would yield an invalid index for
    // negative offsets.
    const StepCase cases[] = {
        { 2, 2, 1 }, // from the last of three, two on
        { 0, -1, 2 },
        { 1, 0, 1 }, // enters the current state again
        { 0, 7, 1 },
        { 0, -4, 2 },
        { 2, 1, 0 },
    };
    for (const StepCase& c : cases) {
        Log log;
        Announcements hear(log);
        const GameObjectPtr object = MakeObject("hall.box", { "s0", "s1", "s2" });
        object->SetStateIndex(c.current);
        log.clear();
        // The offset decides here, not a state name.
        Send(ChangeState("hall.box", "", c.offset));
        EXPECT_EQ(object->GetCurrentState(), c.expected) << c.current << " + " << c.offset;
        // The Log is checked as well as the index, because with offset 0 the index stays the same
        // and only the line shows that the state was entered again.
        EXPECT_EQ(log, Log { "HintState s" + std::to_string(c.expected) + " entered" })
            << c.current << " + " << c.offset;
    }
}

TEST(GameObjectTest, AStateNameEntersEveryStateOfThatName)
{
    Log log;
    Announcements hear(log);
    const GameObjectPtr object = MakeObject("hall.box", { "open", "shut", "open" });
    Send(ChangeState("hall.box", "open"));
    // States 0 and 2 share the name and are entered one after the other, so both run their actions
    // and the object ends in the last.
    EXPECT_EQ(log, (Log { "HintState open entered", "HintState open entered" }));
    EXPECT_EQ(object->GetCurrentState(), 2);
    log.clear();
    // An unknown name and the indexes just outside the list, 3 and -1, are ignored without running
    // any action.
    Send(ChangeState("hall.box", "ajar"));
    object->SetStateIndex(3);
    object->SetStateIndex(-1);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(object->GetCurrentState(), 2);
    // The text counts from one: index 2 reads as [3].
    EXPECT_EQ(object->GetStateText(), "[3]open");
}

TEST(GameObjectTest, ItsOwnOrdersReachAnObjectThatTakesNoneFromOthers)
{
    Log log;
    Announcements hear(log);
    const GameObjectPtr object = MakeObject("hall.box", { "shut", "open", "broken" });
    // The flag belongs to the state and is taken over when the state is entered, so it has to be
    // set before SetStateIndex.
    object->GetInfo().states[0]->incoming = false;
    object->SetStateIndex(0);
    EXPECT_FALSE(object->IsIncoming());
    log.clear();

    Send(ChangeState("hall.box", "open"));
    Send(ChangeState("hall.box", "open", 0, 0, "other.level"));
    Send(SetDone("hall.box"));
    EXPECT_TRUE(log.empty());

    // The object's own click reaction sends a SetState to itself.
    object->GetInfo().mouseClick.mSetStates.push_back(ChangeState("hall.box", "broken", 0, 0, ""));
    // The reaction's state change was built without a sender; it still gets through, so the object
    // counts as its sender once it is sent.
    object->RunMouseClick();
    EXPECT_EQ(log, Log { "HintState broken entered" });

    // Goes back to the state that refuses foreign orders, so it is the sender's name alone that
    // lets the next setDone pass.
    object->SetStateIndex(0);
    Send(SetDone("hall.box", 0, "hall.box"));
    EXPECT_TRUE(object->IsDone());
}

TEST(GameObjectTest, IncomingOnlyInLevelObeysOthersOnlyWhileTheLevelIsActive)
{
    const GameObjectPtr object = MakeObject("hall.box", { "shut", "open" });
    object->mIncomingOnlyInLevel = true;
    object->SetStateIndex(0);
    // Refused because the level is not active yet. The same order with the object's own name as
    // sender works at once.
    Send(ChangeState("hall.box", "open"));
    EXPECT_EQ(object->GetCurrentState(), 0);
    Send(ChangeState("hall.box", "open", 0, 0, "hall.box"));
    EXPECT_EQ(object->GetCurrentState(), 1);

    GameEvent_InActiveLevel active { true };
    object->OnEvent(active);
    // A foreign order is obeyed now, and the level becoming active is all that has changed.
    Send(ChangeState("hall.box", "shut"));
    EXPECT_EQ(object->GetCurrentState(), 0);
}

TEST(GameObjectTest, TheActiveLevelFormReachesAnObjectOnlyWhileItsLevelIsActive)
{
    const GameObjectPtr object = MakeObject("hall.box", { "shut", "open" });
    Send(ChangeState("_ACTIVE_LEVEL_.hall.box", "open"));
    EXPECT_EQ(object->GetCurrentState(), 0);
    GameEvent_InActiveLevel active { true };
    object->OnEvent(active);
    Send(ChangeState("_ACTIVE_LEVEL_.hall.box", "open"));
    EXPECT_EQ(object->GetCurrentState(), 1);
    // One letter short of the object's name: the part after the prefix must match in full.
    Send(ChangeState("_ACTIVE_LEVEL_.hall.bo", "shut"));
    // The level is active at this point, so the refusal shows that setDone does not take the
    // prefixed form at all.
    Send(SetDone("_ACTIVE_LEVEL_.hall.box"));
    EXPECT_EQ(object->GetCurrentState(), 1);
    EXPECT_FALSE(object->IsDone());
}

TEST(GameObjectTest, ASecondDelayedSetDoneIsIgnoredAndTheFirstFiresWhenItReachesZero)
{
    const GameObjectPtr object = MakeObject("hall.box", { "shut" });
    Send(SetDone("hall.box", 1.0f));
    Send(SetDone("hall.box", 0.25f));
    // Even a setDone without delay is dropped while one is waiting.
    Send(SetDone("hall.box", 0.0f));
    object->Update(0.5f);
    // 1.0 - 0.5 - 0.25 leaves 0.25. Had one of the later orders replaced the first, the object
    // would be done by now.
    object->Update(0.25f);
    EXPECT_FALSE(object->IsDone());
    object->Update(0.25f); // exactly 0 left
    EXPECT_TRUE(object->IsDone());
}

TEST(GameObjectTest, ADelayedStateChangeAppliesOnTheFrameItsDelayReachesZeroOrLess)
{
    const GameObjectPtr object = MakeObject("hall.box", { "s0", "s1", "s2" });
    object->SetStateIndex(0);
    Send(ChangeState("hall.box", "s1", 0, 0.75f));
    // Unlike setDone, delayed state changes queue up side by side, each with its own countdown.
    Send(ChangeState("hall.box", "s2", 0, 0.8f));
    object->Update(0.5f);
    EXPECT_EQ(object->GetCurrentState(), 0);
    object->Update(0.25f); // the first reaches 0
    EXPECT_EQ(object->GetCurrentState(), 1);
    // After 0.75 the second order has 0.05 left, so this step takes it to -0.2. It must fire
    // although it never stood at exactly 0.
    object->Update(0.25f); // the second goes below 0
    EXPECT_EQ(object->GetCurrentState(), 2);
    // A further long step checks that applied orders have left the queue.
    object->Update(1.0f);
    EXPECT_EQ(object->GetCurrentState(), 2);
}

TEST(GameObjectTest, BecomingDoneTwiceAppliesTheDoneStateOnceAndAsksForDestructionOnce)
{
    Log log;
    Announcements hear(log);
    const auto object = MakeObject<InvisibleObject>("hall.box", { "shut", "open" });
    // Becoming done also announces the object as right, which is how objects linked to it learn of
    // it.
    RightListener right(*object);
    object->BecomeDone();
    object->BecomeDone();
    EXPECT_EQ(log, (Log { "HintState done", "Destroy hall.box" }));
    EXPECT_EQ(right.heard, std::vector<std::string> { "hall.box right" });
    EXPECT_EQ(object->GetStateText(), "Done");
    // Being done, invisible and free of looped sounds is what makes it removable; the next test
    // takes away one condition at a time.
    EXPECT_TRUE(object->CanBeRemoved());

    log.clear();
    // Sent in the object's own name, so neither order can fail for being foreign: being done is
    // what stops them.
    Send(ChangeState("hall.box", "open", 0, 0, "hall.box"));
    Send(SetDone("hall.box", 0, "hall.box"));
    object->SetStateIndex(1);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(object->GetCurrentState(), 0);
}

TEST(GameObjectTest, AVisibleDoneObjectStaysAndLoopedSoundsKeepAnObjectAlive)
{
    Log log;
    Announcements hear(log);
    const GameObjectPtr visible = MakeObject("hall.box", { "shut" });
    visible->BecomeDone();
    EXPECT_EQ(log, Log { "HintState done" });
    EXPECT_FALSE(visible->CanBeRemoved());

    const auto invisible = MakeObject<InvisibleObject>("hall.lamp", { "on" });
    ObjectSoundInfo hum("hum");
    hum.looped = true;
    invisible->GetSounds().ExecuteSound(hum, false);
    invisible->BecomeDone();
    // Differs from the removable object of the previous test by the looped hum, which removal
    // would cut off.
    EXPECT_FALSE(invisible->CanBeRemoved());
    EXPECT_TRUE(invisible->IsSilent());
}

TEST(GameObjectTest, EnteringAStateTakesItsFlagsAndAnnouncesTheRightFlag)
{
    const GameObjectPtr object = MakeObject("hall.box", { "shut", "open" });
    GameObjectState& open = *object->GetInfo().states[1];
    open.right = true;
    open.incoming = false;
    open.enable_to_hint = true;
    RightListener right(*object);
    object->SetStateIndex(0);
    object->SetStateIndex(1);
    // Each entry announces the flag of the state entered, wrong as well as right, so linked
    // objects can also learn that an object is no longer right.
    EXPECT_EQ(right.heard, (std::vector<std::string> { "hall.box wrong", "hall.box right" }));
    EXPECT_TRUE(object->IsRight());
    EXPECT_FALSE(object->IsIncoming());
    EXPECT_TRUE(object->IsEnabledToHint());
}

TEST(GameObjectTest, RestoredStatesSkipTheirActionsOnce)
{
    Log log;
    Announcements hear(log);
    const GameObjectPtr object = MakeObject("hall.box", { "shut", "open" });
    // PreStart still enters the first state but skips its actions. The skip is used up by that, so
    // the next change runs its actions.
    object->GetInfo().first_state_execute = false;
    object->PreStart();
    EXPECT_TRUE(log.empty());
    object->SetStateIndex(1);
    EXPECT_EQ(log, Log { "HintState open entered" });
}

TEST(GameObjectTest, ActionsMutedRunNothingButTheFlagsApply)
{
    Log log;
    Announcements hear(log);
    const GameObjectPtr object = MakeObject("hall.box", { "shut", "open" });
    object->GetInfo().states[1]->right = true;
    // Muting holds back the actions of the states and of Done, not the changes themselves, so the
    // flags are still taken over.
    object->mActionsMuted = true;
    object->SetStateIndex(1);
    object->BecomeDone();
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(object->IsRight());
}

TEST(GameObjectTest, VirtualPointerEventsRunTheirReactionsUnlessLinksArePending)
{
    Log log;
    Announcements hear(log);
    const GameObjectPtr object = MakeObject("hall.box", { "shut" });
    GameObjectInfo& info = object->GetInfo();
    info.mouseClick.mHintStates.push_back("click");
    info.mouseEnter.mHintStates.push_back("enter");
    info.mouseLeave.mHintStates.push_back("leave");
    // Kinds 0, 1 and 2 run click, enter and leave; 3 runs nothing, which is why four events leave
    // three lines.
    for (const std::int32_t kind : { 0, 1, 2, 3 }) {
        Send(GameEvent_GenVirtEvent { "belt", "hall.box", kind });
    }
    Send(GameEvent_GenVirtEvent { "belt", "hall.other", 0 });
    // Set by hand to imitate an object waiting for its links; the same click that worked above is
    // now ignored.
    object->mLinksPending = true;
    Send(GameEvent_GenVirtEvent { "belt", "hall.box", 0 });
    EXPECT_EQ(log, (Log { "HintState click", "HintState enter", "HintState leave" }));
}

TEST(GameObjectTest, ParticleCommandsWaitForTheVisualAndGoInOrder)
{
    const GameObjectPtr object = MakeObject("hall.fire", { "lit", "out" });
    object->GetInfo().states[0]->mPSysPlay = true;
    object->GetInfo().states[0]->mPSysGiven = true;
    // The play flag is left alone here, so entering this state gives a stop.
    object->GetInfo().states[1]->mPSysGiven = true;
    object->SetStateIndex(0);
    object->SetStateIndex(1);
    const boost::intrusive_ptr<RecordingVisual> visual(new RecordingVisual);
    object->SetVisual(visual);
    // Setting the visual does not pass on the commands gathered so far; they wait for
    // ReplayVisualCommands and then go out in their order. Later commands reach the visual
    // directly.
    EXPECT_TRUE(visual->commands.empty());
    object->ReplayVisualCommands();
    EXPECT_EQ(visual->commands, (std::vector<std::string> { "play", "stop" }));
    object->SetStateIndex(0);
    EXPECT_EQ(visual->commands.back(), "play");

    // Without a visual the commands are dropped once it would be ready.
    const GameObjectPtr bare = MakeObject("hall.ash", { "lit" });
    bare->GetInfo().states[0]->mPSysGiven = true;
    // PreStart runs while there is no visual, so the command is dropped and not kept for one set
    // later.
    bare->PreStart();
    bare->SetVisual(visual);
    // The visual still has just the three commands of the first object: play, stop, play.
    EXPECT_EQ(visual->commands.size(), 3u);
}

TEST(GameObjectTest, TheVisualHangsInAWhiteColourNodeAndPlacesAnUnplacedCollision)
{
    const GameObjectPtr object = MakeObject("hall.box", { "shut" });
    object->GetInfo().collision = new ObjCollision;
    GameAnimaInfo description(Fw::XMLElement {});
    description.id = "swing";
    new GameAnima(description, new Tesk::AnimaControl, object->GetAnimas());
    const boost::intrusive_ptr<RecordingVisual> visual(new RecordingVisual);
    object->SetVisual(visual);
    ASSERT_EQ(object->GetRoot()->GetChildCount(), 1);
    const auto* colour = dynamic_cast<Tesk::SGxColor*>(object->GetRoot()->GetChildren()[0].get());
    // An ASSERT, because the lines below read through this pointer.
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->child, visual->node);
    EXPECT_EQ(colour->color, Tesk::Color::White);
    // The collision had no position of its own, so it took the one GetPos reported.
    EXPECT_FLOAT_EQ(object->GetInfo().collision->GetPosX(), 7.0f);
    EXPECT_FLOAT_EQ(object->GetInfo().collision->GetPosZ(), 9.0f);
    EXPECT_EQ(visual->bound, 0); // the anima has no container of its own

    const GameObjectPtr parented = MakeObject("hall.lid", { "shut" });
    // A parented visual already hangs elsewhere in the scene, so the object must not add it under
    // its own root.
    visual->parented = true;
    parented->SetVisual(visual);
    EXPECT_EQ(parented->GetRoot()->GetChildCount(), 0);
}

TEST(GameObjectTest, HiddenOnPhotosTheRootLeavesTheSceneAndComesBackLast)
{
    const GameObjectPtr object = MakeObject("hall.ghost", { "here" });
    Fw::XMLElement element;
    // The flag is read from the XML attributes, so the test goes through the attribute reader and
    // does not set a field.
    element.mAttributes = { { "name", "hall.ghost" }, { "hide_on_photo", "true" } };
    object->ReadGameObjectAttributes(element, nullptr, "");
    const Tesk::SGxVecGroupPtr scene(new Tesk::SGxVecGroup);
    object->AttachToGroup(scene);
    const Tesk::SGxNodePtr sibling(new Tesk::SGxVecGroup);
    // Added after the object's root, so the sibling comes second. Once the root has left and
    // returned, the two have changed places.
    scene->AddChild(sibling);

    Send(GameEvent_OnPhoto { false });
    EXPECT_FALSE(scene->Contains(object->GetRoot().get()));
    Send(GameEvent_OnPhoto { true });
    ASSERT_EQ(scene->GetChildCount(), 2);
    EXPECT_EQ(scene->GetChildren()[1], object->GetRoot());

    // The counterpart without the attribute: its root has to stay in the scene while the photo is
    // taken.
    const GameObjectPtr plain = MakeObject("hall.box", { "here" });
    plain->AttachToGroup(scene);
    Send(GameEvent_OnPhoto { false });
    EXPECT_TRUE(scene->Contains(plain->GetRoot().get()));
}

TEST(GameObjectTest, LoadingGivesClickDoneToFreeAndHiddenObjectsAndAStateToEveryObject)
{
    for (const int kind : { 0, 2, 3 }) {
        const GameObjectPtr object(new GameObject);
        object->GetInfo().name = "hall.box";
        // The object has no states of its own, so Load creates one from this template; the right
        // flag shows that it was copied.
        object->GetInfo().stateTemplate.right = true;
        object->GetInfo().visibility.cursor_id = 15;
        object->mKind = kind;
        object->Load(nullptr);
        ASSERT_EQ(object->GetInfo().states.size(), 1u);
        EXPECT_TRUE(object->GetInfo().states[0]->right);
        const auto& dones = object->GetInfo().mouseClick.mSetDones;
        // Kinds 2 and 3 get a setDone for the click and kind 0 does not. Kind 3 also loses its
        // cursor, 15 becoming -1.
        EXPECT_EQ(dones.size(), kind == 0 ? 0u : 1u) << kind;
        EXPECT_EQ(object->GetInfo().visibility.cursor_id, kind == 3 ? -1 : 15) << kind;
        object->PreStart();
        // Shows that the added order really works: the click finishes kinds 2 and 3 and leaves
        // kind 0 as it was.
        object->RunMouseClick();
        EXPECT_EQ(object->IsDone(), kind != 0) << kind;
    }
}

// The location-loading thread builds a level's objects, subscribing them to the program-wide
// events, while the main thread drops the objects of the location it leaves; afterwards the new
// objects take their orders on the main thread.
TEST(GameObjectTest, ObjectsBuiltOnTheLoadingThreadWhileOthersAreDroppedTakeTheirOrders)
{
    std::vector<GameObjectPtr> built;
    // Atomic because both threads use it at once; with a plain bool the loop below would be a data
    // race.
    std::atomic<bool> loading { true };
    std::thread loader([&] {
        for (int i = 0; i < 100; ++i) {
            built.push_back(MakeObject("hall.box" + std::to_string(i), { "shut", "open" }));
        }
        loading = false;
    });
    while (loading) {
        // Each turn builds an object and drops it again, so this thread subscribes and
        // unsubscribes while the loader is subscribing its own objects.
        const GameObjectPtr old = MakeObject("cellar.old", { "shut" });
    }
    // The vector may be read here only after the join, since the loader fills it without a lock.
    // Seeing loading turn false is not enough either: a thread object destroyed before its join
    // ends the program.
    loader.join();
    for (const GameObjectPtr& object : built) {
        object->PreStart();
    }
    // Objects 41 and 42 went through the same steps, so the check on 41 shows that the order
    // reached only the one it names.
    Send(ChangeState("hall.box42", "open"));
    EXPECT_EQ(built[42]->GetCurrentState(), 1);
    EXPECT_EQ(built[41]->GetCurrentState(), 0);
}

} // namespace

} // namespace GameObjectTest
