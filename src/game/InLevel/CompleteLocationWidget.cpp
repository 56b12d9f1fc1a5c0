/*
 * Ends a location with a dark veil, its text and, if asked for, a prompt to click. The exit event
 * or a saved record makes the widget active; Advance then runs the delay, the fade and the wait in
 * turn, and Finish sets mDone once the veil is fully shown. DrawOverlay derives its alphas from
 * the times Advance keeps. SetLocation must run before SaveState, which writes to the record of
 * the name stored there.
 */
#include "game/InLevel/CompleteLocationWidget.h"

#include "game/App/GameApp.h"
#include "game/App/ScreenNotes.h"
#include "game/InLevel/InLevelResources.h"
#include "game/Profile/ProfileRecord.h"
#include "game/Profile/ProfileServices.h"
#include "velk/framework/font/ColorText.h"
#include "velk/framework/font/Font.h"
#include "velk/framework/font/TextLayout.h"
#include "velk/framework/render/Graphics.h"

#include <algorithm>

namespace {

// The longest wait before the veil starts, whatever the exit asked for.
constexpr float kMaxDelay = 30.0f;
constexpr int kMaxAlpha = 220;
constexpr int kClickTextOffset = 90;

int LineSpacing(const Fw::Font& font)
{
    return font.mHeight + font.mLineSpacing;
}

void WriteCentred(Graphics& g, Fw::Font* font, const std::string& text, int width, int y)
{
    if (font == nullptr) {
        return;
    }
    g.SetFont(font);
    const int textWidth = font->StringWidth(text.c_str(), static_cast<int>(text.size()), 0);
    DrawTextLine(g, text.c_str(), static_cast<int>(text.size()), { width / 2 - textWidth / 2, y },
        TextAlignLeft | TextTop, 0, nullptr);
}

} // namespace

CompleteLocationWidget::CompleteLocationWidget()
    : mTextFont(FindInLevelFont("FONT_LOCATION_END", "The location-complete overlay"))
    , mClickTextFont(FindInLevelFont("FONT_STAGE_COMPLETE_SKIP", "The location-complete overlay"))
    , mText(CommonString("STAGE_IS_COMPLETED"))
    , mClickText(CommonString("CLICK_TO_CONTINUE"))
{
    SetBounds(0, 0, 1024, 768);
    Tesk::Generator<GameEvent_LocationExit>::Instance().Subscribe(this, 0);
}

CompleteLocationWidget::~CompleteLocationWidget()
{
    UnsubscribeAll();
}

// A record with PreCompleted set resumes an exit that was under way: the widget is active at once
// and stops listening for the event, whose values would replace the saved ones.
void CompleteLocationWidget::SetLocation(const std::string& locationName)
{
    mLocationName = locationName;
    const LocationRecord& record = GetCurrentProfileForWrite().Progress.GetLocationRecord(locationName);
    if (const GameApp* app = GameApp::Instance()) {
        const auto& steps = app->GetGameStructure().GetSteps();
        const auto step = std::find_if(
            steps.begin(), steps.end(), [&](const GameStructureStep& s) { return s.Name == locationName; });
        if (step != steps.end() && step->ExtraPlay) {
            mText = CommonString("CE_STAGE_IS_COMPLETED");
        }
    }
    if (record.PreCompleted) {
        UnsubscribeAll();
        mDelay = record.LE_Delay;
        mWaitForClick = record.LE_MC;
        mHideText = record.LE_ShT;
        mActive = true;
    }
}

void CompleteLocationWidget::OnEvent(GameEvent_LocationExit& event)
{
    mDelay = event.delay;
    mWaitForClick = event.wait_mouse_click;
    mHideText = event.hide_text;
    // Only the first exit counts; a second would overwrite a delay already running.
    UnsubscribeAll();
    mActive = true;
}

void CompleteLocationWidget::Advance(float units)
{
    Fw::Widget::Advance(units);
    if (!mActive) {
        return;
    }
    const float s = units * 0.01f;
    if (!mShown) {
        // The clamp makes the test for exactly 0 below work, and cuts a wait of 45 s to 30 s on
        // the first frame.
        mDelay = std::clamp(mDelay - s, 0.0f, kMaxDelay);
        if (mDelay == 0.0f) {
            // A fade time of 0 marks the first frame of the fade, so the sound starts with the
            // veil and is not repeated while it darkens.
            if (mFadeTime == 0.0f) {
                if (GameApp* app = GameApp::Instance()) {
                    app->PlaySoundById("SOUND_GUI_LEVEL_END", 0.0f, false, true, false);
                }
            }
            mFadeTime = std::clamp(mFadeTime + s, 0.0f, mFadeLength);
            if (mFadeTime == mFadeLength) {
                // Set before Finish, which does nothing while mShown is false.
                mShown = true;
                NoteScreen("The location's end shows");
                if (!mWaitForClick) {
                    Finish();
                }
            }
        }
    } else if (mWaitForClick) {
        mClickTextDelay = std::max(0.0f, mClickTextDelay - s);
        if (mClickTextDelay == 0.0f) {
            mClickTextTime = std::clamp(mClickTextTime + s, 0.0f, mFadeLength);
        }
    }
    Invalidate();
}

bool CompleteLocationWidget::IsOpaqueAt(int /*x*/, int /*y*/)
{
    return mActive;
}

void CompleteLocationWidget::DispatchMouseDown(int x, int y, int code)
{
    Fw::Widget::DispatchMouseDown(x, y, code);
    // Clicks during the delay or the fade have no effect, as Finish checks mShown; afterwards one
    // is enough, even before the click text appears.
    Finish();
}

void CompleteLocationWidget::Finish()
{
    if (mActive && mShown) {
        mDone = true;
    }
}

void CompleteLocationWidget::DrawOverlay(Graphics& g)
{
    if (!mActive) {
        return;
    }
    // Half the fade gives 110 and its end 220 of 255, so the picture behind stays faintly visible.
    const int alpha = static_cast<int>(mFadeTime * kMaxAlpha / mFadeLength);
    g.SetColor(Tesk::Color(0, 0, 0, alpha));
    g.FillRect(0, 0, mWidth, mHeight);
    if (!mHideText && mTextFont != nullptr) {
        g.SetColor(Tesk::Color(255, 255, 255, alpha));
        WriteCentred(g, mTextFont, mText, mWidth, mHeight / 2 - LineSpacing(*mTextFont) / 2);
    }
    if (mWaitForClick && mClickTextFont != nullptr) {
        g.SetColor(Tesk::Color(128, 128, 128, static_cast<int>(mClickTextTime * kMaxAlpha / mFadeLength)));
        WriteCentred(g, mClickTextFont, mClickText, mWidth,
            mHeight / 2 - LineSpacing(*mClickTextFont) / 2 + kClickTextOffset);
    }
}

// mDelay holds what is left of the wait, so a restored exit goes on from there. The fade time is
// not saved: an exit saved mid-fade has a delay of 0 and no record of how dark the veil was.
void CompleteLocationWidget::SaveState()
{
    LocationRecord& record = GetCurrentProfileForWrite().Progress.GetLocationRecord(mLocationName);
    if (mActive) {
        record.PreCompleted = true;
        record.LE_Delay = mDelay;
        record.LE_MC = mWaitForClick;
        record.LE_ShT = mHideText;
    }
}
