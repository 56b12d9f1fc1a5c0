// The demo's hint button in every world of its story: each world the story walk reaches (every
// order of the steps, support/DemoStoryGraph), the player standing in its level, and on a search
// every count of finds left (all, some, one; which ones varied), restored from the player's record
// as the game restores a saved game, with the belt pack, the hint state, the flash light and what
// the hand holds in that world. The hint button is released as the HUD's button is: the location's
// hook first, then the hint request. What the hint points at must be something still to do in that
// level while there is one (the item that opens something, the puzzle to solve; on a search, while
// its list shows finds, one of them and nothing else); only when nothing is left to do there, the
// way toward the nearest level where something is. In a dark level with the flash light off, what
// is to do there lies in the dark: the hint points at the HUD's flash-light button.

#include "game/GAME/Level_Board.h"
#include "game/GAME/Level_Cursor.h"
#include "game/GAME/LocationBoard.h"
#include "game/GAME/LocationInfo.h"
#include "game/GameObjects/CISpyObj.h"
#include "game/GameObjects/GameObjectPro.h"
#include "game/Hints/Hint.h"
#include "game/Hints/LocationHint.h"
#include "game/Hints/Orb.h"
#include "game/InLevel/CISpyObjList.h"
#include "game/InLevel/Game_Board.h"
#include "game/InLevel/Gui_Board.h"
#include "game/Inventory/BeltPackWidget.h"
#include "game/Inventory/InventoryFixture.h"
#include "game/Profile/LevelRecord.h"
#include "support/DemoStoryGraph.h"

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace DemoStory;

// The lighthouse with its hint states from the demo's Hint.xml; its levels are the test's.
class HintLighthouse : public LocationBoard {
public:
    HintLighthouse()
        : LocationBoard("lighthouse")
    {
    }
    std::vector<Level_Board*> GetLevels() const override { return levels; }
    Level_Board* GetActiveLevel() const override { return active; }
    Orb* GetOrb() const override { return orb.get(); }

    std::vector<Level_Board*> levels;
    Level_Board* active = nullptr;
    std::unique_ptr<Orb> orb = std::make_unique<Orb>();
};

// The demo's HUD with its buttons file; the pointer, over the hint button, is over the HUD.
class HintHud : public Gui_Board {
public:
    bool IsOpaqueAt(int, int) override { return true; }
};

// Where the HUD's hint button stands (the demo's "GUI_BtnHintPos").
constexpr int kHintButtonX = 966;
constexpr int kHintButtonY = 636;

using Point = std::pair<float, float>;

// The part of a world that the story moves on: not where the player stands, what the tasks say or
// which hint state is current.
std::string StoryKey(const World& world)
{
    World story = world;
    story.level.clear();
    story.opener.clear();
    story.hintState.clear();
    story.tasks.clear();
    story.light = false;
    story.hand.clear();
    return story.Key();
}

class DemoHintTest : public InventoryFixture {
protected:
    static void SetUpTestSuite()
    {
        loaded = story.Load(QUORVIN_BINARY_DIR "/data/demo-staged/", "lighthouse");
        if (loaded) {
            graph.Explore(player);
            toEnding = graph.MovesToEnding();
        }
    }

    DemoHintTest()
        : InventoryFixture("DemoHintTest")
    {
        files.SetExternalSearch(true);
        EXPECT_TRUE(info.Load("./locations/", "lighthouse"));
        location.mBoard = &board;
        for (const std::string& item : story.items) {
            itemIndex[item] = static_cast<int>(GetBeltPackItems().size());
            AddLighthouseItem(item, 1);
        }
        board.mBeltPacks.push_back(&pack);
        board.mHud = &hud;
        board.mCursor = &cursor;
        board.mMouseX = kHintButtonX;
        board.mMouseY = kHintButtonY;
        EXPECT_TRUE(location.FindFlashLightButton(flashLight)) << "the HUD has no flash-light button";
    }
    ~DemoHintTest() override
    {
        cursor.GetSelectedObj().Deselect();
        board.mHud = nullptr;
        board.mCursor = nullptr;
        location.levels.clear();
    }

