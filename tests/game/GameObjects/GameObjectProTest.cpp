/*
 * Exercises one interactive scene object through its public calls: glow, fading, state flags, hit
 * testing, tooltip and cursors, hover, clicks, item use, capture, developer tools and loading of
 * its pictures. Reactions are given hint states with distinct texts, so the log said shows which
 * reaction ran and in what order. The fixture ties a selection manager to a hand, and what the
 * hand carries decides how a hover or a click is answered. Make starts the object before a test
 * changes its info, so altered state flags take effect when a state is next entered. Tests that
 * switch on developer mode or install properties reset these globals at the end.
 */
#include "game/GameObjects/GameObjectPro.h"

#include "game/App/AppTitles.h"
#include "game/App/GameApp.h"
#include "game/GAME/GameObj_SelectionManager.h"
#include "game/GAME/ObjCollision.h"
#include "game/GAME/Selected_Obj.h"
#include "game/Profile/ProfileManager.h"
#include "game/Profile/ProfileRecord.h"
#include "game/Profile/ProfileServices.h"
#include "platform/fake/FakeMessageBox.h"
#include "support/GameObjectFixtures.h"
#include "support/ResourceFixtures.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/core/Debug.h"
#include "velk/core/DeveloperMode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace TestSupport;
using ProPtr = boost::intrusive_ptr<GameObjectPro>;

// A visual of a fixed rectangle, hit everywhere inside it; its node takes the object's colour.
class BoxVisual : public Object_Container {
public:
    explicit BoxVisual(Fw::TRect<int> box)
        : rect(box)
    {
    }
    bool HitTest(float x, float y) override
    {
        // The casts cut off the fraction, so a point counts by the whole pixel it lies in.
        return rect.Contains(static_cast<int>(x), static_cast<int>(y));
    }
    Tesk::SGxNodePtr GetNode() override { return node; }
    void SetParticlesPlaying(bool, bool) override { }
    void GetPos(float& x, float& y, float& z) const override
    {
        // The centre by integer division: a box at 0, 0 of 10 × 10 gives 5, 5. The fixed z of 3
        // lets a test see that a position came from the visual.
        x = static_cast<float>(rect.mX + rect.mWidth / 2);
        y = static_cast<float>(rect.mY + rect.mHeight / 2);
        z = 3;
    }
    void GetRect(int& left, int& top, int& width, int& height) const override
    {
        left = rect.mX;
        top = rect.mY;
        width = rect.mWidth;
        height = rect.mHeight;
    }
    Tesk::AnimaControlPtr BindAnimations(const std::shared_ptr<Tesk::AnimaContainer>&) override
    {
        return nullptr;
    }

    Fw::TRect<int> rect;
    Tesk::SGxNodePtr node { new Tesk::SGxVecGroup };
};

// A carried thing of a name.
class Carried : public Selectable {
public:
    explicit Carried(std::string itemName)
        : name(std::move(itemName))
    {
    }
    const std::string& GetName() const override { return name; }
    // It cannot be picked with the pointer; tests put it into the hand directly with Select.
    bool CanSelect(const SelectionPointerState&) override { return false; }
    float GetZ() override { return 0; }

    std::string name;
};

// A reaction that announces itself with a hint state.
AppliedObjPtr Entry(const std::string& item, const std::string& said)
{
    AppliedObjPtr entry(new AppliedObj);
    entry->name = item;
    entry->mHintStates.push_back(said);
    return entry;
}

// Takes the centre, while GetRect reports the top left corner: a centre of 105 with a width of 10
// comes back as 100.
ObjCollision* Box(int centreX, int centreY, int width, int height)
{
    auto* shape = new ObjCollision;
    shape->AddRect(centreX, centreY, width, height, 0.0f);
    return shape;
}

class GameObjectProTest : public ::testing::Test {
protected:
    GameObjectProTest() { manager.AttachToHand(&hand); }

