#pragma once

#include "game/ME/ME.h"
#include "velk/framework/widgets/Widget.h"

#include <string>

// The board that shows a cut-scene ("./pxs/<name>"). For now only what the application calls of
// it: its movie, and its end. Without cut-scenes yet, the board has nothing to play: it ends at
// its first advance once the application lets it (SetMayFinish). At its end a board made to go on
// with the game records the current step as finished, saves the profile and continues the game.
class ParallaxBoard : public Fw::Widget {
public:
    // name: the board; continueGame: go on with the game at its end; seconds: the time of a timed
    // scene; last: the last step of the game.
    ParallaxBoard(std::string name, bool continueGame, float seconds, bool last);

    ME& GetMovie() { return mMovie; }
    const std::string& GetName() const { return mName; }
    bool GoesOnWithTheGame() const { return mContinue; }
    float GetSeconds() const { return mSeconds; }

    // The application lets the board end (every frame while no location loads under it).
    void SetMayFinish(bool mayFinish) { mMayFinish = mayFinish; }
    bool MayFinish() const { return mMayFinish; }
    // False once the board has ended.
    bool IsPlaying() const { return mPlaying; }

    // units: the elapsed time in units of 10 ms.
    void Advance(float units) override;

private:
    std::string mName;
    bool mContinue;
    float mSeconds;
    bool mLast;
    ME mMovie;
    bool mMayFinish = false;
    bool mPlaying = true;
};
