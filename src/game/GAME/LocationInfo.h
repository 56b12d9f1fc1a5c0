#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

class StringTable;

// One level of a location, as its "Location.xml" names it.
struct LocationLevelEntry {
    std::string Path; // the level's folder inside the location folder, and the level's name
    std::string AmbientListId; // the id of the ambient list the level plays; empty for none
    bool Popup = false; // the level opens as a close-up over another level
    bool CanClick = false;
    bool ISpy = false; // a hidden-object level
};

// A list of music tracks that levels of a location play in turn.
struct AmbientList {
    std::string Id;
    std::vector<std::string> Tracks; // "music/<path>.ogg"
    std::int32_t Current = 0; // the track played next
};

// The description of one location from its "Location.xml": its levels in build order, its music and
// the ambient music lists its levels choose from, and its own string table. The game structure
// reads one for every location step and keeps it as long as itself.
//
// Threads: built on a loading thread; read by the main thread only after that thread has ended.
struct LocationInfo {
    explicit LocationInfo(int index);

    // Sets the name and the folder (baseFolder + name + "\" unless the name ends in a separator),
    // reads the folder's "Location.xml" and, once its "Location" element is read, the location's
    // string table. False when the file cannot be opened or holds no "Location" element. What is
    // wrong in the file is logged with its path; a syntax error or a cut ends the reading, keeping
    // what came before it, and goes to the error report and into Fault.
    bool Load(const std::string& baseFolder, const std::string& name);
    // Loads the string table from the file once: creates an empty table and fills it from the file
    // where it can be read (a missing or broken file is logged). A second call does nothing.
    void LoadStringTable(const std::string& fileName);

    // The path of the description's file, once Load has set the folder.
    std::string FilePath() const { return Directory + "Location.xml"; }

    std::int32_t Index; // the location's position among the game structure's locations
    std::string Name;
    std::string Directory;
    std::string Parallax;
    std::shared_ptr<StringTable> Strings; // null until loaded
    float AmbientStartDelay = 0.0f; // seconds; the game setting when the file gives none
    float AmbientPause = 0.0f; // seconds; the game setting when the file gives none
    std::string AmbientMusic; // "music/<amb_music>", no extension; empty for none
    std::string AwardMusic; // "music/<awardt_music>", no extension; empty for none
    std::list<AmbientList> AmbientLists;
    std::vector<LocationLevelEntry> Levels;
    // What kept the file from being read to its end (its path, the line and what is wrong); empty
    // when it was read whole. Levels then holds only those before the fault.
    std::string Fault;
};
