// The demo's story walked as a graph, straight from the shipped level files and the pictures its
// objects are hit on (support/DemoStoryGraph): from every world the player can reach, the ending
// must still be reachable (no dead end), the ending is never reached while a step of the story is
// undone (no shortcut), and every line the game says and every task it shows holds in each world
// where it is said or shown. The next change of the demo's content is checked the same way.

#include "support/DemoStoryGraph.h"

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace DemoStory;

// The demo as staged with its drawn pictures, or the folder that QUORVIN_STORY_ROOT names (ending
// in '/'): the damaged-content sweep walks the story of its damaged copies of the demo.
std::string StoryRoot()
{
    // The value is used as it stands: nothing here adds the closing '/' or looks whether the
    // folder exists. Only a missing variable selects the staged demo, so one that is set but empty
    // still replaces it.
    const char* root = std::getenv("QUORVIN_STORY_ROOT");
    return root != nullptr ? root : QUORVIN_BINARY_DIR "/data/demo-staged/";
}

// Holds the loaded story, the player that walks it and the graph of worlds that the walk found,
// all static so that every case reads the same ones. The static functions build conditions (Holds)
// out of names; the cases then ask a condition about one world of the graph at a time. Build
// conditions only inside a case: their names are looked up in the story at that moment, so it must
// be loaded by then.
class DemoStoryGraphTest : public ::testing::Test {
protected:
    // The walk takes a second: the cases of both suites share it.
    static void SetUpTestSuite()
    {
        // This runs once for each suite, and DemoStoryLinesTest inherits it, so the second suite
        // finds loaded set and skips the walk. Explore comes after a successful Load because it
        // walks what Load has read. After a failed load the flag stays false, and SetUp reports it
        // for every case.
        if (!loaded && story.Load(StoryRoot(), "lighthouse")) {
            graph.Explore(player);
            loaded = true;
        }
    }
    // A fatal failure in SetUp keeps the body of the case from running, so the cases may use story
    // and graph without asking again whether they were loaded.
    void SetUp() override { ASSERT_TRUE(loaded) << "the demo's lighthouse does not load"; }

    // What holds in a world, where the player carries item onto something (empty: nothing).
    using Holds = std::function<bool(const World& world, const std::string& item)>;

    // The name is looked up once, when the condition is built, and the closure keeps only the
    // index, which makes asking it for every world cheap.
    static Holds Done(const char* name)
    {
        const int index = story.Find(name);
        // An unknown name has to be reported here. The condition itself answers false for it, and
        // Not would turn that into true in every world, so a misspelt name could otherwise pass
        // unnoticed.
        EXPECT_GE(index, 0) << name;
        return [index](const World& world, const std::string&) {
            return index >= 0 && world.state[std::size_t(index)] == kDone;
        };
    }
    // Compares the object's entry in world.state with the position of the named state in the
    // object's own list of states. Were "open" the second state listed for the drawer, wanted
    // would be 1, and the condition would hold where the drawer's entry is 1.
    static Holds InState(const char* name, const char* stateName)
    {
        const int index = story.Find(name);
        EXPECT_GE(index, 0) << name;
        // The start value lies outside the positions the loop can assign, which begin at 0. For an
        // unknown object the loop's own test of index keeps story.objects from being read at all.
        int wanted = -3;
        for (std::size_t s = 0; index >= 0 && s < story.objects[std::size_t(index)].states.size(); ++s) {
            if (story.objects[std::size_t(index)].states[s].name == stateName)
                wanted = int(s);
        }
        return [index, wanted](const World& world, const std::string&) {
            return index >= 0 && world.state[std::size_t(index)] == wanted;
        };
    }
    // Asks by the name of a level, such as "clock", not by an object's name: world.solved holds
    // levels. The name is not looked up in the story, unlike in Done and InState.
    static Holds Solved(const char* level)
    {
        return [level = std::string(level)](
                   const World& world, const std::string&) { return world.solved.count(level) != 0; };
    }
    // Looks into the player's pack, which is a different question from what is being carried onto
    // something: that is the item argument, ignored here.
    static Holds Carried(const char* item)
    {
        return [item = std::string(item)](
                   const World& world, const std::string&) { return world.pack.count(item) != 0; };
    }
    // Takes its own copy of the condition, so a temporary such as Done("study.bench") can be
    // passed straight in. The item is handed on, so conditions that look at it can be negated too.
    static Holds Not(Holds holds)
    {
        return [holds](const World& world, const std::string& item) { return !holds(world, item); };
    }
    // Holds where every part holds, and stops asking at the first that does not. An empty list
    // holds everywhere.
    static Holds All(std::vector<Holds> all)
    {
        return [all](const World& world, const std::string& item) {
            return std::all_of(
                all.begin(), all.end(), [&](const Holds& holds) { return holds(world, item); });
        };
    }
    // For a line whose claim no world can contradict. It still gets a row in the table, so that
    // the line's wording and the fact that it is said at all stay checked.
    static Holds Always()
    {
        return [](const World&, const std::string&) { return true; };
    }

