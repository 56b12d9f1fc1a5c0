// The demo's story walked as a graph, straight from the shipped level files (support/DemoStoryGraph):
// from every world the player can reach, the ending must still be reachable (no dead end), and the
// ending is never reached while a step of the story is undone (no shortcut). The next change of the
// demo's content is checked the same way.

#include "support/DemoStoryGraph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace DemoStory;

class DemoStoryGraphTest : public ::testing::Test {
protected:
    // The walk takes a second: the suite's cases share it.
    static void SetUpTestSuite()
    {
        loaded = story.Load(QUORVIN_SOURCE_DIR "/data/demo/", "lighthouse");
        if (loaded)
            graph.Explore(player);
    }
    void SetUp() override { ASSERT_TRUE(loaded) << "the demo's lighthouse does not load"; }

    static inline Story story;
    static inline Player player { story };
    static inline Graph graph;
    static inline bool loaded = false;
};

TEST_F(DemoStoryGraphTest, EveryNameTheLevelFilesUseNamesSomethingOfTheLocation)
{
    for (const std::string& error : story.errors)
        ADD_FAILURE() << error;
    EXPECT_GT(story.objects.size(), 20u) << "the lighthouse's objects were not read";
}

TEST_F(DemoStoryGraphTest, FromEveryReachableWorldTheEndingCanStillBeReached)
{
    const std::vector<int> distance = graph.MovesToEnding();
    ASSERT_TRUE(std::any_of(graph.worlds.begin(), graph.worlds.end(), [](const World& world) {
        return world.ended;
    })) << "the ending cannot be reached at all";
    for (std::size_t at = 0; at < graph.worlds.size(); ++at) {
        if (distance[at] < 0) {
            ADD_FAILURE() << "a dead end: from here the ending cannot be reached; the player did\n"
                          << graph.PathTo(int(at)) << "and stands in " << graph.worlds[at].level;
            break;
        }
    }
}

TEST_F(DemoStoryGraphTest, TheEndingIsNeverReachedWhileAStepOfTheStoryIsUndone)
{
    // The story in its order: each step as the world shows it once done.
    const auto done = [&](const char* name) {
        const int index = story.Find(name);
        EXPECT_GE(index, 0) << name;
        return [index](const World& world) { return index >= 0 && world.state[std::size_t(index)] == kDone; };
    };
    const auto inState = [&](const char* name, const char* stateName) {
        const int index = story.Find(name);
        EXPECT_GE(index, 0) << name;
        int wanted = -3;
        for (std::size_t s = 0; index >= 0 && s < story.objects[std::size_t(index)].states.size(); ++s) {
            if (story.objects[std::size_t(index)].states[s].name == stateName)
                wanted = int(s);
        }
        return [index, wanted](
                   const World& world) { return index >= 0 && world.state[std::size_t(index)] == wanted; };
    };
    const auto solved = [](const char* level) {
        return [level = std::string(level)](const World& world) { return world.solved.count(level) != 0; };
    };
    const std::vector<std::pair<const char*, std::function<bool(const World&)>>> steps = {
        { "the yard's ten finds found", done("yard.starfish") },
        { "the key taken from the boat", done("yard.key") },
        { "the drawer opened with the key", inState("study.drawer", "open") },
        { "the oil can taken from the drawer", done("study.oil_can") },
        { "the clock's dial set", solved("clock") },
        { "the keeper's shelves searched", done("shelves.pawn") },
        { "the lens half taken from the shelves", done("shelves.lens_right") },
        { "the lens half found in the dark cellar", done("cellar.lens_left") },
        { "the lamp's lens mended on the workbench", solved("workbench") },
        { "the gear set in the lamp", done("lamp_room.lamp_clockwork") },
        { "the lens fitted into the lamp", done("lamp_room.lamp_housing") },
    };
    int endings = 0;
    for (std::size_t at = 0; at < graph.worlds.size(); ++at) {
        for (const Graph::Edge& move : graph.moves[at]) {
            if (!graph.worlds[std::size_t(move.to)].ended)
                continue;
            ++endings;
            for (const auto& [step, isDone] : steps) {
                EXPECT_TRUE(isDone(graph.worlds[at])) << "the ending is reached before " << step << ":\n"
                                                      << graph.PathTo(int(at)) << move.what;
            }
        }
    }
    EXPECT_GT(endings, 0) << "the ending cannot be reached at all";
}

TEST_F(DemoStoryGraphTest, TheOilCanAloneDoesNotLightTheLampAndAMissedKeyCanBeFetched)
{
    // The shortcut: the oil can carried up to the lamp before it is mended ends nothing. The
    // missed key: a study reached without the key still leads back to the yard.
    const int key = story.Find("yard.key");
    const int clockwork = story.Find("lamp_room.lamp_clockwork");
    ASSERT_GE(key, 0);
    ASSERT_GE(clockwork, 0);
    bool triedTheShortcut = false;
    bool fetchedTheKey = false;
    for (std::size_t at = 0; at < graph.worlds.size(); ++at) {
        const World& world = graph.worlds[at];
        const bool shortcut = world.level == "lamp_room" && world.pack.count("oil_can") != 0
            && world.state[std::size_t(clockwork)] != kDone;
        triedTheShortcut = triedTheShortcut || shortcut;
        for (const Graph::Edge& move : graph.moves[at]) {
            const World& after = graph.worlds[std::size_t(move.to)];
            EXPECT_FALSE(shortcut && after.ended) << "the lamp lit without its gear:\n"
                                                  << graph.PathTo(int(at)) << move.what;
            if (world.level == "study" && world.state[std::size_t(key)] != kDone && after.level == "yard")
                fetchedTheKey = true;
        }
    }
    EXPECT_TRUE(triedTheShortcut) << "the oil can never reaches the unmended lamp";
    EXPECT_TRUE(fetchedTheKey) << "a player who left the key in the yard cannot go back for it";
}

} // namespace
