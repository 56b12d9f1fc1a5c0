/*
 * Checks how a level's gameobjects.xml becomes board settings, game objects and error reports. The
 * fixture sets up a location, a player profile and a temporary working folder; its Load helper
 * writes the XML there and runs the reader, and the tests then inspect the settings, the object
 * list, the error list and the message boxes. Settings, objects and reports pile up over repeated
 * loads within a test, so tests that load more than once reset what they compare or count from an
 * earlier size. The last tests go through Init, which fills in the level's name and folder itself.
 */
#include "game/GAME/BoardSettings.h"

#include "game/App/AppTitles.h"
#include "game/App/GameApp.h"
#include "game/GAME/LocationInfo.h"
#include "game/GameObjects/GameObjectKinds.h"
#include "game/GameObjects/GameObjectRegistries.h"
#include "game/Profile/ProfileManager.h"
#include "game/Profile/ProfileRecord.h"
#include "game/Profile/ProfileServices.h"
#include "platform/fake/FakeMessageBox.h"
#include "support/ScopedLog.h"
#include "support/WorkingDirectory.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/_tesk/vfs/VfsMp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Keeps the order and the empty names, since the tests compare both.
std::vector<std::string> LinkNames(const Links& links)
{
    std::vector<std::string> names;
    for (const Links::Link& link : links.list) {
        names.push_back(link.name);
    }
    return names;
}

// A level file of the level "cellar" that goes through every rule of the reader once. The saved
// record of the tests flags the second GameObject ("gone") deleted.
const char kEveryRule[] = R"(<?xml version="1.0"?>
<GameObjects rect="512,384,400,300" pos="5,6" z="3" cursor_id="quest" hide_task_list_progress="true"
             skip_puzzle_fill_up_time="4,6" disable_apply_blinking="true">
  <Anima name="bg" path="bg.anima" parent="root" pos="1,2"/>
  <Anima name="hall" path="hall.anima"/>
  <PSystem name="dust" parent="bg" rect="1,2,3,4" z="2.5" switchable="no"/>
  <SGxObject name="hall.lamp" pos="1,2,3"/>
  <Anima.Container id="ac" path="ac.anima"/>
  <DialogPoint text_id="T1"><SetDone obj_name="door"/></DialogPoint>
  <Container name="chest" rect="100,100,50,50" close="false">
    <Object name="coin"/>
    <Open><SetState obj_name="lid" state_name="open"/></Open>
  </Container>
  <GameObject name="door" type="ClickObj" tooltip="T_DOOR">
    <Anima name="ignored" path="door.anima" parent="bg"/>
    <State name="closed"/>
    <State visible="false"/>
    <State name="open" visible="maybe" incoming="false"><SetDone/></State>
    <State name="open"/>
    <Done visible="false"><Sound path="creak"/></Done>
    <Collision rect="10,10,4,4"><CollisionRect rect="10,10,4,4" angle="90"/><CollisionEllipse center="1" axes="2,2"/></Collision>
    <MouseClick><JumpPopup level_name="box" do="open"/></MouseClick>
    <Links delay="1.5" right="true"><Link obj_name="key"/><Link obj_name="key"/><Link/><State><SetDone/></State></Links>
    <Neighboor name="n1" point="3,4"/>
    <SpyList><SetHintState name="h"/></SpyList>
  </GameObject>
  <GameObject name="gone" type="ClickObj"><State name="s"/></GameObject>
  <Container name="box2"><Close><SetDone/></Close></Container>
  <GameObject name="key" type="KeyObj">
    <Objects><Object name="coin" path="coin.png" tooltip="T_COIN"><SetDone/></Object><Object name="nut"/></Objects>
    <WrongObjects><Object name="rag"><Sound path="no"/></Object><Default><Sound path="a"/><Sound path="b"/></Default></WrongObjects>
    <CaptureObjects><Object name="net"><SetDone/></Object></CaptureObjects>
    <MouseEnter><Object name="coin"><SetDone/></Object><SetHintState name="e"/></MouseEnter>
    <MouseLeave><SetHintState name="l"/></MouseLeave>
    <Deselect><SetHintState name="d"/></Deselect>
    <Decapture><SetHintState name="c"/></Decapture>
    <Anima.Containers><Anima.Container id="inner"/></Anima.Containers>
  </GameObject>
  <GameObject name="spy" type="SpyObj"><SpyList><SetHintState name="h"/></SpyList></GameObject>
  <GameObject name="pick" type="ApplyObj"><MouseClick><SetContainer name="chest" open="true"/></MouseClick><Deselect><Sound path="drop"/></Deselect></GameObject>
  <GameObject name="a.b" type="CollectedObj"/>
  <GameObject name="trap" type="CaptureObj"/>
  <GameObject name="piece1" type="JigsawPuzzleObj"/>
  <GameObject name="piece2" type="JigsawPuzzleObj"/>
  <GameObject name="piece3" type="JigsawPuzzleObj"/>
  <GameObject name="hall" type="AnimaObj"><Anima path="hall2.anima"/><MouseClick><Jump level_name="hall"/></MouseClick></GameObject>
</GameObjects>
<Photos>
  <Photo name="zeta" path="z.png"><SetDone obj_name="z"/></Photo>
  <Photo name="alpha" path="a.png"><SetDone obj_name="a"/></Photo>
  <Photo name="zeta" path="other.png"><SetDone obj_name="dup"/></Photo>
  <Photo path="x.png"/>
  <Photo name="nopath"/>
