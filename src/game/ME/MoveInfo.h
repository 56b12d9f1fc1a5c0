#pragma once

#include "game/GameObjects/AnimaInfo.h"
#include "velk/core/GCRefable.h"

#include <boost/intrusive_ptr.hpp>

#include <list>
#include <map>
#include <string>
#include <vector>

// A particle system placed in a cut-scene scene: the definition's id, where it stands and the size
// of its emitter (rect), its depth and the velocity it drifts with.
struct ScenePSystemInfo {
    // Fills the record from an element's attributes; numbers that do not parse keep their values.
    bool ReadAttributes(const std::map<std::string, std::string>& attributes);

    std::string id;
    int rect[4] = { 0, 0, 0, 0 }; // x, y: placement; w, h: the emitter's size
    float z = 0.0f;
    bool switchable = false; // kept, not used by playback
    float speed[2] = { 0.0f, 0.0f };
    float tiledist[2] = { 0.0f, 0.0f }; // kept, not used by playback
};

// What a cut-scene scene shows: its sprites, particle systems and scene files.
class MEBoardInfo {
public:
    virtual ~MEBoardInfo() = default;
    virtual void Clear();

    std::list<AnimaInfo> animas;
    std::vector<ScenePSystemInfo> psystems;
    std::vector<std::string> sceneObjects; // board folder + path of each SGxObj
    std::string folder; // empty in parts read from a board file
};

// One part of a board, in document order.
class PartInfo : public MEBoardInfo, public Tesk::GCRefable {
public:
    enum Type {
        kBorderIn = 1,
        kBorderOut = 2,
        kTransitionIn = 3,
        kTransitionOut = 4,
        kScene = 5,
        kWait = 6,
        kClear = 7,
    };

    PartInfo(int partType, int partId)
        : type(partType)
        , id(partId)
    {
    }
    // Also empties both text lists and sets the type to 0.
    void Clear() override;

    int type;
    int id; // kept with the part; playback does not use it
    std::vector<std::string> texts; // string keys of the moving captions
    float letterCoeff = 0.048f; // seconds per byte a moving caption stays
    std::string table; // kept; playback uses the cut-scene string table
    std::vector<std::string> staticTexts; // string key of the static caption
    float playTime = 0.0f; // minimum running time of a scene in seconds; 0: none
};

using PartInfoPtr = boost::intrusive_ptr<PartInfo>;

// A cut-scene board: "board.xml" of a folder "./pxs/<name>/" with its timing, music and parts.
// Faults of the file go to the log, each line naming the file.
class MoveInfo {
public:
    // Parts beyond this many are left out (reported): a board is a handful of parts, and each part
    // builds scene nodes.
    static constexpr std::size_t kMaxParts = 1000;

    virtual ~MoveInfo() = default;
    virtual void Clear();
    // Reads folder + "board.xml"; false (and an empty record) when the file cannot be opened.
    virtual bool Load(const std::string& folder);

    std::vector<PartInfoPtr> parts;
    std::string musicPath; // the track is "music/" + path + ".ogg"
    bool musicLoop = false;
    float effectTime = 1.0f; // seconds of every border and transition effect
    float timeToSkip = 10.0f; // seconds before the skip button works
    bool skipDisabled = false; // kept; playback does not consult it
};
