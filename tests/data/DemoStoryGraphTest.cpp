// The demo's story walked as a graph, straight from the shipped level files: every object with its
// states, links, clicks, item and capture reactions, every belt-pack item, jump, popup and puzzle.
// A node is everything the player can change (where they are, each object's state, what the pack
// holds, which containers and puzzles are open or solved); an edge is one thing the player does.
// From every node the player can reach, the ending must still be reachable (no dead end), and the
// ending is never reached while a step of the story is undone (no shortcut). The next change of the
// demo's content is checked the same way.

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// The demo's sources, or the folder that QUORVIN_STORY_ROOT names (ending in '/'): the
// damaged-content sweep walks the story of its damaged copies of the demo.
const std::string kDemo = std::getenv("QUORVIN_STORY_ROOT") != nullptr ? std::getenv("QUORVIN_STORY_ROOT")
                                                                       : QUORVIN_SOURCE_DIR "/data/demo/";
const std::string kLocation = "lighthouse";

// One action of a reaction that changes what the player can do; texts, sounds, dialogs and hints
// change nothing of the story and are left out.
struct Action {
    enum Kind { SetState, SetDone, OpenContainer, ItemBorn, ItemDies, Jump, PopupOpen, PopupClose, Exit };
    Kind kind;
    std::string target; // a qualified object, a container, an item or a level
    std::string state;
    int offset = 0; // SetState without a state name: steps from the object's state, wrapping round
};

// The actions in the order the game sends them: state changes first, done orders last.
struct Reaction {
    std::vector<Action> actions;
};

struct StateDef {
    std::string name;
    bool enable = true;
    bool right = false;
    Reaction reaction;
};

struct ObjectDef {
    std::string name; // level.name
    std::string level;
    std::string type;
    std::vector<StateDef> states;
    StateDef done;
    bool clickable = false;
    Reaction click;
    std::vector<std::pair<std::string, Reaction>> items; // item id and what it does
    std::vector<std::pair<std::string, Reaction>> captures; // capturing object and what it does
    std::vector<std::string> links;
    std::string container; // the container the object lies in, if any
};

struct LevelDef {
    std::string name;
    bool popup = false;
    bool puzzle = false; // solving it runs `solved`
    Reaction solved;
    Reaction enter;
};

std::string Attr(const TiXmlElement* element, const char* name)
{
    const char* value = element->Attribute(name);
    return value != nullptr ? value : "";
}

void ReadFlag(const TiXmlElement* element, const char* name, bool& flag)
{
    const std::string value = Attr(element, name);
    if (value == "true")
        flag = true;
    else if (value == "false")
        flag = false;
}

std::string Qualified(const std::string& name, const std::string& level)
{
    return name.find('.') == std::string::npos ? level + "." + name : name;
}

class Story {
public:
    std::vector<ObjectDef> objects;
    std::map<std::string, LevelDef> levels;
    std::string firstLevel;
    std::map<std::string, std::string> itemChild; // item id -> the item it merges into
    std::set<std::string> items;
    std::vector<std::string> errors; // names the files use that name nothing

    bool Load()
    {
        TiXmlDocument location;
        if (!location.LoadFile((kDemo + "locations/" + kLocation + "/Location.xml").c_str()))
            return false;
        const TiXmlElement* list = location.FirstChildElement("Location")->FirstChildElement("Levels");
        for (const TiXmlElement* level = list->FirstChildElement("Level"); level != nullptr;
             level = level->NextSiblingElement("Level")) {
            LevelDef def;
            def.name = Attr(level, "path");
            def.popup = level->Attribute("popup") != nullptr;
            if (firstLevel.empty())
                firstLevel = def.name;
            levels[def.name] = def;
        }
        TiXmlDocument pack;
        if (!pack.LoadFile((kDemo + "locations/BeltPackItems.xml").c_str()))
            return false;
        for (const TiXmlElement* item = pack.FirstChildElement("BeltPackItems")->FirstChildElement("Item");
             item != nullptr; item = item->NextSiblingElement("Item")) {
            items.insert(Attr(item, "id"));
            if (!Attr(item, "child").empty())
                itemChild[Attr(item, "id")] = Attr(item, "child");
        }
        for (auto& [name, level] : levels) {
            if (!LoadLevel(level))
                return false;
        }
        Check();
        return true;
    }

