#include "game/ME/ParallaxBoard.h"

#include "game/GameApp.h"
#include "game/Profile/ProfileManager.h"
#include "game/Profile/ProfileServices.h"
#include "velk/core/Debug.h"

ParallaxBoard::ParallaxBoard(std::string name, bool continueGame, float seconds, bool last)
    : mName(std::move(name))
    , mContinue(continueGame)
    , mSeconds(seconds)
    , mLast(last)
{
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << "ParallaxBoard \"" << mName << "\": no cut-scenes yet\n";
}

void ParallaxBoard::Advance(float units)
{
    Fw::Widget::Advance(units);
    if (!mMayFinish || !mPlaying)
        return;
    mPlaying = false;
    GameApp* app = GameApp::Instance();
    if (!mContinue || app == nullptr)
        return;
    if (GetProfileManager() != nullptr) {
        if (!app->GetCurrentStepName().empty())
            AddFinishedScene(app->GetCurrentStepName());
        AutosaveProfile();
    }
    app->ContinueGame();
}
