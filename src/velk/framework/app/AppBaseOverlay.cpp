// The developer statistics overlay: a box over every frame with the frame statistics or the
// mouse position.
#include "velk/framework/app/AppBase.h"

#include "platform/Clock.h"
#include "velk/core/DeveloperMode.h"
#include "velk/framework/display/D3DTexture.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/render/RenderInterface.h"

#include <algorithm>
#include <cstdio>

namespace Fw {
namespace {

const Tesk::Color kRed(0xFFFF0000u);
const Tesk::Color kWhite(0xFFFFFFFFu);
const Tesk::Color kGrey(0xFF808080u);

// Draws text with its line's top at y; answers its width.
int DrawText(Velk::RenderInterface& r, Font& font, const char* text, int x, int y, const Tesk::Color& color)
{
    // DrawString takes the baseline, so the ascent moves the given top down to it. The colour
    // stays set in the draw state afterwards.
    r.mDrawState.color = color;
    return font.DrawString(r, text, -1, x, y + font.mAscent, nullptr);
}

} // namespace

// Frame times, fill and batch averages are fed on each call, whether the overlay shows or not, so
// the figures have a history when it is switched on. Mode 2 shows the mouse position, another
// non-zero mode the statistics.
void AppBase::DrawOverlay(Graphics& g)
{
    Velk::RenderInterface* r = mRender;
    Font* font = mOverlayFont.get();
    if (mOverlayMode != 0) {
        g.SetColor(Tesk::Color(0xFF000000u));
        g.FillRect(mOverlayBox);
        g.SetColor(Velk::gDeveloperMode.load() ? Tesk::Color(0xFF00FF00u) : kWhite);
        g.DrawRect(mOverlayBox.mX, mOverlayBox.mY, mOverlayBox.mWidth, mOverlayBox.mHeight);
        g.SetColor(kWhite);
    }
    const int fps = mFrameTimes.AddFrame(Plat::NowMs());

    if (mStatisticsReset) {
        mStatisticsReset = false;
        if (mDisplay)
            mDisplay->ClearDrawStats();
    }
    // Queued drawing goes out before the counters are read and cleared, so it falls into this
    // frame's figures. The overlay's text is drawn after the clearing and falls into the next
    // ones.
    if (r)
        r->Flush();
    DrawStats stats;
    int deviceWidth = mWidth;
    int deviceHeight = mHeight;
    if (mDisplay) {
        stats = mDisplay->GetDrawStats();
        mDisplay->ClearDrawStats();
        // The device's pixels: the whole display in full screen, the client area in a window (the
        // screen rectangle is the logical screen there).
        deviceWidth = mDisplay->mDisplaySize.width;
        deviceHeight = mDisplay->mDisplaySize.height;
    }
    // At least 1, because the fill is divided by it and a zero width or height would stop the
    // program.
    const std::int64_t pixels = std::max<std::int64_t>(std::int64_t(deviceWidth) * deviceHeight, 1);
    const std::int64_t batches = stats.untextured.drawCalls + stats.textured.drawCalls;
    // Screens filled, in units of 1/1024: at 800 x 600, 960000 drawn pixels give 983040002 /
    // 480000 = 2048.
    const std::int64_t fill = ((stats.untextured.pixels + stats.textured.pixels) * 1024 + 2) / pixels;
    mFillAverage.Add(fill);
    mBatchAverage.Add(batches * 128);

    if (mOverlayMode == 0 || !r || !font)
        return;
    char text[96];
    const int left = mOverlayBox.mX + 2;
    if (mOverlayMode == 2) {
        std::snprintf(
            text, sizeof text, "mouse : %4d,%4d", mWidgetManager->mPointerX, mWidgetManager->mPointerY);
        mOverlayText = text;
        DrawText(*r, *font, text, left, mOverlayBox.mY + 1, kWhite);
        r->Flush();
        return;
    }
    const int top = mOverlayBox.mY + 1;
    std::snprintf(text, sizeof text, "fps:%3d", fps);
    // The fpf, bpf and vm texts start at their quarter of the box or after the text before,
    // whichever is further right: in a box 200 wide, at 50, 100 and 150 plus 2 or beyond. The
    // blend factor is 0 at 20 frames per second and 1 at 60.
    int w = std::max(DrawText(*r, *font, text, left, top, BlendColor(kRed, kWhite, float(fps - 20) * 0.025f)),
        mOverlayBox.mWidth / 4);
    const double fpf = mFillAverage.Average() / 2048.0;
    std::snprintf(text, sizeof text, " fpf:%4.2f", fpf);
    w += DrawText(
        *r, *font, text, mOverlayBox.mX + w + 2, top, BlendColor(kWhite, kRed, float(fpf - 4) * 0.1666f));
    if (std::int64_t(deviceWidth) * deviceHeight != std::int64_t(mWidth) * mHeight) {
        std::snprintf(text, sizeof text, "x%2.1f ", PixelRatio(deviceWidth, deviceHeight, mWidth, mHeight));
        w += DrawText(*r, *font, text, mOverlayBox.mX + w + 2, top, kGrey);
    }
    w = std::max(w, mOverlayBox.mWidth / 2);
    // The samples went in times 128, so that an average of whole numbers can still carry fractions
    // of a batch.
    const double bpf = mBatchAverage.Average() / 128.0;
    std::snprintf(text, sizeof text, " bpf:%.1f", bpf);
    const int bpfWidth = DrawText(
        *r, *font, text, mOverlayBox.mX + w + 2, top, BlendColor(kWhite, kRed, float(bpf - 50) * 0.02f));
    const double vm = double(TextureMemoryTotal()) / 1048576.0;
    std::snprintf(text, sizeof text, " vm:%.1f", vm);
    DrawText(*r, *font, text, mOverlayBox.mX + std::max(w + bpfWidth, mOverlayBox.mWidth * 3 / 4) + 2, top,
        BlendColor(kWhite, kRed, float(vm - 100) * 0.005f));
    r->Flush();
}

} // namespace Fw
