/*
 * Walks a level's gameobjects.xml once and sorts each start element, by the path of its enclosing
 * elements, into the settings or into a game object. Load drives the walk and keeps what spans
 * elements: the current object, photo and fish. The helpers read single elements such as the root,
 * a container or a photo, while nested actions go to the reaction opened last. An object gets its
 * defaults only when the next GameObject starts or the walk ends, because its nested elements must
 * be read first. Names are qualified with the level name as they are stored.
 */
#include "game/GAME/BoardSettings.h"

#include "game/App/GameCursors.h"
#include "game/App/GameErrors.h"
#include "game/GAME/LocationInfo.h"
#include "game/Misc/GameHelpers.h"
#include "game/Misc/NumberAttributes.h"
#include "game/Misc/XmlFileFault.h"
#include "game/Profile/ProfileManager.h"
#include "game/Profile/ProfileRecord.h"
#include "game/Profile/ProfileServices.h"
#include "velk/_tesk/vfs/PakInterface.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/PathUtils.h"
#include "velk/framework/resources/XmlParser.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

// A rect attribute "centre x, centre y, width, height" in top-left form.
void ReadCentreRect(const std::string& text, int& x, int& y, int& w, int& h)
{
    // The caller's w and h go in as the default size, so they must be set before the call.
    // "100,80,50,31" gives x = 100 - 25 = 75 and y = 80 - 15 = 65; the halves are whole-number
    // divisions, so an odd size loses its half pixel.
    int rect[4] = { 0, 0, w, h };
    ParseIntList(text, rect, 4);
    x = rect[0] - rect[2] / 2;
    y = rect[1] - rect[3] / 2;
    w = rect[2];
    h = rect[3];
}

bool StartsWith(const std::string& text, const char* prefix)
{
    // Searching backwards from position 0 can match only at the start, so the rest of the text is
    // not scanned.
    return text.rfind(prefix, 0) == 0;
}

// The file can be opened through the file layer (archives, then the folders).
bool FileOpens(const std::string& path)
{
    PakFile* file = PakFOpen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    PakFClose(file);
    return true;
}

} // namespace

// Builds the answer to a wrongly applied item for objects that define none of their own. Load
// calls it once, and FinishGameObject hands the same instance to each object that needs it, so a
// change to it would show in them all.
AppliedObjPtr BoardSettings::BuildWrongReaction() const
{
    AppliedObjPtr reaction(new AppliedObj);
    reaction->mRandomPick = true;
    // Tries ObjWrong_01.xml, ObjWrong_02.xml and so on, and stops at the first that does not open.
    // The numbers must run without a gap: with 01, 02 and 04 present, only two dialogs are added.
    // With none, the reaction has just its sound.
    for (int i = 1;; ++i) {
        char path[40];
        std::snprintf(path, sizeof path, "./Dialogs/ObjWrong_%02d.xml", i);
        if (!FileOpens(path)) {
            break;
        }
        reaction->mDialogs.emplace_back(path, 0.0f, false, false);
    }
    ObjectSoundInfo sound("Objects/default_apply_wrong");
    sound.PickRandomValues(true);
    reaction->mSounds.push_back(sound);
    return reaction;
}

GameObjectProperties* BoardSettings::FindLevelReaction(const std::string& section)
{
    // Maps a section name to the member that holds its reaction. Only the exact name matches, so
    // an element nested deeper inside such a section is not found here. A new level reaction needs
    // a row in this table as well as its field.
    static const std::pair<const char*, GameObjectProperties BoardSettings::*> kReactions[] = {
        { "SkipPoint", &BoardSettings::SkipPoint },
        { "OrbOn", &BoardSettings::OrbOn },
        { "OrbOff", &BoardSettings::OrbOff },
        { "MouseEnter", &BoardSettings::MouseEnter },
        { "MouseLeave", &BoardSettings::MouseLeave },
        { "Enter", &BoardSettings::Enter },
        { "Leave", &BoardSettings::Leave },
        { "JigsawPuzzleDone", &BoardSettings::JigsawPuzzleDone },
        { "TutorialOn", &BoardSettings::TutorialOn },
        { "TutorialOff", &BoardSettings::TutorialOff },
        { "CancelVisualMode", &BoardSettings::CancelVisualMode },
    };
    for (const auto& [name, member] : kReactions) {
        if (section == name) {
            return &(this->*member);
        }
    }
    // Null lets the chain of tests in Load go on to the next kind of element.
    return nullptr;
}

