/*
 * Saves a GameObject into a GameObjectRecord, restores a second object from it and checks that the
 * second carries on where the first stopped. SaveState fills the record, RecordIo takes it through
 * XML and back, and LoadState applies it to an object built with the same name and states.
 * PreStart has to come before LoadState, because it puts the object into its starting condition,
 * which the record then replaces. The tests cover states, Done, links, delayed orders, animas,
 * visuals, used items and sounds. The last one feeds in damaged records, which must leave the
 * object as if there had been none.
 */
#include "game/GameObjects/GameObject.h"

#include "game/Profile/RecordIo.h"
#include "support/GameObjectFixtures.h"
#include "velk/framework/resources/XmlParser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace TestSupport;

using SavingAnnouncements = HearAll<GameEvent_HintState, GameEvent_Destroy>;

// A visual that keeps a position snapshot and records when it is put back.
class SnapshotVisual : public Object_Container {
public:
    Tesk::SGxNodePtr GetNode() override { return node; }
    void SetParticlesPlaying(bool, bool) override { }
    void GetPos(float& x, float& y, float& z) const override { x = y = z = 0; }
    Tesk::AnimaControlPtr BindAnimations(const std::shared_ptr<Tesk::AnimaContainer>&) override
    {
        return nullptr;
    }
    // Keeps x alone, which is enough to see whether the snapshot made the trip; CP_Save marks the
    // record as holding one.
    bool SaveSnapshot(GameObjectRecord& record) override
    {
        record.CP_Save = true;
        record.CP_x = x;
        return true;
    }
    void RestoreSnapshot(const GameObjectRecord& record) override { x = record.CP_x; }

    Tesk::SGxNodePtr node { new Tesk::SGxVecGroup };
    float x = 0;
};

// The object's record after a trip through the XML saver and loader of the profile.
GameObjectRecord Saved(const GameObject& object)
{
    // The record starts out with a wrong name, a raised Deleted flag and state 77, so a test can
    // tell which fields SaveState overwrites: Name and State are replaced, Deleted is kept.
    GameObjectRecord record("stale", true);
    record.State = 77;
    object.SaveState(record);
    return RecordIo::RoundTrip(record);
}

// Builds the object as the location does when it starts (its actions muted) and restores it.
void Restore(GameObject& object, const GameObjectRecord& record)
{
    // PreStart enters the starting state, and without the muting its actions would run again on
    // each restore. Muting ends only after LoadState, so later changes and resumed countdowns act
    // normally.
    object.mActionsMuted = true;
    object.PreStart();
    object.LoadState(record);
    object.mActionsMuted = false;
}

// As the constructor gets the object's anima list, the list holds the anima and the returned
// reference is valid while it stays there.
GameAnima& AddSavedAnima(GameObject& object, const std::string& id, bool dontSave = false)
{
    GameAnimaInfo description { Fw::XMLElement() };
    description.id = id;
    description.dont_save = dontSave;
    return *new GameAnima(description, new Tesk::AnimaControl(0, 10), object.GetAnimas());
}

// Keeps order and duplicates, which matters because several entries may carry the same item name.
std::vector<std::string> Names(const std::list<AppliedObjPtr>& entries)
{
    std::vector<std::string> names;
    for (const AppliedObjPtr& entry : entries) {
        names.push_back(entry->name);
    }
    return names;
}

// The used flag decides whether the entry's name goes into the record.
AppliedObjPtr Entry(const std::string& name, bool used)
{
    AppliedObjPtr entry(new AppliedObj);
    entry->name = name;
    entry->used = used;
    return entry;
}

TEST(GameObjectSavingTest, AStateComesBackWithoutReplayingItsActionsAndTheNextChangeRunsThemAgain)
{
    Log log;
    SavingAnnouncements hear(log);
    const GameObjectPtr saved = MakeObject("hall.box", { "a", "b", "c", "d" });
    saved->SetStateIndex(2);
    const GameObjectRecord record = Saved(*saved);
    EXPECT_EQ(record.Name, "hall.box");
    EXPECT_TRUE(record.Deleted); // kept from the record it replaced
    EXPECT_EQ(record.State, 2);

    // Restored without muting, unlike in Restore, so the empty Log shows that LoadState itself
    // runs no state actions.
    const GameObjectPtr restored = MakeObject("hall.box", { "a", "b", "c", "d" });
    restored->PreStart();
    log.clear();
    restored->LoadState(record);
    EXPECT_EQ(restored->GetCurrentState(), 2);
    EXPECT_TRUE(log.empty());
    // The silence covers the restore alone: the next state entered announces itself as usual.
    restored->SetStateIndex(3);
    EXPECT_EQ(log, Log { "HintState d entered" });
}