    // Keep story above player: static members of a class are initialized in the order of their
    // definitions here, and player is constructed from story.
    static inline Story story;
    static inline Player player { story };
    static inline Graph graph;
    static inline bool loaded = false;
};

TEST_F(DemoStoryGraphTest, EveryNameTheLevelFilesUseNamesSomethingOfTheLocation)
{
    for (const std::string& error : story.errors)
        ADD_FAILURE() << error;
    // A story without objects could have no errors either, and the loop above would then pass
    // without having checked anything.
    EXPECT_GT(story.objects.size(), 20u) << "the lighthouse's objects were not read";
}

// The finds and items without a collision shape are clicked on their pictures' pixels: the walk
// knows those pictures, and the game can read each of them.
TEST_F(DemoStoryGraphTest, ThePicturesThatObjectsAreHitOnCanBeRead)
{
    const std::set<std::string> pictures = story.Pictures();
    for (const char* picture :
        { "locations/lighthouse/study/pics/oil_can.png", "locations/lighthouse/yard/key.png",
            "locations/lighthouse/yard/pics/shell.png", "images/items/lens_right.png" })
        EXPECT_EQ(pictures.count(picture), 1u) << picture;
    // The four pictures above are samples that show the set is filled with the right kind of path;
    // this loop covers all the objects, and its message names the one whose picture fails.
    for (const ObjectDef& object : story.objects)
        EXPECT_TRUE(object.pictureReadable) << object.name << ": " << object.picture;
}

TEST_F(DemoStoryGraphTest, FromEveryReachableWorldTheEndingCanStillBeReached)
{
    // One entry for each world, at the same index as in graph.worlds; a negative entry means that
    // no sequence of moves leads from that world to an ending.
    const std::vector<int> distance = graph.MovesToEnding();
    // Asked first and fatally: if no world had ended, the loop below would blame a single dead end
    // for what is wrong with the whole story.
    ASSERT_TRUE(std::any_of(graph.worlds.begin(), graph.worlds.end(), [](const World& world) {
        return world.ended;
    })) << "the ending cannot be reached at all";
    for (std::size_t at = 0; at < graph.worlds.size(); ++at) {
        if (distance[at] < 0) {
            ADD_FAILURE() << "a dead end: from here the ending cannot be reached; the player did\n"
                          << graph.PathTo(int(at)) << "and stands in " << graph.worlds[at].level;
            // One dead end is enough to report, with the moves that lead to it; the worlds around
            // it would often repeat the same cause.
            break;
        }
    }
}

