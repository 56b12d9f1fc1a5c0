/*
 * Turns each draw call into a record that a test can inspect after drawing ends: the geometry is
 * copied, along with the draw state, transform and clip in force at that moment. Target and Color
 * then work from the record alone, not from the renderer's later state.
 */
#include "support/RecordingRender.h"

namespace TestSupport {

RecordingRender::RecordingRender(const Fw::TRect<int>& targetRect)
{
    SetTargetRect(targetRect);
}

void RecordingRender::DrawPrimitives(Fw::Image* image, int kind, int vertexCount,
    const Velk::TriVertex* vertices, const std::uint16_t* indices, int indexCount)
{
    Call call;
    // Only the pointer is kept, so the image must still exist when a test looks into it.
    call.image = image;
    call.kind = kind;
    if (vertices && vertexCount > 0)
        call.vertices.assign(vertices, vertices + vertexCount);
    if (indices && indexCount > 0)
        call.indices.assign(indices, indices + indexCount);
    call.state = mDrawState;
    call.transform = GetTransform();
    call.transformTop = GetTransformTop();
    call.clipTop = GetClipTop();
    if (const ClipEntry* clip = GetClip())
        call.clip = Clip { clip->left, clip->right, clip->top, clip->bottom };
    calls.push_back(std::move(call));
}

Transform2D::Point RecordingRender::Call::Target(std::size_t i) const
{
    Transform2D::Point p { vertices.at(i).x, vertices.at(i).y };
    transform.TransformPoint(p.x, p.y);
    return p;
}

std::uint32_t RecordingRender::Call::Color(std::size_t i) const
{
    const std::uint32_t color = vertices.at(i).color;
    return color != 0 ? color : Velk::PackColor(state.color);
}

} // namespace TestSupport
