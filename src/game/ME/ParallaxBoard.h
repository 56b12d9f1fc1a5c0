#pragma once

#include "game/ME/ME.h"
#include "velk/_tesk/scene/SGxWidget.h"
#include "velk/framework/widgets/Widget.h"

#include <string>

// The full-screen widget that plays a cut-scene: the movie-effect board "./pxs/<name>" when there
// is one, otherwise the scene file "<name>.xml" for its play time ("Anima.PlayTime" of its first
// user properties, 2 s by default; 2 s of black when there is no such file either). Under the
// scene it draws black, over it a skip panel: a click hint that fades in, and a skip button that
// works once the time to skip has passed and the application has let the board end (ready). A
// click on the button ends the cut-scene (the movie fades to black first); a click elsewhere
// hurries the movie's captions. At its end a board that reports its end records the game's current
// step as finished, saves the profile and goes on with the game; the others only stop running, and
// the application takes them off.
class ParallaxBoard : public Tesk::SGxWidget<Fw::Widget> {
public:
    static constexpr float kSceneFilePlayTime = 2.0f; // seconds
    static constexpr float kHintFadeSeconds = 5.0f;

    // timeToSkip: seconds before the skip button works (negative: at once, the clock stands); a
    // board's own time_to_skip replaces it. music: the movie's music manager (null: the
    // application's).
    ParallaxBoard(std::string name, bool reportEnd, float timeToSkip, MusicManager* music = nullptr);
    ~ParallaxBoard() override;

    void OnAttachedToManager(Fw::WidgetManager* manager) override;
    // units: the elapsed time in units of 10 ms.
    void Advance(float units) override;
    void Draw(Graphics& g) override;
    void OnMouseMove(int x, int y) override;
    void MouseUp(int x, int y, int button, int clicks) override;

    // With a movie, when skipping is allowed or the movie is not on its last caption yet: hurries
    // the captions on screen.
    void SkipCurrentPart();

    // The movie, or null in scene-file mode.
    ME* GetMovie() const { return mMovie.get(); }
    const std::string& GetName() const { return mName; }
    bool GoesOnWithTheGame() const { return mReportEnd; }
    // The application lets the board end (no location is still loading under it).
    void SetReady(bool ready) { mReady = ready; }
    bool IsReady() const { return mReady; }
    // False once the cut-scene has ended.
    bool IsRunning() const { return mRunning; }
    // 0 nothing shown, 1 the click hint, 2 the hint and the skip button.
    int GetSkipState() const { return mSkipPanel.state; }
    const Fw::TRect<int>& GetSkipRect() const { return mSkipPanel.rect; }
    float GetTimeToSkip() const { return mTimeToSkip; }
    float GetElapsed() const { return mElapsed; }
    float GetObjectPlayTime() const { return mObjectPlayTime; }

private:
    struct SkipPanel {
        Fw::TRect<int> rect;
        Fw::ImagePtr buttonImage; // the button's face under the label; its size is the button's
        Fw::ImagePtr hoverImage;
        bool hovering = false;
        Fw::ImagePtr borderImage;
        int state = 0;
        float progress = 0.0f;
        float progressLength = kHintFadeSeconds;
        std::string skipLabel;
        std::string hint;
        Tesk::Color hintColor = Tesk::Color(255, 255, 255, 0);
        Fw::Font* font = nullptr;
    };

    void SetUpSkipPanel();
    void LoadSceneFile();
    bool MaySkip() const { return mReady && mTimeToSkip <= mElapsed; }
    void DrawSkipPanel(Graphics& g);

    Tesk::SGxVecGroupPtr mRoot;
    std::string mName;
    bool mRunning = true;
    bool mReportEnd;
    MEPtr mMovie;
    bool mReady = false;
    float mTimeToSkip;
    float mElapsed = 0.0f;
    SkipPanel mSkipPanel;
    float mObjectTime = 0.0f;
    float mObjectPlayTime = kSceneFilePlayTime;
    bool mObjectSkip = false;
    int mScenesNoted = 0; // the scenes whose beginning is in the log
};