bool BoardSettings::Load(const LocationInfo& location, GameObjectList& objects)
{
    Fw::XMLParser parser;
    const bool opened = parser.OpenFile(directory + "gameobjects.xml");
    // The location lists the level, so its file must be there and hold it: without it the level
    // cannot be entered, and what the player did there stays in the saved game.
    const std::string unplayable = "the level \"" + (title.empty() ? levelName : title)
        + "\" cannot be entered until the file is mended; what the player did there is kept for it";
    const std::string file = directory + "gameobjects.xml";
    // The missing-file message is the last resort: it is given only when the file was not refused
    // for its size and no damage report was made for it.
    if (!opened && !VFS::WasRefusedForSize(file)
        && !VFS::ReportDamagedFile(file, '"' + ShownPath(file) + "\": ", ": " + unplayable))
        GameErrors::ReportError('"' + ShownPath(file) + "\": the file is missing: " + unplayable, false);
    bool sawElement = false;
    if (opened) {
        // Stays null without a profile manager; CreateGameObject is handed it either way.
        const LevelRecord* record = nullptr;
        if (GetProfileManager() != nullptr) {
            record = &GetCurrentProfileForWrite().Progress.GetLevelRecord(locationName, levelName);
        }
        AppliedObjPtr wrongReaction = BuildWrongReaction();
        // The level's own reactions belong to the level name qualified with itself.
        std::string levelScope = levelName;
        QualifyName(levelScope, levelName);
        // The object whose nested elements are being read. It is null before the first GameObject
        // and after one that was not created, and the nested elements of the latter are then
        // passed over.
        GameObject* current = nullptr;
        std::string currentPhoto;
        AquariumSettings::FishDef* currentFish = nullptr;
        bool wrongType = false;
        Fw::XMLElement element;
        while (parser.NextElement(element)) {
            // End tags are skipped too, so nothing is closed explicitly: where an element belongs
            // follows from its section and from the entry opened last.
            if (element.mType != Fw::XMLElement::TYPE_START) {
                continue;
            }
            sawElement = true;
            // The path names the enclosing elements, not the element itself: a Photo element has
            // the section "Photos", and an action inside it has "Photos/Photo".
            const std::string section = element.mSection.GetPath();
            const std::string& name = element.mValue;
            if (section.empty() && name == "GameObjects") {
                ReadRoot(element);
            } else if (StartsWith(section, "Level_Board/Aquarium")
                && ReadAquariumElement(element, section, currentFish)) {
            } else if (section == "Photos" && name == "Photo") {
                // Empty when the element added no entry, which makes the branch below drop the
                // actions nested in it.
                currentPhoto = ReadPhoto(element);
            } else if (section == "Photos/Photo") {
                // The enclosing Photo, whatever the order of the photos in the file.
                if (!currentPhoto.empty()) {
                    photos[currentPhoto].reaction.ReadAction(element, levelScope, levelName, directory);
                }
            } else if (section == "Hint" && name == "HiddensObject") {
                std::string hidden = element.GetAttribute("name");
                if (hidden.empty()) {
                    GameErrors::ReportError(levelName + ": Hint-> HiddensObject -> 'name' is empty", false);
                }
                QualifyName(hidden, levelName);
                // A set, so naming the same object twice counts once.
                hiddenObjects.insert(hidden);
            } else if (GameObjectProperties* reaction = FindLevelReaction(section)) {
                // Comparing addresses tells which reaction was found. Once set, the flag stays
                // set, whatever sections follow.
                skipPointGiven = skipPointGiven || reaction == &SkipPoint;
                reaction->ReadAction(element, levelScope, levelName, directory);
            } else if (section.empty() && name == "JigsawPuzzleMode") {
                ReadJigsawMode(element);
            } else if (section == "GameObjects" && name == "DialogPoint") {
                dialogPoints.emplace_back();
                dialogPoints.back().text_id = element.GetAttribute("text_id");
            } else if (section == "GameObjects/DialogPoint") {
                // Actions go to the point opened last; those met before any DialogPoint are
                // dropped.
                if (!dialogPoints.empty()) {
                    dialogPoints.back().ReadAction(element, levelScope, levelName, directory);
                }
            } else if (section == "GameObjects") {
                if (name == "GameObject") {
                    // Creating the next object appends to the list while current still points at
                    // the previous one. That is fine because the list holds pointers, so its
                    // growth does not move the objects.
                    const bool created = CreateGameObject(element, objects, record, wrongType);
                    if (wrongType) {
                        // The level cannot be built without the object: the game ends, and what
                        // follows is not read.
                        GameErrors::ReportError(ShownPath(parser.GetFileName()) + " (line "
                                + std::to_string(parser.GetCurrentLineNum()) + "): GameObject \""
                                + element.GetAttribute("name") + "\" has the unknown type \""
                                + element.GetAttribute("type") + "\": the game cannot go on",
                            true);
                        // Leaves the reading loop, not just this branch. The steps after the loop
                        // still run, so the previous object gets its defaults and the objects made
                        // so far get their end-of-loading call.
                        break;
                    }
                    // Must come before current is replaced: the previous object has now had its
                    // last nested element, and only here do its remaining gaps get defaults.
                    FinishGameObject(current, wrongReaction);
                    current = created ? objects.back().get() : nullptr;
                } else if (name == "Anima") {
                    // The reference stays usable while the entry is filled in; the name and parent
                    // are qualified only after the attributes have been read into it.
                    AnimaInfo& anima = animas.emplace_back();
                    anima.ReadAttributes(
                        element, directory, { parser.GetFileName(), parser.GetCurrentLineNum(), "Anima" });
                    QualifyName(anima.name, levelName);
                    QualifyName(anima.parent, levelName);
                } else if (name == "PSystem") {
                    PSystemInfo& system = particleSystems.emplace_back();
                    ReadPSystemAttributes(element, system);
                    QualifyName(system.name, levelName);
                    QualifyName(system.parent, levelName);
                } else if (name == "SGxObject") {
                    SGxObjectInfo& object = sceneObjects.emplace_back();
                    object.ReadAttributes(element);
                    QualifyName(object.name, levelName);
                    QualifyName(object.parent, levelName);
                } else if (name == "Aquarium") {
                    ReadAquarium(element);
                    // ReadAquarium has just replaced the whole fish table, so a pointer kept from
                    // the old one would dangle.
                    currentFish = nullptr;
                } else if (name == "Container") {
                    ReadContainer(element);
                } else if (name == "Anima.Container") {
                    animaContainers.emplace_back(element);
                }
            } else if (section == "GameObjects/Container" && name == "Object") {
                if (!containers.empty()) {
                    // Stored as written, unlike the container's own name, which is qualified.
                    containers.back().objectNames.push_back(element.GetAttribute("name"));
                }
            } else if (section == "GameObjects/Container/Close" || section == "GameObjects/Container/Open") {
                if (!containers.empty()) {
                    ContainerInfo& container = containers.back();
                    GameObjectProperties& reaction
                        = section.back() == 'e' ? container.closeReaction : container.openReaction;
                    // Without a current object the actions take the level's own scope.
                    const std::string& owner = current != nullptr ? current->GetName() : levelScope;
                    reaction.ReadAction(element, owner, levelName, directory);
                }
            } else if (current != nullptr) {
                // The answer is ignored, so an element that belongs to nothing is passed over here
                // without a report.
                ReadGameObjectElement(element, section, location, *current);
            }
        }
        // After an unknown type the reading stopped on purpose and was already reported, so the
        // parser's state is not described as a fault of the file.
        const std::string fault = wrongType ? std::string() : DescribeXmlFileFault(parser, sawElement);
        if (!fault.empty()) {
            // The text about the level being closed is added only when no element was read. With
            // at least one element the level is still offered, and the fault is reported alone.
            GameErrors::ReportError(sawElement ? fault : fault + ": " + unplayable, false);
        }
        // The last object has no successor to trigger its defaults, so it gets them here.
        FinishGameObject(current, wrongReaction);
    }
    // Runs only now because an object may need others that stand later in the file. The size is
    // read again on each round, so objects appended during a call would get theirs too.
    for (std::size_t i = 0; i < objects.size(); ++i) {
        objects[i]->OnEndLoading(objects);
    }
    // True as soon as one start element was met, even if the file turned out faulty further on.
    return sawElement;
}

