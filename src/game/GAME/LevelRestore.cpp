#include "game/GAME/Level_Board.h"

#include "game/App/GameErrors.h"
#include "game/GAME/GameEvents.h"
#include "game/Hints/VisualMode.h"
#include "game/InLevel/CISpyObjList.h"
#include "game/Misc/DataFileReader.h"
#include "game/Profile/GameObjectPairing.h"
#include "game/Profile/LevelRecord.h"
#include "game/Puzzles/CPuzzleLogic.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/PathUtils.h"

void Level_Board::CreatePuzzleLogic()
{
    if (mPuzzle) {
        return;
    }
    auto puzzle = std::make_unique<CPuzzleLogic>();
    if (puzzle->LoadPuzzleXml(this, mSettings.directory)) {
        puzzle->BindCellObjects();
        mPuzzle = std::move(puzzle);
        return;
    }
    // A level that runs a SkipPoint reaction and is no jigsaw is a swap puzzle: its file must be
    // there. Without it the puzzle cannot be solved; the saved cells stay in the record.
    VFS::MP* files = VFS::MP::Instance();
    const std::string path = mSettings.directory + "Puzzle.xml";
    if (mSettings.skipPointGiven && mSettings.jigsaw.pieces <= 0 && files != nullptr
        && !files->Open(path.c_str()))
        DataFileReader::ReportMissing(path, "the level's puzzle cannot be played until it is there");
}

void Level_Board::PreStartCheckLinks(const LevelRecord& record)
{
    if (mVisualMode) {
        for (const GameEvent_VisualMode& command : record.GEs_VisualMode) {
            mVisualMode->OnVisualMode(command);
        }
    }
    if (mOrbMode && mOrbMode->GetStateCommand(GameEvent_VisualMode::set_flags).name == record.OrbMode.name) {
        mOrbMode->OnVisualMode(record.OrbMode);
        mOrbMode->SetFlashLightFlag((record.OrbMode.int_param & 2) != 0);
    }
    mBeginDialogPending = !record.started;
    mSkipped = record.PuzzleSkiped;
    mPuzzleMode = record.PuzzleMode;
    mSkipButtonWanted = record.PuzzleButtonAdded;
    mWantedPhoto = record.CurrentPhotoName;
    CreatePuzzleLogic();
    // A normal load restores visibility and the puzzle here; other types on the first activation.
    const bool normalLoad = IsNormalLoadType();
    for (const GameObjectPtr& object : mObjects) {
        if (normalLoad) {
            object->ReadVisibility();
        }
        object->PreStart();
    }
    // A level without its file has no objects: a list would count every find as found.
    if (mSettings.iSpy && !mISpyList && mPlayable) {
        mISpyList = std::make_unique<CISpyObjList>();
        mISpyList->Load(this, mSettings.directory);
    }
    if (normalLoad && mPuzzle) {
        mPuzzle->RestoreState();
    }
    mFinishedPSys = record.PSys;
    ApplyFinishedParticleSystems();
    std::vector<std::string> names;
    names.reserve(mObjects.size());
    for (const GameObjectPtr& object : mObjects) {
        names.push_back(object->GetName());
    }
    int badIndexes = 0;
    for (const GameObjectRestore& pair : PairGameObjectRecords(record.GameObjects, names, &badIndexes)) {
        mObjects[static_cast<std::size_t>(pair.object)]->LoadState(
            record.GameObjects[static_cast<std::size_t>(pair.record)]);
    }
    // A level without its file was reported as such; one whose file has fewer objects than the
    // saved game is told once, with the file: the records stay (saving writes each object's own).
    if (badIndexes > 0 && mPlayable) {
        GameErrors::ReportError('"' + ShownPath(mSettings.directory + "gameobjects.xml")
                + "\": the saved game holds " + std::to_string(badIndexes)
                + " object(s) more than the file gives the level \"" + mName
                + "\": they are kept for the file that has them",
            false);
    }
    // Capture objects take back what they held when the game was saved.
    mSelection.RestoreCaptures();
    mPendingSkips.insert(mPendingSkips.end(), record.GE_SkipPoints.begin(), record.GE_SkipPoints.end());
    mPendingContainers.insert(
        mPendingContainers.end(), record.GE_Containers.begin(), record.GE_Containers.end());
    if (mSkipped) {
        CompleteSkip(false);
    } else if (mPuzzleMode) {
        OnSetPuzzleMode(GameEvent_SetPuzzleMode { mName, mSkipButtonWanted });
    }
}
