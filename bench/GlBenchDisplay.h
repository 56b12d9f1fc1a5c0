#pragma once

// The application's OpenGL display for a benchmark, on the offscreen video driver (Mesa's software
// OpenGL) unless SDL_VIDEODRIVER names another, without vsync. While it lives its properties are the
// application's; ready says whether the device came up, and error says why not.
#include "velk/_tesk/properties/AppProps.h"
#include "velk/framework/display/D3DInterface.h"
#include "velk/framework/display/DDInterface.h"

#include <cstdlib>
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

    Velk::AppProps props;
    Fw::DDInterface display;
    bool ready = false;
    std::string error;
};
