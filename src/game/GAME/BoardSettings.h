#pragma once

#include "game/GAME/GameObjectState.h"
#include "game/GAME/LevelSceneInfos.h"
#include "game/GameObjects/GameObject.h"

#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

class LevelRecord;
class StringTable;
struct LocationInfo;
struct LocationLevelEntry;

// A container popup of a level (Container element).
struct ContainerInfo {
    std::vector<std::string> objectNames; // as written
    std::string name; // qualified
    int x = 0; // top-left corner and size
    int y = 0;
    int w = 0;
    int h = 0;
    bool close = true;
    GameObjectProperties closeReaction;
    GameObjectProperties openReaction;
};

// The fish and the areas they swim in, for the level's fish manager.
struct AquariumSettings {
    struct FishDef {
        std::string path;
        std::string pathturn;
        float cols = 1.0f;
        float rows = 1.0f;
        float colsturn = 1.0f;
        float rowsturn = 1.0f;
        float fps = 0.0f;
    };
    struct CountRange {
        int min = 0;
        int max = 0;
    };
    struct Area {
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
        float z[2] = { 0.0f, 0.0f };
        std::map<int, CountRange> fish; // by fish-definition id
    };

    std::map<int, FishDef> fishDefs;
    std::list<Area> areas;
    std::string directory;
    float z1 = 0.0f;
    float fov = 1.0f;
};

// A level's settings, read from the gameobjects.xml of its folder: its rectangle, its reactions,
// photos, hidden objects, containers and scene parts. Loading also creates the level's game objects
// and reads their descriptions.
//
// Threads: filled on the location-loading thread, read-only afterwards.
class BoardSettings {
public:
    struct Photo {
        std::string path;
        GameObjectProperties reaction;
    };
    struct SDialogPoint : GameObjectProperties {
        std::string text_id;
    };
    struct JigsawMode {
        int pieces = 0;
        int delta = 0;
        int speed = 0;
        std::string auto_solve_obj_name;
        float auto_solve_obj_pos[3] = { 0.0f, 0.0f, 0.0f };
    };

    // Empties the factory's registries, copies the location's and the level's data, loads
    // gameobjects.xml creating the objects into objects, then shares the links of key objects with
    // the apply objects they take. False when the file is missing or empty (both are reported):
    // the level cannot be played.
    bool Init(const LocationInfo& location, const LocationLevelEntry& level, GameObjectList& objects);

    // Reads gameobjects.xml of the directory; new objects are appended to objects. False when the
    // file is missing or holds no element, each reported with the file's name. The fields set before loading
    // (names, directory, flags, string table) must be set. Every object of the list gets its end-of-loading
    // call, opened or not.
    bool Load(const LocationInfo& location, GameObjectList& objects);

    // The aquarium part of the file; true when the element belonged to it.
    bool ReadAquariumElement(
        const Fw::XMLElement& element, const std::string& section, AquariumSettings::FishDef*& current);
    // One element inside a GameObject element; false when it belongs to nothing.
    bool ReadGameObjectElement(const Fw::XMLElement& element, const std::string& section,
        const LocationInfo& location, GameObject& object);
    // The per-kind defaults once all elements of the object are read.
    void FinishGameObject(GameObject* object, const AppliedObjPtr& wrongReaction) const;
    // Creates the object of a GameObject element into objects; false when the saved game flags it
    // deleted. For a type outside the factory's table wrongType is set and nothing is created;
    // the caller reports it with the file's line.
    bool CreateGameObject(
        const Fw::XMLElement& element, GameObjectList& objects, const LevelRecord* record, bool& wrongType);

    std::list<AnimaInfo> animas;
    std::vector<PSystemInfo> particleSystems;
    std::vector<SGxObjectInfo> sceneObjects;
    AquariumSettings aquarium;
    int x = 0; // the level's rectangle: top-left corner and size
    int y = 0;
    int w = 0;
    int h = 0;
    float posX = 0.0f;
    float posY = 0.0f;
    int z = 0;
    bool hide_task_list_progress = false;
    int cursor_id = -1;
    float skip_puzzle_fill_up_time[2] = { 0.0f, 0.0f }; // by difficulty; 0: the game setting
    bool disable_apply_blinking = false;
    std::string title;
    std::string directory; // ends in a separator
    std::vector<ContainerInfo> containers;
    std::string levelName;
    std::string locationName;
    bool popup = false;
    bool canClick = false;
    bool iSpy = false;
    std::string ambientList;
    std::map<std::string, Photo> photos; // by full name
    std::set<std::string> hiddenObjects;
    GameObjectProperties SkipPoint;
    // The file gives a SkipPoint reaction, which the level's puzzle runs once solved or skipped.
    bool skipPointGiven = false;
    GameObjectProperties MouseEnter;
    GameObjectProperties MouseLeave;
    GameObjectProperties Enter;
    GameObjectProperties Leave;
    GameObjectProperties JigsawPuzzleDone;
    GameObjectProperties CancelVisualMode;
    GameObjectProperties OrbOn;
    GameObjectProperties OrbOff;
    GameObjectProperties TutorialOn;
    GameObjectProperties TutorialOff;
    JigsawMode jigsaw;
    std::vector<SDialogPoint> dialogPoints;
    std::vector<GameAnimaInfo> animaContainers;
    const StringTable* strings = nullptr; // the location's; not owned
    int creationIndex = 0; // GameObject elements met so far

private:
    GameObjectProperties* FindLevelReaction(const std::string& section);
    void ReadRoot(const Fw::XMLElement& element);
    void ReadJigsawMode(const Fw::XMLElement& element);
    void ReadContainer(const Fw::XMLElement& element);
    void ReadAquarium(const Fw::XMLElement& element);
    // Answers the key of the new entry, or empty when the element added none.
    std::string ReadPhoto(const Fw::XMLElement& element);
    void ReadCollisionShape(const Fw::XMLElement& element, GameObject& object);
    void ApplyMouseClickCursor(const LocationInfo& location, GameObjectInfo& info) const;
    void ShareKeyLinks();
    AppliedObjPtr BuildWrongReaction() const;
};
