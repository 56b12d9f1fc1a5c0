#include "game/GAME/ContainerPopup.h"

#include "game/App/AppTitles.h"
#include "game/App/GameApp.h"
#include "game/App/MemoryImageFactories.h"
#include "game/GAME/Level_Board.h"
#include "game/GAME/Level_Cursor.h"
#include "game/GAME/LocationBoard.h"
#include "game/GAME/LocationInfo.h"
#include "game/GameObjects/GameObjectPro.h"
#include "game/Hints/Hint.h"
#include "game/Hints/HintQuery.h"
#include "game/Hints/Tupac.h"
#include "game/InLevel/Game_Board.h"
#include "game/InLevel/PSButtonWidget.h"
#include "game/Profile/LevelRecord.h"
#include "game/Profile/ProfileManager.h"
#include "game/Profile/ProfileRecord.h"
#include "game/Profile/ProfileServices.h"
#include "platform/fake/FakeMessageBox.h"
#include "support/GameObjectFixtures.h"
#include "support/ScopedLog.h"
#include "support/WorkingDirectory.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// A selectable object that is never visible: once done its level may remove it.
class VanishingObject : public GameObjectPro {
public:
    bool IsVisible() const override { return false; }
};

// An object that offers one kind-3 hint point at (x, 100) leading through the given popups.
class PointingObject : public GameObjectPro {
public:
    void CollectHintPoints(HintPointDeque& points, const GameObjectList&, const HintQuery&) override
    {
        HintPointPtr point(new HintPoint(GetName(), x, 100, 20, 20, true));
        point->SetKind(HintPoint::kObject);
        point->SetContainers(containers, static_cast<int>(containers.size()));
        points.push_back(point);
    }

    int x = 0;
    std::set<std::string> containers;
};

class TestLocation : public LocationBoard {
public:
    TestLocation()
        : LocationBoard("house")
    {
    }
    Level_Board* GetActiveLevel() const override { return active; }

    Level_Board* active = nullptr;
};

// An in-level screen that counts the game saves asked of it, each then saved as the game saves.
class SavingBoard : public Game_Board {
public:
    void SaveGameState(int flag) override
    {
        saves.push_back(flag);
        Game_Board::SaveGameState(flag);
    }

    std::vector<int> saves;
};

// The dialogs, container requests and done orders sent, in order.
class Journal : public Tesk::Subscriber<GameEvent_Dialog>,
                public Tesk::Subscriber<GameEvent_Container>,
                public Tesk::Subscriber<GameEvent_setDone> {
public:
    Journal()
    {
        Tesk::Generator<GameEvent_Dialog>::Instance().Subscribe(this, 0);
        Tesk::Generator<GameEvent_Container>::Instance().Subscribe(this, 0);
        Tesk::Generator<GameEvent_setDone>::Instance().Subscribe(this, 0);
    }
    ~Journal() override
    {
        Tesk::Subscriber<GameEvent_Dialog>::UnsubscribeAll();
        Tesk::Subscriber<GameEvent_Container>::UnsubscribeAll();
        Tesk::Subscriber<GameEvent_setDone>::UnsubscribeAll();
    }
    void OnEvent(GameEvent_Dialog& event) override
    {
        lines.push_back("dialog " + event.path.substr(event.path.find_last_of("/\\") + 1));
    }
    void OnEvent(GameEvent_Container& event) override
    {
        lines.push_back((event.open ? "open " : "close ") + event.name);
    }
    void OnEvent(GameEvent_setDone& event) override { lines.push_back("done " + event.obj_name); }

    std::vector<std::string> lines;
};