void BoardSettings::ReadRoot(const Fw::XMLElement& element)
{
    // The full screen is the default, and w and h must hold it before ReadCentreRect takes them as
    // the default size.
    x = 0;
    y = 0;
    w = kScreenWidth;
    h = kScreenHeight;
    // Lists with an item that is no number or lies far out of range are reported and keep the defaults.
    constexpr DecimalRange kFar { -1.0e6f, 1.0e6f };
    const AttributePlace place { directory + "gameobjects.xml", 0, element.mValue };
    // An absent attribute answers false without a report; one that is present but wrong is
    // reported by the check. In both cases the caller skips the parsing and the field keeps its
    // value.
    const auto fits = [&](const char* name, int count, bool whole) {
        const std::string& text = element.GetAttribute(name);
        return !text.empty()
            && CheckListNumbers(place, name, text, count, kFar, whole, "the default is kept");
    };
    const std::string& pos = element.GetAttribute("pos");
    if (fits("pos", 2, false)) {
        // Starts from the current values, so an item the parser does not fill in leaves its
        // coordinate alone.
        float values[2] = { posX, posY };
        ParseFloatList(pos, values, 2);
        posX = values[0];
        posY = values[1];
    }
    const std::string& rect = element.GetAttribute("rect");
    if (fits("rect", 4, true)) {
        ReadCentreRect(rect, x, y, w, h);
    }
    const std::string& depth = element.GetAttribute("z");
    if (!depth.empty()) {
        z = StringToIntDefault(depth, z);
    }
    // Only the exact text "true" switches the flag on; an absent attribute or any other spelling
    // reads as false.
    hide_task_list_progress = element.GetAttribute("hide_task_list_progress") == "true";
    cursor_id = GetCursorIdByName(element.GetAttribute("cursor_id"));
    if (fits("skip_puzzle_fill_up_time", 2, false))
        ParseFloatList(element.GetAttribute("skip_puzzle_fill_up_time"), skip_puzzle_fill_up_time, 2);
    disable_apply_blinking = element.GetAttribute("disable_apply_blinking") == "true";
}

