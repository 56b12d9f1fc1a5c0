/*
 * Reads the XML files of a location into a model of its story and walks the states a player can
 * bring it to. Story::Load fills levels, items and objects, and Check notes names that lead
 * nowhere in errors. Player treats a World as a value: Start makes the first one, and Moves
 * returns a changed copy for each possible move. Graph::Explore follows those copies breadth
 * first, telling known ones by World::Key, and its other methods answer from the stored result.
 * World's state and used lists go by the position in Story::objects, so that order must not change
 * once a walk has begun.
 */
#include "support/DemoStoryGraph.h"

#include "support/ScopedLog.h"
#include "velk/framework/image/ImageLib.h"
#include "velk/framework/image/ImageLibDecoders.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <iterator>
#include <unordered_map>

namespace DemoStory {

namespace {

// A missing attribute and an empty one both read as "". Where presence matters, as for popup, the
// caller asks the element itself.
std::string Attr(const TiXmlElement* element, const char* name)
{
    const char* value = element->Attribute(name);
    return value != nullptr ? value : "";
}

// Any other text, and a missing attribute, leaves the flag as it was. That is how a state inherits
// the flags of its object.
void ReadFlag(const TiXmlElement* element, const char* name, bool& flag)
{
    const std::string value = Attr(element, name);
    if (value == "true")
        flag = true;
    else if (value == "false")
        flag = false;
}

// In level "hall", "door" becomes "hall.door" while "attic.door" stays. An empty name becomes
// "hall.", which ReadReaction looks for afterwards.
std::string Qualified(const std::string& name, const std::string& level)
{
    return name.find('.') == std::string::npos ? level + "." + name : name;
}

// The picture at a path below the demo's folder, as the game finds it ('/'-separated, without
// "..").
std::string PicturePath(const std::string& levelFolder, const std::string& path)
{
    // Worked out on the text alone, without the disk: "locations/port/hall/" and "../pics/a.png"
    // give "locations/port/pics/a.png".
    return std::filesystem::path(levelFolder + path).lexically_normal().generic_string();
}

} // namespace

// A file without an extension is tried with each known one in the order of the table, and the
// first that exists decides: if it does not decode, the later formats are not tried. An unknown
// extension gives false.
bool PictureReadable(const std::string& file)
{
    using Decoder = bool (*)(const std::uint8_t*, std::size_t, Fw::Image&, std::string&);
    static const std::pair<const char*, Decoder> kFormats[] = { { ".jpg", ImageLib::DecodeJPEG },
        { ".jp2", ImageLib::DecodeJP2 }, { ".png", ImageLib::DecodePNG }, { ".gif", ImageLib::DecodeGIF } };
    std::string extension = std::filesystem::path(file).extension().string();
    // The parameter is an unsigned char because tolower is undefined for negative values other
    // than EOF.
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](unsigned char c) { return char(std::tolower(c)); });
    for (const auto& [known, decode] : kFormats) {
        if (!extension.empty() && extension != known)
            continue;
        // The lower-case extension serves for the comparison only; the file is opened under the
        // name as written.
        const std::string path = extension.empty() ? file + known : file;
        if (!std::filesystem::is_regular_file(path))
            continue;
        const std::string content = TestSupport::ReadFile(path);
        const std::vector<std::uint8_t> bytes(content.begin(), content.end());
        ImageLib::ImageBits image;
        std::string error;
        return decode(bytes.data(), bytes.size(), image, error) && image.GetWidth() > 0;
    }
    return false;
}