// Judges each move that enters an ended world by the world it starts from. All the steps must
// already be done there, so the move that ends the story cannot count as one of them and has no
// row of its own. A new step that must come before the ending needs a row here.
TEST_F(DemoStoryGraphTest, TheEndingIsNeverReachedWhileAStepOfTheStoryIsUndone)
{
    // The story in its order: each step as the world shows it once done.
    const std::vector<std::pair<const char*, Holds>> steps = {
        { "the yard's ten finds found", Done("yard.starfish") },
        { "the key taken from the boat", Done("yard.key") },
        { "the drawer opened with the key", InState("study.drawer", "open") },
        { "the oil can taken from the drawer", Done("study.oil_can") },
        { "the clock's dial set", Solved("clock") },
        { "the keeper's shelves searched", Done("shelves.pawn") },
        { "the lens half taken from the shelves", Done("shelves.lens_right") },
        { "the lens half found in the dark cellar", Done("cellar.lens_left") },
        { "the lamp's lens mended on the workbench", Solved("workbench") },
        { "the gear set in the lamp", Done("lamp_room.lamp_clockwork") },
        { "the lens fitted into the lamp", Done("lamp_room.lamp_housing") },
    };
    int endings = 0;
    for (std::size_t at = 0; at < graph.worlds.size(); ++at) {
        for (const Graph::Edge& move : graph.moves[at]) {
            if (!graph.worlds[std::size_t(move.to)].ended)
                continue;
            // Counts moves, not worlds: two different moves into the same ended world make two
            // endings, and each is checked against its own starting world.
            ++endings;
            for (const auto& [step, isDone] : steps) {
                EXPECT_TRUE(isDone(graph.worlds[at], "")) << "the ending is reached before " << step << ":\n"
                                                          << graph.PathTo(int(at)) << move.what;
            }
        }
    }
    // Without a single ending the loops above would have expected nothing and the case would pass.
    EXPECT_GT(endings, 0) << "the ending cannot be reached at all";
}

TEST_F(DemoStoryGraphTest, TheOilCanAloneDoesNotLightTheLampAndAMissedKeyCanBeFetched)
{
    // The shortcut: the oil can carried up to the lamp before it is mended ends nothing. The
    // missed key: a study reached without the key still leads back to the yard.
    const int key = story.Find("yard.key");
    const int clockwork = story.Find("lamp_room.lamp_clockwork");
    // Both indices are converted to std::size_t below, where a -1 would become a huge subscript,
    // so an unknown name has to stop the case here.
    ASSERT_GE(key, 0);
    ASSERT_GE(clockwork, 0);
    bool triedTheShortcut = false;
    bool fetchedTheKey = false;
    for (std::size_t at = 0; at < graph.worlds.size(); ++at) {
        const World& world = graph.worlds[at];
        // The player stands at the lamp with the oil can in the pack while the clockwork is not
        // done. From such a world no move at all may end the story, whichever object it uses.
        const bool shortcut = world.level == "lamp_room" && world.pack.count("oil_can") != 0
            && world.state[std::size_t(clockwork)] != kDone;
        triedTheShortcut = triedTheShortcut || shortcut;
        for (const Graph::Edge& move : graph.moves[at]) {
            const World& after = graph.worlds[std::size_t(move.to)];
            EXPECT_FALSE(shortcut && after.ended) << "the lamp lit without its gear:\n"
                                                  << graph.PathTo(int(at)) << move.what;
            // One such move anywhere in the graph is enough. It shows that the way back is open
            // while the key is still to be taken; that the story can then go on is checked by the
            // case about dead ends.
            if (world.level == "study" && world.state[std::size_t(key)] != kDone && after.level == "yard")
                fetchedTheKey = true;
        }
    }
    // The expectation inside the loop is empty if no world ever matches the shortcut, so the walk
    // must have met that situation at least once.
    EXPECT_TRUE(triedTheShortcut) << "the oil can never reaches the unmended lamp";
    EXPECT_TRUE(fetchedTheKey) << "a player who left the key in the yard cannot go back for it";
}