    int Find(const std::string& name) const
    {
        for (std::size_t i = 0; i < objects.size(); ++i) {
            if (objects[i].name == name)
                return int(i);
        }
        return -1;
    }

private:
    Reaction ReadReaction(const TiXmlElement* element, const std::string& level)
    {
        Reaction reaction;
        std::vector<Action> dones;
        for (const TiXmlElement* a = element->FirstChildElement(); a != nullptr;
             a = a->NextSiblingElement()) {
            const std::string kind = a->Value();
            const std::string object = Attr(a, "obj_name");
            if (kind == "SetState")
                reaction.actions.push_back({ Action::SetState, Qualified(object.empty() ? "" : object, level),
                    Attr(a, "state_name"), std::atoi(Attr(a, "offset").c_str()) });
            else if (kind == "SetDone")
                dones.push_back({ Action::SetDone, object.empty() ? "" : Qualified(object, level), "" });
            else if (kind == "SetContainer" && Attr(a, "open") == "true")
                reaction.actions.push_back({ Action::OpenContainer, Qualified(Attr(a, "name"), level), "" });
            else if (kind == "BeltPackItem")
                reaction.actions.push_back(
                    { Attr(a, "do") == "die" ? Action::ItemDies : Action::ItemBorn, Attr(a, "id"), "" });
            else if (kind == "Jump")
                reaction.actions.push_back({ Action::Jump, Attr(a, "level_name"), "" });
            else if (kind == "JumpPopup")
                reaction.actions.push_back(
                    { Attr(a, "do") == "close" ? Action::PopupClose : Action::PopupOpen,
                        Attr(a, "level_name"), "" });
            else if (kind == "LocationExit")
                reaction.actions.push_back({ Action::Exit, "", "" });
        }
        // A SetState without obj_name is the object's own; it is named when the reaction runs.
        for (Action& action : reaction.actions) {
            if (action.kind == Action::SetState && action.target == level + ".")
                action.target.clear();
        }
        reaction.actions.insert(reaction.actions.end(), dones.begin(), dones.end());
        return reaction;
    }

    StateDef ReadState(const TiXmlElement* element, const StateDef& base, const std::string& level)
    {
        StateDef state = base;
        state.name = Attr(element, "name");
        ReadFlag(element, "enable", state.enable);
        ReadFlag(element, "right", state.right);
        state.reaction = ReadReaction(element, level);
        return state;
    }

    bool LoadLevel(LevelDef& level)
    {
        const std::string dir = kDemo + "locations/" + kLocation + "/" + level.name + "/";
        TiXmlDocument doc;
        if (!doc.LoadFile((dir + "gameobjects.xml").c_str())) {
            errors.push_back(dir + "gameobjects.xml does not load");
            return false;
        }
        TiXmlDocument puzzle;
        level.puzzle = puzzle.LoadFile((dir + "Puzzle.xml").c_str());
        if (const TiXmlElement* skip = doc.FirstChildElement("SkipPoint"); skip != nullptr && level.puzzle)
            level.solved = ReadReaction(skip, level.name);
        if (doc.FirstChildElement("JigsawPuzzleMode") != nullptr) {
            level.puzzle = true;
            if (const TiXmlElement* done = doc.FirstChildElement("JigsawPuzzleDone"); done != nullptr)
                level.solved = ReadReaction(done, level.name);
        }
        if (const TiXmlElement* enter = doc.FirstChildElement("Enter"); enter != nullptr)
            level.enter = ReadReaction(enter, level.name);
        const TiXmlElement* root = doc.FirstChildElement("GameObjects");
        std::map<std::string, std::string> inContainer;
        for (const TiXmlElement* c = root->FirstChildElement("Container"); c != nullptr;
             c = c->NextSiblingElement("Container")) {
            for (const TiXmlElement* o = c->FirstChildElement("Object"); o != nullptr;
                 o = o->NextSiblingElement("Object"))
                inContainer[Qualified(Attr(o, "name"), level.name)] = Qualified(Attr(c, "name"), level.name);
        }
        for (const TiXmlElement* g = root->FirstChildElement("GameObject"); g != nullptr;
             g = g->NextSiblingElement("GameObject")) {
            ObjectDef object;
            object.level = level.name;
            object.name = Qualified(Attr(g, "name"), level.name);
            object.type = Attr(g, "type");
            object.container = inContainer.count(object.name) != 0 ? inContainer[object.name] : "";
            StateDef base;
            ReadFlag(g, "enable", base.enable);
            ReadFlag(g, "right", base.right);
            object.done = base;
            object.done.right = true;
            for (const TiXmlElement* e = g->FirstChildElement(); e != nullptr; e = e->NextSiblingElement()) {
                const std::string kind = e->Value();
                if (kind == "State")
                    object.states.push_back(ReadState(e, base, level.name));
                else if (kind == "Done") {
                    object.done = ReadState(e, base, level.name);
                    object.done.right = true;
                } else if (kind == "MouseClick") {
                    object.clickable = true;
                    object.click = ReadReaction(e, level.name);
                } else if (kind == "Links") {
                    for (const TiXmlElement* l = e->FirstChildElement("Link"); l != nullptr;
                         l = l->NextSiblingElement("Link"))
                        object.links.push_back(Qualified(Attr(l, "obj_name"), level.name));
                } else if (kind == "Objects" || kind == "CaptureObjects") {
                    for (const TiXmlElement* o = e->FirstChildElement("Object"); o != nullptr;
                         o = o->NextSiblingElement("Object")) {
                        const std::string name = Attr(o, "name");
                        if (kind == "Objects" && name.rfind("BeltPack.", 0) == 0)
                            object.items.push_back({ name.substr(9), ReadReaction(o, level.name) });
                        else if (kind == "CaptureObjects")
                            object.captures.push_back(
                                { Qualified(name, level.name), ReadReaction(o, level.name) });
                    }
                }
            }
            if (object.states.empty())
                object.states.push_back(base);
            objects.push_back(object);
        }
        return true;
    }