// Expects a fresh Story, since the lists are added to and not emptied first. False means that a
// file did not load; what Check finds goes into errors and leaves the result true.
bool Story::Load(const std::string& demoDirectory, const std::string& locationName)
{
    directory = demoDirectory;
    location = locationName;
    TiXmlDocument file;
    if (!file.LoadFile((directory + "locations/" + location + "/Location.xml").c_str()))
        return false;
    const TiXmlElement* list = file.FirstChildElement("Location")->FirstChildElement("Levels");
    for (const TiXmlElement* level = list->FirstChildElement("Level"); level != nullptr;
         level = level->NextSiblingElement("Level")) {
        LevelDef def;
        def.name = Attr(level, "path");
        // The presence of the attribute counts, whatever its value.
        def.popup = level->Attribute("popup") != nullptr;
        def.iSpy = level->Attribute("i_spy") != nullptr;
        if (firstLevel.empty())
            firstLevel = def.name;
        levels[def.name] = def;
        // Keeps the order of the file. A level listed twice stands here twice but once in levels.
        levelOrder.push_back(def.name);
    }
    TiXmlDocument pack;
    if (!pack.LoadFile((directory + "locations/BeltPackItems.xml").c_str()))
        return false;
    for (const TiXmlElement* item = pack.FirstChildElement("BeltPackItems")->FirstChildElement("Item");
         item != nullptr; item = item->NextSiblingElement("Item")) {
        items.insert(Attr(item, "id"));
        // The child is the item that this one helps to make up; Player::Merge puts them together.
        if (!Attr(item, "child").empty())
            itemChild[Attr(item, "id")] = Attr(item, "child");
    }
    for (auto& [name, level] : levels) {
        if (!LoadLevel(level))
            return false;
    }
    // Has to wait until the last level is loaded, since a reaction may name objects of another
    // level.
    Check();
    return true;
}

// Objects whose picture LoadLevel cleared are left out, and a picture shared by several objects is
// listed once.
std::set<std::string> Story::Pictures() const
{
    std::set<std::string> pictures;
    for (const ObjectDef& object : objects) {
        if (!object.picture.empty())
            pictures.insert(object.picture);
    }
    return pictures;
}

// The result is also the index into World's state and used lists. Of two objects with the same
// name the first is found.
int Story::Find(const std::string& name) const
{
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (objects[i].name == name)
            return int(i);
    }
    return -1;
}

// Turns the child elements into actions in their order, except that the SetDones go to the end.
// Elements of other kinds are passed over, and so is a SetContainer that does not open. A
// BeltPackItem counts as born unless it says "die", a JumpPopup as opening unless it says "close".
Reaction Story::ReadReaction(const TiXmlElement* element, const std::string& level)
{
    Reaction reaction;
    std::vector<Action> dones;
    for (const TiXmlElement* a = element->FirstChildElement(); a != nullptr; a = a->NextSiblingElement()) {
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
            reaction.actions.push_back({ Attr(a, "do") == "close" ? Action::PopupClose : Action::PopupOpen,
                Attr(a, "level_name"), "" });
        else if (kind == "LocationExit")
            reaction.actions.push_back({ Action::Exit, "", "" });
        else if (kind == "SetHintState")
            reaction.actions.push_back({ Action::HintState, Attr(a, "name"), "" });
        else if (kind == "Dialog")
            // The game reads an object's dialogs from its level's Dialogs folder.
            reaction.actions.push_back(
                { Action::Say, "locations/" + location + "/" + level + "/Dialogs/" + Attr(a, "path"), "" });
        else if (kind == "TaskList")
            reaction.actions.push_back({ Action::Task, Attr(a, "id"), "" });
    }
    // A SetState without obj_name is the object's own; it is named when the reaction runs.
    for (Action& action : reaction.actions) {
        // Without obj_name the target became "hall." in level "hall". Cleared, it lets Run and
        // Check put the owner in its place.
        if (action.kind == Action::SetState && action.target == level + ".")
            action.target.clear();
    }
    // Run ignores a SetState on an object that is already done. With the SetDones last, a reaction
    // that lists SetDone before SetState for the same object still runs the state's reaction
    // first.
    reaction.actions.insert(reaction.actions.end(), dones.begin(), dones.end());
    return reaction;
}

