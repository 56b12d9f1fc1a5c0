#pragma once

#include "velk/framework/widgets/Slider.h"

namespace Fw {

// The horizontal slider of the volume settings: the thumb travels between a left and a right
// margin, moves only when dragged (a press on the track does nothing) and, when the drag ends,
// the listener hears SliderMoved and then SliderReleased with the same value.
class Slider2 : public Slider {
public:
    Slider2(Image* trackImage, Image* thumbImage, int id, int leftMargin, int rightMargin,
        SliderListener* listener);

    void Draw(Graphics& g) override;
    // Keeps the value: the thumb moves with the new size.
    void SetBounds(int x, int y, int w, int h) override;
    void OnMouseMove(int x, int y) override;
    void DispatchMouseDown(int x, int y, int code) override;
    void OnMouseUpAt(int x, int y) override;
    void OnMouseDrag(int x, int y, int dx, int dy) override;
    // Clamped to 0..1 and the thumb moved there; the listener is not told.
    void SetValue(float value) override;
    // Not clamped; the listener hears the new value when it differs from the old one.
    virtual void SetValueNotify(float value);

    // Takes the thumb's size from the image (when there is one).
    void SetThumbImage(Image* image);
    void SetDrawFrame(bool on) { mDrawFrame = on; }

    int mThumbPos = 0; // thumb offset in pixels from the left margin
    int mGrabOffset = 0;
    int mThumb2Width = 10;
    int mThumb2Height = 25;
    int mLeftMargin;
    int mRightMargin;
    bool mDrawFrame = true; // a black frame when there is no track image

private:
    // The thumb's travel in pixels.
    int Range() const;
    int ThumbLeft() const { return mLeftMargin + mThumbPos; }
    bool OnThumb(int x) const { return x >= ThumbLeft() && x < ThumbLeft() + mThumb2Width; }
};

} // namespace Fw
