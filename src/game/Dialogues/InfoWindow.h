#pragma once

#include "velk/_tesk/scene/SGxSprite.h"
#include "velk/_tesk/scene/Vectors.h"

// A sprite that shows one text-box image, centred on its position, and tells whether a point
// lies on the box.
class InfoWindow : public Tesk::SGxSprite {
public:
    explicit InfoWindow(Fw::ImagePtr boxImage);

    // 1 when the point, rounded to whole pixels (halves to even), lies in the image's rectangle
    // centred on the sprite's position: its left and top edges in, its right and bottom edges
    // out. 0 otherwise, and always without an image.
    virtual int Contains(const TVector2<float>& point);
    bool Contains(float x, float y) { return Contains(TVector2<float>(x, y)) != 0; }
};