// Fails only when gameobjects.xml does not load; Puzzle.xml and the help dialog are optional. The
// objects are appended to those of the levels loaded before.
bool Story::LoadLevel(LevelDef& level)
{
    const std::string dir = directory + "locations/" + location + "/" + level.name + "/";
    TiXmlDocument doc;
    if (!doc.LoadFile((dir + "gameobjects.xml").c_str())) {
        errors.push_back(dir + "gameobjects.xml does not load");
        return false;
    }
    // Starts from a copy of base, so an attribute that is not given keeps the base's value: with
    // enable="false" on the object, a state without enable is disabled too and one with
    // enable="true" is not.
    const auto readState = [&](const TiXmlElement* element, const StateDef& base) {
        StateDef state = base;
        state.name = Attr(element, "name");
        ReadFlag(element, "enable", state.enable);
        ReadFlag(element, "right", state.right);
        ReadFlag(element, "visible", state.visible);
        state.reaction = ReadReaction(element, level.name);
        return state;
    };
    TiXmlDocument puzzle;
    // That the file loads is enough to make the level a puzzle; nothing else is taken from it.
    level.puzzle = puzzle.LoadFile((dir + "Puzzle.xml").c_str());
    if (const TiXmlElement* skip = doc.FirstChildElement("SkipPoint"); skip != nullptr && level.puzzle)
        level.solved = ReadReaction(skip, level.name);
    // A jigsaw is marked in gameobjects.xml itself and needs no Puzzle.xml. Its own done reaction
    // replaces one read from SkipPoint.
    if (doc.FirstChildElement("JigsawPuzzleMode") != nullptr) {
        level.puzzle = true;
        if (const TiXmlElement* done = doc.FirstChildElement("JigsawPuzzleDone"); done != nullptr)
            level.solved = ReadReaction(done, level.name);
    }
    TiXmlDocument help;
    // The stored path leaves out the demo's folder, in the same form as the dialogs of
    // ReadReaction, so both kinds can stand in one list of said lines.
    if (level.puzzle && help.LoadFile((dir + "Dialogs/dialog_help.xml").c_str()))
        level.help = "locations/" + location + "/" + level.name + "/Dialogs/dialog_help.xml";
    if (const TiXmlElement* enter = doc.FirstChildElement("Enter"); enter != nullptr)
        level.enter = ReadReaction(enter, level.name);
    if (const TiXmlElement* orb = doc.FirstChildElement("OrbMode"); orb != nullptr)
        level.dark = Attr(orb, "show_front_image") == "true";
    const TiXmlElement* root = doc.FirstChildElement("GameObjects");
    // The pictures of the level's animas by name: an object is drawn by the anima of its name.
    const std::string levelFolder = "locations/" + location + "/" + level.name + "/";
    std::map<std::string, std::string> animaPictures;
    for (const TiXmlElement* a = root->FirstChildElement("Anima"); a != nullptr;
         a = a->NextSiblingElement("Anima"))
        animaPictures[Qualified(Attr(a, "name"), level.name)] = PicturePath(levelFolder, Attr(a, "path"));
    // Gathered before the objects, which look up their container by name below. For an object
    // listed in two containers the later one counts.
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
        // An empty name means that the object lies in no container, and Usable then asks for no
        // opened one.
        object.container = inContainer.count(object.name) != 0 ? inContainer[object.name] : "";
        StateDef base;
        ReadFlag(g, "enable", base.enable);
        ReadFlag(g, "right", base.right);
        object.done = base;
        object.done.right = true;
        object.done.visible = false; // a done object no longer shows unless its Done says so
        // This picture is the fallback: an Anima element inside the object is read later and
        // replaces it.
        if (animaPictures.count(object.name) != 0)
            object.picture = animaPictures[object.name];
        bool collision = false;
        for (const TiXmlElement* e = g->FirstChildElement(); e != nullptr; e = e->NextSiblingElement()) {
            const std::string kind = e->Value();
            if (kind == "Anima")
                object.picture = PicturePath(levelFolder, Attr(e, "path"));
            else if (kind == "Collision")
                collision = true;
            else if (kind == "State")
                object.states.push_back(readState(e, base));
            else if (kind == "Done") {
                // Based on the done state prepared above rather than on base, so a Done without a
                // visible attribute stays hidden.
                object.done = readState(e, object.done);
                // Set again because a right="false" on the element would have cleared it, and a
                // done object counts as right in Player::Right.
                object.done.right = true;
            } else if (kind == "MouseClick") {
                // Kept apart from the reaction, since a click that causes nothing is still a move
                // the player can make.
                object.clickable = true;
                object.click = ReadReaction(e, level.name);
            } else if (kind == "WrongObjects") {
                // The default answer serves for each item that the object does not list itself.
                if (const TiXmlElement* answer = e->FirstChildElement("Default"); answer != nullptr) {
                    object.takesWrongItems = true;
                    object.wrong = ReadReaction(answer, level.name);
                }
            } else if (kind == "Links") {
                for (const TiXmlElement* l = e->FirstChildElement("Link"); l != nullptr;
                     l = l->NextSiblingElement("Link"))
                    object.links.push_back(Qualified(Attr(l, "obj_name"), level.name));
            } else if (kind == "Objects" || kind == "CaptureObjects") {
                for (const TiXmlElement* o = e->FirstChildElement("Object"); o != nullptr;
                     o = o->NextSiblingElement("Object")) {
                    const std::string name = Attr(o, "name");
                    // Objects entries without the "BeltPack." prefix are skipped. The prefix has 9
                    // characters, so "BeltPack.rope" leaves "rope", the form in which items and
                    // the pack name it.
                    if (kind == "Objects" && name.rfind("BeltPack.", 0) == 0)
                        object.items.push_back({ name.substr(9), ReadReaction(o, level.name) });
                    else if (kind == "CaptureObjects")
                        object.captures.push_back(
                            { Qualified(name, level.name), ReadReaction(o, level.name) });
                }
            }
        }
        // Gives an object without State elements one state made of its own flags. Usable, Right
        // and WakeLinked index the list without testing for an empty one.
        if (object.states.empty())
            object.states.push_back(base);
        // One enabled state is enough, as a reaction may bring the object into it later.
        const bool pointable = std::any_of(
            object.states.begin(), object.states.end(), [](const StateDef& state) { return state.enable; });
        // An object with a collision shape, or one that is enabled in no state, needs no picture
        // to be hit. Its picture is not decoded and pictureReadable keeps its initial value.
        if (collision || !pointable)
            object.picture.clear();
        else if (!object.picture.empty())
            object.pictureReadable = PictureReadable(directory + object.picture);
        objects.push_back(object);
    }
    return true;
}