    // Start-up announcements are cleared, and so is everything said before, so an object made in
    // mid-test also empties the log.
    ProPtr Make(const std::vector<std::string>& states = { "idle" })
    {
        ProPtr object = MakeObject<GameObjectPro>("yard.rope", states);
        object->PreStart();
        said.clear();
        return object;
    }
    // The alpha of the colour node that wraps the object's visual.
    static int NodeAlpha(GameObjectPro& object)
    {
        // The cast is unchecked and relies on the colour node being the first child of the root. A
        // visual must have been set first; with no child at all, at(0) throws.
        return static_cast<Tesk::SGxColor&>(*object.GetRoot()->GetChildren().at(0)).color.a;
    }

    // hints is built from said, and manager is attached to hand. This order of declaration lets
    // the log and the hand outlive what uses them.
    Log said;
    Hear<GameEvent_HintState> hints { said };
    Selected_Obj hand;
    GameObj_SelectionManager manager;
};

TEST_F(GameObjectProTest, GlowFollowsItsDelayAndItsThreePeriodModes)
{
    struct Step {
        const char* what; // "enter", "leave" or empty for a plain update
        float dt;
        bool glowing;
        float alpha;
    };
    struct Case {
        float delay;
        // 0 switches between dark and full at once, a positive value is the time in seconds for
        // the whole way, and -1 uses the common speed instead.
        float period;
        std::vector<Step> steps;
    };
    // The first case in numbers: 0.3 hovered less 0.1 away leaves 0.2, then 0.25 makes 0.45, still
    // short of 0.5, and 0.06 more passes it. In the second, 0.4 away uses up the 0.3, so 0.45 is
    // too short again. In the third, 1 of 2 seconds is 127.5; the time stops at 2, so half a
    // second away leaves 1.5 / 2 × 255 = 191.25. In the fourth, 6.25 × 40 is 250, and the next
    // 0.125 adds the last 5.
    const Case cases[] = {
        // Delay 0.5 with a return after 0.3: the timer runs down while away and goes on from there.
        { 0.5f, 0.0f,
            { { "enter", 0.3f, false, 0 }, { "leave", 0.1f, false, 0 }, { "enter", 0.25f, false, 0 },
                { "", 0.06f, true, 255 }, { "leave", 0.1f, false, 0 }, { "enter", 0.0f, false, 0 },
                { "", 0.11f, true, 255 } } },
        // Away long enough, the delay starts again from nothing.
        { 0.5f, 0.0f,
            { { "enter", 0.3f, false, 0 }, { "leave", 0.4f, false, 0 }, { "enter", 0.45f, false, 0 } } },
        // A period of its own: the alpha follows the glowing time over the period, both ways.
        { 0.0f, 2.0f,
            { { "enter", 1.0f, true, 127.5f }, { "", 2.0f, true, 255 }, { "leave", 0.5f, false, 191.25f } } },
        // No period: CircleSpeed 40 per second takes 6.375 s from 0 to 255 and back.
        { 0.0f, -1.0f,
            { { "enter", 6.25f, true, 250 }, { "", 0.125f, true, 255 }, { "", 1.0f, true, 255 },
                { "leave", 6.25f, false, 5 }, { "", 0.125f, false, 0 } } },
    };
    for (const Case& c : cases) {
        // A new object for each case, since the hover timer and the alpha carry over from one
        // update to the next.
        const ProPtr object = Make();
        object->GetInfo().glow_delay = c.delay;
        object->GetInfo().glow_period = c.period;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            // Made a string so that the text is compared and not the address of the literal.
            if (std::string(step.what) == "enter") {
                object->MouseEnter(manager);
            } else if (std::string(step.what) == "leave") {
                object->MouseLeave(manager, false);
            }
            // The update comes right after the enter or leave, so the step's time already counts
            // in the new direction.
            object->Update(step.dt);
            EXPECT_EQ(object->IsGlowing(), step.glowing) << c.delay << "/" << c.period << " step " << i;
            EXPECT_FLOAT_EQ(object->GetGlowAlpha(), step.alpha)
                << c.delay << "/" << c.period << " step " << i;
        }
    }
}