    // Every name a reaction or link uses must name something of the location.
    void Check()
    {
        std::set<std::string> containers;
        for (const ObjectDef& object : objects) {
            if (!object.container.empty())
                containers.insert(object.container);
        }
        const auto checkReaction = [&](const Reaction& reaction, const std::string& owner) {
            for (const Action& action : reaction.actions) {
                const std::string what = owner + ": ";
                switch (action.kind) {
                case Action::SetState: {
                    const int target = action.target.empty() ? Find(owner) : Find(action.target);
                    if (target < 0) {
                        errors.push_back(what + "SetState names no object " + action.target);
                        break;
                    }
                    const auto& states = objects[std::size_t(target)].states;
                    if (action.state.empty() && action.offset != 0 && !states.empty())
                        break;
                    if (std::none_of(states.begin(), states.end(),
                            [&](const StateDef& state) { return state.name == action.state; }))
                        errors.push_back(what + "SetState names no state " + action.state);
                    break;
                }
                case Action::SetDone:
                    if (!action.target.empty() && Find(action.target) < 0)
                        errors.push_back(what + "SetDone names no object " + action.target);
                    break;
                case Action::OpenContainer:
                    if (containers.count(action.target) == 0)
                        errors.push_back(what + "SetContainer names no container " + action.target);
                    break;
                case Action::ItemBorn:
                case Action::ItemDies:
                    if (items.count(action.target) == 0)
                        errors.push_back(what + "BeltPackItem names no item " + action.target);
                    break;
                case Action::Jump:
                case Action::PopupOpen:
                case Action::PopupClose:
                    if (levels.count(action.target) == 0)
                        errors.push_back(what + "jump to no level " + action.target);
                    break;
                case Action::Exit:
                    break;
                }
            }
        };
        for (const ObjectDef& object : objects) {
            for (const StateDef& state : object.states)
                checkReaction(state.reaction, object.name);
            checkReaction(object.done.reaction, object.name);
            checkReaction(object.click, object.name);
            for (const auto& [item, reaction] : object.items) {
                if (items.count(item) == 0)
                    errors.push_back(object.name + ": takes no item " + item);
                checkReaction(reaction, object.name);
            }
            for (const auto& [capturer, reaction] : object.captures) {
                if (Find(capturer) < 0)
                    errors.push_back(object.name + ": captured by no object " + capturer);
                checkReaction(reaction, object.name);
            }
            for (const std::string& link : object.links) {
                if (Find(link) < 0)
                    errors.push_back(object.name + ": linked to no object " + link);
            }
        }
        for (const auto& [name, level] : levels) {
            checkReaction(level.solved, name + "." + name);
            checkReaction(level.enter, name + "." + name);
        }
        CheckFindsAreLinkedTogether();
    }