</Photos>
<Hint><HiddensObject name="coin"/><HiddensObject/></Hint>
<Enter><SetDone/><SkipPoint/></Enter>
<OrbOn><SetHintState name="orb"/></OrbOn>
<JigsawPuzzleMode delta="2" speed="3" auto_solve_obj_name="piece1" auto_solve_obj_pos="1,2,3"/>
<Level_Board>
  <Aquarium>
    <FishDefinitions>
      <FishDef id="-4"><Animation path="f.png" cols="0" rows="3" fps="-2"/></FishDef>
      <Other id="9"/>
    </FishDefinitions>
    <AreaDefinitions>
      <AreaDef rect="1,2,-3,4" z="0.5,0.7"><Fish id="0" number="2.9,-1"/><Fish id="7" number="1,1"/></AreaDef>
    </AreaDefinitions>
  </Aquarium>
</Level_Board>
)";

class BoardSettingsTest : public ::testing::Test {
protected:
    BoardSettingsTest()
    {
        SetAppTitle("Level");
        location.Name = "loc";
        location.Directory = log.Dir().Str() + "/";
        // Of the three levels only "box" has the second flag set. A jump to it is expected to
        // count as a jump to a popup, one to "hall" is not.
        location.Levels = { { "cellar", "", false, true, false }, { "box", "", true, false, false },
            { "hall", "", false, true, false } };
        // Load works on a level already named, so the tests that call it directly need these three
        // fields set by hand.
        settings.levelName = "cellar";
        settings.locationName = "loc";
        settings.directory = location.Directory + "cellar/";
        // FlagDeleted writes into the current profile, so one has to exist.
        holder.Get().CreateProfile("Anna", true);
    }
    ~BoardSettingsTest() override { SetAppTitle(""); }

    // Replaces the level file and empties the global registries, then loads. It leaves objects and
    // settings as they are: a second load adds to the list and goes on counting from
    // settings.creationIndex.
    bool Load(const std::string& xml)
    {
        log.Dir().Write("cellar/gameobjects.xml", xml);
        GetGameObjectRegistries().Clear();
        return settings.Load(location, objects);
    }

    // Returns the lines written since the test began, not only those of the last load.
    std::vector<std::string> Errors() const
    {
        return TestSupport::ReadLines(log.Dir().Str() + "/error_list.txt");
    }

    // The texts of the debug reports (boxes that are not the content-error box).
    std::vector<std::string> DebugReports() const
    {
        // Returns the marker found in place of the full text, so the tests do not depend on the
        // rest of the wording. Boxes without either marker are left out.
        std::vector<std::string> texts;
        for (const auto& box : boxes.Boxes()) {
            for (const char* text : { "AHTUNG", "Anima and GameObject" }) {
                if (box.text.find(text) != std::string::npos) {
                    texts.push_back(text);
                }
            }
        }
        return texts;
    }

    // Finds an object by its full name, level prefix included. For an unknown name the test is
    // marked as failed and the first object stands in, so the list must not be empty.
    GameObject& Object(const std::string& name)
    {
        for (const GameObjectPtr& object : objects) {
            if (object->GetName() == name) {
                return *object;
            }
        }
        ADD_FAILURE() << name << " not created";
        return *objects.front();
    }

    // Marks the element with this creation index as deleted in the saved level record. It has to
    // run before Load. The resize fills lower places with default records and cuts off higher
    // ones, so only one flag at the end of the list is set up at a time.
    void FlagDeleted(int index, const std::string& savedName)
    {
        LevelRecord& record = GetCurrentProfileForWrite().Progress.GetLevelRecord("loc", "cellar");
        record.GameObjects.resize(index + 1);
        record.GameObjects[index] = GameObjectRecord(savedName, true);
    }

    // The order of the members matters: the working folder is taken from the log's folder, and the
    // profile file has a relative name that is meant to land there. Destruction runs the other
    // way, so the objects go first.
    TestSupport::ScopedLog log { "BoardSettingsTest" };
    TestSupport::WorkingDirectory cwd { log.Dir().Str() };
    ProfileManagerHolder holder { "Profiles.xml" };
    Plat::FakeMessageBox boxes;
    GameApp app;
    LocationInfo location { 0 };
    BoardSettings settings;
    GameObjectList objects;
};

TEST_F(BoardSettingsTest, EveryRuleReportsItsErrorsInFileOrder)
{
    FlagDeleted(1, "cellar.gone");
    ASSERT_TRUE(Load(kEveryRule));
    // The Collision line comes from the ellipse whose centre has one number. Some oddities of the
    // file are accepted silently: the second photo "zeta", fish 7 without a definition, the
    // negative fps and visible="maybe" add no line here.
    const std::vector<std::string> expected {
        " more than one state have the same name: 'cellar.door' -> State 'open'",
        settings.directory + "gameobjects.xml: cellar.door: wrong Collision",
        "cellar.door -> Link -> more than 1 object :cellar.key",
        "cellar.door: Link -> can't find attribute 'obj_name'",
        "cellar: Photo -> 'name' is empty",
        "cellar: Photo -> 'path' is empty",
        "cellar: Hint-> HiddensObject -> 'name' is empty",
        settings.directory
            + "gameobjects.xml: cellar: Aquarium -> FishDef 0: cols \"0\" is below 1; 1 is used",
        settings.directory
            + "gameobjects.xml: cellar: Aquarium -> AreaDef rect \"1,2,-3,4\" has a negative size; 0 is used",
    };
    EXPECT_EQ(Errors(), expected);
    EXPECT_TRUE(app.IsShuttingDown()); // the duplicate state and the collision end the game
    EXPECT_EQ(DebugReports(), (std::vector<std::string> { "AHTUNG", "Anima and GameObject" }));
}