TEST_F(GameObjectProTest, FadeCompletesAtOnceFirstThenFollowsEachChange)
{
    struct Case {
        float fadeIn;
        float fadeOut;
        int firstAlpha; // the first frame: no fade yet
        int hiddenAfterQuarter; // 0.25 s after the state hides it
        int shownAfterQuarter; // 0.25 s after the state shows it again
    };
    // First row: hiding takes 0.5 s, so 0.25 s leaves half, 127.5 cut to 127. Showing takes 1 s
    // and gives 0.25 × 255 = 63.75, cut to 63. It counts from zero and not from the half that was
    // still visible, which would have given 191. With both times at 0 the alpha jumps.
    const Case cases[] = {
        { 1.0f, 0.5f, 255, 127, 63 },
        { 0.0f, 0.0f, 255, 0, 255 },
        { 0.5f, 1.0f, 255, 191, 127 },
    };
    for (const Case& c : cases) {
        const ProPtr object = Make({ "shown", "hidden" });
        object->GetInfo().states[1]->visible = false;
        object->GetInfo().visibility.fade_in = c.fadeIn;
        object->GetInfo().visibility.fade_out = c.fadeOut;
        object->SetVisual(new BoxVisual({ 0, 0, 10, 10 }));
        // Had a fade of 1 s begun here, 0.01 s would give an alpha of 2; the expected 255 shows
        // that the first frame skips it.
        object->Update(0.01f);
        EXPECT_EQ(NodeAlpha(*object), c.firstAlpha) << c.fadeIn;
        object->SetStateIndex(1);
        // The flag changes with the state itself, while the alpha waits for the next update.
        EXPECT_FALSE(object->IsVisible());
        object->Update(0.25f);
        EXPECT_EQ(NodeAlpha(*object), c.hiddenAfterQuarter) << c.fadeIn;
        object->SetStateIndex(0);
        object->Update(0.25f);
        EXPECT_EQ(NodeAlpha(*object), c.shownAfterQuarter) << c.fadeIn;
    }
    // An object that starts hidden is fully hidden in its first frame.
    const ProPtr hidden = Make({ "hidden" });
    hidden->GetInfo().states[0]->visible = false;
    hidden->GetInfo().visibility.fade_out = 2.0f;
    // The object was already started, so its state is entered again to pick up the changed visible
    // flag. A running fade of 2 s would still show nearly full alpha after 0.01 s.
    hidden->SetStateIndex(0);
    hidden->SetVisual(new BoxVisual({ 0, 0, 10, 10 }));
    hidden->Update(0.01f);
    EXPECT_EQ(NodeAlpha(*hidden), 0);
}

TEST_F(GameObjectProTest, StatesSetTheFlagsAndTellTheLevelWhenEnabledChanges)
{
    struct Changes : Tesk::Subscriber<GameEvent_stateHaseBeenChanged> {
        // Listens at the shared generator, so events from any object would be counted, not just
        // those of the one under test.
        Changes() { Tesk::Generator<GameEvent_stateHaseBeenChanged>::Instance().Subscribe(this, 0); }
        void OnEvent(GameEvent_stateHaseBeenChanged& e) override { levels.push_back(e.level_name); }
        std::vector<std::string> levels;
    } changes;
    const ProPtr object = Make({ "a", "b", "shut" });
    object->GetInfo().states[2]->enable = false;
    object->SetStateIndex(1);
    EXPECT_TRUE(changes.levels.empty()) << "enabled stayed";
    object->SetStateIndex(2);
    EXPECT_FALSE(object->IsEnabled());
    // Two changes, off in state 2 and on again in state 0, make two events. Both carry the part of
    // the object's name before the dot.
    object->SetStateIndex(0);
    EXPECT_EQ(changes.levels, (std::vector<std::string> { "yard", "yard" }));
    object->BecomeDone();
    object->BecomeDone();
    EXPECT_EQ(changes.levels.size(), 3u) << "Done always tells, once";
    EXPECT_FALSE(object->IsEnabled());
    EXPECT_FALSE(object->IsVisible());

    const ProPtr waiting = Make();
    // The test leaves the enable flag of the links state alone, yet the object has to end up
    // disabled as well as invisible.
    waiting->GetInfo().links.state.visible = false;
    waiting->ApplyLinksState();
    EXPECT_FALSE(waiting->IsEnabled());
    EXPECT_FALSE(waiting->IsVisible());
}

