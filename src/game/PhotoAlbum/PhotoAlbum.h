#pragma once

#include "velk/framework/widgets/Widget.h"

// The photo album of the in-level screen (Ruvo mode): shown while it is the board's child. For now
// an empty page.
class PhotoAlbum : public Fw::Widget {
public:
    bool IsShown() const { return mParent != nullptr; }
};