TEST_F(BoardSettingsTest, LevelWideSettings)
{
    FlagDeleted(1, "cellar.gone");
    ASSERT_TRUE(Load(kEveryRule));
    // The rect attribute gives a centre and a size, while the settings hold the top left corner:
    // 512 - 400 / 2 = 312 and 384 - 300 / 2 = 234.
    EXPECT_EQ((std::vector<int> { settings.x, settings.y, settings.w, settings.h }),
        (std::vector<int> { 312, 234, 400, 300 }));
    EXPECT_FLOAT_EQ(settings.posX, 5.0f);
    EXPECT_EQ(settings.z, 3);
    EXPECT_EQ(settings.cursor_id, 15);
    EXPECT_TRUE(settings.hide_task_list_progress);
    EXPECT_TRUE(settings.disable_apply_blinking);
    EXPECT_FLOAT_EQ(settings.skip_puzzle_fill_up_time[1], 6.0f);

    // Each anima is written as name and parent in one string. Both get the level's prefix, but a
    // missing parent stays empty instead of becoming "cellar.".
    std::vector<std::string> animas;
    for (const AnimaInfo& anima : settings.animas) {
        animas.push_back(anima.name + "<" + anima.parent);
    }
    // An object's anima takes the object's name, even one that a level anima has (reported).
    EXPECT_EQ(animas,
        (std::vector<std::string> {
            "cellar.bg<cellar.root", "cellar.hall<", "cellar.door<cellar.bg", "cellar.hall<" }));
    ASSERT_EQ(settings.particleSystems.size(), 1u);
    EXPECT_EQ(settings.particleSystems[0].name, "cellar.dust");
    // The file says switchable="no", and the value is still true.
    EXPECT_TRUE(settings.particleSystems[0].switchable);
    EXPECT_FLOAT_EQ(settings.particleSystems[0].z, 2.5f);
    ASSERT_EQ(settings.sceneObjects.size(), 1u);
    // A name that already holds a dot is taken as complete and gets no prefix; the object "a.b"
    // follows the same rule.
    EXPECT_EQ(settings.sceneObjects[0].name, "hall.lamp");
    EXPECT_EQ(settings.animaContainers.size(), 1u);

    ASSERT_EQ(settings.dialogPoints.size(), 1u);
    EXPECT_EQ(settings.dialogPoints[0].text_id, "T1");
    EXPECT_EQ(settings.dialogPoints[0].mSetDones.size(), 1u);

    ASSERT_EQ(settings.containers.size(), 2u);
    const ContainerInfo& chest = settings.containers[0];
    EXPECT_EQ(chest.name, "cellar.chest");
    // Containers are centred as well: 100 - 50 / 2 = 75.
    EXPECT_EQ(
        (std::vector<int> { chest.x, chest.y, chest.w, chest.h }), (std::vector<int> { 75, 75, 50, 50 }));
    EXPECT_FALSE(chest.close);
    // The names of a container's objects stay as written, without the prefix.
    EXPECT_EQ(chest.objectNames, (std::vector<std::string> { "coin" }));
    ASSERT_EQ(chest.openReaction.mSetStates.size(), 1u);
    const ContainerInfo& box2 = settings.containers[1];
    // Without a rect the container is 300 by 300 around the origin, hence -150.
    EXPECT_EQ(
        (std::vector<int> { box2.x, box2.y, box2.w, box2.h }), (std::vector<int> { -150, -150, 300, 300 }));
    // After the deleted object there is no current object: the level's own scope.
    ASSERT_EQ(box2.closeReaction.mSetDones.size(), 1u);
    EXPECT_EQ(box2.closeReaction.mSetDones[0].obj_name, "cellar.cellar");

    ASSERT_EQ(settings.Enter.mSetDones.size(), 1u);
    EXPECT_EQ(settings.Enter.mSetDones[0].obj_name, "cellar.cellar");
    ASSERT_EQ(settings.Enter.mSkipPoints.size(), 1u);
    // A SkipPoint without a level name takes the current level, here without the prefix.
    EXPECT_EQ(settings.Enter.mSkipPoints[0].level_name, "cellar");
    EXPECT_EQ(settings.OrbOn.mHintStates.size(), 1u);
    // The HiddensObject without a name is reported and yet leaves an empty entry in the set.
    EXPECT_EQ(settings.hiddenObjects, (std::set<std::string> { "", "cellar.coin" }));

    // The number of pieces is counted from the three JigsawPuzzleObj elements, not read from
    // JigsawPuzzleMode.
    EXPECT_EQ(settings.jigsaw.pieces, 3);
    EXPECT_EQ(settings.jigsaw.delta, 2);
    EXPECT_EQ(settings.jigsaw.auto_solve_obj_name, "cellar.piece1");
    EXPECT_FLOAT_EQ(settings.jigsaw.auto_solve_obj_pos[2], 3.0f);
}

TEST_F(BoardSettingsTest, PhotoActionsGoToTheEnclosingPhotoWhateverTheOrder)
{
    ASSERT_TRUE(Load(kEveryRule));
    ASSERT_EQ(settings.photos.size(), 2u);
    // The file lists "zeta" before "alpha", the reverse of alphabetical order. An action handed to
    // the last entry by name instead of the photo being read would end up in the wrong place.
    const BoardSettings::Photo& zeta = settings.photos.at("cellar.zeta");
    EXPECT_EQ(zeta.path, "z.png"); // the duplicate keeps the first entry
    // One action means that the SetDone of the duplicate "zeta" was not added to the first one.
    ASSERT_EQ(zeta.reaction.mSetDones.size(), 1u);
    EXPECT_EQ(zeta.reaction.mSetDones[0].obj_name, "cellar.z");
    const BoardSettings::Photo& alpha = settings.photos.at("cellar.alpha");
    ASSERT_EQ(alpha.reaction.mSetDones.size(), 1u);
    EXPECT_EQ(alpha.reaction.mSetDones[0].obj_name, "cellar.a");
}

