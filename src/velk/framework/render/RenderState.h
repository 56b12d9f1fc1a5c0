#pragma once

#include "velk/core/Color.h"
#include "velk/core/Geometry.h"
#include "velk/core/Transform2D.h"

#include <array>

namespace Velk {

// The drawing state of a renderer, copied, saved and restored as one unit.
struct DrawState {
    // Colour of vertices that carry none of their own (vertex colour 0).
    Tesk::Color color = Tesk::Color::White;
    // Blend kind in bits 0-2 (0 normal, 1 "add", 2 "addinvsrc", 3 "mul", 4 "mulinvsrc",
    // 5 "mulinvdst"), plus 8 when textures add the vertex colour instead of multiplying it.
    int drawMode = 0;
    // Linear texture filtering; nearest texel when false.
    bool smooth = true;

    bool operator==(const DrawState&) const = default;
};

// The current drawing state and two bounded stacks, one of transforms and one of clips.
//
// Transform entry i is the whole mapping from the drawing coordinates at depth i to target
// pixels. A clip entry saves the drawing state and the transform depth of the moment it was
// pushed, so that popping it restores both. Pushes past kMaxDepth are counted but not stored,
// so that the matching pops stay balanced; drawing at such depths uses the deepest stored entry.
//
// Main thread only; nothing here is locked.
class RenderState {
public:
    static constexpr int kMaxDepth = 32;

    struct ClipEntry {
        DrawState savedState;
        int savedTransformTop = -1; // -1 when the transform stack was empty
        Fw::TRect<int> rect; // as given, in the drawing coordinates of the push
        // The effective clip in target pixels; empty (right < left or bottom < top) clips all.
        float left = 0, right = 0, top = 0, bottom = 0;
    };

    // Pushes the transform that maps by t first and by the current top after.
    void PushTransform(const Transform2D& t);
    // Pops one transform, never one pushed before the innermost clip.
    void PopTransform();
    // Saves the drawing state, narrows the clip to rect (intersected with the enclosing clip) and,
    // when dx or dy is not 0, moves the origin by (dx, dy); PopClip undoes all of it. The clip is
    // the mapped top-left and bottom-right corners, not reordered; under a projective transform the
    // box around all four mapped corners.
    void PushClip(const Fw::TRect<int>& rect, int dx, int dy);
    // PushClip with the origin moved to the rectangle's corner.
    void PushClipAt(const Fw::TRect<int>& rect) { PushClip(rect, rect.mX, rect.mY); }
    // Pushes the current top moved by (dx, dy) in its own coordinates.
    void PushTranslation(float dx, float dy);
    // Restores the drawing state and transform depth saved by the matching PushClip.
    void PopClip();

    // Sets the drawing colour and returns the previous one.
    Tesk::Color ExchangeColor(const Tesk::Color& color);

    // -1 when empty; may exceed kMaxDepth - 1 while pushes are only counted.
    int GetTransformTop() const { return mTransformTop; }
    int GetClipTop() const { return mClipTop; }
    // The mapping of the current drawing coordinates: the top entry, the identity when empty.
    const Transform2D& GetTransform() const;
    // The innermost stored clip entry; null when there is none.
    const ClipEntry* GetClip() const;

    DrawState mDrawState;

protected:
    // Empties both stacks.
    void ResetStacks();

private:
    std::array<Transform2D, kMaxDepth> mTransforms;
    int mTransformTop = -1;
    std::array<ClipEntry, kMaxDepth> mClips;
    int mClipTop = -1;
};

} // namespace Velk