TEST_F(GameObjectProTest, HitTestPrefersTheCollisionShapeThenTheVisual)
{
    const ProPtr object = Make();
    EXPECT_FALSE(object->HitTest(5, 5)) << "nothing to hit";
    // With neither shape nor visual there is still an answer: -1 for x and a small rectangle at
    // -300, -300, so callers must not take these for a real place.
    EXPECT_EQ(object->GetPos().x, -1.0f);
    EXPECT_EQ(object->GetRect(), Fw::TRect<int>(-300, -300, 10, 10)) << "the object's own rectangle";
    object->SetVisual(new BoxVisual({ 0, 0, 10, 10 }));
    EXPECT_TRUE(object->HitTest(5, 5));
    EXPECT_EQ(object->GetPos().z, 3.0f);
    EXPECT_EQ(object->GetRect(), Fw::TRect<int>(0, 0, 10, 10));
    object->GetInfo().collision = Box(105, 105, 10, 10);
    EXPECT_FALSE(object->HitTest(5, 5)) << "the shape replaces the visual's pixels";
    // 105.9 lies inside because the shape reaches from 100 to 110.
    EXPECT_TRUE(object->HitTest(105.9f, 105.2f));
    EXPECT_EQ(object->GetRect(), Fw::TRect<int>(100, 100, 10, 10));

    SelectionPointerState pointer;
    pointer.x = 105;
    pointer.y = 105;
    EXPECT_TRUE(object->CanSelect(pointer));
    object->mCaptured = true;
    EXPECT_FALSE(object->CanSelect(pointer)) << "a captured object is never under the pointer";
    // Put back so that the next refusal can come from the disabled flag alone.
    object->mCaptured = false;
    object->mEnabled = false;
    EXPECT_FALSE(object->CanSelect(pointer));
}

TEST_F(GameObjectProTest, TooltipByDifficultyAndCursorsByTheHand)
{
    const ScopedLog log { "GameObjectProTooltip" };
    ProfileManagerHolder profiles { "Profiles.xml" };
    const ProPtr object = Make();
    object->GetInfo().visibility.tooltip = "a rope";
    struct Case {
        int difficulty;
        bool advanced;
        const char* expected;
    };
    // Difficulty 1 hides the tooltip unless it is marked advanced. Hiding means that the caller's
    // string is left untouched, which is why it starts as "before" and is not expected to be
    // empty.
    for (const Case& c :
        { Case { 0, false, "a rope" }, Case { 1, false, "before" }, Case { 1, true, "a rope" } }) {
        GetCurrentProfileForWrite().Progress.Difficulty = c.difficulty;
        object->GetInfo().tooltip_advanced = c.advanced;
        std::string text = "before";
        object->GetTooltip(text, 0, 0);
        EXPECT_EQ(text, c.expected) << c.difficulty << c.advanced;
    }
    object->GetInfo().visibility.cursor_id = 13;
    object->GetInfo().visibility.dragging_cursor_id = 2;
    EXPECT_EQ(object->GetCursor(), 13);
    // The cursor follows the object's own carried flag; nothing is put into the manager's hand
    // here.
    object->mCarried = true;
    EXPECT_EQ(object->GetCursor(), 2);
}