TEST(GameObjectSavingTest, ADoneObjectComesBackDoneAndAnInvisibleOneAsksToBeDeleted)
{
    Log log;
    SavingAnnouncements hear(log);
    const GameObjectPtr saved = MakeObject("hall.coin", { "lying" });
    saved->BecomeDone();
    const GameObjectRecord record = Saved(*saved);
    EXPECT_EQ(record.State, GameObjectRecord::kDone);

    const auto restored = MakeObject<InvisibleObject>("hall.coin", { "lying" });
    log.clear();
    // The object is muted during the restore, and still its request to be destroyed goes out.
    // Without it a finished invisible object would stay in the level after loading.
    Restore(*restored, record);
    EXPECT_TRUE(restored->IsDone());
    EXPECT_EQ(log, Log { "Destroy hall.coin" }); // its Done actions did not run again
    // The object itself is named as sender, so the order cannot be turned away as coming from
    // others; it fails because a done object changes state no more.
    Send(GameEvent_ChangeState { "hall.coin", "hall.coin", "lying", 0, 0.0f });
    EXPECT_TRUE(restored->IsDone());
}

// hall.a, hall.b and hall.c (states "wrong" and "right") and hall.chest linked to the three.
struct LinkedObjects {
    // Builds a chest that waits for three objects. Links are added and connected before PreStart,
    // and the tests rely on this order when they find the chest still waiting afterwards.
    LinkedObjects()
    {
        // State 1 is made the right one for a, b and c. The chest has a single state, so states[1]
        // would be out of range for it.
        for (const GameObjectPtr& object : objects) {
            if (object != chest) {
                object->GetInfo().states[1]->right = true;
            }
        }
        for (const char* name : { "hall.a", "hall.b", "hall.c" }) {
            chest->GetInfo().links.Add(name);
        }
        ConnectLocationLinks({ &objects }, "loc", false);
        for (const GameObjectPtr& object : objects) {
            object->PreStart();
        }
    }

    GameObjectPtr a = MakeObject("hall.a", { "wrong", "right" });
    GameObjectPtr b = MakeObject("hall.b", { "wrong", "right" });
    GameObjectPtr c = MakeObject("hall.c", { "wrong", "right" });
    GameObjectPtr chest = MakeObject("hall.chest", { "open" });
    // Has to stay below the four objects: members are initialised in the order of their
    // declaration, and this list copies the pointers.
    GameObjectList objects { a, b, c, chest };
};

TEST(GameObjectSavingTest, AnObjectWaitingForItsLinksKeepsTheRightFlagsAndWakesOnTheLastOne)
{
    // Declared outside the block so that the first set of objects is destroyed before the second
    // is built. Both sets use the same names, and events find their objects by name.
    GameObjectRecord record;
    {
        LinkedObjects before;
        before.a->SetStateIndex(1);
        before.c->SetStateIndex(1);
        record = Saved(*before.chest);
    }
    EXPECT_EQ(record.State, GameObjectRecord::kWaitingForLinks);
    ASSERT_EQ(record.Links.size(), 3u);
    // The record keeps the links in the order they were added, so the entries stand for a, b and
    // c, with b still wrong.
    EXPECT_TRUE(record.Links[0].right && !record.Links[1].right && record.Links[2].right);

    LinkedObjects after;
    after.chest->LoadState(record);
    EXPECT_TRUE(after.chest->mLinksPending);
    // Only b changes after the restore. The chest wakes because the right flags of a and c came
    // back from the record.
    after.b->SetStateIndex(1);
    EXPECT_FALSE(after.chest->mLinksPending);
    EXPECT_EQ(after.chest->GetCurrentState(), 0);
}

