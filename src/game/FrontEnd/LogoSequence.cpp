/*
 * Shows numbered pictures one after the other, then fades a white cover away. LoadNext picks a
 * picture and restarts the clock, Advance turns the elapsed time into mAlpha, and Draw uses mAlpha
 * as the picture's opacity or, without a picture, as the cover's transparency.
 */
#include "game/FrontEnd/LogoSequence.h"

#include "game/App/ImageLoader.h"
#include "game/App/LocalizedDir.h"
#include "velk/framework/app/AppBase.h"
#include "velk/framework/render/Graphics.h"

// A fade of 0.5 and a hold of 2 give mHoldEnd 2.5 and mEndTime 3.
LogoSequence::LogoSequence(std::string folder, float fade, float hold)
    : mFolder(std::move(folder))
    , mFadeTime(fade)
    , mEndTime(fade + hold + fade)
    , mHoldEnd(fade + hold)
{
    LoadNext();
}

void LogoSequence::LoadNext()
{
    mImage = nullptr;
    mElapsed = 0;
    mAlpha = 0;
    ImageLoader* images = ImageLoader::Get();
    if (images == nullptr)
        return;
    // mAttempts carries on between calls, so each number is tried once and a gap in the numbering
    // is skipped.
    while (!mImage && mAttempts < kMaxLogos) {
        ++mAttempts;
        const std::string name = mFolder + "/logo" + std::to_string(mAttempts);
        mImage = images->LoadImage(GetLocalizedDir() + name, false);
        if (!mImage)
            mImage = images->LoadImage(name, false);
    }
}

bool LogoSequence::Advance(float seconds)
{
    if (mDrawn) {
        if (Fw::AppBase* app = Fw::AppBase::Instance())
            app->SetCursorType(0);
    }
    mElapsed += seconds;
    if (mElapsed < mFadeTime)
        mAlpha = int(mElapsed / mFadeTime * 255.0f);
    else if (mElapsed < mHoldEnd)
        mAlpha = 255;
    else if (mElapsed < mEndTime)
        mAlpha = int((mEndTime - mElapsed) / mFadeTime * 255.0f);
    else
        mAlpha = 0;
    if (mImage) {
        if (mElapsed > mEndTime)
            LoadNext();
        return true;
    }
    // Without a picture only the first fade counts; this overrides the fade-out above, which would
    // bring the cover back.
    if (mElapsed >= mFadeTime)
        mAlpha = 255;
    return false;
}

void LogoSequence::Draw(Graphics& g)
{
    mDrawn = true;
    if (mImage) {
        g.SetColor(Tesk::Color(255, 255, 255, 255));
        g.FillRect(0, 0, 1024, 768);
        if (mAlpha > 0) {
            g.SetColor(Tesk::Color(255, 255, 255, mAlpha));
            g.DrawImageStretched(mImage.get(), 0, 0, 1024, 768);
        }
        return;
    }
    if (mAlpha < 255) {
        g.SetColor(Tesk::Color(255, 255, 255, 255 - mAlpha));
        g.FillRect(0, 0, 1024, 768);
    }
}