TEST_F(BoardSettingsTest, AquariumSection)
{
    ASSERT_TRUE(Load(kEveryRule));
    ASSERT_EQ(settings.aquarium.fishDefs.size(), 1u);
    const AquariumSettings::FishDef& fish = settings.aquarium.fishDefs.at(0); // id -4 becomes 0
    // Values below the limit are raised to it: cols 0 becomes 1 and fps -2 becomes 0, while rows 3
    // stays. The element Other is no definition and adds no entry.
    EXPECT_EQ(fish.path, "f.png");
    EXPECT_FLOAT_EQ(fish.cols, 1.0f);
    EXPECT_FLOAT_EQ(fish.rows, 3.0f);
    EXPECT_FLOAT_EQ(fish.fps, 0.0f);
    ASSERT_EQ(settings.aquarium.areas.size(), 1u);
    const AquariumSettings::Area& area = settings.aquarium.areas.front();
    EXPECT_EQ(area.w, 0);
    EXPECT_FLOAT_EQ(area.z[1], 0.7f);
    ASSERT_EQ(area.fish.size(), 1u); // fish 7 has no definition
    // The number "2.9,-1" loses its fraction in the first part and is raised to 0 in the second.
    // The maximum may therefore lie below the minimum.
    EXPECT_EQ(area.fish.at(0).min, 2);
    EXPECT_EQ(area.fish.at(0).max, 0);

    // An Aquarium element after the section starts the aquarium again.
    settings = BoardSettings();
    settings.levelName = "cellar";
    settings.directory = location.Directory + "cellar/";
    ASSERT_TRUE(Load(
        R"(<Level_Board><Aquarium><FishDefinitions><FishDef id="1"/></FishDefinitions></Aquarium></Level_Board>
<GameObjects><Aquarium z1="2.5" fov="0.5"/></GameObjects>)"));
    // The later element discards the definition of fish 1 read before it and starts from its own
    // attributes.
    EXPECT_TRUE(settings.aquarium.fishDefs.empty());
    EXPECT_FLOAT_EQ(settings.aquarium.z1, 2.5f);
    EXPECT_FLOAT_EQ(settings.aquarium.fov, 0.5f);
    EXPECT_EQ(settings.aquarium.directory, settings.directory);
}

TEST_F(BoardSettingsTest, ObjectsTheirKindsAndElements)
{
    FlagDeleted(1, "cellar.gone");
    ASSERT_TRUE(Load(kEveryRule));
    std::vector<std::string> names;
    std::vector<int> indices;
    for (const GameObjectPtr& object : objects) {
        names.push_back(object->GetName());
        indices.push_back(object->mCreationIndex);
    }
    EXPECT_EQ(names,
        (std::vector<std::string> { "cellar.door", "cellar.key", "cellar.spy", "cellar.pick", "a.b",
            "cellar.trap", "cellar.piece1", "cellar.piece2", "cellar.piece3", "cellar.hall" }));
    // The deleted element keeps its number: the numbering matches the saved records.
    EXPECT_EQ(indices, (std::vector<int> { 0, 2, 3, 4, 5, 6, 7, 8, 9, 10 }));
    // Eleven elements were numbered from 0 to 10, the deleted one included, so the next number is
    // 11.
    EXPECT_EQ(settings.creationIndex, 11);

    const GameObjectInfo& door = Object("cellar.door").GetInfo();
    EXPECT_EQ(door.kind, 0);
    // The three are "closed", the nameless one and the first "open".
    ASSERT_EQ(door.states.size(), 3u); // the duplicate is not listed
    EXPECT_EQ(door.states[0]->name, "closed");
    EXPECT_TRUE(door.states[1]->name.empty());
    EXPECT_TRUE(door.states[1]->visible); // a nameless state keeps the template's flags
    EXPECT_TRUE(door.states[2]->visible); // "maybe" keeps the template's value
    EXPECT_FALSE(door.states[2]->incoming);
    EXPECT_EQ(door.states[2]->mSetDones.size(), 1u);
    EXPECT_FALSE(door.done.visible);
    EXPECT_EQ(door.done.mSounds.size(), 1u);
    // The faulty ellipse is reported, but the valid rectangle beside it is kept.
    ASSERT_TRUE(door.collision);
    EXPECT_EQ(door.collision->GetRects().size(), 1u);
    EXPECT_TRUE(door.jumpTargetIsPopup);
    EXPECT_EQ(door.visibility.cursor_id, 14);
    // The second link to "key" is dropped, while the link without a name is reported and stays as
    // an empty entry.
    EXPECT_EQ(LinkNames(door.links), (std::vector<std::string> { "cellar.key", "" }));
    EXPECT_FLOAT_EQ(door.links.delay, 1.5f);
    // The attribute right stands on the Links element but is stored in the state that belongs to
    // the links.
    EXPECT_TRUE(door.links.state.right);
    EXPECT_EQ(door.links.state.mSetDones.size(), 1u);
    ASSERT_EQ(door.neighbours.size(), 1u);
    EXPECT_EQ(door.neighbours[0].y, 4);
    EXPECT_TRUE(door.spyList.mHintStates.empty()); // SpyList counts only for list entries
    // Set on the GameObjects element and handed down to the object.
    EXPECT_TRUE(door.disable_apply_blinking);

    const GameObjectInfo& key = Object("cellar.key").GetInfo();
    ASSERT_EQ(key.appliedObjs.size(), 2u);
    EXPECT_EQ(key.appliedObjs.front()->name, "cellar.coin");
    EXPECT_EQ(key.appliedObjs.front()->path, "coin.png");
    EXPECT_EQ(key.appliedObjs.front()->mSetDones.size(), 1u);
    // An applied object without a path gets its plain name as the path, without the level prefix.
    EXPECT_EQ(key.appliedObjs.back()->path, "nut");
    // Only items whose path is given in the file have an image here: "nut" has a path by default
    // and is left out. The cast holds because "key" has the type KeyObj.
    EXPECT_EQ(static_cast<Key_Obj&>(Object("cellar.key")).mItemImages,
        (std::map<std::string, std::string> { { "cellar.coin", "coin.png" } }));
    ASSERT_EQ(key.wrongObjs.size(), 1u);
    EXPECT_EQ(key.wrongObjs.front()->mSounds.size(), 1u);
    ASSERT_TRUE(key.defaultWrongObj);
    ASSERT_EQ(key.defaultWrongObj->mSounds.size(), 1u); // only the first action under Default
    EXPECT_EQ(key.defaultWrongObj->mSounds[0].path, "a");
    EXPECT_EQ(key.captureObjs.front()->mSetDones.size(), 1u);
    // An Object inside MouseEnter carries its own reaction, kept apart from the actions that stand
    // directly under MouseEnter. The SetDone goes to the carried entry and the SetHintState to the
    // general one.
    ASSERT_EQ(key.mouseEnter.carried.size(), 1u);
    EXPECT_EQ(key.mouseEnter.carried.front()->mSetDones.size(), 1u);
    EXPECT_EQ(key.mouseEnter.mHintStates.size(), 1u);
    EXPECT_EQ(key.mouseLeave.mHintStates.size(), 1u);
    EXPECT_EQ(key.deselect.mHintStates.size(), 1u);
    EXPECT_EQ(key.decapture.mHintStates.size(), 1u);
    EXPECT_EQ(key.animaContainers.size(), 1u);

    EXPECT_EQ(Object("cellar.spy").GetInfo().spyList.mHintStates.size(), 1u);
    // The cursor follows the kind of jump: 13 for the Jump here, 14 for the JumpPopup of "door".
    EXPECT_EQ(Object("cellar.hall").GetInfo().visibility.cursor_id, 13);
    EXPECT_FALSE(Object("cellar.hall").GetInfo().jumpTargetIsPopup);

    GameObjectRegistries& registries = GetGameObjectRegistries();
    // Loading enters the objects in the global registries by their full names, with one image for
    // the single item that has a path.
    ASSERT_EQ(registries.keyObjects.size(), 1u);
    EXPECT_EQ(registries.keyItemImages.size(), 1u);
    EXPECT_EQ(registries.applyObjects.count("cellar.pick"), 1u);
}

TEST_F(BoardSettingsTest, FinishingAppliesTheDefaultsOfEachKind)
{
    // The dialogs are looked up relative to the working folder, which is the log's folder in these
    // tests. Number 03 is left out on purpose.
    log.Dir().Write("Dialogs/ObjWrong_01.xml", "<Dialog/>");
    log.Dir().Write("Dialogs/ObjWrong_02.xml", "<Dialog/>");
    log.Dir().Write("Dialogs/ObjWrong_04.xml", "<Dialog/>");
    ASSERT_TRUE(Load(kEveryRule));
    // Lists the sound paths of a reaction and marks those panned with the cursor by "+pan", so one
    // comparison covers both.
    const auto sounds = [](const GameObjectProperties& reaction) {
        std::vector<std::string> paths;
        for (const ObjectSoundInfo& sound : reaction.mSounds) {
            paths.push_back(sound.path + (sound.use_cursor_pan ? "+pan" : ""));
        }
        return paths;
    };
    const GameObjectInfo& door = Object("cellar.door").GetInfo();
    ASSERT_TRUE(door.defaultWrongObj);
    const AppliedObj& wrong = *door.defaultWrongObj;
    EXPECT_TRUE(wrong.mRandomPick);
    ASSERT_EQ(wrong.mDialogs.size(), 2u); // 03 is missing: 04 is not looked for
    EXPECT_EQ(wrong.mDialogs[1].path, "./Dialogs/ObjWrong_02.xml");
    EXPECT_EQ(sounds(wrong), (std::vector<std::string> { "Objects/default_apply_wrong" }));
    // Every object without a Default of its own shares the level's reaction.
    EXPECT_EQ(Object("cellar.spy").GetInfo().defaultWrongObj, door.defaultWrongObj);
    // "key" has a Default element, so its own reaction is not replaced by the shared one.
    EXPECT_NE(Object("cellar.key").GetInfo().defaultWrongObj, door.defaultWrongObj);

    // A default sound is used only where the reaction has none: "door" keeps its creak, and "spy"
    // gets the sound for its kind.
    EXPECT_EQ(sounds(door.done), (std::vector<std::string> { "creak" }));
    EXPECT_EQ(sounds(Object("cellar.spy").GetInfo().done),
        (std::vector<std::string> { "Objects/default_ISpy_solved" }));
    const GameObjectInfo& key = Object("cellar.key").GetInfo();
    EXPECT_EQ(sounds(key.mouseClick), (std::vector<std::string> { "Objects/default_key_taken" }));
    EXPECT_EQ(sounds(key.done), (std::vector<std::string> { "Objects/default_key_solved" }));
    EXPECT_EQ(key.visibility.cursor_id, 1);
    const GameObjectInfo& pick = Object("cellar.pick").GetInfo();
    // The MouseClick of "pick" holds a SetContainer but no sound, so the default is added to the
    // existing reaction.
    EXPECT_EQ(sounds(pick.mouseClick), (std::vector<std::string> { "Objects/default_apply_taken" }));
    // The sound from the file is kept and plays with cursor pan, unlike the creak of "door".
    EXPECT_EQ(sounds(pick.deselect), (std::vector<std::string> { "drop+pan" }));
    EXPECT_EQ(pick.visibility.cursor_id, 17); // the SetContainer of its MouseClick
    EXPECT_EQ(Object("a.b").GetInfo().visibility.cursor_id, 15);
    EXPECT_EQ(sounds(Object("cellar.trap").GetInfo().done),
        (std::vector<std::string> { "Objects/default_capture_solved+pan" }));
    EXPECT_EQ(Object("cellar.piece1").GetInfo().visibility.cursor_id, 1);
}

TEST_F(BoardSettingsTest, ApplyObjectCursorFollowsTheDifficulty)
{
    // With difficulty 0 an ApplyObj shows cursor 1, with difficulty 1 cursor 0.
    for (const int difficulty : { 0, 1 }) {
        GetCurrentProfileForWrite().Progress.Difficulty = difficulty;
        objects.clear();
        ASSERT_TRUE(Load(R"(<GameObjects><GameObject name="pick" type="ApplyObj"/></GameObjects>)"));
        EXPECT_EQ(objects.back()->GetInfo().visibility.cursor_id, difficulty == 0 ? 1 : 0) << difficulty;
    }
    // The difficulty is still 1 from the loop, so cursor 1 below can only come from the property.
    // The list is not cleared this time, which is why the newest object is read with back().
    Velk::AppProps props;
    props.Set("CURSOR_Hand_On_Apply", true);
    SetAppProps(&props);
    ASSERT_TRUE(Load(R"(<GameObjects><GameObject name="pick" type="ApplyObj"/></GameObjects>)"));
    EXPECT_EQ(objects.back()->GetInfo().visibility.cursor_id, 1);
    // props is a local, so the global pointer is reset before it goes out of scope.
    SetAppProps(nullptr);
}

TEST_F(BoardSettingsTest, DeletedRecordSkipsOnlyTheMatchingElement)
{
    const char xml[] = R"(<GameObjects>
  <GameObject name="o0" type="ClickObj"/><GameObject name="o1" type="ClickObj"/>
  <GameObject name="o2" type="ClickObj"/><GameObject name="o3" type="ClickObj"><State name="x"/></GameObject>
  <GameObject name="o4" type="ClickObj"><State name="y"/></GameObject>
</GameObjects>)";
    FlagDeleted(3, "cellar.o3");
    ASSERT_TRUE(Load(xml));
    // Five elements less the one flagged. The record matches by index and name together.
    ASSERT_EQ(objects.size(), 4u);
    EXPECT_EQ(objects[3]->GetName(), "cellar.o4");
    EXPECT_EQ(objects[3]->mCreationIndex, 4);
    // The state "x" belongs to the skipped element. It must not land on a neighbour, so "o4" has
    // just its own "y".
    EXPECT_EQ(objects[3]->GetInfo().states.size(), 1u);
    EXPECT_EQ(objects[2]->GetInfo().visibility.cursor_id, 1); // finished before the skipped one

    // The file changed since the save: another name at that index is created.
    objects.clear();
    // The first load left the counter at 5. Without the reset "o3" would get the number 8 and
    // would not meet record 3 at all.
    settings.creationIndex = 0;
    FlagDeleted(3, "cellar.renamed");
    ASSERT_TRUE(Load(xml));
    EXPECT_EQ(objects.size(), 5u);
}

