#pragma once

#include "velk/framework/image/Image.h"
#include "velk/framework/widgets/Widget.h"

#include <string>

// The board behind a front-end menu: one image centred on a point, lying under the menu's controls
// and taking the clicks that miss them. Without its image it draws and covers nothing. Main thread
// only.
class MenuPanel : public Fw::Widget {
public:
    // The image of that id (none when missing), centred on (x, y).
    MenuPanel(const std::string& imageId, int x, int y);

    void Draw(Graphics& g) override;

private:
    Fw::ImagePtr mImage;
};