TEST(GameObjectSavingTest, DuringTheLinksDelayTheObjectComesBackWithTheRestOfTheDelayAndNoLinks)
{
    GameObjectRecord record;
    {
        LinkedObjects before;
        before.chest->GetInfo().links.delay = 3.0f;
        // With the last of the three right, the links are satisfied and the delay of 3.0 begins;
        // 1.8 later, 1.2 is left to save.
        for (const GameObjectPtr& linked : { before.a, before.b, before.c }) {
            linked->SetStateIndex(1);
        }
        before.chest->Update(1.8f);
        record = Saved(*before.chest);
    }
    EXPECT_EQ(record.State, GameObjectRecord::kWaitingForLinks);
    // Links that have done their work are not saved. An empty list with a remaining delay tells
    // LoadState that only the countdown is left, so it empties the object's own list too.
    EXPECT_TRUE(record.Links.empty());
    EXPECT_FLOAT_EQ(record.LinkDelay, 1.2f);

    LinkedObjects after;
    after.chest->GetInfo().links.delay = 3.0f;
    after.chest->LoadState(record);
    EXPECT_TRUE(after.chest->GetInfo().links.list.empty());
    after.a->SetStateIndex(1); // heard by nobody
    // 1.2 - 1.1 leaves 0.1, and the next 0.11 takes it below 0. The object is still pending after
    // that frame, so one more Update is needed before it enters state 0.
    after.chest->Update(1.1f);
    after.chest->Update(0.11f); // runs out during this frame: the object wakes on the next
    EXPECT_TRUE(after.chest->mLinksPending);
    after.chest->Update(0.02f);
    EXPECT_FALSE(after.chest->mLinksPending);
    EXPECT_EQ(after.chest->GetCurrentState(), 0);
}

TEST(GameObjectSavingTest, DelayedOrdersResumeTheirCountdownAfterTheRestore)
{
    const GameObjectPtr saved = MakeObject("hall.box", { "shut", "open" });
    saved->PreStart();
    AddSavedAnima(*saved, "swing");
    // A state change, a setDone and an animation are all given a delay of 3.0, so after 1.8 each
    // should be saved with 1.2.
    Send(GameEvent_ChangeState { "hall.box", "hall.lever", "open", 0, 3.0f });
    GameEvent_setDone done("hall.box", 3.0f);
    done.generator_name = "hall.lever";
    Send(done);
    AnimationAction animation;
    animation.id = "swing";
    animation.delay = 3.0f;
    animation.state = "play";
    saved->RunAnimationAction(animation);
    saved->Update(1.8f);
    const GameObjectRecord record = Saved(*saved);
    EXPECT_FLOAT_EQ(record.DoneDelay, 1.2f);
    // The sizes are asserted before the entries are read, as an index into an empty list would
    // crash the test rather than fail it.
    ASSERT_EQ(record.GE_ChangeStates.size(), 1u);
    EXPECT_FLOAT_EQ(record.GE_ChangeStates[0].delay, 1.2f);
    ASSERT_EQ(record.GE_Animas.size(), 1u);
    EXPECT_FLOAT_EQ(record.GE_Animas[0].delay, 1.2f);

    const GameObjectPtr restored = MakeObject("hall.box", { "shut", "open" });
    GameAnima& swing = AddSavedAnima(*restored, "swing");
    Restore(*restored, record);
    EXPECT_FLOAT_EQ(restored->GetPendingDoneDelay(), 1.2f);
    // 0.1 of the 1.2 is left, so nothing may have happened yet; the following 0.2 makes all three
    // due in one frame.
    restored->Update(1.1f);
    EXPECT_EQ(restored->GetCurrentState(), 0);
    EXPECT_FALSE(swing.IsRunning());
    restored->Update(0.2f);
    // The state change must be applied before the Done that falls due in the same frame, since a
    // done object would ignore it.
    EXPECT_EQ(restored->GetCurrentState(), 1);
    EXPECT_TRUE(swing.IsRunning());
    EXPECT_TRUE(restored->IsDone());
}

