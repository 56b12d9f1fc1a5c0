/*
 * Checks how the action elements of a reaction are read from XML into one list for each kind of
 * action. The fixture writes the text to a file, parses it and passes each inner element to
 * ReadAction together with the owner, the level name and the level folder. Most tests read the
 * same large sample and look at a different part of the result: the reported errors, the qualified
 * names, the defaults or the converted values. Smaller samples cover value tables, ranges and
 * size, and the last tests work on a reaction without any XML.
 */
#include "game/GAME/GameObjectProperties.h"

#include "game/App/AppTitles.h"
#include "game/App/GameApp.h"
#include "platform/fake/FakeMessageBox.h"
#include "support/ScopedLog.h"
#include "velk/framework/resources/XmlParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every action element, valid and invalid, as a level reaction of the level "cellar" would hold
// them (its owner is "cellar.cellar").
const char kEveryAction[] = R"(<Enter>
  <SetHintState name="h1"/>
  <SetHintState/>
  <TaskList id="t1" delay="1.5"/>
  <TaskList delay="soon"/>
  <SetState state_name="open"/>
  <SetState obj_name="hall" offset="2" delay="0.5"/>
  <SetState obj_name="attic.box" offset="two"/>
  <SetDone/>
  <SetDone obj_name="door" delay="2"/>
  <SetContainer name="chest" open="true" delay="1"/>
  <SetContainer open="maybe"/>
  <Jump level_name="hall" location_name="harbour" side="3" delay="1" effect_time="2.5"
        effect_type="screen_with_add" effect_pos="10,20" effect_modify_type="ModifyC" play_jump_sound="false"/>
  <Jump effect_type="screen_with_add" play_jump_sound="false"/>
  <JumpPopup level_name="box" do="open"/>
  <JumpPopup level_name="box" do="shut" effect_modify_type="ModifyB"/>
  <BeltPackItem beltpack_number="2" id="key" do="animation" anima_name="spin" play_rate="1.5" pos="100,200" delay="1"/>
  <BeltPackItem id="coin" do="group_show" group_id="g1"/>
  <BeltPackItem id="coin" do="explode" pos="7"/>
  <BeltPackItem do="die"/>
  <Animation id="idle" state="play" play_rate="2" time="0.5" delay="1"/>
  <Animation id="idle" state="loop"/>
  <Animation state="play"/>
  <PSys state="play"/>
  <PSys state="pause"/>
  <Parallax path="PX_end"/>
  <Dialog path="d1.xml" hide="true" dont_skip="true" delay="3"/>
  <Dialog hide="true"/>
  <SetDecapture obj_name="net" delay="1"/>
  <SetDecapture/>
  <SetDeselect delay="0.5"/>
  <SetSelect obj_name="lamp"/>
  <SetSelect/>
  <SkipPoint/>
  <SkipPoint level_name="hall" delay="2"/>
  <Destroy name="hall"/>
  <Destroy/>
  <SetPuzzleMode skip_puzzle_button="true"/>
  <SetPhoto name="p1"/>
  <SetPhoto/>
  <SetDiaryState page_name="page2" instead="page1"/>
  <SetDiaryState instead="page1"/>
  <SetVisualMode name="vm" show="true" flashlight_state="turn_off"/>
  <SetOrbMode name="lamp" command="group_hide" group_name="g"/>
  <Sound path="drip" looped="false" state="stop" delay="1" fade_in="2" pan_coeff="0.5"/>
  <Sound volume="0.5"/>
  <LocationExit delay="2" wait_mouse_click="false"/>
  <PlayAwardMusic path="award"/>
  <Unknown name="x"/>
  <setstate obj_name="lowercase"/>
  text between the actions
</Enter>)";

// Reads every element below the outermost one into a reaction, as the level loader does.
class ReadActionTest : public ::testing::Test {
protected:
    // The title is set through a free function and not held by the fixture, so the destructor sets
    // it back to empty for the tests that follow.
    ReadActionTest() { SetAppTitle("Actions"); }
    ~ReadActionTest() override { SetAppTitle(""); }

