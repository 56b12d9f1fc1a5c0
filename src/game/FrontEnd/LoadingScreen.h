#pragma once

#include "velk/framework/widgets/Widget.h"

#include <memory>
#include <string>

class LoadProgress;

namespace Fw {
class Font;
}

namespace Tesk {

class ThreadSimple;

// A screen over a loading thread: attaching it to the widget manager starts the thread; it then
// follows the thread's progress record each frame and counts as finished once the thread no
// longer runs. Its own drawing is the developer's view: the percentage, the counts, the progress
// text with the time since the counts last moved, and a bar. Main thread only; it reads the
// record's counts without a lock and the text through the record's lock.
class LoadingScreen : public Fw::Widget {
public:
    // thread and progress are not owned and must outlive the screen.
    LoadingScreen(ThreadSimple* thread, LoadProgress* progress);
    ~LoadingScreen() override;

    void OnAttachedToManager(Fw::WidgetManager* manager) override;
    void OnDetachedFromManager(Fw::WidgetManager* manager) override;
    // units: the elapsed time in units of 10 ms.
    void Advance(float units) override;
    void Draw(Graphics& g) override;

    // True once the thread no longer runs (as of the last advance).
    bool IsFinished() const { return mFinished; }
    // done × 100 / total of the counts last seen, 0 while either is 0.
    int GetPercent() const;
    static int Percent(int done, int total);

protected:
    // What the screen shows while it is on the screen.
    struct DisplayState {
        int done = -1;
        int total = -1;
        float seconds = 0; // since the counts last changed
        float sinceRedraw = 0; // seconds
        Fw::Font* font = nullptr; // "FONT_DEVELOP_TEXT_12"; null: no texts
        std::string text;
    };

    ThreadSimple* mThread;
    LoadProgress* mProgress;
    bool mFinished = false;
    std::unique_ptr<DisplayState> mDisplay;
};

} // namespace Tesk
