#pragma once

#include "game/GAME/GameEvents.h"
#include "support/ImageFixtures.h"
#include "support/RecordingRender.h"
#include "support/ResourceFixtures.h"
#include "support/WorkingDirectory.h"
#include "velk/core/Debug.h"

#include <png.h>

#include <cstdint>
#include <functional>
#include <string>

// The overlays' images in a temporary working folder: pictures and masks are written there as PNG
// files and found by the overlays' relative paths.
namespace OverlayFixtures {

using PixelFunction = std::function<std::uint32_t(int x, int y)>;

inline std::string PngOf(int width, int height, const PixelFunction& pixel)
{
    TestSupport::PngFixture f { width, height, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, {}, {}, {} };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t argb = pixel(x, y);
            f.rows.insert(f.rows.end(),
                { std::uint8_t(argb >> 16), std::uint8_t(argb >> 8), std::uint8_t(argb),
                    std::uint8_t(argb >> 24) });
        }
    }
    return TestSupport::WritePngBytes(f);
}

// A picture whose every pixel differs: colour from the position, alpha 1 + (x + y) % 255.
inline std::uint32_t Picture(int x, int y)
{
    return std::uint32_t(1 + (x + y) % 255) << 24 | std::uint32_t(x & 0xFF) << 16
        | std::uint32_t(y & 0xFF) << 8 | std::uint32_t((x * 7 + y * 3) & 0xFF);
}

// A mask of grey levels (the lowest byte is what counts), opaque.
inline std::uint32_t Mask(int x, int y)
{
    const std::uint32_t level = std::uint32_t((x * 16 + y * 5) & 0xFF);
    return 0xFF000000u | level << 16 | level << 8 | level;
}

// The screen rectangle a recorded quad covers.
inline Fw::TRect<int> Covered(const TestSupport::RecordingRender::Call& call)
{
    const auto a = call.Target(0);
    const auto c = call.Target(2);
    return { int(a.x), int(a.y), int(c.x - a.x), int(c.y - a.y) };
}

// One update of the in-level screen, as the overlays hear it.
inline void Step(float dt)
{
    Game_Update update { dt };
    Tesk::Generator<Game_Update>::Instance().Emit(update);
}

struct Workspace {
    Workspace() { work.files.SetExternalSearch(true); }

    void WritePicture(const std::string& relative, int width, int height, const PixelFunction& pixel)
    {
        work.Write(relative, PngOf(width, height, pixel));
    }
    // What the log holds so far (content errors are logged when no application runs).
    std::string Log() const
    {
        Debug::FlushLog();
        return work.log.Content();
    }

    TestSupport::ResourceWorkspace work { "OverlayTest" };
    TestSupport::WorkingDirectory cwd { work.Folder() };
};

} // namespace OverlayFixtures
