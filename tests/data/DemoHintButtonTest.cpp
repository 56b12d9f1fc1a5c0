// The demo's hint button: the lighthouse built from the staged demo files, asked for a hint the way
// the HUD asks its location. In the yard it points at a thing still hidden there; in the study it
// points at the drawer while the key is in the belt pack; with nothing left in reach it plays the
// general hint dialog.

#include "game/GAME/Level_Board.h"
#include "game/GAME/LocationBoard.h"
#include "game/GAME/LocationInfo.h"
#include "game/GameObjects/CISpyObj.h"
#include "game/GameObjects/GameObjectPro.h"
#include "game/Hints/Hint.h"
#include "game/InLevel/Game_Board.h"
#include "game/Inventory/BeltPackWidget.h"
#include "game/Inventory/InventoryFixture.h"
#include "game/Misc/GameHelpers.h"
#include "game/Profile/LevelRecord.h"
#include "support/GameEventLog.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// The lighthouse with its hint states from the demo's Hint.xml; its levels are the test's.
class HintButtonLighthouse : public LocationBoard {
public:
    HintButtonLighthouse()
        : LocationBoard("lighthouse")
    {
    }
    std::vector<Level_Board*> GetLevels() const override
    {
        std::vector<Level_Board*> all;
        for (const auto& level : levels) {
            all.push_back(level.get());
        }
        return all;
    }
    Level_Board* GetActiveLevel() const override { return active; }

    std::vector<std::unique_ptr<Level_Board>> levels;
    Level_Board* active = nullptr;
};

using Point = std::pair<float, float>;

class DemoHintButtonTest : public InventoryFixture {
protected:
    DemoHintButtonTest()
        : InventoryFixture("DemoHintButtonTest")
    {
        files.SetExternalSearch(true);
        EXPECT_TRUE(info.Load("./locations/", "lighthouse"));
        location.mBoard = &board;
        for (const LocationLevelEntry& entry : info.Levels) {
            location.levels.push_back(std::make_unique<Level_Board>(&location, info, entry, nullptr));
            location.levels.back()->Load(nullptr);
        }
        // The objects wait for their links as once the location has started: the yard's door stays
        // shut until every hidden object is found.
        std::vector<GameObjectList*> lists;
        for (const auto& level : location.levels) {
            lists.push_back(&level->GetObjects());
        }
        ConnectLocationLinks(lists, "lighthouse", false);
        for (const auto& level : location.levels) {
            level->PreStartCheckLinks(
                GetCurrentProfileForWrite().Progress.GetLevelRecord("lighthouse", level->GetName()));
        }
        // Every hidden object of the yard is on the hidden-object list, as once the location runs.
        for (const GameObjectPtr& object : Level("yard").GetObjects()) {
            if (auto* spy = dynamic_cast<CISpyObj*>(object.get())) {
                spy->mInList = true;
            }
        }
    }
    ~DemoHintButtonTest() override { location.levels.clear(); }

    Level_Board& Level(const std::string& name)
    {
        for (const auto& level : location.levels) {
            if (level->GetName() == name) {
                return *level;
            }
        }
        throw std::runtime_error("no level " + name);
    }
    GameObjectPro& Object(const std::string& name)
    {
        Level_Board& level = Level(name.substr(0, name.find('.')));
        const auto found = level.FindGameObject(name);
        if (found == level.GetObjects().end()) {
            throw std::runtime_error("no object " + name);
        }
        return dynamic_cast<GameObjectPro&>(**found);
    }
    static Point Centre(GameObjectPro& object)
    {
        const Fw::TRect<int> rect = object.GetRect();
        return { static_cast<float>(rect.mX + rect.mWidth / 2),
            static_cast<float>(rect.mY + rect.mHeight / 2) };
    }
    // The objects the current hint state points at.
    std::vector<GameObjectPro*> StateObjects()
    {
        std::vector<GameObjectPro*> objects;
        const LocationHintState& state = *location.GetLocationHint()->GetCurrentState();
        for (std::string name : state.objects) {
            QualifyName(name, state.level);
            objects.push_back(&Object(name));
        }
        return objects;
    }
    // The hint button pressed in level: what was sent, and where the level's hint points (none
    // while it shows nothing).
    std::pair<TestSupport::Log, std::optional<Point>> Press(const std::string& level)
    {
        heard.clear();
        location.active = &Level(level);
        Hint& hint = *location.active->GetHint();
        // A plain point shows nothing; it only moves the target off the screen.
        hint.Stop();
        hint.Show({ HintPointPtr(new HintPoint("", -1, -1, 0, 0, false)) });
        location.UseHint();
        if (hint.GetTarget().x < 0) {
            return { heard, std::nullopt };
        }
        return { heard, Point { hint.GetTarget().x, hint.GetTarget().y } };
    }
    void CarryKey()
    {
        AddLighthouseItem("key", 1);
        Record("lighthouse").LiveBeltPackItems = { { 0, 0, 1 } };
        pack.SetLocation("lighthouse");
        pack.Advance(1);
        board.mBeltPacks.push_back(&pack);
    }

