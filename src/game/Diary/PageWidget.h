#pragma once

#include "game/Diary/Page.h"
#include "velk/_tesk/scene/SGxWidget.h"
#include "velk/framework/widgets/Widget.h"

class DiaryInterface;

// One of the open diary's two page widgets (left and right): it does not draw the page (the
// page-turn sheets do) but answers the pointer over the shown page's hot spots, and opens a hot
// spot's picture through the diary when clicked. Main thread only.
class PageWidget : public Tesk::SGxWidget<Fw::Widget> {
public:
    // owner (not owned) may be null: clicks then open nothing. contentOffset: the sideways shift
    // of the page content on this side.
    PageWidget(DiaryInterface* owner, int contentOffset);

    // null shows none.
    void SetPage(Page* page);
    Page* GetPage() const { return mPage.get(); }
    bool IsHovered() const { return mHover; }
    int GetContentOffset() const { return mContentOffset; }
    void SetContentOffset(int offset) { mContentOffset = offset; }

    void OnMouseMove(int x, int y) override;
    void MouseLeave() override;
    void MouseUp(int x, int y, int button, int clicks) override;
    // Only the developer overlay: the widget's frame and the hot spots.
    void Draw(Graphics& g) override;

private:
    DiaryInterface* mOwner;
    int mContentOffset;
    PagePtr mPage;
    bool mHover = false;
};

// The debug frame of the diary's developer overlay over (x, y, w, h): the colour filled at alpha
// strength / 2, framed at alpha strength, and framed again one pixel inside at strength / 2 +
// strength / 3.
void DrawDiaryDebugFrame(Graphics& g, int x, int y, int w, int h, Tesk::Color color, int strength);