// Every name a reaction or link uses must name something of the location.
void Story::Check()
{
    // Containers are known by the objects in them, so opening one that holds no object is reported
    // as well.
    std::set<std::string> containers;
    for (const ObjectDef& object : objects) {
        if (!object.container.empty())
            containers.insert(object.container);
    }
    // The owner starts each message and is also the object meant by a SetState without a target.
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
                // A SetState that gives an offset and no name steps through the states by number,
                // so there is no name to look up.
                if (action.state.empty() && action.offset != 0 && !states.empty())
                    break;
                // With neither a name nor an offset this passes only if the object has a state
                // without a name.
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
            // An exit names nothing, and the story keeps no list of hint states, dialogs or tasks
            // to compare the others with.
            case Action::Exit:
            case Action::HintState:
            case Action::Say:
            case Action::Task:
                break;
            }
        }
    };
    for (const ObjectDef& object : objects) {
        for (const StateDef& state : object.states)
            checkReaction(state.reaction, object.name);
        checkReaction(object.done.reaction, object.name);
        checkReaction(object.click, object.name);
        checkReaction(object.wrong, object.name);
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
        // A level's own reactions belong to no object, so the level's name is doubled to
        // "hall.hall" to have the form of an object's name in the messages.
        checkReaction(level.solved, name + "." + name);
        checkReaction(level.enter, name + "." + name);
    }
    CheckFindsAreLinkedTogether();
}

// A find changes nothing of the story by itself: what waits for one of a level's finds waits for
// all of them.
void Story::CheckFindsAreLinkedTogether()
{
    // Player::Moves relies on this rule: it offers just the first waiting find of a level, which
    // loses nothing as long as the order of the finds makes no difference.
    std::map<std::string, std::set<std::string>> finds; // per level
    for (const ObjectDef& object : objects) {
        if (object.type == "SpyObj")
            finds[object.level].insert(object.name);
        // A spoken line does not count as a change, since World does not record it.
        const bool changes
            = std::any_of(object.done.reaction.actions.begin(), object.done.reaction.actions.end(),
                [](const Action& action) { return action.kind != Action::Say; });
        if (object.type == "SpyObj" && changes)
            errors.push_back(object.name + ": a find that changes the story by itself");
    }
    for (const ObjectDef& object : objects) {
        const std::set<std::string> links(object.links.begin(), object.links.end());
        for (const auto& [level, names] : finds) {
            const auto linked = std::count_if(
                names.begin(), names.end(), [&](const std::string& name) { return links.count(name) != 0; });
            // Of three finds an object may be linked to none or to all three; one or two are
            // reported.
            if (linked != 0 && std::size_t(linked) != names.size())
                errors.push_back(object.name + ": linked to some of the finds of " + level + " only");
        }
    }
}

