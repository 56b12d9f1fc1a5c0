/*
 * Shows the credits as one tall picture moving up behind a fixed window, with a Back button that
 * tells the owner to close. Advance moves mScroll, GetTextTop turns it into a screen position, and
 * Draw cuts out the part of the picture that falls inside the frame. The scroll position is set
 * only at construction and in Advance, so detaching and attaching again carries on from the same
 * place.
 */
#include "game/FrontEnd/CreditsScreen.h"

#include "game/App/ScreenNotes.h"
#include "game/FrontEnd/CreateGameButton.h"
#include "game/FrontEnd/FrontEndParts.h"
#include "velk/core/Debug.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/widgets/ButtonWidget.h"

#include <algorithm>

namespace {

constexpr int kCreditsFrameLeft = 322;
constexpr int kCreditsFrameTop = 214;
constexpr int kCreditsWindowInset = 13;

} // namespace

CreditsScreen::CreditsScreen(CreditsScreenInterface& owner)
    : mBack(CreateImageButton(kBack, "IMAGE_BUTTON_MINI", "IMAGE_BUTTON_MINI_HOVER", 512, 694, this))
    , mText(FrontImage("IMAGE_TEXT_CREDITS"))
    , mFrame(FrontImage("IMAGE_FRAME_CREDITS"))
    , mOwner(owner)
{
    mBack->mDownImage = FrontImage("IMAGE_BUTTON_MINI_ON");
    mBack->SetFont(FrontFont("FONT_MENU_BUTTON"));
    const Tesk::Color label = FrontColor("GUI_FontColor");
    mBack->SetColor(Fw::ButtonWidget::ColorCaption, label);
    mBack->SetColor(Fw::ButtonWidget::ColorCaptionHover, label);
    mBack->mLabelAlign = 0;
    mBack->mLabel = FrontText("BUTTON_BACK");
    if (mText) {
        mTextLeft = float(512 - mText->GetWidth() / 2);
        // Static, so the note is written once per run however often the screen is built. Without a
        // frame the height compared with is 0 and nothing is reported.
        static bool reported = false;
        if (!reported && mText->GetHeight() < (mFrame ? mFrame->GetHeight() - 2 * kCreditsWindowInset : 0)) {
            reported = true;
            Debug::TraceScope trace(__FILE__, __LINE__);
            Debug::GetTraceStream() << "Credits: the text picture is shorter than the window it scrolls in\n";
        }
    }
}

CreditsScreen::~CreditsScreen()
{
    // The child list must let go of the button before mBack frees it.
    RemoveAllChildren(false, false);
}

void CreditsScreen::OnAttachedToManager(Fw::WidgetManager* manager)
{
    SetBounds(0, 0, 1024, 768);
    PSOwnerWidget::OnAttachedToManager(manager);
    AddChild(mBack.get());
    NoteScreen("Credits shown");
}

void CreditsScreen::OnDetachedFromManager(Fw::WidgetManager* manager)
{
    RemoveChild(mBack.get());
    PSOwnerWidget::OnDetachedFromManager(manager);
    NoteScreen("Credits closed");
}

void CreditsScreen::Advance(float units)
{
    PSOwnerWidget::Advance(units);
    if (!mText)
        return;
    // A unit is 10 ms, so 4 units move the text by one pixel. The fraction stays in mScroll, which
    // keeps the speed right over short steps.
    mScroll -= units * 0.01f * 25;
    // For a picture 1000 high the text starts over once int(mScroll) reaches -846, since -845 +
    // 1000 is exactly 155 and does not yet count.
    if (int(mScroll) + mText->GetHeight() < kRestartBottom)
        mScroll = kStart;
}

void CreditsScreen::Draw(Graphics& g)
{
    if (mFrame)
        g.DrawImage(mFrame.get(), kCreditsFrameLeft, kCreditsFrameTop);
    if (!mText)
        return;
    // Only the part of the text inside the window is drawn: the window clips it.
    const int windowTop = kCreditsFrameTop + kCreditsWindowInset;
    // Without a frame this lies 26 above windowTop, so the test below ends the drawing.
    const int windowBottom = windowTop + (mFrame ? mFrame->GetHeight() : 0) - 2 * kCreditsWindowInset;
    const int top = std::max(GetTextTop(), windowTop);
    const int bottom = std::min(GetTextTop() + mText->GetHeight(), windowBottom);
    if (bottom <= top)
        return;
    // The source row is how far the window cuts into the text. With a frame 400 high the window is
    // 227 to 601; text 1000 high with its top at 200 is drawn from 227, starting at its row 27,
    // for 374 rows.
    g.DrawImagePart(
        mText.get(), int(mTextLeft), top, { 0, top - GetTextTop(), mText->GetWidth(), bottom - top });
}

void CreditsScreen::ButtonDepress(int id)
{
    if (id == kBack)
        mOwner.OnCreditsClosed();
}
