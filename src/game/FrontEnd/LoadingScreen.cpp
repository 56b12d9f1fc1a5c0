/*
 * Starts a loading thread when the widget is attached and shows how far it has come. Advance
 * copies the shared counts into the display state and asks for a redraw; Draw takes the counts
 * from that copy, so text and bar agree within a frame. Detaching drops the display state but does
 * not stop the thread.
 */
#include "game/FrontEnd/LoadingScreen.h"

#include "velk/core/Threads.h"
#include "velk/framework/app/AppBase.h"
#include "velk/framework/font/ColorText.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/resources/ResourceManager.h"

#include <cstdio>

namespace Tesk {

namespace {

// The screen is drawn again at least this often while it waits (seconds).
constexpr float kRedrawInterval = 0.1f;

// Null when the application or its resources are missing; Draw then leaves out the texts and still
// draws the bar.
Fw::Font* DeveloperFont()
{
    Fw::AppBase* app = Fw::AppBase::Instance();
    Fw::ResourceManager* resources = app ? app->GetResourceManager() : nullptr;
    return resources ? resources->GetFont("FONT_DEVELOP_TEXT_12") : nullptr;
}

} // namespace

LoadingScreen::LoadingScreen(ThreadSimple* thread, LoadProgress* progress)
    : mThread(thread)
    , mProgress(progress)
{
}

LoadingScreen::~LoadingScreen() = default;

void LoadingScreen::OnAttachedToManager(Fw::WidgetManager* manager)
{
    // Fresh counts of -1 differ from a record at 0 of 0, so the first Advance already asks for a
    // redraw.
    mDisplay = std::make_unique<DisplayState>();
    mDisplay->font = DeveloperFont();
    SetBounds(0, 0, 1024, 768);
    Fw::Widget::OnAttachedToManager(manager);
    if (mThread)
        mThread->Start();
}

void LoadingScreen::OnDetachedFromManager(Fw::WidgetManager* manager)
{
    mDisplay.reset();
    Fw::Widget::OnDetachedFromManager(manager);
}

// Whole percent, rounded down: 7 of 12 gives 700 / 12 = 58. The test for 0 also keeps the division
// from failing.
int LoadingScreen::Percent(int done, int total)
{
    if (done == 0 || total == 0)
        return 0;
    return done * 100 / total;
}

int LoadingScreen::GetPercent() const
{
    if (!mDisplay)
        return 0;
    return Percent(mDisplay->done, mDisplay->total);
}

void LoadingScreen::Advance(float units)
{
    Fw::Widget::Advance(units);
    // Set before the display test, so a detached screen still notices the end of the thread.
    // Without a thread it counts as finished.
    mFinished = !mThread || !mThread->IsRunning();
    if (!mDisplay)
        return;
    const float seconds = units * 0.01f;
    mDisplay->seconds += seconds;
    mDisplay->sinceRedraw += seconds;
    const int done = mProgress ? mProgress->done.load() : 0;
    const int total = mProgress ? mProgress->total.load() : 0;
    if (done != mDisplay->done || total != mDisplay->total) {
        mDisplay->seconds = 0;
        mDisplay->sinceRedraw = 0;
        mDisplay->done = done;
        mDisplay->total = total;
        Invalidate();
    }
    // Keeps the seconds in the text running while the counts stand still.
    if (mDisplay->sinceRedraw >= kRedrawInterval) {
        mDisplay->sinceRedraw = 0;
        Invalidate();
    }
}

void LoadingScreen::Draw(Graphics& g)
{
    if (!mDisplay)
        return;
    const int done = mDisplay->done;
    const int total = mDisplay->total;
    g.SetColor(Tesk::Color(255, 255, 255, 255));
    if (mDisplay->font) {
        g.SetFont(mDisplay->font);
        char line[96];
        std::snprintf(line, sizeof line, "LOADING LOCATION  %2d%%   [%2d/%2d]", GetPercent(), done, total);
        DrawString(g, line, 150.0f, float(mHeight - 100));
        if (mThread && mThread->IsRunning()) {
            mDisplay->text = (mProgress ? mProgress->GetText() : std::string()) + "  ";
            std::snprintf(line, sizeof line, "%.4f", double(mDisplay->seconds));
            mDisplay->text += line;
            DrawString(g, mDisplay->text.c_str(), 150.0f, float(mHeight - 50));
        }
    }
    g.DrawRect(0, mHeight - 21, mWidth, 20);
    if (done >= 1 && total >= 1) {
        // The bar grows from the middle to both sides. At width 1024 and 7 of 12 it is 1022 * 7 /
        // 12 = 596 wide and starts at (1024 - 596) / 2 = 214. The product is taken in long long so
        // that it cannot overflow an int.
        const int bar = int((long long)(mWidth - 2) * done / total);
        g.SetColor(Tesk::Color(250, 240, 170, 255));
        g.FillRect((mWidth - bar) / 2, mHeight - 19, bar, 18);
    }
}

} // namespace Tesk
