#pragma once

#include "game/FrontEnd/LogoSequence.h"
#include "velk/_tesk/scene/SGxNode.h"
#include "velk/_tesk/scene/SGxWidget.h"
#include "velk/framework/widgets/Widget.h"

#include <string>

// The first screen, shown while the start-up loading thread loads the group "Game": the
// publisher's logos (LogoSequence), then the maker's logo scene
// "./objs/QuorvinLogo/quorvinlogo.obj.xml". The scene plays at the rate of its user property
// "Anima.PlayRate" for at least "Anima.PlayTime" seconds; once loading is done the screen fades
// and holds before it ends itself (GameApp::RemoveTitleScreen). A click skips the logo being
// shown, and once loading is done, the rest of the scene's play time (in developer mode with the
// property "UseSkipQuorvinLogo" the hold as well). Main thread only.
class TitleScreen : public Tesk::SGxWidget<Fw::Widget> {
public:
    static constexpr const char* kSceneFile = "./objs/QuorvinLogo/quorvinlogo.obj.xml";

    // Loads the first logo and the logo scene; a scene that does not load is reported with its
    // file's name and the screen shows the logos alone.
    TitleScreen();
    ~TitleScreen() override;

    void OnAttachedToManager(Fw::WidgetManager* manager) override;
    // units: the elapsed time in units of 10 ms.
    void Advance(float units) override;
    void Draw(Graphics& g) override;
    void MouseUp(int x, int y, int button, int clicks) override;

    bool IsLoadingDone() const { return mLoadingDone; }
    void SetLoadingDone(bool done) { mLoadingDone = done; }

    const LogoSequence& GetLogos() const { return mLogos; }
    bool IsSceneShown() const { return mSceneShown; }
    bool HasScene() const { return mScene != nullptr; }
    float GetElapsed() const { return mElapsed; }
    float GetPlayTime() const { return mPlayTime; }
    float GetPlayRate() const { return mPlayRate; }
    float GetFade() const { return mFade; }
    float GetHold() const { return mHold; }

private:
    void LoadScene();

    LogoSequence mLogos;
    bool mSceneShown = false;
    Tesk::SGxNodePtr mScene;
    float mElapsed = 0; // seconds since the logos ended
    float mPlayTime = 2.0f;
    float mPlayRate = 1.0f;
    bool mLoadingDone = false;
    float mFade = 0;
    float mHold = 1;
    float mHoldLimit = 1;
    bool mRemoved = false;
};