// What the lighthouse's guidance says, and what must hold whenever it is said: a line that says the
// lens is still to be mended must not be said once it is mended.
class DemoStoryLinesTest : public DemoStoryGraphTest {
protected:
    // A line as the player reads it, and what it claims: a changed text asks for its claim again.
    struct Line {
        // For dialog lines the text includes its quotation marks, because Texts puts them around
        // each line; for tasks it is the bare string of the table.
        const char* text;
        const char* claim;
        // Asked with the world before the move and the item of that move; for tasks the item is
        // empty.
        Holds holds;
    };

    // The English texts of a string table of the demo, by key.
    static std::map<std::string, std::string> Strings(const std::string& table)
    {
        // Reads the table anew at each call, below the directory of the loaded story. If a key
        // occurs twice, the later text replaces the earlier one.
        TiXmlDocument strings;
        strings.LoadFile((story.directory + "localized/en/strings/" + table).c_str());
        std::map<std::string, std::string> byId;
        for (const TiXmlElement* s = strings.RootElement()->FirstChildElement("String"); s != nullptr;
             s = s->NextSiblingElement("String"))
            byId[s->Attribute("id")] = s->Attribute("text");
        return byId;
    }
    // The texts of a dialog file as the player reads them, each in quotes after a space.
    static std::string Texts(const std::string& file)
    {
        // Not const, because the lookup below uses operator[]: a key that the table lacks gives an
        // empty text, which shows up as a pair of empty quotes instead of stopping the case.
        std::map<std::string, std::string> byId = Strings("dialogs.str.xml");
        TiXmlDocument dialog;
        // This can never equal an expected line, since those begin with a space and a quotation
        // mark, so a file that cannot be read fails the comparison and is named in the message.
        if (!dialog.LoadFile((story.directory + file).c_str()))
            return "(no file)";
        // Joins the lines in the order of the file. Two lines A and B give: space, "A", space,
        // "B". The space in front of the first is why the comparison at the end of the case adds
        // one to the expected text.
        std::string texts;
        for (const TiXmlElement* speaker = dialog.RootElement()->FirstChildElement("Speaker");
             speaker != nullptr; speaker = speaker->NextSiblingElement("Speaker")) {
            for (const TiXmlElement* text = speaker->FirstChildElement("Text"); text != nullptr;
                 text = text->NextSiblingElement("Text"))
                texts += " \"" + byId[text->Attribute("text")] + "\"";
        }
        return texts;
    }
};