TEST(GameObjectSavingTest, PlayedAnimasComeBackRunningOrStoppedAndTheVisualTakesItsSnapshotLast)
{
    const GameObjectPtr saved = MakeObject("hall.lamp", { "lit" });
    boost::intrusive_ptr<SnapshotVisual> savedVisual(new SnapshotVisual);
    savedVisual->x = 42;
    saved->SetVisual(savedVisual);
    GameAnima& glow = AddSavedAnima(*saved, "glow");
    GameAnima& beam = AddSavedAnima(*saved, "beam");
    AddSavedAnima(*saved, "never");
    // Played but marked as not to be saved, so it is missing from the record, just as "never" is
    // for not having been played.
    AddSavedAnima(*saved, "private", true).Play();
    // Each play moves its anima to the back of the list. Beam and then glow leaves never, private,
    // beam, glow, and the record lists beam before glow accordingly.
    beam.Play();
    glow.Play();
    // Advances the control of glow by itself, so its time is exactly known when it is saved.
    glow.GetControl()->Update(2.5f);
    beam.Stop();
    const GameObjectRecord record = Saved(*saved);
    ASSERT_EQ(record.Animas.size(), 2u);
    EXPECT_EQ(record.Animas[0].id, "beam");
    EXPECT_EQ(record.Animas[0].state, AnimaStateRecord::stopped);
    EXPECT_EQ(record.Animas[1].id, "glow");
    EXPECT_EQ(record.Animas[1].state, AnimaStateRecord::playing);
    EXPECT_FLOAT_EQ(record.Animas[1].time, 2.5f);
    EXPECT_TRUE(record.CP_Save);

    const GameObjectPtr restored = MakeObject("hall.lamp", { "lit" });
    boost::intrusive_ptr<SnapshotVisual> visual(new SnapshotVisual);
    restored->SetVisual(visual);
    // Added here as glow, beam, never. The restore has to bring the list back to the order of
    // play, with never left in front because no record moves it.
    GameAnima& newGlow = AddSavedAnima(*restored, "glow");
    AddSavedAnima(*restored, "beam");
    GameAnima& never = AddSavedAnima(*restored, "never");
    Restore(*restored, record);
    EXPECT_TRUE(newGlow.IsRunning());
    EXPECT_NEAR(newGlow.GetControl()->time, 2.5f, 0.001f);
    EXPECT_FALSE(never.WasPlayed());
    std::vector<std::string> order;
    for (const GameAnimaPtr& anima : restored->GetAnimas()) {
        order.push_back(anima->GetId());
    }
    EXPECT_EQ(order, (std::vector<std::string> { "never", "beam", "glow" }));
    // The new visual started with x at 0, so 42 can only have come from the snapshot.
    EXPECT_FLOAT_EQ(visual->x, 42.0f);
}

TEST(GameObjectSavingTest, UsedItemEntriesAndTheSoundListsSurviveTheTrip)
{
    const GameObjectPtr saved = MakeObject("hall.lock", { "shut" });
    GameObjectInfo& info = saved->GetInfo();
    // Two used keys put the name into the record twice; the unused pin is left out.
    info.appliedObjs = { Entry("hall.key", true), Entry("hall.pin", false), Entry("hall.key", true) };
    info.mouseEnter.carried = { Entry("hall.pin", true) };
    ObjectSoundInfo creak("creak");
    creak.time_delay = 2.0f;
    creak.looped = false;
    // The true here puts creak among the pending sounds with its delay, while the false below puts
    // hum among the looped ones. Both lists have to survive.
    saved->GetSounds().ExecuteSound(creak, true);
    ObjectSoundInfo hum("hum");
    hum.looped = true;
    saved->GetSounds().ExecuteSound(hum, false);
    const GameObjectRecord record = Saved(*saved);
    EXPECT_EQ(record.AppliedObjs, (std::vector<std::string> { "hall.key", "hall.key" }));

    const GameObjectPtr restored = MakeObject("hall.lock", { "shut" });
    // Key, pin, key, key minus the two saved keys leaves pin, key. Had every entry with a saved
    // name been removed, the pin alone would be left.
    restored->GetInfo().appliedObjs = { Entry("hall.key", false), Entry("hall.pin", false),
        Entry("hall.key", false), Entry("hall.key", false) };
    restored->GetInfo().mouseEnter.carried = { Entry("hall.pin", false) };
    Restore(*restored, record);
    // One entry goes per saved name: the third key was never used.
    EXPECT_EQ(Names(restored->GetInfo().appliedObjs), (std::vector<std::string> { "hall.pin", "hall.key" }));
    // Used entries of the carried items are saved apart from the applied ones: this pin is gone,
    // while the pin in appliedObjs stays.
    EXPECT_TRUE(restored->GetInfo().mouseEnter.carried.empty());
    const Sound_GameObject& sounds = restored->GetSounds();
    ASSERT_EQ(sounds.GetPending().size(), 1u);
    EXPECT_EQ(sounds.GetPending()[0].path, "creak");
    EXPECT_FLOAT_EQ(sounds.GetPending()[0].time_delay, 2.0f);
    ASSERT_EQ(sounds.GetLooped().size(), 1u);
    EXPECT_EQ(sounds.GetLooped()[0]->path, "hum");
}