    // Adds to the reaction without clearing it, so a second call in one test builds on the first.
    // A failed ASSERT in here leaves only this helper, and the calling test goes on.
    void Read(const std::string& xml, const std::string& owner = "cellar.cellar")
    {
        const std::string path = log.Dir().Write("gameobjects.xml", xml);
        Fw::XMLParser parser;
        ASSERT_TRUE(parser.OpenFile(path));
        Fw::XMLElement element;
        while (parser.NextElement(element)) {
            // The outermost element has depth 0 and is skipped, which is why samples may name it
            // Enter or Reaction.
            if (element.mSection.GetDepth() >= 1) {
                reaction.ReadAction(element, owner, "cellar", "./locations/loc/cellar/");
            }
        }
        // The loop only shows that no more elements came; without this check a broken document
        // would pass for a short one.
        ASSERT_FALSE(parser.HasFailed()) << parser.GetErrorText();
    }

    // The content errors reported, one per line of the error list.
    std::vector<std::string> Errors() const
    {
        return TestSupport::ReadLines(log.Dir().Str() + "/error_list.txt");
    }

    TestSupport::ScopedLog log;
    Plat::FakeMessageBox boxes;
    GameApp app;
    GameObjectProperties reaction;
};

TEST_F(ReadActionTest, EveryElementReportsItsErrorsWithTheOwnerInFront)
{
    Read(kEveryAction);
    // Errors come in the order of the elements, and one element can give two. TaskList with delay
    // "soon" reports the number first and then the missing id; SetState with offset "two" reports
    // the type and then, as the offset stayed 0, that neither state nor offset is given. Unknown
    // elements, the lower-case setstate, the Sound without a path and the SkipPoint without a
    // level add no line.
    const std::vector<std::string> expected {
        "cellar.cellar: SetHintState -> name is empty",
        "./locations/loc/cellar/gameobjects.xml: cellar.cellar: TaskList delay \"soon\" is not a decimal "
        "number: the "
        "default is kept",
        "cellar.cellar: TaskList -> id is empty",
        "cellar.cellar: SetState -> bad type of 'offset'",
        "cellar.cellar: You have to input 'state_name' or 'offset' ('offset' != 0)",
        "cellar.cellar: ChangeContainer -> can't find attribute 'name'",
        "cellar.cellar: ChangeContainer -> attribute 'open' is wrong",
        "Jump or JumpPopup: cellar.cellar. Can't find attribute 'level_name'",
        "cellar.cellar: JumpPopup -> attribute 'do' is wrong or empty",
        "cellar.cellar: BeltPackItem -> attribute 'do' is wrong",
        "cellar.cellar: BeltPackItem -> pos is wrong",
        "cellar.cellar: BeltPackItem -> can't find attribute 'id'",
        "cellar.cellar: Animation -> you have to fill attribute 'state' (play or stop)",
        "cellar.cellar: Animation -> can't find attribute 'id'",
        "cellar.cellar: Psys -> you have to fill attribute 'state' (play or stop)",
        "cellar.cellar: Dialog -> path is empty",
        "cellar.cellar: SetDecapture -> obj_name is empty",
        "cellar.cellar: SetSelect -> obj_name is empty",
        "cellar.cellar: Destroy -> can't find attribute 'name'",
        "cellar.cellar: SetPhoto -> photo_name is empty",
        "cellar.cellar: SetDiaryState -> page_name is empty",
    };
    EXPECT_EQ(Errors(), expected);
    // Each line of the error list also brings up one message box.
    EXPECT_EQ(boxes.Boxes().size(), expected.size());
}