// The report names the file, the line, the object and its type; the game ends as one that could
// not start.
TEST_F(BoardSettingsTest, WrongTypeEndsTheLoadAndTheGame)
{
    // Type names are matched with their case, so "clickobj" is unknown. Load still returns true,
    // as the file itself could be read.
    ASSERT_TRUE(Load(R"(<GameObjects>
  <GameObject name="a" type="ClickObj"/>
  <GameObject name="b" type="clickobj"/>
  <GameObject name="c" type="ClickObj"/>
</GameObjects>)"));
    // Reading stops at the wrong element: "c" after it is not created, although its type is valid.
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]->GetInfo().visibility.cursor_id, 1); // still finished
    EXPECT_EQ(Errors(),
        (std::vector<std::string> { settings.directory
            + "gameobjects.xml (line 3): GameObject \"b\" has the unknown type \"clickobj\": the game "
              "cannot go on" }));
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_TRUE(app.IsShuttingDown());
    EXPECT_TRUE(app.IsStartUpFailed());
}

TEST_F(BoardSettingsTest, JigsawModeErrorsEndTheGame)
{
    // Zero, a word and a list one number short. The three faults are reported in one load, so the
    // first does not end the checking.
    ASSERT_TRUE(Load(R"(<JigsawPuzzleMode delta="0" speed="x" auto_solve_obj_pos="1,2"/>)"));
    const std::string file = settings.directory + "gameobjects.xml: ";
    EXPECT_EQ(Errors(),
        (std::vector<std::string> { file + "cellar: JigsawPuzzleMode -> delta is wrong",
            file + "cellar: JigsawPuzzleMode -> speed is wrong",
            file + "cellar: JigsawPuzzleMode -> auto_solve_obj_pos is wrong" }));
    EXPECT_TRUE(app.IsShuttingDown());
}

