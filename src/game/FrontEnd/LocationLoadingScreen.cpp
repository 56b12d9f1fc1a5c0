/*
 * Draws a location's progress as a picture that is eaten away from the left, with a caption
 * centred on it. The constructor fetches picture, caption and position once; Draw uses the
 * percentage of the last Advance and looks up font and colour each time.
 */
#include "game/FrontEnd/LocationLoadingScreen.h"

#include "game/App/GameTexts.h"
#include "game/App/LocationLoadingThread.h"
#include "game/Misc/GameHelpers.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/_tesk/properties/PropRead.h"
#include "velk/framework/app/AppBase.h"
#include "velk/framework/font/ColorText.h"
#include "velk/framework/font/Font.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/resources/ResourceManager.h"

// The base is initialised before the move, so thread is still set when its raw pointers are taken.
// The shared pointer kept here holds the thread, and the progress record inside it, alive for the
// base.
LocationLoadingScreen::LocationLoadingScreen(std::shared_ptr<LocationLoadingThread> thread)
    : Tesk::LoadingScreen(thread.get(), thread ? &thread->GetProgress() : nullptr)
    , mThread(std::move(thread))
{
    Fw::AppBase* app = Fw::AppBase::Instance();
    Fw::ResourceManager* resources = app ? app->GetResourceManager() : nullptr;
    if (resources)
        mBar = resources->GetImage("IMAGE_LOADING_PROGRESS");
    if (mBar) {
        mBarWidth = mBar->GetWidth();
        mBarHeight = mBar->GetHeight();
    }
    if (GameTexts* texts = GameTexts::Get())
        mCaption = texts->CommonText("LOADING_LOCATION");
    if (const Velk::AppProps* props = GetAppProps())
        mBarCentre = AnyProps::GetLogged<Fw::TPoint<int>>(*props, "PX_SkipPos", mBarCentre, "point");
    // The screen only draws over the location's cut-scene board: the board below takes the clicks,
    // so that its skip button, where the bar stood, skips once the location has loaded.
    mHitTestable = false;
}

LocationLoadingScreen::~LocationLoadingScreen() = default;

void LocationLoadingScreen::Draw(Graphics& g)
{
    const int percent = GetPercent();
    // The initial counts of -1 of -1 also give 100, so nothing is drawn before the first Advance
    // either.
    if (percent == 100)
        return;
    Fw::AppBase* app = Fw::AppBase::Instance();
    Fw::ResourceManager* resources = app ? app->GetResourceManager() : nullptr;
    Fw::Font* font = resources ? resources->GetFont("FONT_LOCATION_LOADING") : nullptr;
    const int left = mBarCentre.mX - mBarWidth / 2;
    const int top = mBarCentre.mY - mBarHeight / 2;
    if (mBar) {
        // At 25 percent of a 400 wide picture cut is 100: the right 300 columns are drawn, shifted
        // by 100 so that they keep their place.
        const int cut = mBarWidth * percent / 100;
        g.SetColor(Tesk::Color(255, 255, 255, 255));
        g.DrawImagePart(mBar.get(), left + cut, top, { cut, 0, mBarWidth - cut, mBarHeight });
    }
    if (!font || mCaption.empty())
        return;
    Tesk::Color colour;
    GetPropColor("GUI_LocLoadingColor", colour, Tesk::Color(0, 0, 0, 255));
    g.SetColor(colour);
    g.SetFont(font);
    const int width = font->StringWidth(mCaption.c_str(), int(mCaption.size()), 0);
    // Centres the line's height, then goes down to the baseline: centre 555, height 20 and ascent
    // 15 give 555 - 10 + 15 = 560.
    const float baseline = float(mBarCentre.mY - font->mHeight / 2 + font->mAscent);
    DrawString(g, mCaption.c_str(), float(mBarCentre.mX - width / 2), baseline);
}
