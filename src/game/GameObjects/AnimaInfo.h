#pragma once

#include "game/Misc/NumberAttributes.h"

#include <string>

namespace Fw {
struct XMLElement;
}

// How a board anima is drawn: its picture (a strip of cols cells, rows rows), placement, blending,
// frame rate and rotation; read from the attributes of an Anima element. What builds the board
// anima owns it. Angles are kept in radians.
struct AnimaInfo {
    enum Blend { kBlendNormal = 0, kBlendAdd = 1, kBlendMul = 3 };
    enum Mode { kModeOnce = 1, kModeLooped = 2, kModePingPong = 3 };
    enum Rotation { kRotNone = 0, kRotCycle = 1, kRotBounce = 2, kRotSin = 3 };

    // Fills the record from the element. The path is folder + "path". Numbers that do not parse
    // keep the defaults; rows and cols are at least 1; the animation mode is read only for fps > 0.
    // A list of numbers (pos, tiledist, speed, rect) with an item that is no number or far out of
    // range is reported as found at place, and keeps its default.
    void ReadAttributes(
        const Fw::XMLElement& element, const std::string& folder, const AttributePlace& place);

    bool needSaveParams = false;
    std::string name;
    std::string path;
    std::string folder;
    std::string parent;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float angle = 0.0f;
    int rows = 1;
    int cols = 1;
    float fps = 0.0f;
    float scale = 1.0f;
    float speed[2] = { 0.0f, 0.0f };
    int rect[4] = { 0, 0, 0, 0 };
    float tiledist[2] = { 0.0f, 0.0f };
    int blend = kBlendNormal;
    bool localPos = false;
    bool invisible = false;
    int animationMode = kModeOnce;
    float rotSector = 0.0f;
    float rotPhase = 0.0f;
    int rotType = kRotNone;
    float rotPeriod = 0.0f;
    float pivot[2] = { 0.0f, 0.0f };
};

// A GameAnima of an object or of a level, described by an Anima.Container element.
struct GameAnimaInfo {
    // "activate", "dont_save" and "auto_drop" count when present, whatever their value; "auto_play"
    // only for "true"; a "play_rate" that is not a number keeps 1.
    explicit GameAnimaInfo(const Fw::XMLElement& element);

    std::string id;
    std::string path;
    std::string obj;
    float play_rate = 1.0f;
    bool activate = false;
    bool auto_play = false;
    bool auto_drop = false;
    bool dont_save = false;
};