TEST_F(GameObjectProTest, HoverRunsEnterAndLeaveUnlessTheEnterStillWaits)
{
    const ProPtr object = Make();
    object->GetInfo().mouseEnter.mHintStates.push_back("enter");
    object->GetInfo().mouseEnter.carried.push_back(Entry("yard.key", "enter with key"));
    object->GetInfo().mouseLeave.mHintStates.push_back("leave");
    object->MouseEnter(manager);
    // Two leaves follow one enter, and the leave reaction may run just once.
    object->MouseLeave(manager, false);
    object->MouseLeave(manager, true);
    EXPECT_EQ(said, (Log { "HintState enter", "HintState leave" }));

    said.clear();
    Carried key("yard.key");
    // With the key in the hand, the entry listed for it runs in place of the plain enter reaction,
    // not in addition to it.
    hand.Select(&key);
    object->MouseEnter(manager);
    hand.Deselect();
    // From here on the enter reaction waits for 0.5 s of hovering. The pointer leaves after 0.3 s,
    // which drops the waiting reaction: the later 0.5 s would otherwise have brought it past the
    // limit.
    object->GetInfo().visibility.mouse_enter = 0.5f;
    object->MouseEnter(manager);
    object->Update(0.3f);
    object->MouseLeave(manager, false);
    object->Update(0.5f);
    EXPECT_EQ(said, (Log { "HintState enter with key" }))
        << "left before the period: neither enter nor leave";

    said.clear();
    object->mEnabled = false;
    object->MouseEnter(manager);
    // The hover is recorded even when disabled, so the flag alone does not tell whether an enter
    // reaction ran.
    EXPECT_TRUE(object->mHovered);
    object->MouseLeave(manager, false);
    EXPECT_TRUE(said.empty()) << "a disabled object only tracks the hover";
}

TEST_F(GameObjectProTest, AcceptCheckTable)
{
    // Objects, CaptureObjects, Wrong and Default entries against apply and wrong-reaction.
    struct Case {
        const char* item;
        bool apply;
        bool wrong;
        // True means that the item is listed under applied or capturing things, whatever the two
        // switches say.
        bool result;
        Log ran;
    };
    // The apply switch decides whether an entry runs at all. A wrong reaction needs both switches,
    // and an item's own wrong entry goes before the default one. The net is accepted but stays
    // silent even with apply on, as its entry belongs to the capture itself.
    const Case cases[] = {
        { "yard.key", true, true, true, { "HintState key fits" } },
        { "yard.key", false, true, true, {} },
        { "yard.key", true, false, true, { "HintState key fits" } },
        { "yard.net", true, true, true, {} },
        { "yard.net", false, false, true, {} },
        { "yard.stone", true, true, false, { "HintState stone is wrong" } },
        { "yard.stone", true, false, false, {} },
        { "yard.stone", false, true, false, {} },
        { "yard.shoe", true, true, false, { "HintState nothing fits" } },
        { "yard.shoe", false, true, false, {} },
    };
    for (const Case& c : cases) {
        const ProPtr object = Make();
        GameObjectInfo& info = object->GetInfo();
        info.appliedObjs.push_back(Entry("yard.key", "key fits"));
        info.captureObjs.push_back(Entry("yard.net", "net captures"));
        info.wrongObjs.push_back(Entry("yard.stone", "stone is wrong"));
        info.defaultWrongObj = Entry("", "nothing fits");
        EXPECT_EQ(object->AcceptItem(c.item, c.apply, c.wrong), c.result) << c.item << c.apply << c.wrong;
        EXPECT_EQ(said, c.ran) << c.item << c.apply << c.wrong;
        // The used mark is set when the entry really runs; a mere query with apply off leaves it
        // false.
        EXPECT_EQ(info.appliedObjs.front()->used, c.ran == Log { "HintState key fits" }) << c.item;
        said.clear();
    }
    // The query never runs anything; without a Default an unknown item runs nothing.
    const ProPtr object = Make();
    object->GetInfo().defaultWrongObj = Entry("", "nothing fits");
    EXPECT_FALSE(object->TryApplyItem("yard.shoe", manager.GetState()));
    // Null is a valid setting for the default reaction: the item is still refused, just without
    // any announcement.
    object->GetInfo().defaultWrongObj = nullptr;
    EXPECT_FALSE(object->AcceptItem("yard.shoe", true, true));
    EXPECT_TRUE(said.empty());
}

