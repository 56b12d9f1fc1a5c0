#pragma once

// A location's story walked as a graph, straight from its level files: every object with its
// states, links, clicks, item, wrong-item and capture reactions and the picture it is hit on, every
// belt-pack item, jump, popup, puzzle, hint state, task-list event and dark level. A world is
// everything the player can change (where they are, each object's state, what the pack holds, which
// containers and puzzles are open or solved, the current hint state, the task-list events sent, the
// flash light, what the hand holds); a move is one thing the player does, with the dialogs it makes
// the game say. Tests walk every world the player can reach, in every order of the steps.

#include <map>
#include <set>
#include <string>
#include <vector>

class TiXmlElement;

namespace DemoStory {

// One action of a reaction. Sounds, animations and the like change nothing the walk follows.
struct Action {
    enum Kind {
        SetState,
        SetDone,
        OpenContainer,
        ItemBorn,
        ItemDies,
        Jump,
        PopupOpen,
        PopupClose,
        Exit,
        HintState, // target: the hint state's name
        Say, // target: the dialog file, relative to the game's folder ("locations/...")
        Task, // target: the task-list event's id
    };
    Kind kind;
    std::string target; // a qualified object, a container, an item, a level, a name or a file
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
    bool visible = true;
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
    bool takesWrongItems = false; // it answers an item it does not take with wrong
    Reaction wrong;
    std::vector<std::pair<std::string, Reaction>> captures; // capturing object and what it does
    std::vector<std::string> links;
    std::string container; // the container the object lies in, if any
    // The picture it is hit on, below the demo's folder, when it has no collision shape and the
    // player may point at it in a state; empty otherwise. Without a picture the game can read,
    // the player cannot point at it, and a puzzle it is a piece of cannot be solved.
    std::string picture;
    bool pictureReadable = true;
};

struct LevelDef {
    std::string name;
    bool popup = false;
    bool iSpy = false; // a hidden-object level with its list
    bool puzzle = false; // solving it runs `solved`
    Reaction solved;
    std::string help; // the dialog its help button plays while the puzzle is unsolved; empty: none
    Reaction enter;
    bool dark = false; // its orb mode shows darkness, which only the flash light sees through
};

// The location as its files describe it.
class Story {
public:
    // Reads demoDirectory + "locations/" + location + "/" and the location's belt-pack items;
    // demoDirectory ends in a slash. False when a file the walk needs does not load; names the
    // files use that name nothing are listed in errors.
    bool Load(const std::string& demoDirectory, const std::string& location);

    // The object's index, or -1.
    int Find(const std::string& name) const;
    // The pictures that objects are hit on (ObjectDef::picture).
    std::set<std::string> Pictures() const;

    std::string directory; // the demo's folder, ending in a slash
    std::string location;
    std::vector<ObjectDef> objects;
    std::map<std::string, LevelDef> levels;
    std::vector<std::string> levelOrder; // as Location.xml lists them
    std::string firstLevel;
    std::map<std::string, std::string> itemChild; // item id -> the item it merges into
    std::set<std::string> items;
    std::vector<std::string> errors;

private:
    Reaction ReadReaction(const TiXmlElement* element, const std::string& level);
    bool LoadLevel(LevelDef& level);
    void Check();
    void CheckFindsAreLinkedTogether();
};

// Whether the game's decoders read the picture file, whole or in part. A path without an
// extension is looked for with each known one in the game's order: the first file found decides.
bool PictureReadable(const std::string& file);

// Object states besides the index of a state: done, or waiting while its links are not all right.
constexpr int kDone = -1;
constexpr int kWaiting = -2;

struct World {
    std::string level;
    std::string opener; // the level a popup was opened over
    std::vector<int> state; // per object: the index of its state, kDone or kWaiting
    std::vector<unsigned> used; // per object, one bit per item or capture entry used up
    std::set<std::string> pack;
    std::set<std::string> opened; // containers
    std::set<std::string> solved; // puzzle levels
    std::string hintState; // the last hint state a reaction selected; empty: the file's first
    std::set<std::string> tasks; // the task-list events sent
    // The flash light: switched in a dark level, put out on the way to a level that is not dark.
    bool light = false;
    std::string hand; // the capturing object the hand holds; empty: none
    bool ended = false;

    std::string Key() const;
};

// One thing the player does and where it leads.
struct Move {
    std::string what;
    World world;
    int object = -1; // the object the player clicked or carried an item onto; -1 for none
    std::string item; // the item carried onto an object, if any
    std::vector<std::string> said; // the dialog files the game plays for it, in order
};

// Runs the player's actions on a world as the game's reactions would.
class Player {
public:
    explicit Player(const Story& story);

    World Start() const;
    // Every world one thing the player does away. The finds of a search are found in the order of
    // the level file: every object linked to one is linked to all of its level's finds (which
    // Story checks), so the order they are found in leads to the same worlds, and the graph keeps
    // one world per number found rather than one per set of finds. A capturing object is taken
    // into the hand first; while the hand holds it, it is dropped on what it captures or put back.
    std::vector<Move> Moves(const World& world) const;
    // In the player's level, awake, not done, clickable in its state, out in the open, and with
    // something to be hit on.
    bool Usable(const World& world, int index) const;

private:
    bool FirstWaitingFind(const World& world, std::size_t index) const;
    bool Right(const World& world, int index) const;
    void WakeLinked(World& world, std::vector<std::string>& said) const;
    void Done(World& world, int index, std::vector<std::string>& said) const;
    void Run(World& world, const Reaction& reaction, const std::string& owner,
        std::vector<std::string>& said) const;
    void Merge(World& world) const;

    const Story& mStory;
};

// The reachable graph: its worlds, and for each the moves that leave it.
struct Graph {
    struct Edge {
        std::string what;
        int to;
        int object;
        std::string item;
        std::vector<std::string> said;
    };
    std::vector<World> worlds;
    std::vector<std::vector<Edge>> moves;
    std::vector<int> cameFrom;
    std::vector<std::string> cameBy;

    void Explore(const Player& player);
    // For each world, the fewest moves that reach an ending from it; -1 where none does.
    std::vector<int> MovesToEnding() const;
    // The moves that lead from the start to the world, one a line.
    std::string PathTo(int world) const;
};

} // namespace DemoStory
