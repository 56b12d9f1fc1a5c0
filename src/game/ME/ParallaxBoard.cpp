#include "game/ME/ParallaxBoard.h"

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
