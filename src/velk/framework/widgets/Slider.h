#pragma once

#include "velk/framework/widgets/Widget.h"

namespace Fw {

class Image;

// What a slider tells its owner: the value (0..1) while it changes, and when a Slider2 drag ends.
class SliderListener {
public:
    virtual ~SliderListener() = default;
    virtual void SliderMoved(int id, float value) = 0;
    virtual void SliderReleased(int id, float value) = 0;
};

// A track with a thumb whose position is a value from 0 to 1: the thumb is dragged, a press on
// the track jumps there. Horizontal unless mHorizontal is cleared. The track image is drawn in
// three equal parts (the two ends and a middle tiled between them). While the mouse is over the
// thumb the application shows the drag cursor.
class Slider : public Widget {
public:
    // Images may be null and are not owned; id goes to the listener (may be null).
    Slider(Image* trackImage, Image* thumbImage, int id, SliderListener* listener);

    void Draw(Graphics& g) override;
    void MouseLeave() override;
    void OnMouseMove(int x, int y) override;
    void DispatchMouseDown(int x, int y, int code) override;
    void OnMouseUpAt(int x, int y) override;
    void OnMouseDrag(int x, int y, int dx, int dy) override;
    // Clamped to 0..1; the listener is not told.
    virtual void SetValue(float value);

    Image* mThumbImage;
    int mThumbWidth = 10;
    int mThumbHeight = 10;
    SliderListener* mListener;
    float mValue = 0;
    int mSliderId;
    Image* mTrackImage;
    bool mDragging = false;
    int mGrabX = 0; // where inside the thumb it was grabbed
    int mGrabY = 0;
    bool mHorizontal = true;

protected:
    // Cursor kinds of the application: 0 normal, 2 drag.
    static constexpr int kCursorNormal = 0;
    static constexpr int kCursorDrag = 2;

    void SetCursorKind(int kind);
    // The track across the slider (horizontal) or down it (vertical).
    void DrawTrack(Graphics& g, bool horizontal);

private:
    // The thumb's offset along the track.
    int ThumbOffset() const;
    bool OnThumb(int x, int y) const;
};

} // namespace Fw
