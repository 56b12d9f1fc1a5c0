#pragma once

#include "velk/_tesk/scene/SGxNode.h"
#include "velk/_tesk/scene/SGxWidget.h"
#include "velk/framework/image/Image.h"
#include "velk/framework/widgets/Widget.h"

#include <string>

class PhotoStripe;

// One photo of the album's film strip: its thumbnail in a film frame with its number under it. A
// press and a drag go on to the strip; a short left click opens the photo large, a right or middle
// release deletes it. Main thread only.
class PhotoAlbumItem : public Tesk::SGxWidget<Fw::Widget> {
public:
    // thumbnail, frame and select may be null. The thumbnail is drawn over the thumbnail size
    // (width x height), whatever its own size: one written at another size, or a photo standing
    // in for a thumbnail that does not load, fills the same place. Without one the place stays
    // empty but the item keeps it, its number and its click. The item is as large as the larger of
    // thumbnail size and frame.
    PhotoAlbumItem(PhotoStripe* strip, int number, Fw::ImagePtr thumbnail, Fw::TPoint<int> thumbSize,
        Fw::ImagePtr frame, Tesk::SGxPositionPtr select);

    int GetNumber() const { return mNumber; }
    void SetNumber(int number);
    const std::string& GetNumberText() const { return mNumberText; }
    const Fw::ImagePtr& GetThumbnail() const { return mThumbnail; }
    float GetHeldTime() const { return mHeldTime; }

    void MouseEnter() override { mHovered = true; }
    void MouseLeave() override { mHovered = false; }
    void MouseDown(int x, int y, int button, int clicks) override;
    void MouseUp(int x, int y, int button, int clicks) override;
    void OnMouseDrag(int x, int y, int dx, int dy) override;
    // Strictly inside the process-wide click rectangle (item coordinates).
    bool IsOpaqueAt(int x, int y) override;
    // units: 10 ms steps; the held time grows.
    void Advance(float units) override;
    void Draw(Graphics& g) override;

private:
    PhotoStripe* mStrip;
    int mNumber;
    std::string mNumberText;
    Fw::ImagePtr mThumbnail;
    Fw::TPoint<int> mThumbSize;
    Fw::ImagePtr mFrame;
    Tesk::SGxPositionPtr mSelect;
    float mHeldTime = 0;
    bool mHovered = false;
};