    // A find changes nothing of the story by itself: what waits for one of a level's finds waits
    // for all of them.
    void CheckFindsAreLinkedTogether()
    {
        std::map<std::string, std::set<std::string>> finds; // per level
        for (const ObjectDef& object : objects) {
            if (object.type == "SpyObj")
                finds[object.level].insert(object.name);
            if (object.type == "SpyObj" && !object.done.reaction.actions.empty())
                errors.push_back(object.name + ": a find that changes the story by itself");
        }
        for (const ObjectDef& object : objects) {
            const std::set<std::string> links(object.links.begin(), object.links.end());
            for (const auto& [level, names] : finds) {
                const auto linked = std::count_if(names.begin(), names.end(),
                    [&](const std::string& name) { return links.count(name) != 0; });
                if (linked != 0 && std::size_t(linked) != names.size())
                    errors.push_back(object.name + ": linked to some of the finds of " + level + " only");
            }
        }
    }
};

// What the player has changed. Object states: the index of the state, kDone, or kWaiting while
// the object's links are not all right yet.
constexpr int kDone = -1;
constexpr int kWaiting = -2;

struct World {
    std::string level;
    std::string opener; // the level a popup was opened over
    std::vector<int> state;
    std::vector<unsigned> used; // per object, one bit per item or capture entry used up
    std::set<std::string> pack;
    std::set<std::string> opened; // containers
    std::set<std::string> solved; // puzzle levels
    bool ended = false;

    std::string Key() const
    {
        std::string key = level + "|" + opener + "|";
        for (std::size_t i = 0; i < state.size(); ++i)
            key += std::to_string(state[i]) + ":" + std::to_string(used[i]) + ",";
        for (const std::set<std::string>* set : { &pack, &opened, &solved }) {
            key += "|";
            for (const std::string& name : *set)
                key += name + ",";
        }
        return key + (ended ? "E" : "");
    }
};

// Runs the player's actions on a world as the game's reactions would.
class Player {
public:
    explicit Player(const Story& story)
        : mStory(story)
    {
    }

    World Start() const
    {
        World world;
        world.level = mStory.firstLevel;
        for (const ObjectDef& object : mStory.objects) {
            world.state.push_back(object.links.empty() ? 0 : kWaiting);
            world.used.push_back(0);
        }
        WakeLinked(world);
        Run(world, mStory.levels.at(world.level).enter, "");
        return world;
    }

    // Every world one thing the player does away, with what was done.
    std::vector<std::pair<std::string, World>> Moves(const World& world) const
    {
        std::vector<std::pair<std::string, World>> moves;
        if (world.ended)
            return moves;
        const LevelDef& level = mStory.levels.at(world.level);
        if (level.popup) {
            World closed = world;
            closed.level = world.opener;
            closed.opener.clear();
            moves.push_back({ "close " + world.level, closed });
        }
        if (level.puzzle && world.solved.count(level.name) == 0) {
            World solved = world;
            solved.solved.insert(level.name);
            Run(solved, level.solved, "");
            moves.push_back({ "solve " + level.name, solved });
        }
        for (std::size_t i = 0; i < mStory.objects.size(); ++i) {
            const ObjectDef& object = mStory.objects[i];
            if (!Usable(world, int(i)))
                continue;
            if (object.type == "SpyObj" && !FirstWaitingFind(world, i))
                continue;
            if (object.type == "SpyObj" || object.clickable) {
                World clicked = world;
                if (object.type == "SpyObj")
                    Done(clicked, int(i));
                else
                    Run(clicked, object.click, object.name);
                moves.push_back({ "click " + object.name, clicked });
            }
            for (std::size_t entry = 0; entry < object.items.size(); ++entry) {
                const auto& [item, reaction] = object.items[entry];
                if (world.pack.count(item) == 0 || (world.used[i] & (1u << entry)) != 0)
                    continue;
                World applied = world;
                applied.used[i] |= 1u << entry;
                Run(applied, reaction, object.name);
                moves.push_back({ item + " on " + object.name, applied });
            }
            for (std::size_t entry = 0; entry < object.captures.size(); ++entry) {
                const auto& [capturer, reaction] = object.captures[entry];
                const unsigned bit = 1u << (object.items.size() + entry);
                if ((world.used[i] & bit) != 0 || !Usable(world, mStory.Find(capturer)))
                    continue;
                World caught = world;
                caught.used[i] |= bit;
                Run(caught, reaction, object.name);
                moves.push_back({ capturer + " on " + object.name, caught });
            }
        }
        return moves;
    }

private:
    // The finds of a search change the story only together (every object linked to one is linked
    // to all of its level's finds, which Story::Check holds), so the order they are found in leads
    // to the same worlds: they are found in the order of the level file, which keeps the graph to
    // one world per number found rather than one per set of finds.
    bool FirstWaitingFind(const World& world, std::size_t index) const
    {
        for (std::size_t i = 0; i < index; ++i) {
            const ObjectDef& other = mStory.objects[i];
            if (other.type == "SpyObj" && other.level == mStory.objects[index].level && Usable(world, int(i)))
                return false;
        }
        return true;
    }

