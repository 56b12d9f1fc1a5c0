#pragma once

#include "support/RecordingRender.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/widgets/Widget.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace WidgetTests {

using Log = std::vector<std::string>;

// The recorded draw calls as text, one line each:
//   "fill x y w h RRGGBBAA"     a filled rectangle
//   "rect x y w h RRGGBBAA"     an outline (line strip)
//   "line x1 y1 x2 y2 RRGGBBAA" a line
//   "<name> x y w h RRGGBBAA"   an image quad, named through names (else "image")
// in target pixels, with the drawing colour.
inline std::vector<std::string> DrawLog(
    const TestSupport::RecordingRender& render, const std::map<const Fw::Image*, std::string>& names = {})
{
    std::vector<std::string> lines;
    for (const TestSupport::RecordingRender::Call& call : render.calls) {
        float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
        for (std::size_t i = 0; i < call.vertices.size(); ++i) {
            const Transform2D::Point p = call.Target(i);
            left = std::min(left, p.x);
            top = std::min(top, p.y);
            right = std::max(right, p.x);
            bottom = std::max(bottom, p.y);
        }
        const Tesk::Color& c = call.state.color;
        char colour[16];
        std::snprintf(colour, sizeof colour, "%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
        std::string kind = "fill";
        if (call.image) {
            auto it = names.find(call.image);
            kind = it == names.end() ? "image" : it->second;
        } else if (call.kind == Velk::PrimLineStrip) {
            kind = "rect";
        } else if (call.kind == Velk::PrimLineList) {
            const Transform2D::Point a = call.Target(0);
            const Transform2D::Point b = call.Target(1);
            lines.push_back("line " + std::to_string(std::lround(a.x)) + " "
                + std::to_string(std::lround(a.y)) + " " + std::to_string(std::lround(b.x)) + " "
                + std::to_string(std::lround(b.y)) + " " + colour);
            continue;
        }
        lines.push_back(kind + " " + std::to_string(std::lround(left)) + " "
            + std::to_string(std::lround(top)) + " " + std::to_string(std::lround(right - left)) + " "
            + std::to_string(std::lround(bottom - top)) + " " + colour);
    }
    return lines;
}

// What the widget's own Draw sends to a renderer, in the widget's coordinates.
inline Log Drawn(Fw::Widget& w, const std::map<const Fw::Image*, std::string>& names = {})
{
    TestSupport::RecordingRender render({ 0, 0, 1024, 768 });
    {
        Graphics g(&render);
        w.Draw(g);
    }
    return DrawLog(render, names);
}

} // namespace WidgetTests
