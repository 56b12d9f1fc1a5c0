#pragma once

#include "velk/framework/render/RenderInterface.h"

namespace Fw {

class MemoryImage;

// The software renderer: draws images into a memory image instead of onto the screen, so that
// game code can compose images off screen through a Graphics made over it. It draws images only
// (quads of kind 6, and the image operations); shapes and lines draw nothing.
//
// Sources must be memory images (renderer images are); any other image, or none, draws nothing.
// Drawing is clipped to the target only: the clip stack is kept as usual but not applied, and of
// the top transform only the translation is used (so a drawing context translated to a widget's
// place draws there).
// Unscaled drawing at whole-pixel positions uses the drawing colour and drawMode 0 (normal) or 1
// (additive); other modes draw nothing there. Stretched drawing ignores colour and mode;
// sub-pixel and rotated drawing use both (every mode but 0 adds).
//
// The target must outlive the renderer. One thread at a time uses a renderer and its target.
class MemoryImageRender : public Velk::RenderInterface {
public:
    // Clears the whole target to transparent black and clips to it.
    explicit MemoryImageRender(MemoryImage& target);

    // Unsupported here: each reports a failed assertion and draws nothing.
    void DrawCursorOverlay() override;
    void FinishTarget() override;
    void Flush() override;
    void SetColorWriteMask(int unused, std::uint8_t mask) override;

    // The source rectangle (null: whole image) into destination (null: the source's size at
    // (0, 0)) moved by position and the translation: filtered stretch when the sizes differ or mirror is set
    // (the picture is not mirrored), whole-pixel blit when the position is within 0.01 of whole pixels,
    // sub-pixel blit otherwise.
    void DrawImageScaled(Fw::Image* image, const float position[2], const TRect<int>* source, bool mirror,
        const TRect<int>* destination) override;
    // Quads only (kind 6, another kind reports a failed assertion): each quad of four vertices
    // draws its texels unscaled at its first vertex moved by the translation, coloured by that
    // vertex's colour, when it lies wholly inside the target.
    void DrawPrimitives(Fw::Image* image, int kind, int vertexCount, const Velk::TriVertex* vertices,
        const std::uint16_t* indices, int indexCount) override;
    // Reports a failed assertion, then draws unscaled at the translation: scale, rotation and the
    // centred flag are not applied.
    void DrawImageTransformed(Fw::Image* image, const TRect<int>* source, bool centred) override;
    // Transformed blit with the drawing colour and mode; the pivot defaults to the rectangle's
    // centre and lands at position + pivot.
    void DrawImageRotated(Fw::Image* image, const float position[2], float angle, const TRect<int>* source,
        const float pivot[2]) override;

    MemoryImage& GetTarget() const { return mTarget; }

private:
    // DrawImageScaled at a position already in target pixels.
    void DrawAtTargetPosition(Fw::Image* image, const float position[2], const TRect<int>* source,
        bool mirror, const TRect<int>* destination);

    MemoryImage& mTarget;
};

} // namespace Fw
