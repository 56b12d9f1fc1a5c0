#pragma once

#include "velk/framework/image/Image.h"
#include "velk/framework/widgets/Widget.h"

namespace Fw {

// The check box drawn without images: the outline colour fills the box, the inner colour all but
// its one-pixel edge, and when checked the cross colour draws a cross from corner to corner.
void DrawCheckboxBox(Graphics& g, int width, int height, const Tesk::Color& outline, const Tesk::Color& inner,
    const Tesk::Color& cross, bool checked);

class CheckboxListener {
public:
    virtual ~CheckboxListener() = default;
    virtual void CheckboxToggled(int /*id*/, bool /*checked*/) { }
};

// A check box that flips on every press. It draws one of two images, two parts of one image
// (mCheckedRect and mUncheckedRect of the unchecked image), or without images a box with a
// cross when checked. The hand cursor shows over it.
class Checkbox : public Widget {
public:
    // listener may be null.
    Checkbox(ImagePtr uncheckedImage, ImagePtr checkedImage, int id, CheckboxListener* listener);

    void Draw(Graphics& g) override;
    void MouseDown(int x, int y, int button, int clicks) override;
    // Tells the listener only when tell is set.
    virtual void SetChecked(bool checked, bool tell);
    virtual bool IsChecked() const { return mChecked; }

    CheckboxListener* mListener;
    bool mChecked = false;
    ImagePtr mUncheckedImage;
    ImagePtr mCheckedImage;
    TRect<int> mCheckedRect;
    TRect<int> mUncheckedRect;
    Tesk::Color mOutlineColor = Tesk::Color::White;
    Tesk::Color mInnerColor { 80, 80, 80, 255 };
    Tesk::Color mCheckColor { 255, 255, 0, 255 };
};

} // namespace Fw