// Lists of a fixed length take numbers only; counts of fish an int cannot hold are refused. Each
// is reported naming the level's file.
TEST_F(BoardSettingsTest, FixedLengthListsAndFishCountsTakeOnlyNumbers)
{
    const struct {
        const char* xml;
        const char* error; // after the file's name
        bool quits;
    } cases[] = {
        { R"(<Level_Board><Aquarium><FishDefinitions><FishDef id="1"/></FishDefinitions><AreaDefinitions><AreaDef><Fish id="1" number="inf,1"/></AreaDef></AreaDefinitions></Aquarium></Level_Board>)",
            "cellar: Aquarium -> Fish 1: number \"inf,1\" is wrong", false },
        { R"(<Level_Board><Aquarium><FishDefinitions><FishDef id="1"/></FishDefinitions><AreaDefinitions><AreaDef><Fish id="1" number="2,1e30"/></AreaDef></AreaDefinitions></Aquarium></Level_Board>)",
            "cellar: Aquarium -> Fish 1: number \"2,1e30\" is wrong", false },
        { R"(<GameObjects><GameObject name="d" type="ClickObj"><Collision><CollisionRect rect="a,b,c,d"/></Collision></GameObject></GameObjects>)",
            "cellar.d: Collision -> rect is wrong", true },
        { R"(<GameObjects><GameObject name="d" type="ClickObj"><Collision><CollisionEllipse center="1,x" axes="2,2"/></Collision></GameObject></GameObjects>)",
            "cellar.d: wrong Collision", true },
        { R"(<JigsawPuzzleMode delta="2" speed="3" auto_solve_obj_pos="a,b,c"/>)",
            "cellar: JigsawPuzzleMode -> auto_solve_obj_pos is wrong", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        // Objects and aquarium are carried from case to case and are cleared here, or fish areas
        // of an earlier case would be checked again below.
        objects.clear();
        settings.aquarium = AquariumSettings();
        const std::size_t before = Errors().size();
        ASSERT_TRUE(Load(c.xml));
        const std::vector<std::string> errors = Errors();
        // Exactly one new line per case: a single fault must not be reported twice in different
        // words.
        ASSERT_EQ(errors.size(), before + 1);
        EXPECT_EQ(errors.back(), settings.directory + "gameobjects.xml: " + c.error);
        EXPECT_EQ(app.IsShuttingDown(), c.quits); // the cases that end the game come last
        // A refused count leaves the fish out of its area altogether.
        for (const AquariumSettings::Area& area : settings.aquarium.areas)
            EXPECT_TRUE(area.fish.empty());
    }
}

// Counts its end-of-loading calls.
class CountingObject : public GameObjectPro {
public:
    // Adds the length of the list passed in, so the total also shows that the list was complete at
    // the time of the call.
    void OnEndLoading(GameObjectList& list) override { calls += static_cast<int>(list.size()); }
    int calls = 0;
};

TEST_F(BoardSettingsTest, EndOfLoadingReachesEveryObjectEvenWithoutTheFile)
{
    boost::intrusive_ptr<CountingObject> earlier(new CountingObject);
    // An object already in the list before the load must be told as well, not only those the file
    // creates.
    objects.push_back(earlier);
    // Called directly, because the helper would write the file whose absence is tested.
    EXPECT_FALSE(settings.Load(location, objects)); // no gameobjects.xml
    EXPECT_EQ(earlier->calls, 1);
    EXPECT_EQ(settings.w, 0); // defaults stay
    // The location lists the level, so its missing file is named.
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(
        Errors()[0].find("gameobjects.xml\": the file is missing: the level \"cellar\" cannot be entered"),
        std::string::npos)
        << Errors()[0];

    ASSERT_TRUE(Load(R"(<GameObjects rect=""><GameObject name="a" type="ClickObj"/></GameObjects>)"));
    // The first load added 1 for the list with one object; the second adds 2, as "a" has joined it
    // before the call.
    EXPECT_EQ(earlier->calls, 1 + 2);
    // An empty rect stands for the full board of 1024 by 768, whose corner is (0, 0).
    EXPECT_EQ((std::vector<int> { settings.x, settings.y, settings.w, settings.h }),
        (std::vector<int> { 0, 0, 1024, 768 }));
}

TEST_F(BoardSettingsTest, SmallRectRoundsTowardZero)
{
    ASSERT_TRUE(Load(R"(<GameObjects rect="10,10,5,5"/>)"));
    // Half of the size is rounded, not the corner: 5 / 2 gives 2 and 10 - 2 = 8. Cutting 10 - 2.5
    // = 7.5 would give 7.
    EXPECT_EQ((std::vector<int> { settings.x, settings.y, settings.w, settings.h }),
        (std::vector<int> { 8, 8, 5, 5 }));
}

TEST_F(BoardSettingsTest, BadFilesAreReportedWithoutACrash)
{
    const std::string kEmpty
        = ": holds no element: the file is empty or damaged: the level \"cellar\" cannot be "
          "entered until the file is mended; what the player did there is kept for it";
    std::string deep;
    // 10000 nested elements go far beyond the limit of 30 levels, which has to stop the reader
    // before the depth can exhaust it.
    for (int i = 0; i < 10000; ++i) {
        deep += "<a>";
    }
    std::string many = "<GameObjects>";
    // The counterpart to the deep file: a very large number of elements side by side is valid, and
    // each becomes an object.
    for (int i = 0; i < 100000; ++i) {
        many += "<GameObject name=\"o" + std::to_string(i) + "\" type=\"ClickObj\"/>";
    }
    many += "</GameObjects>";
    struct Case {
        std::string xml;
        std::size_t objects;
        std::string error; // the report's text after the file's name; empty: none
    };
    const std::string one = "<GameObjects>\n<GameObject name=\"a\" type=\"ClickObj\"/>";
    for (const Case& c : {
             // The object is kept although the file breaks off inside its State tag; what was read
             // before a fault stays.
             Case { "<GameObjects><GameObject name=\"a\" type=\"ClickObj\"><State na", 1,
                 " (line 1): Unexpected End of File (the tag opened on line 1 is not closed)" },
             Case { "<GameObjects>" + deep, 0, " (line 1): Elements nested deeper than 30 levels" },
             Case { many, 100000, "" },
             // Cut between two elements: the parser sees no fault, the open root tells.
             Case { one, 1,
                 " (line 2): the file ends inside the element GameObjects: it is cut short, and what came "
                 "after the cut is missing" },
             Case { one + "<GameObject name=\"b\" type=\"ClickObj\">", 2,
                 " (line 2): the file ends inside the element GameObjects/GameObject: it is cut short, and "
                 "what came after the cut is missing" },
             Case { "", 0, kEmpty },
             Case { "<!-- all gone -->", 0, kEmpty },
         }) {
        SCOPED_TRACE(c.xml.substr(0, 80));
        objects.clear();
        const std::size_t before = Errors().size();
        // The result is not looked at; the cases are told apart by the objects created and the
        // report.
        Load(c.xml);
        EXPECT_EQ(objects.size(), c.objects);
        const std::vector<std::string> errors = Errors();
        const std::string error = settings.directory + "gameobjects.xml" + c.error;
        if (c.error.empty()) {
            EXPECT_EQ(errors.size(), before);
        } else if (std::find(errors.begin(), errors.begin() + static_cast<std::ptrdiff_t>(before), error)
            != errors.begin() + static_cast<std::ptrdiff_t>(before)) {
            EXPECT_EQ(errors.size(), before) << "a fault met again in the run is reported once";
        } else {
            ASSERT_EQ(errors.size(), before + 1);
            EXPECT_EQ(errors.back(), error);
        }
    }
}

TEST_F(BoardSettingsTest, InitSharesKeyLinksWithTheApplyObjectsTheyTake)
{
    log.Dir().Write("cellar/gameobjects.xml", R"(<GameObjects>
  <GameObject name="pick" type="ApplyObj"><Links><Link obj_name="b"/></Links></GameObject>
  <GameObject name="ring" type="KeyObj" glow_period="2.5">
    <Links><Link obj_name="a"/><Link obj_name="b"/></Links>
    <Objects><Object name="pick"/><Object name="elsewhere.item"/></Objects>
  </GameObject>
</GameObjects>)");
    // An entry left over from an earlier level. Init has to clear the registries on its own here,
    // since the Load helper is not used.
    GetGameObjectRegistries().applyObjects["stale.entry"] = nullptr;
    BoardSettings fresh;
    ASSERT_TRUE(fresh.Init(location, location.Levels[0], objects));
    // Init ends the folder with a backslash, whereas the fixture sets it by hand with a slash.
    EXPECT_EQ(fresh.directory, location.Directory + "cellar\\");
    EXPECT_EQ(GetGameObjectRegistries().applyObjects.count("stale.entry"), 0u);
    const GameObject& pick = Object("cellar.pick");
    // Its own links first, then those of the key that are new to it.
    EXPECT_EQ(LinkNames(pick.GetInfo().links), (std::vector<std::string> { "cellar.b", "cellar.a" }));
    // The key's glow period is passed on to the object it takes.
    EXPECT_FLOAT_EQ(pick.GetInfo().glow_period, 2.5f);
    EXPECT_FALSE(BoardSettings().Init(location, location.Levels[1], objects)); // box has no file
}

// Once the level is built, its objects are the level's alone: dropped with it, the key and the
// apply object end too (a registry holding them kept them obeying events for a dead location).
TEST_F(BoardSettingsTest, InitLeavesTheObjectsToTheLevelAlone)
{
    log.Dir().Write("cellar/gameobjects.xml", R"(<GameObjects>
  <GameObject name="pick" type="ApplyObj"/>
  <GameObject name="ring" type="KeyObj"><Objects><Object name="pick"/></Objects></GameObject>
</GameObjects>)");
    BoardSettings fresh;
    ASSERT_TRUE(fresh.Init(location, location.Levels[0], objects));
    // These two references are taken before the list is cleared and keep the objects alive for the
    // check. A count of 1 then means that no one else holds them.
    const GameObjectPtr pick = &Object("cellar.pick");
    const GameObjectPtr ring = &Object("cellar.ring");
    objects.clear();
    EXPECT_EQ(pick->RefCount(), 1);
    EXPECT_EQ(ring->RefCount(), 1);
}

// The demo's levels, as the build lays them out for packing, load without a report.
TEST_F(BoardSettingsTest, TheDemoLevelsLoadWithoutAReport)
{
    // The relative path "./locations/" used below is resolved in this folder, so the switch comes
    // before the files are opened. The earlier folder is meant to return when the test ends.
    const TestSupport::WorkingDirectory demo(QUORVIN_BINARY_DIR "/data/demo-staged");
    VFS::MP files { true };
    LocationInfo lighthouse { 0 };
    ASSERT_TRUE(lighthouse.Load("./locations/", "lighthouse"));
    std::map<std::string, std::size_t> counts;
    for (const LocationLevelEntry& level : lighthouse.Levels) {
        // New settings and a new list for each level, so that the counts are not added up and the
        // numbering starts afresh.
        BoardSettings demoSettings;
        GameObjectList demoObjects;
        EXPECT_TRUE(demoSettings.Init(lighthouse, level, demoObjects)) << level.Path;
        counts[level.Path] = demoObjects.size();
        for (const GameObjectPtr& object : demoObjects) {
            EXPECT_EQ(object->GetInfo().visibility.tooltip.find("[?]"), std::string::npos)
                << object->GetName();
        }
    }
    // The whole map is compared, so a level added to the demo or missing from it fails the test
    // just as a changed number of objects does.
    EXPECT_EQ(counts,
        (std::map<std::string, std::size_t> { { "yard", 14 }, { "study", 17 }, { "shelves", 14 },
            { "clock", 9 }, { "workbench", 4 }, { "cellar", 4 }, { "lamp_room", 9 } }));
    EXPECT_TRUE(Errors().empty());
    EXPECT_TRUE(boxes.Boxes().empty());
}

} // namespace