// Level "attic" of location "house": a trunk whose click opens the popup "box" (centred on
// (400, 300), 200 by 100) holding a key, an owner-less popup "empty", and a lamp on the level.
class ContainerPopupTest : public ::testing::Test {
protected:
    ContainerPopupTest()
    {
        SetAppTitle("Level");
        log.Dir().Write("locations/house/attic/gameobjects.xml", R"(<GameObjects>
  <GameObject name="trunk" type="ClickObj">
    <Collision><CollisionRect rect="100,100,100,100"/></Collision>
    <State name="shut"/>
    <MouseClick><SetContainer name="box" open="true"/></MouseClick>
  </GameObject>
  <GameObject name="key" type="ClickObj">
    <Collision><CollisionRect rect="50,50,20,20"/></Collision>
    <State name="lying"/>
  </GameObject>
  <GameObject name="lamp" type="ClickObj"><State name="lit"/></GameObject>
  <Container name="box" rect="400,300,200,100">
    <Object name="key"/>
    <Open><Dialog path="box_open.xml"/></Open>
    <Close><Dialog path="box_close.xml"/></Close>
  </Container>
  <Container name="empty" rect="800,600,100,100"/>
</GameObjects>)");
        info.Name = "house";
        info.Directory = log.Dir().Str() + "/locations/house/";
        location.mBoard = &board;
        board.mCursor = &cursor;
        profiles = std::make_unique<ProfileManagerHolder>("Profiles.xml");
        GetProfileManager()->CreateProfile("Ann", true);
    }
    ~ContainerPopupTest() override
    {
        if (board.mLocationBoard != nullptr && board.mLocationBoard->mParent != nullptr) {
            screen.RemoveChild(board.mLocationBoard);
        }
        SetAppProps(nullptr);
        SetAppTitle("");
    }

    std::unique_ptr<Level_Board> Build()
    {
        auto level = std::make_unique<Level_Board>(&location, info, attic, nullptr);
        level->Load(nullptr);
        return level;
    }
    // The level on the screen, as the location's active level.
    std::unique_ptr<Level_Board> Show()
    {
        std::unique_ptr<Level_Board> level = Build();
        screen.AddChild(level.get());
        location.active = level.get();
        return level;
    }
    static GameObject& Object(Level_Board& level, const std::string& name)
    {
        return **level.FindGameObject(name);
    }
    static LevelRecord& Record()
    {
        return GetCurrentProfileForWrite().Progress.GetLevelRecord("house", "attic");
    }

    TestSupport::ScopedLog log { "ContainerPopupTest" };
    MemoryImageFactories images;
    Plat::FakeMessageBox boxes;
    GameApp app;
    std::unique_ptr<ProfileManagerHolder> profiles;
    LocationInfo info { 0 };
    TestLocation location;
    SavingBoard board;
    Level_Cursor cursor { "house" };
    Fw::WidgetManager screen { nullptr };
    Journal journal;
    const LocationLevelEntry attic { "attic", "", false, false, false };
};

TEST_F(ContainerPopupTest, ObjectsGoIntoTheirPopupAndItsOwnerIsTheObjectThatOpensIt)
{
    std::unique_ptr<Level_Board> level = Show();
    Container* box = level->FindContainer("attic.box");
    ASSERT_NE(box, nullptr);
    GameObject& key = Object(*level, "attic.key");
    ASSERT_EQ(box->mObjects.size(), 1u);
    EXPECT_EQ(box->mObjects.front().get(), &key);
    EXPECT_EQ(dynamic_cast<GameObjectPro&>(key).GetContainer(), box);
    EXPECT_NE(box->GetSelectionManager().FindByName("attic.key"), nullptr);
    EXPECT_EQ(level->GetSelectionManager().FindByName("attic.key"), nullptr);
    EXPECT_NE(level->GetSelectionManager().FindByName("attic.lamp"), nullptr);
    EXPECT_EQ(box->mContainerObject, &Object(*level, "attic.trunk"));
    EXPECT_EQ(level->FindContainer("attic.empty")->mContainerObject, nullptr);
    // The popup covers its rectangle (no frame images here) and lets clicks outside it through.
    EXPECT_EQ(box->GetRect(), (Fw::TRect<int> { 300, 250, 200, 100 }));
    EXPECT_TRUE(box->IsOpaqueAt(0, 0));
    EXPECT_TRUE(box->IsOpaqueAt(199, 99));
    EXPECT_FALSE(box->IsOpaqueAt(200, 50));
    EXPECT_FALSE(box->IsOpaqueAt(50, 100));
}

