#pragma once

#include "game/GAME/LocationInfo.h"

#include <list>
#include <string>
#include <vector>

// One step of the game: a location to play or a cut-scene to show.
struct GameStructureStep {
    static constexpr int kLocation = 0;
    static constexpr int kParallax = 1; // a cut-scene board

    int Kind = kLocation;
    bool ExtraPlay = false; // belongs to the extra play of the extra content
    std::string Name; // a location name or a cut-scene board name
};

// The game as a whole: its steps in play order from "GameStructure.xml", the description of every
// location they name, and the extra content of "!ce/CollectorsEdition.xml". Loading also reads the
// game settings ("Settings.xml", GameSettings). Owned by the application.
//
// Threads: loaded on a loading thread; the main thread reads it only after that thread has ended.
class GameStructure {
public:
    // Clears, reads the localized "!ce/CollectorsEdition.xml", then folder + "Settings.xml" into
    // the process-wide settings, then folder + "GameStructure.xml". A location whose "Location.xml"
    // cannot be read is logged and left out; its step stays, so that FindLocation finds no location
    // for it and the game stops there until the file is mended. Two steps of one name end the
    // reading with the engine's report and a request to quit. Missing and broken files are logged
    // with their paths; their values stay as they were. Returns the number of steps.
    int Load(const std::string& folder);

    // Empties the steps and the locations and clears the extra-content flag; the two paths stay.
    void Clear();

    // The first location of exactly that name, or null.
    const LocationInfo* FindLocation(const std::string& name) const;
    LocationInfo* FindLocation(const std::string& name);

    std::string GetStrategyGuidePath() const { return mStrategyGuidePath; }
    const std::string& GetExtraContentPath() const { return mExtraContentPath; }
    bool HasExtraContent() const { return mExtraContent; }
    const std::vector<GameStructureStep>& GetSteps() const { return mSteps; }
    // After Load: what kept "GameStructure.xml" from being read whole (missing, a syntax error, cut
    // short), with its path and line; empty when it was read to its end.
    const std::string& GetFault() const { return mFault; }
    const std::list<LocationInfo>& GetLocations() const { return mLocations; }

    // Writes the settings, the extra content, the steps and the locations with their levels to
    // the log, one message each.
    void Log() const;

private:
    void ReadExtraContent();
    void ReadSteps(const std::string& path, const std::string& folder);

    std::list<LocationInfo> mLocations; // a list: descriptions keep their place as more are added
    std::vector<GameStructureStep> mSteps;
    bool mExtraContent = false;
    std::string mStrategyGuidePath;
    std::string mExtraContentPath;
    std::string mFault;
};