    TestSupport::WorkingDirectory demo { QUORVIN_BINARY_DIR "/data/demo-staged" };
    LocationInfo info { 0 };
    Game_Board board;
    HintButtonLighthouse location;
    Tesk::BeltPackWidget pack { nullptr, 0, Tesk::BeltPackGeometry() };
    TestSupport::Log heard;
    TestSupport::HearAll<GameEvent_Button, GameEvent_Dialog> hear { heard };
};

const std::string kSpent = "Button hint spent";
const std::string kGeneral = "Dialog ./dialogs/dialog_hint_normal_levels.xml";
const std::string kYardWord = "Dialog ./locations/lighthouse/yard/Dialogs/Keeper_hint_yard.xml";

TEST_F(DemoHintButtonTest, InTheYardItPointsAtAThingStillHidden)
{
    ASSERT_EQ(location.GetLocationHint()->GetCurrentState()->level, "yard");
    std::set<Point> hidden;
    for (GameObjectPro* object : StateObjects()) {
        hidden.insert(Centre(*object));
    }
    std::set<Point> pointed;
    for (int i = 0; i < 30; ++i) {
        const auto [sent, at] = Press("yard");
        EXPECT_EQ(sent, (TestSupport::Log { kSpent })) << "the pointer, and the hint is spent";
        ASSERT_TRUE(at.has_value());
        EXPECT_EQ(hidden.count(*at), 1u) << at->first << "," << at->second;
        pointed.insert(*at);
    }
    EXPECT_GT(pointed.size(), 1u) << "any of the things still hidden";
}

TEST_F(DemoHintButtonTest, InTheStudyItPointsAtTheDrawerOrItsLockWhileTheKeyIsCarried)
{
    CarryKey();
    // The clock, also to do there, set going: what is left takes the key.
    Object("study.clock").mEnabled = false;
    // Both take the key; the hint picks one of them.
    const auto [heard, shown] = Press("study");
    EXPECT_EQ(heard, TestSupport::Log { kSpent });
    ASSERT_TRUE(shown);
    EXPECT_TRUE(*shown == Centre(Object("study.drawer")) || *shown == Centre(Object("study.drawer_lock")))
        << shown->first << ", " << shown->second;
}

TEST_F(DemoHintButtonTest, WithNothingLeftInReachItPlaysTheGeneralDialog)
{
    // The study's clock is to do there while it stands still; once it goes, the study holds
    // nothing to use, and the hint shows the way to the nearest thing to do: down to the cellar's
    // lens half, then, with that taken, back out to the yard's finds. Neither spends the hint.
    EXPECT_EQ(Press("study"),
        std::make_pair(TestSupport::Log { kSpent }, std::optional<Point>(Centre(Object("study.clock")))));
    Object("study.clock").mEnabled = false;
    EXPECT_EQ(Press("study"),
        std::make_pair(TestSupport::Log {}, std::optional<Point>(Centre(Object("study.trapdoor")))));
    Object("cellar.lens_left").mEnabled = false;
    EXPECT_EQ(Press("study"),
        std::make_pair(TestSupport::Log {}, std::optional<Point>(Centre(Object("study.yard_door")))));

    // The yard once everything the state names has been found: found hidden objects leave the
    // list, the key is disabled. The state still has the keeper's word to say, and nothing is
    // pointed at.
    for (GameObjectPro* object : StateObjects()) {
        if (auto* spy = dynamic_cast<CISpyObj*>(object)) {
            spy->mInList = false;
        } else {
            object->mEnabled = false;
        }
    }
    EXPECT_EQ(Press("yard"), std::make_pair(TestSupport::Log { kYardWord, kSpent }, std::optional<Point>()));
    EXPECT_TRUE(std::filesystem::is_regular_file("./dialogs/dialog_hint_normal_levels.xml"));
    EXPECT_EQ(Log().find("Hint.xml"), std::string::npos) << "the demo's hint states are sound";
}

} // namespace