TEST_F(ContainerPopupTest, OpeningAndClosingRunTheReactionsOnceAndAClosingSavesTheGame)
{
    std::unique_ptr<Level_Board> level = Show();
    Container& box = *level->FindContainer("attic.box");
    journal.lines.clear();
    Send(GameEvent_Container { "attic.box", true, 0.0f });
    Send(GameEvent_Container { "attic.box", true, 0.0f }); // already shown
    Send(GameEvent_Container { "attic.empty", false, 0.0f }); // not shown
    EXPECT_TRUE(level->IsParentOf(&box));
    EXPECT_TRUE(box.IsOpen());
    EXPECT_TRUE(board.saves.empty());

    // The close button closes through the same request a SetContainer action sends.
    box.ButtonDepress(Container::kCloseButtonId);
    EXPECT_FALSE(level->IsParentOf(&box));
    EXPECT_FALSE(box.IsOpen());
    EXPECT_EQ(board.saves, (std::vector<int> { 0 }));
    EXPECT_EQ(journal.lines,
        (std::vector<std::string> { "open attic.box", "dialog box_open.xml", "open attic.box",
            "close attic.empty", "close attic.box", "dialog box_close.xml" }));

    // A delayed request waits for its time in the level's update.
    Send(GameEvent_Container { "attic.box", true, 0.5f });
    Send(GameEvent_Container { "attic.nothing", true, 0.5f }); // no such popup: not queued
    EXPECT_EQ(level->mPendingContainers.size(), 1u);
    level->Update(0.25f);
    EXPECT_FALSE(box.IsOpen());
    level->Update(0.25f);
    EXPECT_TRUE(box.IsOpen());
    EXPECT_TRUE(level->mPendingContainers.empty());
}

TEST_F(ContainerPopupTest, TheDeveloperShowsEveryPopupAtOnceAndTakesThemAllAway)
{
    std::unique_ptr<Level_Board> level = Show();
    Container& box = *level->FindContainer("attic.box");
    Container& empty = *level->FindContainer("attic.empty");
    Send(GameEvent_Container { "attic.box", true, 0.0f });
    journal.lines.clear();
    level->ShowAllContainers(true);
    EXPECT_TRUE(box.IsOpen());
    EXPECT_TRUE(empty.IsOpen());
    EXPECT_TRUE(level->IsParentOf(&empty));
    EXPECT_TRUE(journal.lines.empty()) << "the open popup is not opened again";

    level->ShowAllContainers(false);
    EXPECT_FALSE(box.IsOpen());
    EXPECT_FALSE(empty.IsOpen());
    EXPECT_FALSE(level->IsParentOf(&box));
    EXPECT_EQ(journal.lines, (std::vector<std::string> { "dialog box_close.xml" }));
}

TEST_F(ContainerPopupTest, TheCloseButtonSitsAtTheAnchorOfItsProperties)
{
    struct Case {
        const char* code;
        const char* offset;
        int x; // expected centre, popup coordinates
        int y;
    };
    const Case cases[] = {
        { "", "", 0, 0 }, { "RT", "0,0", 200, 0 }, { "CB", "5,-10", 105, 90 },
        { "RC", "x", 200, 50 }, // an offset that is not two numbers counts as none
    };
    for (const Case& c : cases) {
        Velk::AppProps props;
        props.Set("Cont_BtnClose_PosRel", std::string(c.code));
        props.Set("Cont_BtnClose_PosDxy", std::string(c.offset));
        SetAppProps(&props);
        std::unique_ptr<Level_Board> level = Build();
        const Fw::TRect<int> button = level->FindContainer("attic.box")->GetCloseButton()->GetRect();
        EXPECT_EQ(button.mX + button.mWidth / 2, c.x) << c.code;
        EXPECT_EQ(button.mY + button.mHeight / 2, c.y) << c.code;
        SetAppProps(nullptr);
    }
}

