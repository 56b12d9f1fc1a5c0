#pragma once

#include "velk/core/Color.h"
#include "velk/core/Geometry.h"
#include "velk/framework/render/RenderState.h"

#include <cstdint>

namespace Plat {
class Window;
}

namespace Fw {
class Image;
class ImageRendererData;
class MemoryImage;
} // namespace Fw

namespace Velk {

// One vertex of every drawing operation. x and y are drawing coordinates of the current
// transform; u and v are texel positions in pixels of the source image (not normalised).
// color is 0xAARRGGBB; 0 stands for the drawing state's colour (so transparent black cannot be
// given per vertex), any other value is used as it is. rhw is 1 / w of a projective transform
// once the vertex is transformed (1 otherwise): texture coordinates and colours are interpolated
// in perspective between vertices of different rhw.
struct TriVertex {
    float x = 0;
    float y = 0;
    float u = 0;
    float v = 0;
    std::uint32_t color = 0;
    float rhw = 1;
};

// The kind argument of DrawPrimitives.
enum PrimitiveKind : int {
    PrimLineList = 1, // vertex pairs, one line each
    PrimLineStrip = 2, // each vertex joined to the next
    PrimIndexedTriangleStrip = 4, // one strip through 16-bit indices, drawn without clipping
    PrimTriangleFan = 5, // one convex polygon around the first vertex
    PrimQuadList = 6, // groups of four vertices, each a convex quadrilateral in fan order
};

// The colour packed as 0xAARRGGBB, each channel clamped to 0..255.
std::uint32_t PackColor(const Tesk::Color& color);

// The renderer through which every frame, off-screen image and text is drawn. A frame is
// BeginFrame, any mix of pushes, drawing operations and pops, then EndFrame, which empties both
// stacks. Every drawing operation of the base class ends in DrawPrimitives.
//
// Main thread only.
class RenderInterface : public RenderState {
public:
    RenderInterface() = default;
    RenderInterface(const RenderInterface&) = delete;
    RenderInterface& operator=(const RenderInterface&) = delete;
    virtual ~RenderInterface() = default;

    // Opens the device on the window; 0 on success, else an error code. The base has no device
    // and answers 1.
    virtual int Init(Plat::Window* window, bool windowed);
    virtual void ReleaseDevice() { }
    // Frees the textures the renderer keeps for one image.
    virtual void ReleaseImageTextures(Fw::ImageRendererData*) { }
    // Copies the renderer's picture of the image back into its pixels.
    virtual bool ReadBackImage(Fw::MemoryImage&) { return false; }
    // Opens a frame on target (null: the screen) cleared to clearColor (0xAARRGGBB). The base
    // part, which every renderer's frame start ends with, resets the drawing state to white,
    // mode 0, smooth.
    virtual bool BeginFrame(Fw::Image* target, std::uint32_t clearColor);
    virtual void DrawCursorOverlay() = 0;
    virtual void FinishTarget() = 0;
    virtual void Flush() = 0;
    // Closes an open frame (cursor overlay, then FinishTarget) and empties both stacks; nothing
    // outside a frame.
    virtual void EndFrame();
    // Four vertices in fan order for the source rectangle placed at position (its top-left, or
    // its centre when centred), coloured with the drawing state's colour.
    virtual void BuildQuadVertices(
        const Fw::TRect<int>& source, TriVertex out[4], bool centred, const float position[2]);
    // The source rectangle of the image, unscaled, with its top-left at (x, y).
    virtual void BlitImage(Fw::Image* image, int x, int y, const Fw::TRect<int>& source);
    // The source rectangle (null: the whole image) turned by angle radians, clockwise on the
    // screen, about pivot (null: the rectangle's centre; in pixels of the rectangle). The pivot
    // lands at position + pivot, so at angle 0 the rectangle's top-left is at position.
    virtual void DrawImageRotated(Fw::Image* image, const float position[2], float angle,
        const Fw::TRect<int>* source, const float pivot[2]);
    // The source rectangle (null: the whole image) scaled into destination (null: the source's
    // size at (0, 0)) moved by position. The mirror flag has no caller and is not applied.
    virtual void DrawImageScaled(Fw::Image* image, const float position[2], const Fw::TRect<int>* source,
        bool mirror, const Fw::TRect<int>* destination);
    // image null: untextured. indices only for PrimIndexedTriangleStrip.
    virtual void DrawPrimitives(Fw::Image* image, int kind, int vertexCount, const TriVertex* vertices,
        const std::uint16_t* indices, int indexCount)
        = 0;
    // The source rectangle (null: the whole image) with its top-left, or its centre, at the origin
    // of the current transform.
    virtual void DrawImageTransformed(Fw::Image* image, const Fw::TRect<int>* source, bool centred);
    // mask: bit 0 red, bit 1 green, bit 2 blue, bit 3 alpha. The first argument is not read.
    virtual void SetColorWriteMask(int unused, std::uint8_t mask) = 0;
    // With skip, a frame of the screen that repeats the frame shown is neither drawn nor presented
    // again. A frame found to differ only at its end is then not shown, and TakeRedraw answers true
    // once: the caller draws the frame again. Renderers without a screen ignore it.
    virtual void SkipRepeatedFrames(bool) { }
    virtual bool TakeRedraw() { return false; }

    bool IsInFrame() const { return mInFrame; }
    Fw::Image* GetRenderTarget() const { return mRenderTarget; }
    // (0, 0, -1, -1) until a renderer sets it; Graphics takes it as its first clip.
    const Fw::TRect<int>& GetTargetRect() const { return mTargetRect; }

protected:
    void SetTargetRect(const Fw::TRect<int>& rect) { mTargetRect = rect; }
    // Leaves the frame and empties both stacks, without the cursor overlay or FinishTarget.
    void CloseFrame();

private:
    bool mInFrame = false;
    Fw::Image* mRenderTarget = nullptr; // not owned
    Fw::TRect<int> mTargetRect { 0, 0, -1, -1 };
};

} // namespace Velk