// Checks the table and the walk against each other in both directions: what the walk says must
// have a row and hold there, and each row must be said somewhere and still have the wording its
// claim was written for.
TEST_F(DemoStoryLinesTest, EveryLineHoldsWhereverItIsSaid)
{
    // True while at least one object of type SpyObj in the yard is not done. It goes through the
    // objects by type, so finds added to the yard are included without a change here.
    const auto yardFindLeft = [](const World& world, const std::string&) {
        for (std::size_t i = 0; i < story.objects.size(); ++i) {
            if (story.objects[i].level == "yard" && story.objects[i].type == "SpyObj"
                && world.state[i] != kDone)
                return true;
        }
        return false;
    };
    // Looks only at the item, so an empty one, with nothing carried, passes too; the row that uses
    // it adds the condition on the lamp.
    const auto notTheOil = [](const World&, const std::string& item) { return item != "oil_can"; };
    const std::string at = "locations/lighthouse/";
    // The keys must be spelled exactly as the moves report their files, relative to the story's
    // directory, since they are looked up as plain strings.
    const std::map<std::string, Line> lines = {
        { at + "yard/Dialogs/Keeper_door_blocked.xml",
            { "\"The sea has piled its leavings against the door. Clear them away first.\"",
                "a find of the yard is still to find", yardFindLeft } },
        { at + "yard/Dialogs/Keeper_door_key.xml",
            { "\"The door stands open and needs nothing. Keep that for inside.\"",
                "the door is open and something is carried onto it",
                All({ Not(yardFindLeft),
                    [](const World&, const std::string& item) { return !item.empty(); } }) } },
        { at + "study/Dialogs/Keeper_drawer_locked.xml",
            { "\"Locked. Its key was on my boat in the yard: try it in the lock.\"", "the drawer is locked",
                InState("study.drawer", "locked") } },
        { at + "study/Dialogs/Keeper_drawer_wrong.xml",
            { "\"That will not open a lock. Only the key from my boat will.\"",
                "the drawer is locked and what is carried onto it is not its key",
                All({ InState("study.drawer", "locked"),
                    [](const World&, const std::string& item) { return item != "key"; } }) } },
        { at + "study/Dialogs/Keeper_bench_empty.xml",
            { "\"The bench is ready, but the small lens is still in pieces.\"",
                "the small lens is still in pieces",
                All({ Not(Carried("lens")), Not(Done("study.bench")) }) } },
        { at + "study/Dialogs/Keeper_bench_lens_whole.xml",
            { "\"The small lens is whole again. Take it from your pack and lay it here on the bench.\"",
                "the small lens is whole in the pack", Carried("lens") } },
        { at + "study/Dialogs/Keeper_portrait.xml",
            { "\"Me, in my younger days. Take a photo of it with the camera, top right: it may tell you "
              "more.\"",
                "the portrait is not photographed", Not(Done("study.portrait")) } },
        { at + "study/Dialogs/Keeper_diary_monolog.xml",
            { "\"If you are reading this, the lighthouse has found its next keeper.\"",
                "the keeper's note is found", Always() } },
        { at + "cellar/Dialogs/Keeper_tank_key.xml",
            { "\"Only the key of the fish tank's lid. The fish can wait; the lamp cannot.\"",
                "the net lifts the tank's key", Always() } },
        { at + "clock/Dialogs/dialog_help.xml",
            { "\"Swap the pieces of the dial until the hours stand in their places.\"",
                "the clock's dial is still scrambled", Not(Solved("clock")) } },
        { at + "workbench/Dialogs/dialog_help.xml",
            { "\"Drag the pieces of the lens together until they make one glass.\"",
                "the lamp's lens is still in pieces", Not(Solved("workbench")) } },
        { at + "lamp_room/Dialogs/Keeper_lamp_gear.xml",
            { "\"Its clockwork stands empty. The lamp cannot turn without its gear.\"",
                "the lamp's clockwork has no gear", Not(Done("lamp_room.lamp_clockwork")) } },
        { at + "lamp_room/Dialogs/Keeper_lamp_lens.xml",
            { "\"The gear is set, but the housing has no lens. The small lens, mended on the workbench, fits "
              "it.\"",
                "the gear is set and the housing has no lens",
                All({ Done("lamp_room.lamp_clockwork"), Not(Done("lamp_room.lamp_housing")) }) } },
        { at + "lamp_room/Dialogs/Keeper_lamp_oil.xml",
            { "\"Gear and lens are in, but it is dry as bone. It needs oil.\"",
                "the gear and the lens are in, the oil is not",
                All({ Done("lamp_room.lamp_housing"), Not(Done("lamp_room.lamp")) }) } },
        { at + "lamp_room/Dialogs/Keeper_lamp_wrong.xml",
            { "\"The lamp has no use for that.\"", "the lamp waits for its oil and gets something else",
                All({ Done("lamp_room.lamp_housing"), notTheOil }) } },
    };
    // Collects every file the walk says, with or without a row, for the check after the loops.
    std::set<std::string> said;
    std::set<std::string> wrong; // each reported once
    for (std::size_t from = 0; from < graph.worlds.size(); ++from) {
        for (const Graph::Edge& move : graph.moves[from]) {
            for (const std::string& file : move.said) {
                said.insert(file);
                const auto line = lines.find(file);
                if (line == lines.end()) {
                    ADD_FAILURE() << file << Texts(file)
                                  << " is said, and the table does not know when it may be";
                    // There is no row to ask, so the rest of the loop body, which reads
                    // line->second, has to be left out.
                    continue;
                }
                // The claim is asked of the world the move starts from, because the move may
                // itself change what the line speaks of. The order of the two tests matters:
                // insert runs only for a claim that fails, so the first failure of a file is
                // reported and later ones are silent, while moves where the claim holds leave the
                // file unmarked.
                if (!line->second.holds(graph.worlds[from], move.item) && wrong.insert(file).second) {
                    ADD_FAILURE() << file << Texts(file) << " is said, but not: " << line->second.claim
                                  << "; the player did\n"
                                  << graph.PathTo(int(from)) << move.what;
                }
            }
        }
    }
    // A row whose file is never said would have its claim checked nowhere. said is a set, so the
    // count is 1 or 0 however often the line was heard.
    for (const auto& [file, line] : lines) {
        EXPECT_EQ(said.count(file), 1u) << file << " is never said";
        EXPECT_EQ(Texts(file), " " + std::string(line.text))
            << file << " says something else now: what must hold?";
    }
}

