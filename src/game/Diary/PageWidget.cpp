/*
 * Turns pointer events over a page into hover flags and picture requests. The hover flags live in
 * the page's own hot spots, where the developer overlay reads them back, while mHover sums them up
 * for the widget. Hot spots are stored without the content offset, so hit tests subtract it and
 * the overlay adds it.
 */
#include "game/Diary/PageWidget.h"

#include "game/Diary/DiaryInterface.h"
#include "game/InLevel/WidgetResources.h"
#include "velk/framework/font/ColorText.h"
#include "velk/framework/render/Graphics.h"

namespace {

constexpr const char* kDiaryFolder = "locations/!Diary/";
const Tesk::Color kOverlayBlue { 0, 0, 255, 255 };
const Tesk::Color kOverlayHotSpot { 255, 0, 0, 190 };
const Tesk::Color kOverlayHotSpotHover { 255, 0, 0, 100 };

} // namespace

void DrawDiaryDebugFrame(Graphics& g, int x, int y, int w, int h, Tesk::Color color, int strength)
{
    // Strength 40 gives alpha 20 for the fill, 40 for the outer frame and 20 + 13 = 33 for the
    // inner one.
    color.a = strength / 2;
    g.SetColor(color);
    g.FillRect(x, y, w, h);
    color.a = strength;
    g.SetColor(color);
    g.DrawRect(x, y, w - 1, h - 1);
    color.a = strength / 2 + strength / 3;
    g.SetColor(color);
    g.DrawRect(x + 1, y + 1, w - 3, h - 3);
}

PageWidget::PageWidget(DiaryInterface* owner, int contentOffset)
    : mOwner(owner)
    , mContentOffset(contentOffset)
{
}

void PageWidget::SetPage(Page* page)
{
    mPage = page;
}

void PageWidget::OnMouseMove(int x, int y)
{
    Tesk::SGxWidget<Fw::Widget>::OnMouseMove(x, y);
    mHover = false;
    if (mPage == nullptr)
        return;
    // The loop does not stop at a hit, so spots the pointer has left are cleared too. With offset
    // 30, a pointer at x 130 is tested at 100.
    for (PageObj& spot : mPage->mObjects) {
        spot.hover = spot.Contains(x - mContentOffset, y);
        mHover = mHover || spot.hover;
    }
}

void PageWidget::MouseLeave()
{
    Tesk::SGxWidget<Fw::Widget>::MouseLeave();
    mHover = false;
    if (mPage == nullptr)
        return;
    // No further move arrives once the pointer is outside, so the flags must be cleared here.
    for (PageObj& spot : mPage->mObjects)
        spot.hover = false;
}

void PageWidget::MouseUp(int x, int y, int button, int clicks)
{
    Tesk::SGxWidget<Fw::Widget>::MouseUp(x, y, button, clicks);
    if (mPage == nullptr || mOwner == nullptr)
        return;
    // Where hot spots overlap, the first in the list wins. Returning straight after ShowImage also
    // means the list is not touched again, whatever the owner does in that call.
    for (const PageObj& spot : mPage->mObjects) {
        if (spot.Contains(x - mContentOffset, y)) {
            mOwner->ShowImage(kDiaryFolder + spot.image);
            return;
        }
    }
}

void PageWidget::Draw(Graphics& g)
{
    if (GetDeveloperViewLevel() < 1)
        return;
    DrawDiaryDebugFrame(g, 0, 0, mWidth, mHeight, kOverlayBlue, 40);
    if (mPage == nullptr)
        return;
    Fw::Font* font = FindWidgetFont("FONT_DEVELOP_TEXT_12");
    for (const PageObj& spot : mPage->mObjects) {
        const int x = spot.x + mContentOffset;
        g.SetColor(kOverlayHotSpot);
        g.DrawRect(x, spot.y, spot.w - 1, spot.h - 1);
        if (font != nullptr) {
            g.SetFont(font);
            DrawString(g, spot.id.c_str(), int(spot.id.size()), float(x), float(spot.y));
        }
        if (spot.hover) {
            g.SetColor(kOverlayHotSpotHover);
            g.FillRect(x, spot.y, spot.w, spot.h);
        }
    }
}
