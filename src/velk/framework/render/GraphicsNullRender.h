#pragma once

#include "velk/framework/render/RenderInterface.h"

// A renderer that draws nothing: its stacks and drawing state behave as every renderer's, and
// every drawing operation ends in a DrawPrimitives that does nothing. The one program-wide
// instance is the renderer of every Graphics made without one.
class GraphicsNullRender : public Velk::RenderInterface {
public:
    // The program-wide instance, made on first use. Main thread only, like all drawing.
    static GraphicsNullRender& Instance();

    void DrawCursorOverlay() override { }
    void FinishTarget() override { }
    void Flush() override { }
    void DrawPrimitives(Fw::Image*, int, int, const Velk::TriVertex*, const std::uint16_t*, int) override { }
    void DrawImageTransformed(Fw::Image*, const Fw::TRect<int>*, bool) override { }
    void SetColorWriteMask(int, std::uint8_t) override { }
};
