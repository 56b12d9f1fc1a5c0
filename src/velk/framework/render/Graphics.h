#pragma once

#include "velk/core/Color.h"
#include "velk/core/Geometry.h"
#include "velk/core/Transform2D.h"
#include "velk/framework/render/RenderState.h"

namespace Fw {
class Font;
class Image;
} // namespace Fw

namespace Velk {
class RenderInterface;
}

// The drawing context that widgets, screens and game code draw through. It carries a colour, a
// draw mode, a font, a translation and a clip, and turns its calls into operations of a
// renderer. The root context of a frame is made over the renderer; each widget gets a child
// translated to its place. A context pushes its clip and translation onto the renderer the first
// time it draws, and pops them when it changes them or ends, so contexts that draw nothing cost
// nothing on the renderer's stacks.
//
// A context owns nothing: it must not outlive its renderer, its font or its parent, and children
// end before their parent. Main thread only.
class Graphics {
public:
    // A root context over renderer (null: the program-wide GraphicsNullRender): white, mode 0,
    // no font, clipped to the renderer's target rectangle.
    explicit Graphics(Velk::RenderInterface* renderer);
    // A child of parent: same renderer, font, colour and mode; no translation of its own; the
    // parent's clip expressed in the parent's drawing coordinates.
    Graphics(Graphics& parent);
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;
    // Pops this context's clip when pushed.
    ~Graphics();

    // Sets the translation (not added to the old one) and returns the previous one.
    Fw::TPoint<int> SetOrigin(const Fw::TPoint<int>& point);
    // Clip = the clip the context was made with, intersected with rect (all zero when empty).
    void ClipRect(const Fw::TRect<int>& rect);
    // Pushes this context's clip and translation onto the renderer, ancestors first; nothing when
    // already pushed.
    void PushClipToRender();
    void PopClipFromRender();

    Tesk::Color ExchangeColor(const Tesk::Color& color);
    const Tesk::Color& GetColor() const { return mColor; }
    void SetColor(const Tesk::Color& color) { mColor = color; }
    int GetDrawMode() const { return mDrawMode; }
    void SetDrawMode(int drawMode) { mDrawMode = drawMode; }
    Fw::Font* GetFont() const { return mFont; }
    void SetFont(Fw::Font* font) { mFont = font; }

    Velk::RenderInterface* GetRenderer() const { return mRenderer; }
    Graphics* GetParent() const { return mParent; }
    int GetChildCount() const { return mChildCount; }
    bool IsClipPushed() const { return mClipPushed; }
    // In the coordinates of the enclosing context (before this context's translation).
    const Fw::TRect<int>& GetClip() const { return mClip; }
    const Fw::TPoint<int>& GetTranslation() const { return mTranslation; }
    // The renderer's drawing state when the context was made.
    const Velk::DrawState& GetStateAtCreation() const { return mStateAtCreation; }

    // Shapes in the context's colour and mode; nothing while the colour's alpha is below 1.
    void FillRect(int x, int y, int w, int h);
    void FillRect(const Fw::TRect<int>& rect) { FillRect(rect.mX, rect.mY, rect.mWidth, rect.mHeight); }
    void DrawRect(int x, int y, int w, int h);
    void DrawLine(int x1, int y1, int x2, int y2);

    // The image's current animation cel (by the millisecond clock) at (x, y), or centred there.
    void DrawImage(Fw::Image* image, int x, int y, bool centred = false);
    // The source rectangle of the image; nothing when it reaches beyond the image.
    void DrawImagePart(Fw::Image* image, int x, int y, const Fw::TRect<int>& source, bool centred = false);
    void DrawImageF(Fw::Image* image, float x, float y, bool centred = false);
    void DrawImagePartF(
        Fw::Image* image, float x, float y, const Fw::TRect<int>& source, bool centred = false);
    // The current animation cel scaled into (x, y, w, h).
    void DrawImageStretched(Fw::Image* image, int x, int y, int w, int h);
    // The source rectangle of the image scaled into the destination rectangle (a plain draw of the
    // part when the sizes agree).
    void DrawImagePartStretched(
        Fw::Image* image, const Fw::TRect<int>& source, const Fw::TRect<int>& destination);
    // The source rectangle (null: the whole image) under transform.
    void DrawImageWithTransform(
        Fw::Image* image, const Transform2D& transform, const Fw::TRect<int>* source, bool centred = false);

private:
    // Runs op with the clip pushed and the renderer's colour and mode set to the context's; puts
    // the renderer's colour and mode back afterwards, also when op throws.
    template <class Op> void Apply(Op&& op);
    // The cel of the image's animation at the millisecond clock.
    Fw::TRect<int> CurrentCel(Fw::Image& image) const;

    Velk::DrawState mStateAtCreation;
    Fw::Font* mFont = nullptr; // not owned
    bool mClipPushed = false;
    int mChildCount = 0;
    Graphics* mParent = nullptr;
    Fw::TPoint<int> mTranslation;
    Fw::TRect<int> mClip;
    Fw::TRect<int> mInitialClip;
    Velk::RenderInterface* mRenderer; // not owned
    Tesk::Color mColor = Tesk::Color::White;
    int mDrawMode = 0;
};
