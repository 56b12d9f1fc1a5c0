#pragma once

#include "velk/core/Color.h"
#include "velk/core/Geometry.h"
#include "velk/framework/font/Font.h"
#include "velk/framework/image/Image.h"
#include "velk/framework/widgets/Widget.h"

#include <functional>
#include <memory>
#include <string>

namespace gui {

// A publisher's link on the main menu: a logo picture (with a hover frame), a text over its drop
// shadow, or both, which runs its click function on a left single click. Its rectangle holds the
// picture and the text block; its hit test counts the text block and the picture's opaque pixels.
class WeblinkWidget : public Fw::Widget {
public:
    // Anchor codes of the picture's point that imagePos gives.
    enum Anchor : int { AnchorLeft = 0, AnchorCentre = 1, AnchorRight = 2 };

    // imagePos: where the picture's anchor point lies on the screen; anchorX and anchorY: which
    // point of the picture that is (left/top, centre, right/bottom); textPos: the text block's
    // corner from the picture's corner, -1 centring that coordinate on the picture. The widget
    // takes the smallest rectangle holding the picture and the text block.
    WeblinkWidget(const Fw::TPoint<int>& imagePos, int anchorX, int anchorY, const Fw::TPoint<int>& textPos,
        Fw::ImagePtr image, const Fw::TRect<int>& imageRect, Fw::ImagePtr overImage,
        const Fw::TRect<int>& overRect, Fw::Font* font, const std::string& text,
        const Fw::TPoint<int>& shadowDepth);
    ~WeblinkWidget() override;

    // Copies both colours channel by channel, as they are (no check, no redraw).
    void SetColors(const Tesk::Color& textColor, const Tesk::Color& shadowColor);
    void SetCallback(std::function<void()> callback);
    bool HasCallback() const { return mCallback && *mCallback; }

    void Draw(Graphics& g) override;
    void MouseEnter() override;
    void MouseLeave() override;
    // Only a left single click runs the click function.
    void MouseUp(int x, int y, int button, int clicks) override;
    bool IsOpaqueAt(int x, int y) override;

    const Fw::TPoint<int>& GetImagePos() const { return mImagePos; }
    const Fw::TPoint<int>& GetTextPos() const { return mTextPos; }
    bool IsHovered() const { return mHoveredLink; }

    Tesk::Color mTextColor = Tesk::Color::White;
    Tesk::Color mShadowColor = Tesk::Color::Black;

private:
    int TextWidth() const;

    std::unique_ptr<std::function<void()>> mCallback;
    Fw::TRect<int> mImageRect;
    Fw::ImagePtr mImage;
    Fw::TRect<int> mOverRect;
    Fw::ImagePtr mOverImage;
    bool mHoveredLink = false;
    std::string mText;
    Fw::Font* mFont = nullptr; // the resource manager's
    Fw::TPoint<int> mTextPos; // top-left of the text block in the widget
    Fw::TPoint<int> mImagePos; // top-left of the picture in the widget
    Fw::TPoint<int> mShadowDepth;
};

} // namespace gui
