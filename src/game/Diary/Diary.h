#pragma once

#include "velk/framework/widgets/Widget.h"

class PhotoSettings;

// The player's diary of the in-level screen (Ruvo mode): shown while it is the board's child. For
// now it has no pages, asks for no cursor and saves nothing.
class Diary : public Fw::Widget {
public:
    // Built on the board's photo settings, which it will read its photo pages from.
    explicit Diary(PhotoSettings& settings);

    bool IsShown() const { return mParent != nullptr; }
    // The cursor the diary asks for while shown; -1 none.
    int GetCursor() const { return -1; }
    // Writes the pages into the current profile; for now only logged.
    void SaveState();
};