    // In the player's level, awake, not done, clickable in its state, and out in the open.
    bool Usable(const World& world, int index) const
    {
        if (index < 0)
            return false;
        const ObjectDef& object = mStory.objects[std::size_t(index)];
        const int state = world.state[std::size_t(index)];
        return object.level == world.level && state >= 0 && object.states[std::size_t(state)].enable
            && (object.container.empty() || world.opened.count(object.container) != 0);
    }

    bool Right(const World& world, int index) const
    {
        const int state = world.state[std::size_t(index)];
        const ObjectDef& object = mStory.objects[std::size_t(index)];
        return state == kDone || (state >= 0 && object.states[std::size_t(state)].right);
    }

    // Objects whose links are all right wake in their first state; waking may wake others.
    void WakeLinked(World& world) const
    {
        for (bool woke = true; woke;) {
            woke = false;
            for (std::size_t i = 0; i < mStory.objects.size(); ++i) {
                const ObjectDef& object = mStory.objects[i];
                if (world.state[i] != kWaiting)
                    continue;
                if (std::all_of(object.links.begin(), object.links.end(),
                        [&](const std::string& link) { return Right(world, mStory.Find(link)); })) {
                    world.state[i] = 0;
                    Run(world, object.states[0].reaction, object.name);
                    woke = true;
                }
            }
        }
    }

    void Done(World& world, int index) const
    {
        if (index < 0)
            return; // reported by the name check
        if (world.state[std::size_t(index)] == kDone || world.state[std::size_t(index)] == kWaiting)
            return;
        world.state[std::size_t(index)] = kDone;
        Run(world, mStory.objects[std::size_t(index)].done.reaction, mStory.objects[std::size_t(index)].name);
        WakeLinked(world);
    }

    void Run(World& world, const Reaction& reaction, const std::string& owner) const
    {
        for (const Action& action : reaction.actions) {
            const std::string target = action.target.empty() ? owner : action.target;
            switch (action.kind) {
            case Action::SetState: {
                const int index = mStory.Find(target);
                if (index < 0)
                    break; // reported by the name check
                const auto& states = mStory.objects[std::size_t(index)].states;
                const int state = world.state[std::size_t(index)];
                if (state == kWaiting || state == kDone)
                    break;
                for (std::size_t s = 0; s < states.size(); ++s) {
                    const int count = int(states.size());
                    const bool stepped = action.state.empty()
                        && int(s) == ((state + action.offset % count) % count + count) % count;
                    if (states[s].name == action.state || stepped) {
                        world.state[std::size_t(index)] = int(s);
                        Run(world, states[s].reaction, target);
                        WakeLinked(world);
                        break;
                    }
                }
                break;
            }
            case Action::SetDone:
                Done(world, mStory.Find(target));
                break;
            case Action::OpenContainer:
                world.opened.insert(action.target);
                break;
            case Action::ItemBorn:
                world.pack.insert(action.target);
                Merge(world);
                break;
            case Action::ItemDies:
                world.pack.erase(action.target);
                break;
            case Action::Jump:
                world.level = action.target;
                world.opener.clear();
                Run(world, mStory.levels.at(world.level).enter, "");
                break;
            case Action::PopupOpen:
                world.opener = world.level;
                world.level = action.target;
                break;
            case Action::PopupClose:
                if (world.level == action.target) {
                    world.level = world.opener;
                    world.opener.clear();
                }
                break;
            case Action::Exit:
                world.ended = true;
                break;
            }
        }
    }

    // Items that make up another together become it once all of them are in the pack.
    void Merge(World& world) const
    {
        std::map<std::string, std::vector<std::string>> parts;
        for (const auto& [item, child] : mStory.itemChild)
            parts[child].push_back(item);
        for (const auto& [child, items] : parts) {
            if (std::all_of(
                    items.begin(), items.end(), [&](const std::string& i) { return world.pack.count(i); })) {
                for (const std::string& item : items)
                    world.pack.erase(item);
                world.pack.insert(child);
            }
        }
    }