    // The level as the player's record of world restores it; built once for each state of its own.
    Level_Board& Restored(const std::string& name, const World& world)
    {
        std::string key = name + "|" + (world.solved.count(name) != 0 ? "solved|" : "|");
        for (std::size_t i = 0; i < story.objects.size(); ++i) {
            if (story.objects[i].level == name)
                key += std::to_string(world.state[i]) + ":" + std::to_string(world.used[i]) + ",";
        }
        std::unique_ptr<Level_Board>& built = levels[key];
        if (built)
            return *built;
        // The record as the game leaves it: a done object that no longer shows is gone from the
        // level, the others keep their state.
        LevelRecord saved;
        saved.Name = name;
        for (std::size_t i = 0; i < story.objects.size(); ++i) {
            const ObjectDef& object = story.objects[i];
            if (object.level != name)
                continue;
            const int state = world.state[i];
            GameObjectRecord& entry = saved.GameObjects.emplace_back(object.name, false);
            entry.Deleted = state == kDone && !object.done.visible;
            entry.State = state == kWaiting ? GameObjectRecord::kWaitingForLinks : state;
            for (std::size_t item = 0; item < object.items.size(); ++item) {
                if ((world.used[i] & (1u << item)) != 0)
                    entry.AppliedObjs.push_back("BeltPack." + object.items[item].first);
            }
        }
        const LevelDef& def = story.levels.at(name);
        // A puzzle close-up once opened stays in puzzle mode until it is solved.
        saved.PuzzleMode = def.popup && def.puzzle && world.solved.count(name) == 0;
        GetCurrentProfileForWrite().Progress.GetLevelRecord("lighthouse", name) = saved;
        for (const LocationLevelEntry& entry : info.Levels) {
            if (entry.Path == name)
                built = std::make_unique<Level_Board>(&location, info, entry, nullptr);
        }
        built->Load(nullptr);
        ConnectLocationLinks({ &built->GetObjects() }, "lighthouse", false);
        for (const GameObjectPtr& object : built->GetObjects())
            object->mActionsMuted = true;
        built->PreStartCheckLinks(saved);
        if (built->mISpyList)
            built->mISpyList->Build();
        for (const GameObjectPtr& object : built->GetObjects())
            object->mActionsMuted = false;
        return *built;
    }

    // The location in world, the player standing in its level.
    void Enter(const World& world)
    {
        location.levels.clear();
        for (const bool popups : { false, true }) {
            for (const std::string& name : story.levelOrder) {
                if (story.levels.at(name).popup == popups)
                    location.levels.push_back(&Restored(name, world));
            }
        }
        location.active = &Restored(world.level, world);
        Record("lighthouse").LiveBeltPackItems.clear();
        for (const std::string& item : world.pack)
            Record("lighthouse").LiveBeltPackItems.push_back({ 0, itemIndex.at(item), 1 });
        pack.SetLocation("lighthouse");
        pack.Advance(1);
        const LocationHint& hints = *location.GetLocationHint();
        Send(GameEvent_HintState {
            world.hintState.empty() ? hints.GetStates().front().name : world.hintState });
        // The flash light as the HUD's button switches it.
        location.orb->SetFlashLight(world.light);
        location.active->SetOrbMode(world.light);
        Selected_Obj& hand = cursor.GetSelectedObj();
        hand.Deselect();
        if (!world.hand.empty()) {
            const auto held = location.active->FindGameObject(world.hand);
            ASSERT_NE(held, location.active->GetObjects().end()) << world.hand;
            ASSERT_TRUE(hand.Select(dynamic_cast<Selectable*>(held->get()))) << world.hand;
        }
    }

    // The hint button released: where the hint points, none while it shows nothing.
    std::optional<Point> Press()
    {
        Hint& hint = *location.active->GetHint();
        // A plain point shows nothing; it only moves the target off the screen.
        hint.Stop();
        hint.Show({ HintPointPtr(new HintPoint("", -1, -1, 0, 0, false)) });
        if (!location.MouseHook(kHintButtonX, kHintButtonY, 0, 1, HookInterface::kHudButtons))
            location.UseHint();
        if (hint.GetTarget().x < 0)
            return std::nullopt;
        return Point { hint.GetTarget().x, hint.GetTarget().y };
    }

    // The objects of the player's level whose middle is at.
    std::vector<std::string> ObjectsAt(const Point& at) const
    {
        std::vector<std::string> names;
        if (at
            == Point {
                float(flashLight.mX + flashLight.mWidth / 2), float(flashLight.mY + flashLight.mHeight / 2) })
            names.push_back(kFlashLight);
        for (const GameObjectPtr& object : location.active->GetObjects()) {
            auto* pro = dynamic_cast<GameObjectPro*>(object.get());
            if (pro == nullptr)
                continue;
            const Fw::TRect<int> rect = pro->GetRect();
            if (Point { float(rect.mX + rect.mWidth / 2), float(rect.mY + rect.mHeight / 2) } == at)
                names.push_back(object->GetName());
        }
        return names;
    }