// Tasks are judged by world, not by move: a task stays on show while the player does other things,
// so its claim must hold in every world between its birth and its end.
TEST_F(DemoStoryLinesTest, EveryTaskShownIsStillToDo)
{
    TiXmlDocument file;
    ASSERT_TRUE(file.LoadFile((story.directory + "locations/lighthouse/TaskList.xml").c_str()));
    // Keyed by the text attribute of the task, which is also its key in the string table. A task
    // added to the list needs a row here, with the condition that makes it worth showing.
    const std::map<std::string, Line> tasks = {
        { "TASK_SEARCH_YARD",
            { "Clear the way to the door", "a find of the yard is still to find",
                Not(InState("yard.door", "open")) } },
        { "TASK_TAKE_KEY", { "Take the keeper's key", "the key is on the boat", Not(Done("yard.key")) } },
        { "TASK_ENTER_STUDY",
            { "Go into the keeper's study", "the door is open", InState("yard.door", "open") } },
        { "TASK_FIND_GEAR",
            { "Find the lamp's missing gear", "the clock's gear is not found", Not(Solved("clock")) } },
        { "TASK_SEARCH_SHELVES",
            { "Search the keeper's shelves", "the lens half is on the shelves",
                Not(Done("shelves.lens_right")) } },
        { "TASK_MEND_LENS",
            { "Mend the lamp's lens", "the lamp's lens is not mended", Not(Solved("workbench")) } },
        { "TASK_OIL_LAMP",
            { "Set the lamp turning again", "the lamp does not turn", Not(Done("lamp_room.lamp")) } },
    };
    for (const TiXmlElement* task = file.RootElement()->FirstChildElement("Task"); task != nullptr;
         task = task->NextSiblingElement("Task")) {
        const std::string text = task->Attribute("text");
        const auto line = tasks.find(text);
        if (line == tasks.end()) {
            ADD_FAILURE() << text << " is a task, and the table does not know when it may be shown";
            continue;
        }
        // A key missing from the string table gives an empty text and so fails here as a changed
        // wording.
        EXPECT_EQ(Strings("lighthouse.str.xml")[text], line->second.text)
            << text << " says something else now: what must hold?";
        const std::string born = task->Attribute("born");
        const std::string dies = task->Attribute("die");
        for (std::size_t at = 0; at < graph.worlds.size(); ++at) {
            const World& world = graph.worlds[at];
            // A task is on show once its born name is in world.tasks and until its die name is
            // there as well. With born alone present the claim is asked; with both or neither the
            // world is passed over.
            if (world.tasks.count(born) != 0 && world.tasks.count(dies) == 0
                && !line->second.holds(world, "")) {
                ADD_FAILURE() << text << " is shown, but not: " << line->second.claim << "; the player did\n"
                              << graph.PathTo(int(at));
                // One world for each task is enough to report; the outer loop goes on with the
                // next task.
                break;
            }
        }
    }
}

} // namespace