TEST_F(ReadActionTest, InvalidRecordsAreStillAppendedWithWhatWasRead)
{
    Read(kEveryAction);
    // An element without a name still adds an entry, here an empty string, so the sizes below
    // count the elements and not the valid ones.
    EXPECT_EQ(reaction.mHintStates, (std::vector<std::string> { "h1", "" }));
    ASSERT_EQ(reaction.mTaskLists.size(), 2u);
    EXPECT_EQ(reaction.mTaskLists[0].task, "t1");
    EXPECT_EQ(reaction.mTaskLists[0].delay, 1.5f);
    EXPECT_EQ(reaction.mTaskLists[1].delay, 0.0f) << "unreadable delay keeps the default";
    EXPECT_EQ(reaction.mContainers.size(), 2u);
    // Jump and JumpPopup share this list, two of each in the sample.
    EXPECT_EQ(reaction.mJumps.size(), 4u);
    EXPECT_EQ(reaction.mBeltPackItems.size(), 4u);
    // Three elements, two of them faulty: one has an unknown state and one has no id.
    EXPECT_EQ(reaction.mAnimations.size(), 3u);
    EXPECT_EQ(reaction.mDialogs.size(), 2u);
    EXPECT_EQ(reaction.mDecaptures.size(), 2u);
    EXPECT_EQ(reaction.mSelects.size(), 2u);
    EXPECT_EQ(reaction.mDestroys.size(), 2u);
    EXPECT_EQ(reaction.mPhotos, (std::vector<std::string> { "cellar.p1", "" }));
    ASSERT_EQ(reaction.mDiaryStates.size(), 2u);
    EXPECT_EQ(reaction.mDiaryStates[0].instead, "page1");
    EXPECT_EQ(reaction.mDiaryStates[1].instead, "") << "instead not read without a page";
    // The sample has four elements of this name if case is ignored, but names are matched with
    // case, so setstate is left out.
    EXPECT_EQ(reaction.mSetStates.size(), 4u - 1u) << "the lower-case element is no action";
}

TEST_F(ReadActionTest, ObjectNamesAreQualifiedOnlyInTheirLists)
{
    Read(kEveryAction);
    ASSERT_EQ(reaction.mSetStates.size(), 3u);
    // Without an obj_name the action applies to the owner. A name without a dot gets the level in
    // front, so hall becomes cellar.hall, while one with a dot is taken as complete.
    EXPECT_EQ(reaction.mSetStates[0].obj_name, "cellar.cellar") << "the owner, already qualified";
    EXPECT_EQ(reaction.mSetStates[0].state_name, "open");
    EXPECT_EQ(reaction.mSetStates[1].obj_name, "cellar.hall");
    EXPECT_EQ(reaction.mSetStates[1].offset, 2);
    EXPECT_EQ(reaction.mSetStates[1].delay, 0.5f);
    EXPECT_EQ(reaction.mSetStates[2].obj_name, "attic.box") << "a dotted name stays";
    // The value "two" cannot be read as a number, so the default stays.
    EXPECT_EQ(reaction.mSetStates[2].offset, 0);
    EXPECT_EQ(reaction.mSetStates[1].generator_name, "") << "the executor writes it";
    ASSERT_EQ(reaction.mSetDones.size(), 2u);
    EXPECT_EQ(reaction.mSetDones[0].obj_name, "cellar.cellar");
    EXPECT_EQ(reaction.mSetDones[1].obj_name, "cellar.door");
    EXPECT_EQ(reaction.mSetDones[1].delay, 2.0f);
    EXPECT_EQ(reaction.mContainers[0].name, "cellar.chest");
    EXPECT_TRUE(reaction.mContainers[0].open);
    EXPECT_FALSE(reaction.mContainers[1].open);
    // Adding the level to an empty name would give "cellar.", which would no longer look empty.
    EXPECT_EQ(reaction.mContainers[1].name, "") << "an empty name stays empty";
    EXPECT_EQ(reaction.mDecaptures[0].obj_name, "cellar.net");
    EXPECT_EQ(reaction.mSelects[0].obj_name, "cellar.lamp");
    // Names of the other lists stay as written.
    EXPECT_EQ(reaction.mDestroys[0].name, "hall");
    EXPECT_FALSE(reaction.mDestroys[0].is_object);
    EXPECT_EQ(reaction.mJumps[0].level_name, "hall");
    EXPECT_EQ(reaction.mSkipPoints[1].level_name, "hall");
    EXPECT_EQ(reaction.mSkipPoints[0].level_name, "cellar") << "the current level by default";
    EXPECT_EQ(reaction.mSkipPoints[1].delay, 2.0f);
    ASSERT_EQ(reaction.mPuzzleModes.size(), 1u);
    // The sample gives no level for this element; the record gets the level that was passed to
    // ReadAction.
    EXPECT_EQ(reaction.mPuzzleModes[0].level_name, "cellar");
    EXPECT_TRUE(reaction.mPuzzleModes[0].skip_puzzle_button);
}