void BoardSettings::ReadJigsawMode(const Fw::XMLElement& element)
{
    const auto report = [this](const char* what) {
        GameErrors::ReportError(
            directory + "gameobjects.xml: " + levelName + ": JigsawPuzzleMode -> " + what, true);
    };
    // The fallback 0 fails the test below, so an absent delta is reported just like one written as
    // 0 or -5. The speed works the same way.
    jigsaw.delta = StringToIntDefault(element.GetAttribute("delta"), 0);
    if (jigsaw.delta < 1) {
        report("delta is wrong");
    }
    jigsaw.speed = StringToIntDefault(element.GetAttribute("speed"), 0);
    if (jigsaw.speed < 1) {
        report("speed is wrong");
    }
    jigsaw.auto_solve_obj_name = element.GetAttribute("auto_solve_obj_name");
    QualifyName(jigsaw.auto_solve_obj_name, levelName);
    // One place more than the three wanted, so that a surplus item shows up in the count:
    // "1,2,3,4" gives 4 and is reported instead of being cut to three.
    float pos[4] = {};
    const std::string& posText = element.GetAttribute("auto_solve_obj_pos");
    if (ParseFloatList(posText, pos, 4) == 3 && ListItemsAreNumbers(posText, 3)) {
        std::copy(pos, pos + 3, jigsaw.auto_solve_obj_pos);
    } else {
        report("auto_solve_obj_pos is wrong");
    }
}