TEST_F(ContainerPopupTest, OnceAllItsObjectsAreDoneAPopupSetsItsOwnerDoneOnce)
{
    std::unique_ptr<Level_Board> level = Show();
    Container& empty = *level->FindContainer("attic.empty");
    empty.mContainerObject = &Object(*level, "attic.lamp");
    journal.lines.clear();
    Send(GameEvent_Container { "attic.empty", true, 0.0f });
    journal.lines.clear();
    level->Update(0.02f); // an empty popup counts as done
    level->Update(0.02f);
    EXPECT_EQ(journal.lines, (std::vector<std::string> { "done attic.lamp" }));

    // The box waits for its key, open or not.
    journal.lines.clear();
    level->Update(0.02f);
    EXPECT_TRUE(journal.lines.empty());
    GameEvent_setDone keyDone("attic.key", 0.0f);
    Object(*level, "attic.key").OnEvent(keyDone);
    journal.lines.clear();
    level->Update(0.02f);
    level->Update(0.02f);
    EXPECT_EQ(journal.lines, (std::vector<std::string> { "done attic.trunk" }));
}

TEST_F(ContainerPopupTest, APopupAskedToGoWhileOpenStaysUntilItIsClosedAndIsNotBuiltAgain)
{
    std::unique_ptr<Level_Board> level = Show();
    Send(GameEvent_Container { "attic.box", true, 0.0f });
    Send(GameEvent_Destroy { "attic.box", false });
    Send(GameEvent_Destroy { "cellar.box", false }); // another level's
    level->Update(0.02f);
    ASSERT_NE(level->FindContainer("attic.box"), nullptr);
    EXPECT_TRUE(Record().DestroyConts.empty());

    Send(GameEvent_Container { "attic.box", false, 0.0f });
    level->Update(0.02f);
    EXPECT_EQ(level->FindContainer("attic.box"), nullptr);
    EXPECT_NE(level->FindContainer("attic.empty"), nullptr);
    EXPECT_EQ(Record().DestroyConts, (std::vector<std::string> { "attic.box" }));
    // The popup's objects are finished with it: the key, done and with nothing left to show, is
    // removed from the level.
    EXPECT_EQ(level->FindGameObject("attic.key"), level->GetObjects().end());
    Record().DestroyConts.push_back("attic.empty");
    Record().DestroyConts.push_back("attic.empty"); // listed twice by some older save
    level->FindContainer("attic.empty")->mDestroyRequested = true;
    level->Update(0.02f);
    EXPECT_EQ(
        Record().DestroyConts, (std::vector<std::string> { "attic.box", "attic.empty", "attic.empty" }));

    // A level built again from the record has no such popups, and the finished key stays gone.
    screen.RemoveChild(level.get());
    location.active = nullptr;
    std::unique_ptr<Level_Board> again = Build();
    EXPECT_TRUE(again->GetContainers().empty());
    EXPECT_EQ(again->GetSelectionManager().FindByName("attic.key"), nullptr);
}

TEST_F(ContainerPopupTest, AnObjectRemovedFromAPopupLeavesItAndAnOwnerRemovedIsForgotten)
{
    // Key and trunk replaced, before the build, by objects the level may remove once done.
    auto level = std::make_unique<Level_Board>(&location, info, attic, nullptr);
    for (const std::size_t index : { 0u, 1u }) {
        GameObjectPtr& slot = level->GetObjects()[index];
        const auto object = TestSupport::MakeObject<VanishingObject>(slot->GetName(), { "one" });
        object->mCreationIndex = slot->mCreationIndex;
        slot = object;
    }
    level->Load(nullptr);
    Container& box = *level->FindContainer("attic.box");
    box.mContainerObject = &Object(*level, "attic.trunk");
    ASSERT_EQ(box.mObjects.size(), 1u);

    Object(*level, "attic.key").BecomeDone(); // asks its level to remove it
    EXPECT_EQ(level->FindGameObject("attic.key"), level->GetObjects().end());
    EXPECT_TRUE(box.mObjects.empty());
    EXPECT_EQ(box.GetSelectionManager().FindByName("attic.key"), nullptr);
    ASSERT_EQ(Record().GameObjects.size(), 3u);
    EXPECT_TRUE(Record().GameObjects[1].Deleted);

    Object(*level, "attic.trunk").BecomeDone();
    EXPECT_EQ(box.mContainerObject, nullptr);
}