TEST_F(GameObjectProTest, ClicksByButtonAndWhatTheHandCarries)
{
    Log events;
    HearAll<GameEvent_Container, GameEvent_JumpLevel> heard(events);
    const ProPtr object = Make();
    GameObjectInfo& info = object->GetInfo();
    info.mouseClick.mHintStates.push_back("clicked");
    info.mouseClick.mContainers.push_back({ "yard.chest", true, 0 });
    // The two jumps differ in their second argument. A plain click sends both, while opening by an
    // applied item, further down, sends just the one with true.
    info.mouseClick.mJumps.push_back(GameEvent_JumpLevel("cove", false, 0, -1, 0));
    info.mouseClick.mJumps.push_back(GameEvent_JumpLevel("cave", true, 0, -1, 0));
    info.appliedObjs.push_back(Entry("yard.key", "key fits"));
    info.captureObjs.push_back(Entry("yard.net", "net captures"));
    info.defaultWrongObj = Entry("", "nothing fits");
    manager.SetEnabled(true);

    EXPECT_FALSE(object->OnClick(manager, 0))
        << "not hovered: the pointer moved off between press and release";
    manager.SetHovered(object.get());
    // Cleared after SetHovered, so that the log holds nothing but what the clicks announce.
    said.clear();
    EXPECT_TRUE(object->OnClick(manager, 0));
    EXPECT_FALSE(object->OnClick(manager, 1));
    EXPECT_FALSE(object->OnClick(manager, 2)) << "the middle button outside developer mode";
    EXPECT_EQ(said, (Log { "HintState clicked" }));
    // The container comes first, then the jumps in the order of their list. The two other buttons
    // have added nothing.
    EXPECT_EQ(events, (Log { "Container yard.chest", "JumpLevel cove", "JumpLevel cave" }));

    // Releasing a carried thing: the accept check with apply and wrong reactions.
    said.clear();
    events.clear();
    Carried key("yard.key");
    Carried shoe("yard.shoe");
    hand.Select(&key);
    EXPECT_TRUE(object->OnClick(manager, 0));
    EXPECT_TRUE(object->OnClick(manager, 0)) << "a second application runs again";
    hand.Deselect();
    hand.Select(&shoe);
    EXPECT_FALSE(object->OnClick(manager, 0));
    EXPECT_EQ(said, (Log { "HintState key fits", "HintState key fits", "HintState nothing fits" }));

    // With open_by_apply any carried thing opens what the click opens, and nothing else runs.
    said.clear();
    info.open_by_apply = true;
    // The shoe is still in the hand from the step before. It was refused there, but now the
    // release counts as accepted and opens the container.
    EXPECT_TRUE(object->OnClick(manager, 0));
    hand.Deselect();
    hand.Select(&key);
    EXPECT_TRUE(object->OnClick(manager, 0));
    hand.Deselect();
    EXPECT_EQ(said, (Log { "HintState key fits" }))
        << "a listed item runs its entry, an unlisted one no wrong reaction";
    // One container and one jump for each of the two releases. The events were last cleared before
    // the first key release, so this also proves that applying items without open_by_apply opened
    // nothing.
    EXPECT_EQ(
        events, (Log { "Container yard.chest", "JumpLevel cave", "Container yard.chest", "JumpLevel cave" }));
}

