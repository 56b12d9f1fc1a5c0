#pragma once

#include "velk/framework/render/RenderInterface.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace TestSupport {

// A renderer that draws nothing and records every DrawPrimitives call with the state it was made
// in, so that drawing code can be checked without pixels. Frame hooks are counted.
class RecordingRender : public Velk::RenderInterface {
public:
    struct Clip {
        float left = 0, right = 0, top = 0, bottom = 0;
        bool operator==(const Clip&) const = default;
    };

    struct Call {
        Fw::Image* image = nullptr;
        int kind = 0;
        std::vector<Velk::TriVertex> vertices;
        std::vector<std::uint16_t> indices;
        Velk::DrawState state;
        Transform2D transform; // the top transform: drawing coordinates to target pixels
        int transformTop = -1;
        int clipTop = -1;
        std::optional<Clip> clip; // the innermost clip in target pixels, none outside every clip

        // Vertex i's position in target pixels.
        Transform2D::Point Target(std::size_t i) const;
        // Vertex i's colour as the renderer would use it: the state colour for colour 0.
        std::uint32_t Color(std::size_t i) const;
    };

    // Optionally a target rectangle, as a device renderer sets it for a frame.
    explicit RecordingRender(const Fw::TRect<int>& targetRect = { 0, 0, -1, -1 });

    void DrawCursorOverlay() override { ++cursorOverlays; }
    void FinishTarget() override { ++finishedTargets; }
    void Flush() override { ++flushes; }
    void DrawPrimitives(Fw::Image* image, int kind, int vertexCount, const Velk::TriVertex* vertices,
        const std::uint16_t* indices, int indexCount) override;
    void SetColorWriteMask(int, std::uint8_t mask) override { colorWriteMasks.push_back(mask); }

    std::vector<Call> calls;
    int cursorOverlays = 0;
    int finishedTargets = 0;
    int flushes = 0;
    std::vector<std::uint8_t> colorWriteMasks;
};

} // namespace TestSupport