struct BadRecordCase {
    // Names the case in failure messages, since all cases run through the same checks.
    const char* what;
    GameObjectRecord record;
};

// What is not passed stays 0, so each record built here differs from a sound one in a single
// respect.
GameObjectRecord BadRecord(std::int32_t state, float linkDelay = 0, float doneDelay = 0)
{
    GameObjectRecord record("hall.chest", false);
    record.State = state;
    record.LinkDelay = linkDelay;
    record.DoneDelay = doneDelay;
    return record;
}

TEST(GameObjectSavingTest, BadRecordsLeaveTheObjectAsItsSettingsStartIt)
{
    // Every ordered comparison with NaN is false, so a check such as delay < 0 would let it
    // through, and a countdown from it would never reach its end.
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    GameObjectRecord unknownNames = BadRecord(GameObjectRecord::kWaitingForLinks);
    unknownNames.Links = { { "hall.gone", true } };
    unknownNames.Animas = { { "gone", AnimaStateRecord::playing, 1, 1 } };
    unknownNames.AppliedObjs = { "hall.gone" };
    GameObjectRecord nanQueues = BadRecord(GameObjectRecord::kWaitingForLinks);
    nanQueues.GE_ChangeStates = { { "hall.chest", "hall.a", "open", 0, kNaN } };
    // emplace_back returns the new entry, whose other fields keep their defaults.
    nanQueues.GE_Animas.emplace_back().delay = kNaN;
    // The chest has one state, so 5 is already past its list. The case from a file also takes the
    // values through the parser, as text that is no usable number.
    const BadRecordCase cases[] = {
        { "state past the list", BadRecord(5) },
        { "huge state", BadRecord(std::numeric_limits<std::int32_t>::max()) },
        { "negative state", BadRecord(-7) },
        { "links delay not a number", BadRecord(GameObjectRecord::kWaitingForLinks, kNaN) },
        { "links delay infinite", BadRecord(GameObjectRecord::kWaitingForLinks, INFINITY) },
        { "negative links delay", BadRecord(GameObjectRecord::kWaitingForLinks, -4) },
        { "done delay not a number", BadRecord(GameObjectRecord::kWaitingForLinks, 0, kNaN) },
        { "negative done delay", BadRecord(GameObjectRecord::kWaitingForLinks, 0, -1) },
        { "unknown names", unknownNames },
        { "queued delays not numbers", nanQueues },
        { "from a file",
            RecordIo::Load<GameObjectRecord>(
                R"(<R name="hall.chest" state="-99" LinkDelay="x" DoneDelay="nan"/>)") },
    };
    for (const BadRecordCase& c : cases) {
        // New objects for each case, so that nothing a bad record did can reach the next one.
        LinkedObjects objects;
        objects.chest->LoadState(c.record);
        // Long enough to run out a countdown that a bad delay might have started.
        objects.chest->Update(100.0f);
        EXPECT_TRUE(objects.chest->mLinksPending) << c.what;
        // The list keeps its three links. A record with a valid remaining delay and no links would
        // have emptied it, so a bad delay must not be taken for that case.
        EXPECT_EQ(objects.chest->GetInfo().links.list.size(), 3u) << c.what;
        EXPECT_FALSE(objects.chest->IsDone()) << c.what;
        EXPECT_EQ(objects.chest->GetPendingDoneDelay(), 0.0f) << c.what;
        // It still wakes when its links are right.
        for (const GameObjectPtr& linked : { objects.a, objects.b, objects.c }) {
            // Making the real links right proves that the chest is still connected and not merely
            // left waiting for good.
            linked->SetStateIndex(1);
        }
        EXPECT_FALSE(objects.chest->mLinksPending) << c.what;
        EXPECT_EQ(objects.chest->GetCurrentState(), 0) << c.what;
    }
}

} // namespace