TEST_F(ReadActionTest, JumpsCarryTheirEffectsAndDefaults)
{
    Read(kEveryAction);
    ASSERT_EQ(reaction.mJumps.size(), 4u);
    // The first Jump gives every attribute. Its effect_pos "10,20" is split at the comma into x
    // and y, and the names become numbers: screen_with_add is 1, ModifyC is 2.
    const GameEvent_JumpLevel& full = reaction.mJumps[0];
    EXPECT_EQ(full.location_name, "harbour");
    EXPECT_EQ(full.side, 3);
    EXPECT_EQ(full.delay, 1.0f);
    EXPECT_EQ(full.jump_effect_time, 2.5f);
    EXPECT_EQ(full.jump_effect_type, 1);
    EXPECT_EQ(full.jump_effect_pos_x, 10);
    EXPECT_EQ(full.jump_effect_pos_y, 20);
    EXPECT_EQ(full.jump_effect_subtype, 2);
    EXPECT_FALSE(full.play_jump_sound);
    EXPECT_FALSE(full.open);

    // This Jump does give an effect type and play_jump_sound="false", but has no level_name.
    // Neither is read, so the record shows the defaults: type 0, sound on and a time of -1.
    const GameEvent_JumpLevel& nameless = reaction.mJumps[1];
    EXPECT_EQ(nameless.jump_effect_type, 0) << "reading stops at the missing level";
    EXPECT_TRUE(nameless.play_jump_sound);
    EXPECT_EQ(nameless.jump_effect_time, -1.0f);

    // Only do="open" in a JumpPopup sets the flag; the plain Jump above leaves it false. Without
    // effect_modify_type the subtype is 0.
    EXPECT_TRUE(reaction.mJumps[2].open);
    EXPECT_EQ(reaction.mJumps[2].jump_effect_subtype, 0);
    EXPECT_FALSE(reaction.mJumps[3].open) << "a wrong do";
    // The wrong do is reported but does not end the reading, so ModifyB still arrives as 1.
    EXPECT_EQ(reaction.mJumps[3].jump_effect_subtype, 1) << "the Jump part is read";
}