std::string BoardSettings::ReadPhoto(const Fw::XMLElement& element)
{
    std::string name = element.GetAttribute("name");
    const std::string& path = element.GetAttribute("path");
    // Name and path are tested separately, so an element lacking both gets both reports before it
    // is refused.
    if (name.empty()) {
        GameErrors::ReportError(levelName + ": Photo -> 'name' is empty", false);
    }
    if (path.empty()) {
        GameErrors::ReportError(levelName + ": Photo -> 'path' is empty", false);
    }
    if (name.empty() || path.empty()) {
        return {};
    }
    // The qualified name is the key, and it is also what Load keeps to find the entry again for
    // the nested actions.
    QualifyName(name, levelName);
    // A second Photo of the same name keeps the first entry, and its actions go nowhere.
    if (!photos.emplace(name, Photo { path, {} }).second) {
        return {};
    }
    return name;
}

void BoardSettings::ReadContainer(const Fw::XMLElement& element)
{
    ContainerInfo& container = containers.emplace_back();
    container.name = element.GetAttribute("name");
    QualifyName(container.name, levelName);
    const std::string& rect = element.GetAttribute("rect");
    // The size used when the rect gives none; it has to be set before the call below. A rect of
    // "400,300,200,100" replaces it and puts the corner at 300, 250.
    container.w = 300;
    container.h = 300;
    ReadCentreRect(rect, container.x, container.y, container.w, container.h);
    const std::string& close = element.GetAttribute("close");
    if (close == "false") {
        container.close = false;
    }
}

void BoardSettings::ReadAquarium(const Fw::XMLElement& element)
{
    // Starts afresh, so a second Aquarium element discards the fish and areas of the first. The
    // directory is cleared with the rest and has to be set again.
    aquarium = AquariumSettings();
    aquarium.directory = directory;
    TryStringToFloat(element.GetAttribute("z1"), aquarium.z1);
    // Without the attribute the field of view keeps its default of 1.
    if (element.mAttributes.count("fov") != 0) {
        TryStringToFloat(element.GetAttribute("fov"), aquarium.fov);
    }
}

