#pragma once

#include "velk/framework/font/Font.h"
#include "velk/framework/image/Image.h"
#include "velk/framework/widgets/ButtonListener.h"
#include "velk/framework/widgets/Widget.h"

#include <string>

namespace Fw {

// The framework's push button. It draws from state images (normal, over, down, disabled and an
// overlay shown while hovered or pressed; the over image fades in and out over ticks at the fade
// speeds) or, with neither a normal nor a down image, as a bevelled box from its colour table:
//   0 multiplier of every colour the button sets, 1 caption, 2 caption hovered (and pressed),
//   3 caption disabled, 4 dark bevel edge, 5 light bevel edge, 6 inner shadow, 7 face,
//   8 face hovered.
// A press tells the listener at once; the click (ButtonDepress) comes only when the button is
// released with the mouse still over it while the application window has the focus.
class ButtonWidget : public Widget {
public:
    // Entries of the colour table.
    enum ColorIndex : int {
        ColorBase = 0,
        ColorCaption = 1,
        ColorCaptionHover = 2,
        ColorCaptionDisabled = 3,
        ColorDarkEdge = 4,
        ColorLightEdge = 5,
        ColorShadow = 6,
        ColorFace = 7,
        ColorFaceHover = 8,
    };

    // listener may be null: the shared default listener then hears nothing.
    ButtonWidget(int id, ButtonListener* listener);

    void Tick() override;
    void Draw(Graphics& g) override;
    bool SetDisabled(bool disabled) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void OnMouseMove(int x, int y) override;
    void MouseDown(int x, int y, int button, int clicks) override;
    void MouseUp(int x, int y, int button, int clicks) override;

    // rect of image (the whole image when rect has no width) scaled into (x, y, mWidth, mHeight).
    virtual void DrawButtonImage(Graphics& g, Image* image, const TRect<int>& rect, int x, int y);
    virtual void SetFont(Font* font);
    // Pressed, hovered and enabled.
    virtual bool IsShownPressed() const;

    // A state image is there when it is set or its source rectangle has a width.
    static bool HasButtonImage(const ImagePtr& image, const TRect<int>& rect);

    std::string mLabel;
    int mLabelAlign = 0; // 0 centred, 1 right-aligned, other values left-aligned
    FontPtr mFont; // none: the drawing context's font, for a label that is not empty
    ImagePtr mNormalImage;
    ImagePtr mOverImage;
    ImagePtr mDownImage;
    ImagePtr mDisabledImage;
    ImagePtr mOverlayImage;
    TRect<int> mNormalRect;
    TRect<int> mOverRect;
    TRect<int> mDownRect;
    TRect<int> mDisabledRect;
    TRect<int> mOverlayRect;
    bool mInverted = false; // swaps the pressed and released looks
    bool mNoDraw = false;
    bool mNoFrame = false; // the bevel style draws only the caption
    ButtonListener* mListener;
    float mOverAlpha = 0; // opacity of the over image, 0..1
    float mFadeOutSpeed = 0; // per tick once the mouse has left
    float mFadeInSpeed = 0; // per tick while hovered
    Tesk::Color mDisabledColor { 0, 0, 0, 0 }; // tint of the disabled look when its alpha is above 0
    Tesk::Color mHoverColor { 0, 0, 0, 0 }; // tint of the over look when its alpha is above 0

private:
    void DrawImageStyle(Graphics& g, bool pressedLook, const Tesk::Color& base);
    void DrawBevelStyle(Graphics& g, bool pressedLook, const Tesk::Color& base);
};

} // namespace Fw
