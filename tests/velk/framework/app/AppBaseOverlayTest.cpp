/*
 * Draws single frames on a recording device and collects their vertex colours, to pin that the
 * overlay box shows only when switched on and that its outline turns from white to green in
 * developer mode.
 */
#include "support/WindowedApp.h"

#include "velk/core/DeveloperMode.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using TestSupport::FakeDesktop;

// The colours of everything drawn in one frame.
std::set<std::uint32_t> FrameColours(FakeDesktop& d)
{
    Plat::RecordingDevice& device = *d.maker.Last();
    // Draws recorded earlier would otherwise add their colours to this frame's set.
    device.draws.clear();
    d.app.DrawFrame(false);
    std::set<std::uint32_t> colours;
    for (const Plat::RecordingDevice::DrawCall& draw : device.draws)
        for (const Plat::DeviceVertex& v : draw.vertices)
            colours.insert(v.color);
    return colours;
}

TEST(AppBaseOverlayTest, BoxOnlyWhenSwitchedOn)
{
    FakeDesktop d;
    ASSERT_TRUE(d.Init());
    EXPECT_TRUE(FrameColours(d).empty()) << "mode 0 draws nothing";

    d.app.mOverlayMode = 1;
    EXPECT_EQ(FrameColours(d), (std::set<std::uint32_t> { 0xFF000000u, 0xFFFFFFFFu })) << "white outline";
    Velk::gDeveloperMode = true;
    EXPECT_EQ(FrameColours(d), (std::set<std::uint32_t> { 0xFF000000u, 0xFF00FF00u }))
        << "green outline in developer mode";
    // The flag is global, so leaving it set would carry over into later tests.
    Velk::gDeveloperMode = false;
    d.maker.Last()->draws.clear();
    d.app.DrawFrame(true);
    EXPECT_TRUE(d.maker.Last()->draws.empty()) << "a frame without the overlay";
}

} // namespace