// Answers true for each of the four sections it knows, even when the element inside is ignored, so
// Load does not offer it to the later branches. The current fish is the caller's variable, because
// a FishDef and its Animation arrive in separate calls.
bool BoardSettings::ReadAquariumElement(
    const Fw::XMLElement& element, const std::string& section, AquariumSettings::FishDef*& current)
{
    const std::string& name = element.mValue;
    // Negative ids are raised to 0, so "-3" and "0" name the same fish. The definitions and the
    // areas both use this, which keeps their ids matching.
    const auto id = [&element] { return std::max(0, StringToIntDefault(element.GetAttribute("id"), 0)); };
    if (section == "Level_Board/Aquarium/FishDefinitions") {
        if (name == "FishDef" && element.mAttributes.count("id") != 0) {
            // Map entries do not move when others are added, so the pointer stays good for the
            // elements that follow. A repeated id reopens the existing entry.
            current = &aquarium.fishDefs[id()];
        }
        return true;
    }
    if (section == "Level_Board/Aquarium/FishDefinitions/FishDef") {
        if (name == "Animation" && current != nullptr) {
            current->path = element.GetAttribute("path");
            current->pathturn = element.GetAttribute("pathturn");
            int currentId = 0;
            // The entry does not know its own id, so it is found by address; it serves only the
            // message below.
            for (const auto& [id, def] : aquarium.fishDefs) {
                currentId = &def == current ? id : currentId;
            }
            const auto count = [this, &element, currentId](const char* attribute) {
                const std::string& text = element.GetAttribute(attribute);
                // An absent attribute gives 0 and quietly becomes 1, while a written "0" is
                // reported first. "8" gives 8.
                const int value = StringToIntDefault(text, 0);
                // An empty cel grid would show nothing of the sheet: one cel is used instead.
                if (!text.empty() && value < 1) {
                    GameErrors::ReportError(directory + "gameobjects.xml: " + levelName
                            + ": Aquarium -> FishDef " + std::to_string(currentId) + ": " + attribute + " \""
                            + text + "\" is below 1; 1 is used",
                        false);
                }
                return static_cast<float>(std::max(1, value));
            };
            current->cols = count("cols");
            current->rows = count("rows");
            current->colsturn = count("colsturn");
            current->rowsturn = count("rowsturn");
            float fps = 0.0f;
            TryStringToFloat(element.GetAttribute("fps"), fps);
            // A negative rate is raised to 0 without a report.
            current->fps = std::max(0.0f, fps);
        }
        return true;
    }
    if (section == "Level_Board/Aquarium/AreaDefinitions") {
        if (name == "AreaDef") {
            // Added at once, before its values are checked, so the Fish elements that follow have
            // their area at the back of the list.
            AquariumSettings::Area& area = aquarium.areas.emplace_back();
            int rect[4] = {};
            ParseIntList(element.GetAttribute("rect"), rect, 4);
            // The position is taken as written, not converted from a centre as in ReadCentreRect.
            // For "10,20,-5,40" the width becomes 0, the height stays 40, and the text is
            // reported.
            area.x = rect[0];
            area.y = rect[1];
            area.w = std::max(0, rect[2]);
            area.h = std::max(0, rect[3]);
            if (rect[2] < 0 || rect[3] < 0) {
                GameErrors::ReportError(directory + "gameobjects.xml: " + levelName
                        + ": Aquarium -> AreaDef rect \"" + element.GetAttribute("rect")
                        + "\" has a negative size; 0 is used",
                    false);
            }
            ParseFloatList(element.GetAttribute("z"), area.z, 2);
        }
        return true;
    }
    if (section == "Level_Board/Aquarium/AreaDefinitions/AreaDef") {
        if (name == "Fish" && element.mAttributes.count("id") != 0 && !aquarium.areas.empty()) {
            const int fishId = id();
            // Only a fish already defined is accepted, so the definitions must stand before the
            // areas in the file; an unknown id is passed over without a report.
            if (aquarium.fishDefs.count(fishId) != 0) {
                float number[2] = {};
                const std::string& text = element.GetAttribute("number");
                ParseFloatList(text, number, 2);
                // Counts an int cannot hold (and not-numbers, which would read as 0) leave the fish
                // out of the area; an absent number is no fish.
                constexpr float kBeyondInt = 2147483648.0f;
                if ((!text.empty() && !ListItemsAreNumbers(text, 2)) || number[0] >= kBeyondInt
                    || number[1] >= kBeyondInt) {
                    GameErrors::ReportError(directory + "gameobjects.xml: " + levelName
                            + ": Aquarium -> Fish " + std::to_string(fishId) + ": number \"" + text
                            + "\" is wrong",
                        false);
                } else {
                    // Negative counts become 0 and fractions are cut off: "2.9,5" gives a minimum
                    // of 2 and a maximum of 5. A second Fish of the same id in the area replaces
                    // the first.
                    aquarium.areas.back().fish[fishId] = { static_cast<int>(std::max(0.0f, number[0])),
                        static_cast<int>(std::max(0.0f, number[1])) };
                }
            }
        }
        return true;
    }
    return false;
}