TEST_F(ReadActionTest, BeltPackItemsAnimationsAndDialogs)
{
    Read(kEveryAction);
    // The sample's number 2 becomes index 1, and a missing number becomes -1, as the next record
    // shows.
    const GameEvent_BeltPack& spin = reaction.mBeltPackItems[0];
    EXPECT_EQ(spin.bp_number, 1) << "the file counts from 1";
    EXPECT_EQ(spin.action, GameEvent_BeltPack::animation);
    // One field serves several actions: it holds anima_name for an animation and group_id for
    // group_show. In the same way float_value holds the play rate here.
    EXPECT_EQ(spin.string_value, "spin");
    EXPECT_EQ(spin.float_value, 1.5f);
    EXPECT_EQ(spin.x, 100.0f);
    EXPECT_EQ(spin.y, 200.0f);
    EXPECT_EQ(spin.delay, 1.0f);
    const GameEvent_BeltPack& group = reaction.mBeltPackItems[1];
    EXPECT_EQ(group.bp_number, -1);
    EXPECT_EQ(group.action, GameEvent_BeltPack::group_show);
    EXPECT_EQ(group.string_value, "g1");
    // Without a pos the record keeps the default point (512, 384).
    EXPECT_EQ(group.x, 512.0f);
    EXPECT_EQ(group.y, 384.0f);
    // The unknown action "explode" leaves born in place. A pos of "7" is reported as wrong, yet
    // its number has already replaced x, while y keeps the default.
    const GameEvent_BeltPack& wrong = reaction.mBeltPackItems[2];
    EXPECT_EQ(wrong.action, GameEvent_BeltPack::born);
    EXPECT_EQ(wrong.x, 7.0f) << "the one number read stays";
    EXPECT_EQ(wrong.y, 384.0f);
    EXPECT_EQ(reaction.mBeltPackItems[3].action, GameEvent_BeltPack::born) << "do unread without an id";

    const AnimationAction& play = reaction.mAnimations[0];
    EXPECT_EQ(play.state, "play");
    // The flags tell a value given in the file from a default. A rate of 1 alone would not show
    // whether play_rate was written, and the same goes for the time.
    EXPECT_TRUE(play.play_rate_changed);
    EXPECT_EQ(play.play_rate, 2.0f);
    EXPECT_TRUE(play.time_given);
    EXPECT_EQ(play.time, 0.5f);
    EXPECT_EQ(reaction.mAnimations[1].state, "loop") << "stored as written";
    EXPECT_FALSE(reaction.mAnimations[1].play_rate_changed);
    EXPECT_EQ(reaction.mAnimations[1].play_rate, 1.0f);
    // This element says play, but it has no id, so its state is not read and the default stays.
    EXPECT_EQ(reaction.mAnimations[2].state, "stop");

    EXPECT_TRUE(reaction.mPSysGiven);
    // The first PSys element turned this on. The second one, with "pause", is reported and changes
    // nothing.
    EXPECT_TRUE(reaction.mPSysPlay) << "a wrong state leaves it";
    EXPECT_EQ(reaction.mParallaxes, (std::vector<std::string> { "PX_end" }));

    // Built from the level folder passed to ReadAction, the subfolder Dialogs and the path in the
    // element.
    EXPECT_EQ(reaction.mDialogs[0].path, "./locations/loc/cellar/Dialogs/d1.xml");
    EXPECT_TRUE(reaction.mDialogs[0].hide);
    EXPECT_TRUE(reaction.mDialogs[0].dont_skip);
    EXPECT_TRUE(reaction.mDialogs[0].mGetTheMessage);
    EXPECT_EQ(reaction.mDialogs[0].delay, 3.0f);
    EXPECT_FALSE(reaction.mDialogs[1].hide) << "not read without a path";
    ASSERT_EQ(reaction.mDeselects.size(), 1u);
    EXPECT_EQ(reaction.mDeselects[0].delay, 0.5f);
    // An empty name is a valid request here and is not reported: in the selection manager it drops
    // whatever is carried.
    EXPECT_EQ(reaction.mDeselects[0].obj_name, "");
}

