#pragma once

#include "platform/fake/FakeClock.h"
#include "platform/fake/RecordingDevice.h"
#include "velk/framework/display/D3DInterface.h"
#include "velk/framework/display/DDInterface.h"
#include "velk/framework/image/MemoryImage.h"

#include <cstdint>
#include <functional>

// Shared set-ups of the display and device tests.
namespace TestSupport {

// The application side of a display: a logical screen and the current renderer it was given.
class TestDisplayHost final : public Fw::DisplayHost {
public:
    int GetAppWidth() const override { return width; }
    int GetAppHeight() const override { return height; }
    Fw::TPoint<int> GetCursorBox() const override { return cursorBox; }
    void SetCurrentRenderer(Velk::RenderInterface* renderer) override { current = renderer; }

    int width = 1024;
    int height = 768;
    Fw::TPoint<int> cursorBox { 64, 64 };
    Velk::RenderInterface* current = nullptr;
};

// A display whose device is a recording one, on a fake clock (pacing waits cost nothing).
// Init() makes a windowed device.
struct RecordingDisplay {
    explicit RecordingDisplay(const Plat::RecordingDevice::Config& config = {})
        : maker(config)
        , display(host)
    {
    }

    int Init(bool windowed = true) { return display.Init(nullptr, windowed); }
    Plat::RecordingDevice& Device() { return *maker.Last(); }
    Fw::D3DInterface& Renderer() { return *display.GetRenderer(); }

    Plat::FakeClock clock;
    Plat::RecordingDeviceMaker maker;
    TestDisplayHost host;
    Fw::DDInterface display;
};

// A renderer image of the size whose pixel (x, y) is pixel(x, y).
Fw::ImagePtr MakeImage(int width, int height, const std::function<std::uint32_t(int x, int y)>& pixel);
// A renderer image of one colour.
Fw::ImagePtr MakeImage(int width, int height, std::uint32_t color);

} // namespace TestSupport
