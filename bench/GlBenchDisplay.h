#pragma once

// The application's OpenGL display for a benchmark, on the offscreen video driver (Mesa's software
// OpenGL) unless SDL_VIDEODRIVER names another, without vsync. While it lives its properties are the
// application's; ready says whether the device came up, and error says why not.
#include "velk/_tesk/properties/AppProps.h"
#include "velk/framework/display/D3DInterface.h"
#include "velk/framework/display/DDInterface.h"

#include <cstdlib>
#include <memory>
#include <string>

struct GlBenchDisplay {
    explicit GlBenchDisplay(Fw::DisplayHost& host)
        : display(host)
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        props.Set("Render.VSync", false);
        SetAppProps(&props);
        ready = display.Init(nullptr, true) == Fw::ResultOk;
        if (!ready)
            error = "no OpenGL device: " + display.mErrorText;
    }
    ~GlBenchDisplay()
    {
        display.ReleaseAll();
        SetAppProps(nullptr);
    }
    GlBenchDisplay(const GlBenchDisplay&) = delete;
    GlBenchDisplay& operator=(const GlBenchDisplay&) = delete;

    Fw::D3DInterface& Renderer() { return *display.GetRenderer(); }
    // Waits until the last frame is drawn: the driver draws on its own threads, and reading a pixel
    // of the back buffer waits for them.
    void WaitForFrame()
    {
        std::shared_ptr<Plat::Surface> backBuffer;
        Renderer().GetDevice()->GetBackBuffer(0, backBuffer);
        const Plat::DeviceRect pixel { 0, 0, 1, 1 };
        Plat::LockedRect locked;
        if (!Plat::DeviceFailed(backBuffer->LockRect(locked, &pixel, Plat::LockReadOnly)))
            backBuffer->UnlockRect();
    }

    Velk::AppProps props;
    Fw::DDInterface display;
    bool ready = false;
    std::string error;
};