TEST_F(ReadActionTest, SoundsLocationExitAndAwardMusic)
{
    Read(kEveryAction);
    // This differs from the other lists, where a faulty element still leaves a record, and no
    // content error is reported for it either.
    ASSERT_EQ(reaction.mSounds.size(), 1u) << "a Sound without path adds nothing";
    const ObjectSoundInfo& drip = reaction.mSounds[0];
    EXPECT_EQ(drip.path, "drip");
    // The element says looped="false", but it is the attribute being there that counts, not its
    // value.
    EXPECT_TRUE(drip.looped) << "looped by presence";
    // The state "stop" is stored as 0.
    EXPECT_EQ(drip.state, 0);
    EXPECT_EQ(drip.time_delay, 1.0f);
    EXPECT_EQ(drip.fade_in, 2.0f);
    EXPECT_EQ(drip.pan_coeff, 0.5f);
    // The sample gives no volume, so current is taken from the default min of 1.
    EXPECT_EQ(drip.volume.current, 1.0f) << "no range: the min";

    EXPECT_TRUE(reaction.mLocationExitPresent);
    EXPECT_EQ(reaction.mLocationExit.delay, 2.0f);
    EXPECT_FALSE(reaction.mLocationExit.wait_mouse_click);
    EXPECT_TRUE(reaction.mLocationExit.hide_text) << "no show_text in a new reaction hides the text";
    // The folder music/ is put in front of the path from the element.
    EXPECT_EQ(reaction.mAwardMusicPath, "music/award");
}

TEST_F(ReadActionTest, VisualModeCommandsAndFlags)
{
    // Expected values for each row of attributes. For command 1 the flags are a sum: 1 is set
    // unless show_linza is "false", show adds 2, show_front_image 4, turn_on 8 and turn_off 16, so
    // turn_off alone gives 1 + 16 = 17. Animation and change_image store a decimal times 1000, so
    // a rate of 0.5 is 500 and a front_z of -0.25 is -250; left out, they give 1000 and -100000.
    // For the group commands 1 shows and 0 hides.
    const struct {
        const char* attributes;
        std::int32_t command;
        std::int32_t flags;
        const char* text;
    } cases[] = {
        { R"(show="true")", 1, 2 | 1, "" },
        { R"(show="true" show_linza="false")", 1, 2, "" },
        { R"(show_linza="true" show_front_image="true")", 1, 1 | 4, "" },
        { R"(show="true" flashlight_state="turn_on")", 1, 3 + 8, "" },
        { R"(flashlight_state="turn_off")", 1, 17, "" },
        { R"(command="animation" anima_name="a" play_rate="0.5")", 2, 500, "a" },
        { R"(command="animation" anima_name="a")", 2, 1000, "a" },
        { R"(command="group_show" group_name="g")", 3, 1, "g" },
        { R"(command="group_hide" group_name="g")", 3, 0, "g" },
        { R"(command="change_image" img_front="f.png" front_z="-0.25")", 4, -250, "f.png" },
        { R"(command="change_image" img_front="f.png")", 4, -100000, "f.png" },
    };
    // All rows go into one document, so the record at index i belongs to row i.
    std::string xml = "<Reaction>";
    for (const auto& c : cases) {
        xml += std::string("<SetVisualMode name=\"vm\" ") + c.attributes + "/>";
    }
    xml += R"(<SetOrbMode name="lamp" show="true"/></Reaction>)";
    Read(xml);
    // The extra record comes from the SetOrbMode element added after the rows.
    ASSERT_EQ(reaction.mVisualModes.size(), std::size(cases) + 1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const GameEvent_VisualMode& mode = reaction.mVisualModes[i];
        EXPECT_EQ(mode.name, "vm");
        EXPECT_EQ(mode.command, cases[i].command) << cases[i].attributes;
        EXPECT_EQ(mode.int_param, cases[i].flags) << cases[i].attributes;
        EXPECT_EQ(mode.str_param, cases[i].text) << cases[i].attributes;
    }
    // SetOrbMode fills the same list as SetVisualMode and is told apart by the suffix on its name.
    EXPECT_EQ(reaction.mVisualModes.back().name, "lamp.Orb");
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ReadActionTest, LocationExitShowText)
{
    // The field stores the opposite of the attribute. The last row has two elements that write to
    // the same record: the first hides the text, and the second, with "yes", shows it again.
    const struct {
        const char* xml;
        bool hide;
    } cases[] = {
        { R"(<LocationExit show_text="true"/>)", false },
        { R"(<LocationExit show_text="false"/>)", true },
        { R"(<LocationExit/>)", true },
        { R"(<LocationExit show_text="false"/><LocationExit show_text="yes"/>)", false },
    };
    for (const auto& c : cases) {
        // Starts from a new reaction, because an earlier case would otherwise leave its hide_text
        // behind, and the row without the attribute depends on the default.
        reaction = GameObjectProperties();
        Read(std::string("<Reaction>") + c.xml + "</Reaction>");
        EXPECT_EQ(reaction.mLocationExit.hide_text, c.hide) << c.xml;
        EXPECT_TRUE(reaction.mLocationExit.wait_mouse_click) << c.xml;
    }
}