// Built in place: the walk makes a key for every move it tries, and temporaries per number took
// most of its time.
std::string World::Key() const
{
    // Worlds with equal keys are one world to Graph::Explore, so a new field of World that tells
    // situations apart has to be added here too. The names in each set come out in the set's own
    // order, whatever order they were added in.
    std::string key;
    key.reserve(128 + state.size() * 8);
    for (const std::string* part : { &level, &opener, &hintState }) {
        key += *part;
        key += '|';
    }
    key += light ? "L|" : "|";
    key += hand;
    key += '|';
    // Has room for the sign and digits of any 64-bit number, so to_chars cannot run out of space.
    char number[24];
    for (std::size_t i = 0; i < state.size(); ++i) {
        // to_chars writes no closing zero, so the end it returns bounds the text. An object in
        // state 2 with used bits 5 adds "2:5,".
        key.append(number, std::to_chars(number, std::end(number), state[i]).ptr);
        key += ':';
        key.append(number, std::to_chars(number, std::end(number), used[i]).ptr);
        key += ',';
    }
    for (const std::set<std::string>* set : { &pack, &opened, &solved, &tasks }) {
        key += '|';
        for (const std::string& name : *set) {
            key += name;
            key += ',';
        }
    }
    // Tells the world after an exit from one that is otherwise the same but goes on.
    if (ended)
        key += 'E';
    return key;
}

Player::Player(const Story& story)
    : mStory(story)
{
}

// Needs a story that has loaded, as the first level is looked up by name. Objects with links wait,
// the others stand in their first state without its reaction being run. What is said on the way is
// dropped.
World Player::Start() const
{
    World world;
    world.level = mStory.firstLevel;
    for (const ObjectDef& object : mStory.objects) {
        world.state.push_back(object.links.empty() ? 0 : kWaiting);
        world.used.push_back(0);
    }
    std::vector<std::string> said;
    // Comes before the enter reaction, because a SetState or SetDone in it would be ignored by
    // objects that still wait.
    WakeLinked(world, said);
    Run(world, mStory.levels.at(world.level).enter, "", said);
    return world;
}