    const Story& mStory;
};

// The reachable graph: its worlds, and for each the worlds one move away.
struct Graph {
    std::vector<World> worlds;
    std::vector<std::vector<std::pair<std::string, int>>> moves;
    std::vector<int> cameFrom;
    std::vector<std::string> cameBy;

    void Explore(const Player& player)
    {
        std::unordered_map<std::string, int> known;
        std::deque<int> open;
        const auto add = [&](const World& world, int from, const std::string& by) {
            const auto [it, fresh] = known.emplace(world.Key(), int(worlds.size()));
            if (fresh) {
                worlds.push_back(world);
                moves.emplace_back();
                cameFrom.push_back(from);
                cameBy.push_back(by);
                open.push_back(it->second);
            }
            return it->second;
        };
        add(player.Start(), -1, "");
        while (!open.empty()) {
            const int at = open.front();
            open.pop_front();
            for (const auto& [what, next] : player.Moves(worlds[std::size_t(at)])) {
                const int index = add(next, at, what); // grows the lists: index them afterwards
                moves[std::size_t(at)].push_back({ what, index });
            }
        }
    }

    // The moves that lead from the start to the world.
    std::string PathTo(int world) const
    {
        std::vector<std::string> steps;
        for (int at = world; cameFrom[std::size_t(at)] >= 0; at = cameFrom[std::size_t(at)])
            steps.push_back(cameBy[std::size_t(at)]);
        std::string path;
        for (auto step = steps.rbegin(); step != steps.rend(); ++step)
            path += *step + "\n";
        return path;
    }
};

class DemoStoryGraphTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(story.Load()) << "the demo's lighthouse does not load";
        graph.Explore(player);
    }

    Story story;
    Player player { story };
    Graph graph;
};

TEST_F(DemoStoryGraphTest, EveryNameTheLevelFilesUseNamesSomethingOfTheLocation)
{
    for (const std::string& error : story.errors)
        ADD_FAILURE() << error;
    EXPECT_GT(story.objects.size(), 20u) << "the lighthouse's objects were not read";
}

TEST_F(DemoStoryGraphTest, FromEveryReachableWorldTheEndingCanStillBeReached)
{
    // Backwards from the endings along the moves.
    std::vector<std::vector<int>> into(graph.worlds.size());
    std::deque<int> open;
    std::vector<char> leads(graph.worlds.size(), 0);
    for (std::size_t at = 0; at < graph.worlds.size(); ++at) {
        for (const auto& [what, next] : graph.moves[at])
            into[std::size_t(next)].push_back(int(at));
        if (graph.worlds[at].ended) {
            leads[at] = 1;
            open.push_back(int(at));
        }
    }
    ASSERT_FALSE(open.empty()) << "the ending cannot be reached at all";
    while (!open.empty()) {
        const int at = open.front();
        open.pop_front();
        for (const int from : into[std::size_t(at)]) {
            if (!leads[std::size_t(from)]) {
                leads[std::size_t(from)] = 1;
                open.push_back(from);
            }
        }
    }
    for (std::size_t at = 0; at < graph.worlds.size(); ++at) {
        if (!leads[at]) {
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
        for (const auto& [what, next] : graph.moves[at]) {
            if (!graph.worlds[std::size_t(next)].ended)
                continue;
            ++endings;
            for (const auto& [step, isDone] : steps) {
                EXPECT_TRUE(isDone(graph.worlds[at])) << "the ending is reached before " << step << ":\n"
                                                      << graph.PathTo(int(at)) << what;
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
        for (const auto& [what, next] : graph.moves[at]) {
            const World& after = graph.worlds[std::size_t(next)];
            EXPECT_FALSE(shortcut && after.ended) << "the lamp lit without its gear:\n"
                                                  << graph.PathTo(int(at)) << what;
            if (world.level == "study" && world.state[std::size_t(key)] != kDone && after.level == "yard")
                fetchedTheKey = true;
        }
    }
    EXPECT_TRUE(triedTheShortcut) << "the oil can never reaches the unmended lamp";
    EXPECT_TRUE(fetchedTheKey) << "a player who left the key in the yard cannot go back for it";
}

} // namespace