    // The finds the player's list shows.
    std::set<std::string> ListedFinds() const
    {
        std::set<std::string> listed;
        for (const GameObjectPtr& object : location.active->GetObjects()) {
            if (auto* find = dynamic_cast<CISpyObj*>(object.get()); find != nullptr && find->IsEnabled())
                listed.insert(object->GetName());
        }
        return listed;
    }

    static inline Story story;
    static inline Player player { story };
    static inline Graph graph;
    static inline std::vector<int> toEnding;
    static inline bool loaded = false;

    static constexpr const char* kFlashLight = "the flash-light button";

    TestSupport::WorkingDirectory demo { QUORVIN_BINARY_DIR "/data/demo-staged" };
    LocationInfo info { 0 };
    Game_Board board;
    HintHud hud;
    Level_Cursor cursor { "lighthouse" };
    Fw::TRect<int> flashLight;
    Tesk::BeltPackWidget pack { nullptr, 0, Tesk::BeltPackGeometry() };
    std::map<std::string, int> itemIndex;
    std::map<std::string, std::unique_ptr<Level_Board>> levels;
    HintLighthouse location;
};

// What the story asks of the player in each world: the objects of the level they stand in whose
// use brings the ending nearer (a find, an item carried onto what takes it, a thing taken, a puzzle
// opened), and the ways out of the level (a door, a stair, a close-up opened).
struct Steps {
    std::set<int> todo;
    std::map<int, std::string> exits; // object -> the level it leads to
};

Steps StepsIn(const Graph& graph, const std::vector<int>& toEnding, int at)
{
    Steps steps;
    const World& world = graph.worlds[std::size_t(at)];
    for (const Graph::Edge& move : graph.moves[std::size_t(at)]) {
        const World& next = graph.worlds[std::size_t(move.to)];
        if (move.object < 0)
            continue;
        const bool leaves = next.level != world.level;
        const bool opensPopup = leaves && next.opener == world.level;
        if (leaves)
            steps.exits[move.object] = next.level;
        if ((!leaves || opensPopup) && toEnding[std::size_t(move.to)] >= 0
            && toEnding[std::size_t(move.to)] < toEnding[std::size_t(at)])
            steps.todo.insert(move.object);
    }
    return steps;
}

// The world as the hint button finds it: a press on the HUD puts back what the hand holds first.
int PutBack(const Graph& graph, int at)
{
    if (graph.worlds[std::size_t(at)].hand.empty())
        return at;
    for (const Graph::Edge& move : graph.moves[std::size_t(at)]) {
        if (graph.worlds[std::size_t(move.to)].hand.empty() && move.object < 0)
            return move.to;
    }
    return at;
}

// The finds of a level in the order of its file.
std::vector<int> FindsOf(const Story& story, const std::string& level)
{
    std::vector<int> finds;
    for (std::size_t i = 0; i < story.objects.size(); ++i) {
        if (story.objects[i].level == level && story.objects[i].type == "SpyObj")
            finds.push_back(int(i));
    }
    return finds;
}

// The world as it is, and with other finds of its level left to find: the story walk reaches every
// count of finds left with the last ones of the file left; here the same count is also left with
// the first ones of the file, and one find left is each of them in turn.
std::vector<World> FindsLeftVariants(const Story& story, const World& world)
{
    const std::vector<int> finds = FindsOf(story, world.level);
    std::vector<int> left;
    for (const int find : finds) {
        if (world.state[std::size_t(find)] != kDone)
            left.push_back(find);
    }
    std::vector<World> variants { world };
    if (left.empty())
        return variants;
    const auto leaving = [&](const std::vector<int>& chosen) {
        World variant = world;
        for (const int find : finds)
            variant.state[std::size_t(find)] = kDone;
        for (const int find : chosen)
            variant.state[std::size_t(find)] = world.state[std::size_t(left.front())];
        variants.push_back(variant);
    };
    leaving(std::vector<int>(finds.begin(), finds.begin() + std::ptrdiff_t(left.size())));
    if (left.size() == 1) {
        for (const int find : finds)
            leaving({ find });
    }
    return variants;
}