TEST_F(ReadActionTest, SoundRangesAndTheirDebugReports)
{
    // The three sounds give full ranges, single numbers, and values that are out of range or
    // unreadable.
    Read(R"(<Reaction>
      <Sound path="a" pan="-0.5,0.5" volume="0.25,0.75" pitch="2,4"/>
      <Sound path="b" pan="0.5" volume="0.5" pitch="3"/>
      <Sound path="c" pan="-3" volume="0.5,2" delay="x"/>
    </Reaction>)");
    ASSERT_EQ(reaction.mSounds.size(), 3u);
    // Two numbers form a range and current is picked within it, so only its bounds can be checked.
    // A pitch range also sets pitch_rand.
    const ObjectSoundInfo& a = reaction.mSounds[0];
    EXPECT_TRUE(a.pitch_rand);
    EXPECT_GE(a.pitch.current, 2.0f);
    EXPECT_LE(a.pitch.current, 4.0f);
    EXPECT_GE(a.volume.current, 0.25f);
    EXPECT_LE(a.volume.current, 0.75f);
    EXPECT_GE(a.pan.current, -0.5f);
    EXPECT_LE(a.pan.current, 0.5f);
    // A single number fills only min, and current then equals it.
    const ObjectSoundInfo& b = reaction.mSounds[1];
    EXPECT_FALSE(b.pitch_rand);
    EXPECT_EQ(b.pitch.current, 3.0f);
    // The default of -2 lies outside the valid pan range of -1 to 1, so it cannot be confused with
    // a max from the file.
    EXPECT_EQ(b.pan.max, -2.0f) << "a missing max stays";
    EXPECT_EQ(b.pan.current, 0.5f);
    EXPECT_EQ(b.volume.current, 0.5f);
    // This sound has no looped attribute at all, in contrast to drip in the large sample.
    EXPECT_FALSE(reaction.mSounds[2].looped);

    // Out of range pan and volume and the unreadable delay are debug reports, not content errors.
    EXPECT_TRUE(Errors().empty());
    std::vector<std::string> reports;
    for (const auto& box : boxes.Boxes()) {
        // Looks for the known fragments in each box and keeps them in the order the boxes came up.
        // The delay is reported first although it is written last in the element, so the order
        // follows the reading and not the attributes.
        for (const char* text : { "Sound: delay", "Sound: pan (-1,1)", "Sound: volume (0,1)" }) {
            if (box.text.find(text) != std::string::npos) {
                reports.push_back(text);
            }
        }
    }
    EXPECT_EQ(
        reports, (std::vector<std::string> { "Sound: delay", "Sound: pan (-1,1)", "Sound: volume (0,1)" }));
}