// Works on copies, so the given world stays as it is. An ended world has no moves, and a full hand
// allows nothing but dropping or putting back.
std::vector<Move> Player::Moves(const World& world) const
{
    std::vector<Move> moves;
    if (world.ended)
        return moves;
    const LevelDef& level = mStory.levels.at(world.level);
    if (!world.hand.empty()) {
        // What the hand holds is dropped on what it captures, or put back.
        World back = world;
        // The base for the drops below as well: the hand is empty after a capture too.
        back.hand.clear();
        moves.push_back({ "put " + world.hand + " back", back, -1, "", {} });
        for (std::size_t i = 0; i < mStory.objects.size(); ++i) {
            const ObjectDef& object = mStory.objects[i];
            for (std::size_t entry = 0; entry < object.captures.size(); ++entry) {
                const auto& [capturer, reaction] = object.captures[entry];
                // The bits of used count the items first and the captures after them: with two
                // items, the first capture has bit 2, value 4. Together they must fit into an
                // unsigned int.
                const unsigned bit = 1u << (object.items.size() + entry);
                // The names run against the eye here: the first of the pair is the object in the
                // hand, and the object that owns the list is what it captures.
                if (capturer != world.hand || !Usable(world, int(i)) || (world.used[i] & bit) != 0)
                    continue;
                Move caught { capturer + " on " + object.name, back, int(i), "", {} };
                caught.world.used[i] |= bit;
                Run(caught.world, reaction, object.name, caught.said);
                moves.push_back(caught);
            }
        }
        return moves;
    }
    if (level.dark) {
        World switched = world;
        // The light is part of the key, so the walk meets a dark level both with and without it.
        switched.light = !world.light;
        moves.push_back({ world.light ? "flash light off" : "flash light on", switched, -1, "", {} });
    }
    if (level.popup) {
        World closed = world;
        // The level below is shown again where it was left, so its enter reaction does not run.
        closed.level = world.opener;
        closed.opener.clear();
        moves.push_back({ "close " + world.level, closed, -1, "", {} });
    }
    // A puzzle is solved by moving its pieces, which are hit on their pictures.
    const auto piecesReadable = [this, &level] {
        return std::none_of(mStory.objects.begin(), mStory.objects.end(), [&level](const ObjectDef& object) {
            return object.level == level.name && !object.pictureReadable;
        });
    };
    if (level.puzzle && world.solved.count(level.name) == 0 && piecesReadable()) {
        Move solve { "solve " + level.name, world, -1, "", {} };
        // Marked before the reaction runs, which may lead out of the level. A solved puzzle is not
        // offered again.
        solve.world.solved.insert(level.name);
        Run(solve.world, level.solved, "", solve.said);
        moves.push_back(solve);
        // The help leads back to the same world and is listed for the line it says.
        if (!level.help.empty())
            moves.push_back({ "help " + level.name, world, -1, "", { level.help } });
    }
    for (std::size_t i = 0; i < mStory.objects.size(); ++i) {
        const ObjectDef& object = mStory.objects[i];
        if (!Usable(world, int(i)))
            continue;
        if (object.type == "SpyObj" && !FirstWaitingFind(world, i))
            continue;
        if (object.type == "SpyObj" || object.clickable) {
            Move click { "click " + object.name, world, int(i), "", {} };
            // Clicking a find makes it done instead of running a click reaction.
            if (object.type == "SpyObj")
                Done(click.world, int(i), click.said);
            else
                Run(click.world, object.click, object.name, click.said);
            moves.push_back(click);
        }
        std::set<std::string> taken;
        for (std::size_t entry = 0; entry < object.items.size(); ++entry) {
            const auto& [item, reaction] = object.items[entry];
            // Noted before the tests below, so that an item the object has already had, or that is
            // missing from the pack, does not count as a wrong one.
            taken.insert(item);
            if (world.pack.count(item) == 0 || (world.used[i] & (1u << entry)) != 0)
                continue;
            Move applied { item + " on " + object.name, world, int(i), item, {} };
            // Each listed item works once per object.
            applied.world.used[i] |= 1u << entry;
            Run(applied.world, reaction, object.name, applied.said);
            moves.push_back(applied);
        }
        for (const std::string& item : world.pack) {
            if (!object.takesWrongItems || taken.count(item) != 0)
                continue;
            Move wrong { item + " on " + object.name + " (wrong)", world, int(i), item, {} };
            // Sets no used bit, so the same wrong item can be tried again.
            Run(wrong.world, object.wrong, object.name, wrong.said);
            moves.push_back(wrong);
        }
    }
    // A capturing object is taken into the hand while something it captures waits for it.
    std::set<std::string> wanted;
    // Collected in a set first, so that a capturer wanted by several objects gives one move.
    // Usable also turns away a name that Find does not know.
    for (std::size_t i = 0; i < mStory.objects.size(); ++i) {
        const ObjectDef& object = mStory.objects[i];
        for (std::size_t entry = 0; entry < object.captures.size(); ++entry) {
            const std::string& capturer = object.captures[entry].first;
            const unsigned bit = 1u << (object.items.size() + entry);
            if ((world.used[i] & bit) == 0 && Usable(world, int(i)) && Usable(world, mStory.Find(capturer)))
                wanted.insert(capturer);
        }
    }
    for (const std::string& capturer : wanted) {
        Move taken { "take " + capturer, world, mStory.Find(capturer), "", {} };
        // Taking changes the hand alone; the object keeps its state until a reaction changes it.
        taken.world.hand = capturer;
        moves.push_back(taken);
    }
    return moves;
}

// Limits a level's finds to one order. Five finds could otherwise be found in 32 combinations,
// while in a fixed order there are 6 stages, from none to five.
bool Player::FirstWaitingFind(const World& world, std::size_t index) const
{
    for (std::size_t i = 0; i < index; ++i) {
        const ObjectDef& other = mStory.objects[i];
        if (other.type == "SpyObj" && other.level == mStory.objects[index].level && Usable(world, int(i)))
            return false;
    }
    return true;
}

