#include "game/Puzzles/CPuzzleLogic.h"

#include "game/GAME/Level_Board.h"
#include "game/Profile/LevelRecord.h"
#include "velk/_tesk/vfs/PakInterface.h"
#include "velk/core/Debug.h"

namespace {

void Trace(const std::string& text)
{
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << text << '\n';
}

} // namespace

bool CPuzzleLogic::LoadPuzzleXml(Level_Board& level, const std::string& levelDirectory)
{
    PakFile* file = PakFOpen((levelDirectory + "Puzzle.xml").c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    PakFClose(file);
    Trace("Swap puzzle of level " + level.GetName() + ": not played yet");
    return true;
}

void CPuzzleLogic::BindCellObjects() { }

void CPuzzleLogic::RestoreState(const LevelRecord& record)
{
    Trace("Swap puzzle of level " + record.Name + ": " + std::to_string(record.PuzzleLogic.size())
        + " saved cells");
}

void CPuzzleLogic::Update(float)
{
    // The cells move once the puzzle itself exists.
}
