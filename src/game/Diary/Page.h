#pragma once

#include "velk/_tesk/scene/SGxNode.h"
#include "velk/core/GCRefable.h"
#include "velk/framework/image/Image.h"

#include <boost/intrusive_ptr.hpp>
#include <string>
#include <vector>

namespace Velk {
class RenderInterface;
}

// A hot spot of a diary page: a rectangle (top-left form, in the page widget's coordinates) that
// opens a picture when clicked.
struct PageObj {
    bool hover = false;
    std::string id;
    std::string image; // as written in the diary file, relative to the diary folder
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    // Left and top edges inside, right and bottom edges outside.
    bool Contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// One page of the diary: its content scene (texts localized through "STR_DIARY"), its hot spots,
// and where the book places it. The diary and the sheets that show it hold it counted.
class Page : public Tesk::GCRefable {
public:
    // Loads the scene file scenePath (null scene when it cannot be read).
    Page(const std::string& name, const std::string& scenePath);

    // Where the page lies in the pages area, how far its content is shifted sideways, and the open
    // book's picture it is cut from (shared).
    void Place(const Fw::TRect<int>& rect, int contentOffset, Fw::Image* background);
    // Draws the page in its own coordinates: the background's part under it (all four channels),
    // then the scene (colour only, so the background's alpha stays), clipped to the page.
    void Draw(Velk::RenderInterface& renderer);

    const std::string& GetName() const { return mName; }
    Tesk::SGxNode* GetScene() const { return mScene.get(); }
    const Fw::TRect<int>& GetPlacement() const { return mPlacement; }
    int GetContentOffset() const { return mContentOffset; }

    std::vector<PageObj> mObjects;

private:
    std::string mName;
    Tesk::SGxNodePtr mScene;
    Fw::TRect<int> mPlacement;
    int mContentOffset = 0;
    Fw::ImagePtr mBackground;
};

using PagePtr = boost::intrusive_ptr<Page>;