// Whether the player can act on the object now: it belongs to the level shown, stands in an
// enabled state, lies in no closed container and has a readable picture. A negative index, as Find
// gives for an unknown name, is not usable.
bool Player::Usable(const World& world, int index) const
{
    if (index < 0)
        return false;
    const ObjectDef& object = mStory.objects[std::size_t(index)];
    const int state = world.state[std::size_t(index)];
    // The test for a negative state comes before the lookup, as a waiting or done object has no
    // place in the list of states.
    return object.level == world.level && state >= 0 && object.states[std::size_t(state)].enable
        && (object.container.empty() || world.opened.count(object.container) != 0) && object.pictureReadable;
}

// A done object is right and a waiting one is not; otherwise the flag of the current state
// decides. The index must be valid.
bool Player::Right(const World& world, int index) const
{
    const int state = world.state[std::size_t(index)];
    const ObjectDef& object = mStory.objects[std::size_t(index)];
    return state == kDone || (state >= 0 && object.states[std::size_t(state)].right);
}

// Objects whose links are all right wake in their first state; waking may wake others.
void Player::WakeLinked(World& world, std::vector<std::string>& said) const
{
    // Goes round until a whole pass wakes nothing, since an object late in the list may be what an
    // earlier one waits for. This ends because nothing puts an object back to waiting, so each
    // wakes at most once.
    for (bool woke = true; woke;) {
        woke = false;
        for (std::size_t i = 0; i < mStory.objects.size(); ++i) {
            const ObjectDef& object = mStory.objects[i];
            if (world.state[i] != kWaiting)
                continue;
            if (std::all_of(object.links.begin(), object.links.end(),
                    [&](const std::string& link) { return Right(world, mStory.Find(link)); })) {
                // Set before the reaction runs: Run may come back to this method, which would
                // otherwise wake the same object again.
                world.state[i] = 0;
                Run(world, object.states[0].reaction, object.name, said);
                woke = true;
            }
        }
    }
}

// Does nothing for an object that is done already, so its reaction runs once, nor for one that
// still waits for its links.
void Player::Done(World& world, int index, std::vector<std::string>& said) const
{
    if (index < 0)
        return; // reported by the name check
    if (world.state[std::size_t(index)] == kDone || world.state[std::size_t(index)] == kWaiting)
        return;
    // Set first, so that a reaction that makes its own object done again stops at the test above.
    world.state[std::size_t(index)] = kDone;
    Run(world, mStory.objects[std::size_t(index)].done.reaction, mStory.objects[std::size_t(index)].name,
        said);
    // The object counts as right now, which may have been the last thing others waited for.
    WakeLinked(world, said);
}

// Carries out the actions in order on the world itself. A state, a done object or a level entered
// on the way runs its own reaction at once, before the next action here. Lines are added to said
// in the order they are spoken.
void Player::Run(
    World& world, const Reaction& reaction, const std::string& owner, std::vector<std::string>& said) const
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
            // An object that waits or is done has no current state to leave.
            if (state == kWaiting || state == kDone)
                break;
            for (std::size_t s = 0; s < states.size(); ++s) {
                const int count = int(states.size());
                // Wraps round at both ends. Of three states, offset 1 from state 2 gives 3 % 3 =
                // 0, and offset -1 from state 0 gives (-1 + 3) % 3 = 2. The offset is reduced
                // first so that the sum cannot overflow.
                const bool stepped = action.state.empty()
                    && int(s) == ((state + action.offset % count) % count + count) % count;
                if (states[s].name == action.state || stepped) {
                    // Written before the state's reaction, so that an offset inside it counts from
                    // the new state.
                    world.state[std::size_t(index)] = int(s);
                    Run(world, states[s].reaction, target, said);
                    WakeLinked(world, said);
                    // The first state that matches is taken. Without the break a later state of
                    // the same name would be entered too.
                    break;
                }
            }
            break;
        }
        case Action::SetDone:
            Done(world, mStory.Find(target), said);
            break;
        case Action::OpenContainer:
            world.opened.insert(action.target);
            break;
        case Action::ItemBorn:
            world.pack.insert(action.target);
            // Done with each new item, so that finished parts do not stay in the pack.
            Merge(world);
            break;
        case Action::ItemDies:
            world.pack.erase(action.target);
            break;
        case Action::Jump:
            // The flash light goes out on the way to a level that is not dark.
            if (const auto to = mStory.levels.find(action.target);
                to == mStory.levels.end() || !to->second.dark)
                world.light = false;
            world.level = action.target;
            // A jump out of a popup leaves it for good; there is no level to go back to.
            world.opener.clear();
            // Runs after the level is changed, because the enter reaction may itself jump on.
            Run(world, mStory.levels.at(world.level).enter, "", said);
            break;
        case Action::PopupOpen:
            // Remembered before the level changes, for the way back. Unlike a jump, a popup does
            // not run its level's enter reaction.
            world.opener = world.level;
            world.level = action.target;
            break;
        case Action::PopupClose:
            // Closing a popup that is not the one shown has no effect.
            if (world.level == action.target) {
                world.level = world.opener;
                world.opener.clear();
            }
            break;
        case Action::Exit:
            // The remaining actions of the reaction still run; it is Moves that offers nothing
            // afterwards.
            world.ended = true;
            break;
        case Action::HintState:
            world.hintState = action.target;
            break;
        case Action::Say:
            // Goes to the move and not into the world, so a line heard or not does not make two
            // worlds differ.
            said.push_back(action.target);
            break;
        case Action::Task:
            world.tasks.insert(action.target);
            break;
        }
    }
}

