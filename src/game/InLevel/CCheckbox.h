#pragma once

#include "velk/framework/font/Font.h"
#include "velk/framework/image/Image.h"
#include "velk/framework/sound/SoundManager.h"
#include "velk/framework/widgets/Checkbox.h"
#include "velk/framework/widgets/Widget.h"

#include <string>

// The game's check box (options switches, the difficulty choice): one of up to six images
// (unchecked or checked, each also hovered and disabled) and a text. A press flips it, tells the
// listener and plays a sound; entering it plays another. Without the unchecked and checked images
// it draws a box with a cross. Main thread only.
class CCheckbox : public Fw::Widget {
public:
    // fontId: the text's font resource (none: the drawing context's font). Images may be none;
    // listener (not owned) may be null.
    CCheckbox(const std::string& text, const std::string& fontId, Fw::ImagePtr unchecked,
        Fw::ImagePtr checked, Fw::ImagePtr hoverUnchecked, Fw::ImagePtr hoverChecked, int id,
        Fw::CheckboxListener* listener);

    virtual int GetId() const { return mCheckboxId; }
    // The looks while disabled; without them the normal images stay.
    virtual void SetImages(Fw::ImagePtr disabledUnchecked, Fw::ImagePtr disabledChecked);
    // notify: the listener hears of it (whether the state changed or not).
    virtual void SetChecked(bool checked, bool notify);
    virtual bool IsChecked() const { return mChecked; }

    void Draw(Graphics& g) override;
    bool SetDisabled(bool disabled) override;
    void MouseEnter() override;
    void MouseLeave() override;
    // Any mouse button flips an enabled box.
    void MouseDown(int x, int y, int button, int clicks) override;
    // Opaque pixels of the current image.
    bool IsOpaqueAt(int x, int y) override;

    Tesk::Color mTextColor { 0, 0, 0, 255 };
    Tesk::Color mDisabledTextColor { 192, 192, 192, 255 };
    Fw::ImagePtr mUncheckedImage;
    Fw::ImagePtr mCheckedImage;
    Fw::ImagePtr mHoverUncheckedImage;
    Fw::ImagePtr mHoverCheckedImage;
    Fw::ImagePtr mDisabledUncheckedImage;
    Fw::ImagePtr mDisabledCheckedImage;
    Fw::Image* mCurrentImage = nullptr; // one of the six
    Fw::CheckboxListener* mListener;
    Fw::FontPtr mFont;
    std::string mText;
    int mTextX = 0; // both 0: placed at the first draw
    int mTextY = 0;
    bool mChecked = false;
    int mCheckboxId;
    Tesk::Color mFrameColor { 255, 255, 255, 255 };
    Tesk::Color mBoxColor { 80, 80, 80, 255 };
    Tesk::Color mCrossColor { 255, 255, 0, 255 };
    Fw::SoundSourcePtr mPressSound;
    Fw::SoundSourcePtr mOverSound;

private:
    // The image a pair shows for the state: the one of the state, else the other one.
    Fw::Image* Choose(const Fw::ImagePtr& checkedImage, const Fw::ImagePtr& uncheckedImage) const;
    // The disabled look while disabled (when there is one), else the normal look.
    void Update();
    // The disabled look while disabled (when there is one), else the hovered look; a box without
    // hover images keeps its normal look.
    void ShowHovered();
};