TEST_F(GameObjectProTest, CaptureOnceUntilReleasedAndDecaptureAlways)
{
    const ProPtr object = Make();
    object->GetInfo().captureObjs.push_back(Entry("yard.net", "net captures"));
    object->GetInfo().decapture.mHintStates.push_back("released");
    Carried net("yard.net");
    Carried trap("yard.trap");
    // A capture without a captor is refused and leaves the object free, so the net can take it
    // next.
    EXPECT_FALSE(object->SetCapturedBy(nullptr, true));
    EXPECT_TRUE(object->SetCapturedBy(&net, true));
    EXPECT_EQ(object->GetCaptor(), &net);
    // The first captor keeps the object until it is released, and a refused attempt changes
    // nothing.
    EXPECT_FALSE(object->SetCapturedBy(&trap, true)) << "captured twice";
    EXPECT_EQ(object->GetCaptor(), &net);
    EXPECT_TRUE(object->SetCapturedBy(&net, false));
    EXPECT_FALSE(object->mCaptured);
    EXPECT_TRUE(object->SetCapturedBy(&trap, true)) << "no entry for the trap: captured all the same";
    EXPECT_TRUE(object->SetCapturedBy(&trap, false));
    // The trap's capture is silent because no entry names it, but the release reaction ran for
    // both captors.
    EXPECT_EQ(said, (Log { "HintState net captures", "HintState released", "HintState released" }));
}

TEST_F(GameObjectProTest, DeveloperFrameTextAndKill)
{
    Velk::AppProps props;
    props.Set("RightClickKillObject", true);
    // The properties are installed by pointer and live on this stack frame, so the pointer is
    // reset to null before the test returns.
    SetAppProps(&props);
    const ProPtr object = Make({ "idle", "open" });
    std::string text = "x";
    Tesk::Color colour;
    object->GetDebugText(text, colour);
    // The text is emptied, not left alone, unlike the string passed to GetTooltip.
    EXPECT_EQ(text, "") << "outside developer mode";
    EXPECT_FALSE(object->OnClick(manager, 1));
    EXPECT_FALSE(object->IsDone());

    Velk::gDeveloperMode = true;
    object->SetStateIndex(1);
    object->GetDebugText(text, colour);
    // States are counted from 1 in the display, so index 1 reads as [2].
    EXPECT_EQ(text, " yard.rope [2]open");
    EXPECT_EQ(colour, Tesk::Color(0, 0, 255, 255));
    object->mCaptured = true;
    object->GetDebugText(text, colour);
    EXPECT_EQ(text, "");
    object->mCaptured = false;
    // The click returns false even though it ends the object, so the result does not tell whether
    // the kill happened.
    EXPECT_FALSE(object->OnClick(manager, 1));
    EXPECT_TRUE(object->IsDone()) << "a right click kills in developer mode";
    // Developer mode is still on here; without the property the kill does nothing.
    props.Set("RightClickKillObject", false);
    const ProPtr other = Make();
    other->DebugKill();
    EXPECT_FALSE(other->IsDone());
    Velk::gDeveloperMode = false;
    SetAppProps(nullptr);
}

TEST_F(GameObjectProTest, LoadVisibilityPlacesItemsAndPansSounds)
{
    const ProPtr object = Make({ "idle" });
    object->GetInfo().collision = Box(768, 300, 20, 20);
    object->GetInfo().collision->SetPos(768.0f, 300.0f, 0.0f);
    GameEvent_BeltPack unplaced;
    unplaced.id = "key";
    GameEvent_BeltPack placed = unplaced;
    // Changing x alone is enough for the item to count as placed.
    placed.x = 100;
    object->GetInfo().mouseClick.mBeltPackItems = { unplaced, placed };
    object->GetInfo().defaultWrongObj = Entry("", "nothing fits");
    ObjectSoundInfo sound("creak");
    // The pan depends on how far the object is from the middle: 768 lies 256 to the right of 512,
    // which is 0.5 of the half width, and this coefficient then scales it.
    sound.pan_coeff = 2.0f;
    object->GetInfo().defaultWrongObj->mSounds.push_back(sound);
    // This item keeps its initial x of 512 although the object stands at 768. The default reaction
    // is visited for sounds but not for items, and the test pins that difference.
    object->GetInfo().defaultWrongObj->mBeltPackItems.push_back(unplaced);
    object->LoadVisibility();
    const std::vector<GameEvent_BeltPack>& items = object->GetInfo().mouseClick.mBeltPackItems;
    EXPECT_EQ(items[0].x, 768.0f);
    EXPECT_EQ(items[0].y, 300.0f);
    EXPECT_EQ(items[1].x, 100.0f) << "a position of its own stays";
    EXPECT_EQ(object->GetInfo().defaultWrongObj->mBeltPackItems[0].x, 512.0f)
        << "Default is not walked for items";
    // x 768 on a 1024 board: 2 × 0.15 × 0.5.
    EXPECT_FLOAT_EQ(object->GetInfo().defaultWrongObj->mSounds[0].pan.current, 0.15f);
}