TEST_F(ContainerPopupTest, ASaveInsideTheSaveThatAClosingStartsClosesEachPopupOnceAndWritesOnce)
{
    // The house as the game builds it: from its game structure, started by its location and shown,
    // the location's save reached through the in-level screen's.
    log.Dir().Write(
        "locations/GameStructure.xml", R"(<GameStructure><Location path="house"/></GameStructure>)");
    log.Dir().Write(
        "locations/house/Location.xml", R"(<Location><Levels><Level path="attic"/></Levels></Location>)");
    const TestSupport::WorkingDirectory cwd(log.Dir().Str());
    VFS::MP files(true);
    app.ReloadGameStructure();
    board.mLocationBoard = new LocationBoard(&board, "house", nullptr); // the board's
    LocationBoard& house = *board.mLocationBoard;
    ASSERT_TRUE(house.Start(nullptr));
    screen.AddChild(&house);
    Level_Board* level = house.GetCurrentLevel();
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(house.IsParentOf(level));
    Container& box = *level->FindContainer("attic.box");
    Send(GameEvent_Container { "attic.box", true, 0.0f });
    ASSERT_TRUE(box.IsOpen());
    level->mPendingSkips.push_back({ "attic", 3.0f });
    // The location's save closes every popup at once and then saves the level; a popup closed
    // there saves the game again, from inside that save.
    journal.lines.clear();
    board.SaveGameState(1);
    EXPECT_FALSE(box.IsOpen());
    EXPECT_FALSE(level->IsParentOf(&box));
    EXPECT_EQ(journal.lines, (std::vector<std::string> { "dialog box_close.xml" }));
    EXPECT_EQ(board.saves, (std::vector<int> { 1, 0 }));
    EXPECT_EQ(Record().GE_SkipPoints.size(), 1u);
    EXPECT_TRUE(GetCurrentProfileForWrite().Progress.GetLocationRecord("house").HasBeenSaved);
}

TEST_F(ContainerPopupTest, AHintClosesOpenPopupsItDoesNotLeadThroughAndTheyHoldTipsBack)
{
    std::unique_ptr<Level_Board> level = Show();
    boost::intrusive_ptr<PointingObject> pointer(new PointingObject);
    pointer->GetInfo().name = "attic.mirror";
    pointer->x = 70;
    pointer->containers = { "attic.box" };
    level->GetObjects().push_back(pointer);
    Send(GameEvent_Container { "attic.box", true, 0.0f });
    Send(GameEvent_Container { "attic.empty", true, 0.0f });
    journal.lines.clear();

    // A tip waits while a popup that its point does not lead through is open.
    level->RefreshHintCandidates(false);
    EXPECT_TRUE(level->GetTupac()->IsIdle());

    // A hint takes such popups out at once; their Close reactions run.
    ASSERT_TRUE(level->FindItemHint(false));
    EXPECT_FALSE(level->FindContainer("attic.empty")->IsOpen());
    EXPECT_TRUE(level->FindContainer("attic.box")->IsOpen());
    EXPECT_EQ(level->GetHint()->GetTarget().x, 70.0f);
    level->RefreshHintCandidates(false);
    EXPECT_EQ(level->GetTupac()->GetTarget().x, 70.0f);

    // Opening or closing a popup stops both effects.
    Send(GameEvent_Container { "attic.box", false, 0.0f });
    EXPECT_TRUE(level->GetHint()->IsIdle());
    EXPECT_TRUE(level->GetTupac()->IsIdle());
    EXPECT_EQ(journal.lines, (std::vector<std::string> { "close attic.box", "dialog box_close.xml" }));
}

} // namespace