TEST_F(ReadActionTest, TenThousandActionsAndOddNamesLoadWhole)
{
    // 10000 generated elements and the one with the spaced name make 10001 states.
    std::string xml = "<Reaction>";
    for (int i = 0; i < 10000; ++i) {
        xml += "<SetState obj_name=\"obj " + std::to_string(i) + "\" state_name=\"s\"/>";
    }
    // The name "a.b c" has a dot and stays as it is. The name " spaced " gets the level in front
    // and keeps its blanks. An offset of 1.5 is not a whole number, so it is refused and, with no
    // state_name either, the element gives two errors.
    xml += R"(<SetDone obj_name="a.b c"/><SetState obj_name=" spaced " offset="1.5"/></Reaction>)";
    Read(xml);
    ASSERT_EQ(reaction.mSetStates.size(), 10001u);
    // Records keep the order of the elements, so index 9999 is the last generated one.
    EXPECT_EQ(reaction.mSetStates[9999].obj_name, "cellar.obj 9999");
    EXPECT_EQ(reaction.mSetStates[10000].obj_name, "cellar. spaced ");
    EXPECT_EQ(reaction.mSetDones[0].obj_name, "a.b c");
    EXPECT_EQ(Errors(),
        (std::vector<std::string> { "cellar.cellar: SetState -> bad type of 'offset'",
            "cellar.cellar: You have to input 'state_name' or 'offset' ('offset' != 0)" }));
}

TEST(GameObjectPropertiesTest, QualifyObjectNamesTouchesOnlyItsLists)
{
    GameObjectProperties reaction;
    // Lists that take the level prefix and lists that do not are filled side by side, with one
    // name, attic.lamp, that already has a dot.
    reaction.mSetStates.push_back({ "box", "", "", 0, 0 });
    reaction.mSetDones.push_back(GameEvent_setDone("hall", 0));
    reaction.mDecaptures.push_back({});
    reaction.mDecaptures.back().obj_name = "net";
    reaction.mSelects.push_back({ "attic.lamp", 0 });
    reaction.mContainers.push_back({ "chest", true, 0 });
    reaction.mPhotos.push_back("p1");
    reaction.mDestroys.push_back({ "crate", false });
    reaction.mSkipPoints.push_back({ "hall", 0 });
    reaction.QualifyObjectNames("cellar");
    // The second call has to change nothing: after the first, the names in these lists all contain
    // a dot and count as qualified. Calling it twice therefore never stacks two prefixes.
    reaction.QualifyObjectNames("other");
    EXPECT_EQ(reaction.mSetStates[0].obj_name, "cellar.box");
    EXPECT_EQ(reaction.mSetDones[0].obj_name, "cellar.hall");
    EXPECT_EQ(reaction.mDecaptures[0].obj_name, "cellar.net");
    EXPECT_EQ(reaction.mSelects[0].obj_name, "attic.lamp");
    EXPECT_EQ(reaction.mContainers[0].name, "cellar.chest");
    EXPECT_EQ(reaction.mPhotos[0], "cellar.p1");
    // Destroy and skip point names stay bare through both calls.
    EXPECT_EQ(reaction.mDestroys[0].name, "crate");
    EXPECT_EQ(reaction.mSkipPoints[0].level_name, "hall");
}

TEST(GameObjectPropertiesTest, ACopyKeepsEveryListAndFlag)
{
    GameObjectProperties reaction;
    // Each value set here differs from what a new reaction holds or fills an empty list, so a
    // member left out of the copy would show up below.
    reaction.mPSysPlay = reaction.mPSysGiven = true;
    reaction.mLocationExitPresent = true;
    reaction.mLocationExit.delay = 3;
    reaction.mAwardMusicPath = "music/award";
    reaction.mRandomPick = true;
    reaction.mSounds.emplace_back("drip");
    reaction.mParallaxes.push_back("PX");
    // The copy is made on the heap, and the pointer takes the first reference to it, which gives a
    // count of 1.
    GameObjectPropertiesPtr held(new GameObjectProperties(reaction));
    EXPECT_EQ(held->RefCount(), 1) << "a copy is a new object";
    EXPECT_TRUE(held->mPSysPlay && held->mPSysGiven && held->mLocationExitPresent && held->mRandomPick);
    EXPECT_EQ(held->mLocationExit.delay, 3);
    EXPECT_EQ(held->mAwardMusicPath, "music/award");
    EXPECT_EQ(held->mSounds.size(), 1u);
    EXPECT_EQ(held->mParallaxes.size(), 1u);
}

} // namespace
