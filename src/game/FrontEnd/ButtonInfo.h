#pragma once

#include "game/Profile/PendingEvents.h"
#include "velk/core/Color.h"
#include "velk/core/Geometry.h"

#include <map>
#include <string>
#include <vector>

// One button of the main menu as "./mainmenu/mainmenu.xml" describes it (a "Button" element):
// its name, its text and how the text is drawn, its rectangle over the menu's scene, and the
// animation commands it runs on its scene when it is built and on each mouse event. The main menu
// owns the records; each button keeps a pointer to its own, so the player's name set through the
// button lands in the menu's record.
struct ButtonInfo {
    std::string id;
    std::string text; // a key of "STR_COMMON" until the button is built, then that key's text
    int textOri = 0; // 0 centred, 1 right-aligned, anything else left-aligned
    Fw::TRect<int> rect; // left, top, width, height
    Tesk::Color color { 0, 0, 0, 255 }; // the main text layer
    Tesk::Color color2 { 0, 0, 0, 255 }; // the second text layer, drawn under the main one
    std::string font; // font resource id of the main layer
    std::string font2; // font resource id of the second layer; empty: no second layer
    float offsetPos[2] = { 0, 0 }; // where the second layer lies from the main one
    std::vector<AnimationAction> initActions;
    std::vector<AnimationAction> mouseEnterActions;
    std::vector<AnimationAction> mouseLeaveActions;
    std::vector<AnimationAction> mouseDownActions;
    std::vector<AnimationAction> mouseUpActions;

    // Fills the record from the attributes. "rect" gives the centre x, y and the size w, h; the
    // rectangle's corner is the centre less half the size (halves truncated toward zero). Colours
    // give red, green, blue and alpha; channels they do not give keep their defaults. Returns true.
    bool Read(const std::map<std::string, std::string>& attributes);
};
