#pragma once

#include "velk/core/GCRefable.h"

#include <cstdint>
#include <string>

// How a game object appears to the player: its fades, the hover delay before its MouseEnter
// reaction runs, its cursors and its tooltip. Filled from the GameObject element's attributes
// (ReadGameObjectAttributes) and the level's defaults; read-only afterwards. Times in seconds.
class Visibility_Info : public Tesk::GCRefable {
public:
    // The fades start from the game settings' FadeInPeriod and FadeOutPeriod of the moment.
    Visibility_Info();

    float fade_in = 0.0f;
    float fade_out = 0.0f;
    float mouse_enter = 0.0f; // hover time before the MouseEnter reaction runs; 0: at once
    std::int32_t cursor_id = -1; // -1: none given
    bool own_cursor = false; // cursor_id named a cursor
    std::int32_t dragging_cursor_id = 2;
    bool no_items = false; // the object takes no items (a level default)
    std::string tooltip; // the text of the tooltip's string-table key
};