TEST_F(DemoHintTest, ItPointsAtSomethingStillToDoThereElseTheWayTowardIt)
{
    ASSERT_TRUE(loaded) << "the demo's lighthouse does not load";
    // Where something is to do, for each state of the story and level; and the ways between the
    // levels in each state of the story.
    std::map<std::string, std::set<std::string>> levelsToDo; // story key -> levels with something to do
    std::map<std::string, std::map<std::string, std::set<std::string>>> ways; // story key -> level -> levels
    for (std::size_t at = 0; at < graph.worlds.size(); ++at) {
        const World& world = graph.worlds[at];
        const Steps steps = StepsIn(graph, toEnding, int(at));
        if (!steps.todo.empty())
            levelsToDo[StoryKey(world)].insert(world.level);
        for (const auto& [object, level] : steps.exits)
            ways[StoryKey(world)][world.level].insert(level);
    }

    std::set<std::string> asked;
    int failures = 0;
    int checked = 0;
    for (std::size_t at = 0; at < graph.worlds.size() && failures < 5; ++at) {
        const World& world = graph.worlds[at];
        const LevelDef& level = story.levels.at(world.level);
        // In a puzzle's close-up the puzzle is what is to do; its own help and skip buttons answer
        // for it.
        if (world.ended || level.puzzle)
            continue;
        const Steps steps = StepsIn(graph, toEnding, PutBack(graph, int(at)));
        // How far each level lies from the nearest one with something to do, along the ways of
        // this state of the story.
        const std::string key = StoryKey(world);
        std::map<std::string, int> distance;
        std::deque<std::string> open;
        for (const std::string& name : levelsToDo[key]) {
            distance[name] = 0;
            open.push_back(name);
        }
        while (!open.empty()) {
            const std::string next = open.front();
            open.pop_front();
            for (const auto& [from, to] : ways[key]) {
                if (to.count(next) != 0 && distance.count(from) == 0) {
                    distance[from] = distance[next] + 1;
                    open.push_back(from);
                }
            }
        }
        for (const World& variant : FindsLeftVariants(story, world)) {
            World asking = variant;
            asking.tasks.clear();
            if (!asked.insert(asking.Key()).second)
                continue;
            Enter(variant);
            if (HasFatalFailure())
                return;
            std::set<std::string> expected;
            const std::set<std::string> listed = ListedFinds();
            for (const int object : steps.todo) {
                if (story.objects[std::size_t(object)].type != "SpyObj")
                    expected.insert(story.objects[std::size_t(object)].name);
            }
            std::string wanted = "something to do here";
            // A search's list comes first while it shows finds.
            if (!listed.empty()) {
                expected = listed;
                wanted = "a find of the list";
            }
            if (!expected.empty() && level.dark && !variant.light) {
                expected = { kFlashLight };
                wanted = "the flash light, in the dark";
            }
            if (expected.empty() && distance.count(world.level) != 0) {
                wanted = "the way toward something to do";
                for (const auto& [object, to] : steps.exits) {
                    if (distance.count(to) != 0 && distance[to] < distance[world.level])
                        expected.insert(story.objects[std::size_t(object)].name);
                }
            }
            if (expected.empty())
                continue; // nothing the hint could point at
            ++checked;
            // The hint picks at random among what it may show: asked a few times, it lands on
            // the list's finds alone.
            std::optional<Point> pointedAt;
            std::vector<std::string> pointed;
            for (int ask = 0; ask < (listed.empty() ? 1 : 4); ++ask) {
                Enter(variant);
                pointedAt = Press();
                pointed = pointedAt ? ObjectsAt(*pointedAt) : std::vector<std::string> {};
                if (std::none_of(pointed.begin(), pointed.end(),
                        [&](const std::string& name) { return expected.count(name) != 0; }))
                    break;
            }
            if (std::none_of(pointed.begin(), pointed.end(),
                    [&](const std::string& name) { return expected.count(name) != 0; })) {
                ++failures;
                std::string left;
                for (const int find : FindsOf(story, world.level)) {
                    if (variant.state[std::size_t(find)] != kDone)
                        left += " " + story.objects[std::size_t(find)].name;
                }
                std::string shown = pointedAt ? "" : " nothing";
                for (const std::string& name : pointed)
                    shown += " " + name;
                std::string options;
                for (const std::string& name : expected)
                    options += " " + name;
                ADD_FAILURE() << "the hint points at" << shown << ", not at " << wanted << " (" << options
                              << " ), in " << world.level << " with the hint state \""
                              << (world.hintState.empty() ? "(first)" : world.hintState) << "\""
                              << (variant.light ? ", the flash light on" : "")
                              << (variant.hand.empty() ? "" : ", holding " + variant.hand)
                              << (left.empty() ? "" : ", finds left:" + left) << "; the player did\n"
                              << graph.PathTo(int(at));
            }
        }
    }
    EXPECT_GT(checked, 100) << "the hint was hardly asked";
}

} // namespace
