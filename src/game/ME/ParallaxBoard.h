#pragma once

#include "game/ME/ME.h"
#include "velk/framework/widgets/Widget.h"

#include <string>

// The board that shows a cut-scene ("./pxs/<name>"). For now only what the application calls of
// it: its movie.
class ParallaxBoard : public Fw::Widget {
public:
    // name: the board; continueGame: go on with the game at its end; seconds: the time of a timed
    // scene; last: the last step of the game.
    ParallaxBoard(std::string name, bool continueGame, float seconds, bool last);

    ME& GetMovie() { return mMovie; }
    const std::string& GetName() const { return mName; }

private:
    std::string mName;
    bool mContinue;
    float mSeconds;
    bool mLast;
    ME mMovie;
};