// Items that make up another together become it once all of them are in the pack.
void Player::Merge(World& world) const
{
    // Turns the table round: blade and handle, both with the child knife, become knife with the
    // parts blade and handle. With both in the pack they are removed and the knife is added.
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

// Fills worlds, moves, cameFrom and cameBy side by side, so one index means the same world in
// each. The graph must be empty at the start. Going breadth first means that a world is first
// reached by as few moves as possible.
void Graph::Explore(const Player& player)
{
    std::unordered_map<std::string, int> known;
    std::deque<int> open;
    // Returns the index of the world and appends it if its key is new. For a known world the way
    // first found stays in cameFrom and cameBy.
    const auto add = [&](const World& world, int from, const std::string& by) {
        // The size before the append is the index the new world will get.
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
    // The start is world 0, and the -1 as its origin is where PathTo stops.
    add(player.Start(), -1, "");
    while (!open.empty()) {
        const int at = open.front();
        open.pop_front();
        // Moves returns a list of its own, so nothing in this loop still refers into worlds when
        // add makes it grow.
        for (Move& move : player.Moves(worlds[std::size_t(at)])) {
            const int index = add(move.world, at, move.what); // grows the lists: index them afterwards
            moves[std::size_t(at)].push_back(
                { move.what, index, move.object, move.item, std::move(move.said) });
        }
    }
}

// Gives each world the smallest number of moves to an ending, or -1 if none can be reached from
// it. In a chain of two moves to an ending the distances are 2, 1 and 0.
std::vector<int> Graph::MovesToEnding() const
{
    // Backwards from the endings along the moves.
    std::vector<std::vector<int>> into(worlds.size());
    std::vector<int> distance(worlds.size(), -1);
    std::deque<int> open;
    for (std::size_t at = 0; at < worlds.size(); ++at) {
        // Notes each move at its target, so that the search can go against its direction.
        for (const Edge& move : moves[at])
            into[std::size_t(move.to)].push_back(int(at));
        if (worlds[at].ended) {
            distance[at] = 0;
            open.push_back(int(at));
        }
    }
    while (!open.empty()) {
        const int at = open.front();
        open.pop_front();
        for (const int from : into[std::size_t(at)]) {
            // A negative distance means not reached yet. The first visit gives the smallest
            // distance, since the worlds are taken in order of their distance.
            if (distance[std::size_t(from)] < 0) {
                distance[std::size_t(from)] = distance[std::size_t(at)] + 1;
                open.push_back(from);
            }
        }
    }
    return distance;
}

// Lists the moves from the start to the world, one per line; for the start itself the text is
// empty. They are collected from the end by cameFrom and therefore written out in reverse.
std::string Graph::PathTo(int world) const
{
    std::vector<std::string> steps;
    for (int at = world; cameFrom[std::size_t(at)] >= 0; at = cameFrom[std::size_t(at)])
        steps.push_back(cameBy[std::size_t(at)]);
    std::string path;
    for (auto step = steps.rbegin(); step != steps.rend(); ++step)
        path += *step + "\n";
    return path;
}

} // namespace DemoStory