TEST(GameObjectProVisibilityTest, GlowPictureOfTheObjectsSizeOnlyAndNothingToShowEndsTheGame)
{
    SetAppTitle("Glow");
    ResourceWorkspace work { "GameObjectProGlow" };
    Plat::FakeMessageBox boxes;
    GameApp app;
    // The glow picture is looked up as the object's name after the dot plus _g.png. The rope's has
    // the 20 × 10 of the visual, the shell's is 4 pixels too wide, and the oar gets none.
    work.WritePng("rope_g.png", 20, 10, 0xFFFFFFFF);
    work.WritePng("shell_g.png", 24, 10, 0xFFFFFFFF);
    const auto make = [&work](const std::string& name) {
        const ProPtr object = MakeObject<GameObjectPro>(name, { "idle" });
        object->GetInfo().directory = work.Folder();
        object->SetVisual(new BoxVisual({ 100, 100, 20, 10 }));
        return object;
    };
    const ProPtr rope = make("yard.rope");
    rope->LoadVisibility();
    ASSERT_TRUE(rope->GetGlowNode());
    // The glow node is there from loading on but starts fully transparent.
    EXPECT_EQ(rope->GetGlowNode()->color, Tesk::Color(255, 255, 255, 0));
    EXPECT_TRUE(rope->GetRoot()->Contains(rope->GetGlowNode().get()));
    // With period 0 the glow is complete after a single update, however short.
    rope->GetInfo().glow_period = 0;
    GameObj_SelectionManager pointer;
    rope->MouseEnter(pointer);
    rope->Update(0.02f);
    EXPECT_EQ(rope->GetGlowNode()->color.a, 255);

    const ProPtr shell = make("yard.shell");
    shell->LoadVisibility();
    EXPECT_FALSE(shell->GetGlowNode()) << "a glow of another size is left out";
    const ProPtr oar = make("yard.oar");
    oar->LoadVisibility();
    EXPECT_FALSE(oar->GetGlowNode()) << "no picture, no glow";
    Debug::FlushLog();
    EXPECT_NE(work.log.Content().find("level yard, object yard.shell: glow picture"), std::string::npos);
    // Checked before the ghost is loaded: an unusable or absent glow picture must neither show a
    // box nor end the game.
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_FALSE(app.IsShuttingDown());

    // No visual and no picture folder are set, so there is nothing to display. This is treated as
    // fatal: it is logged, added to the error list and shuts the app down.
    const ProPtr nothing = MakeObject<GameObjectPro>("yard.ghost", { "idle" });
    nothing->LoadVisibility();
    Debug::FlushLog();
    EXPECT_NE(work.log.Content().find("yard.ghost : can't find any Visibility"), std::string::npos);
    EXPECT_NE(ReadFile(work.log.Dir().Str() + "/error_list.txt").find("yard.ghost"), std::string::npos);
    EXPECT_TRUE(app.IsShuttingDown());
    SetAppTitle("");
}

} // namespace
