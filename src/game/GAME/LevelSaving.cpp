/*
 * Writes a level's state into the profile's record and takes objects out of the running level.
 * Objects find their record entry by creation index, not by their place in the list, so entries
 * stay valid as the list shrinks. A deletion is recorded at once, while the object itself moves to
 * a second list and stays there until its sounds have ended. The lists in the record are cleared
 * before they are filled, so repeated saves do not add up.
 */
#include "game/GAME/Level_Board.h"

#include "game/GAME/ContainerPopup.h"
#include "game/GAME/GameEvents.h"
#include "game/GameObjects/GameObject.h"
#include "game/GameObjects/GameObjectPro.h"
#include "game/Hints/VisualMode.h"
#include "game/InLevel/CISpyObjList.h"
#include "game/Profile/LevelRecord.h"
#include "game/Profile/ProfileRecord.h"
#include "game/Profile/ProfileServices.h"
#include "game/Puzzles/CPuzzleLogic.h"
#include "velk/_tesk/particles/ParticleSystem.h"
#include "velk/_tesk/particles/SGxPSys.h"
#include "velk/core/Debug.h"

#include <algorithm>

namespace {

void ReportBadIndex(const char* text, const std::string& name)
{
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << text << " '" << name << "'";
    Debug::MsgBox("DBG_MSGBOX", "", false);
}

// The object's entry of the record's object list, the list made as long as the level's objects
// first when it is still empty; null (after the report) for an index outside the list.
GameObjectRecord* ObjectEntry(
    LevelRecord& record, const GameObject& object, std::size_t objectCount, const char* text)
{
    // Only an empty list is sized; a list that came with a saved game keeps its length, including
    // entries beyond the level's present objects. With 12 entries the indexes 0 to 11 are
    // accepted, and 12 is reported.
    if (record.GameObjects.empty()) {
        record.GameObjects.resize(objectCount);
    }
    const int index = object.mCreationIndex;
    if (index < 0 || index >= static_cast<int>(record.GameObjects.size())) {
        ReportBadIndex(text, object.GetName());
        return nullptr;
    }
    return &record.GameObjects[static_cast<std::size_t>(index)];
}

} // namespace

// The method is const for the level, but the reference leads into the current profile, so writing
// through it changes the player's progress directly.
LevelRecord& Level_Board::GetRecordForWrite() const
{
    return GetCurrentProfileForWrite().Progress.GetLevelRecord(mSettings.locationName, mName);
}

void Level_Board::SaveLevelState(bool compact)
{
    // A save reached again from inside this one (through an event it sends) finds the record
    // already being written: writing it twice would list everything twice.
    if (mSaving) {
        return;
    }
    mSaving = true;
    // The carried object is let go before any object saves, so that whatever this changes still
    // gets into the record.
    mSelection.DeselectObject();
    mSelection.Reset();
    LevelRecord& record = GetRecordForWrite();
    record.PSys.clear();
    // Without a visual mode the commands saved earlier stay in the record, since nothing below
    // would write them again.
    if (mVisualMode) {
        record.GEs_VisualMode.clear();
    }
    record.GE_SkipPoints.clear();
    record.GE_Containers.clear();
    // A destroyed level saved compactly shrinks to its name and the completed mark; everything
    // else goes back to defaults. The early return has to clear mSaving itself, or no later save
    // would run.
    if (mDestroyed && compact) {
        record = LevelRecord();
        record.Name = mName;
        record.completed = true;
        mSaving = false;
        return;
    }
    record.started = !mBeginDialogPending;
    record.PuzzleSkiped = mSkipped;
    record.PuzzleButtonAdded = mSkipButtonWanted;
    record.PuzzleMode = mPuzzleMode;
    record.CurrentPhotoName = mWantedPhoto;
    // The record holds positions in mParticleSystems, so entries of another type are passed over
    // but still count: if only the third system has finished, the list is just 2.
    for (std::size_t i = 0; i < mParticleSystems.size(); ++i) {
        const auto* system = dynamic_cast<const Tesk::SGxPSys*>(mParticleSystems[i].get());
        if (system != nullptr && system->IsFinished()) {
            record.PSys.push_back(static_cast<std::int32_t>(i));
        }
    }
    // Systems that the level's file did not give it this time (it is damaged) stay finished.
    for (const std::int32_t index : mFinishedPSys) {
        // Indexes inside the list were judged by the loop above; adding them here would list them
        // twice. With 3 systems and 1 and 5 saved before, only 5 is carried over.
        if (index >= static_cast<std::int32_t>(mParticleSystems.size())) {
            record.PSys.push_back(index);
        }
    }
    if (mVisualMode) {
        record.GEs_VisualMode.push_back(mVisualMode->GetStateCommand(GameEvent_VisualMode::set_flags));
        record.GEs_VisualMode.push_back(mVisualMode->GetStateCommand(GameEvent_VisualMode::set_animation));
    }
    if (mOrbMode) {
        record.OrbMode = mOrbMode->GetStateCommand(GameEvent_VisualMode::set_flags);
    }
    for (const GameObjectPtr& object : mObjects) {
        if (GameObjectRecord* entry = ObjectEntry(
                record, *object, mObjects.size(), "Level_Board::SaveLevelState : bad index deleted object")) {
            object->SaveState(*entry);
        }
    }
    // Requests are saved with the delay they have left, and PreStartCheckLinks queues them again.
    record.GE_SkipPoints = mPendingSkips;
    record.GE_Containers = mPendingContainers;
    if (mISpyList) {
        mISpyList->Save();
    }
    // A level whose puzzle file did not load keeps the positions saved before, for the day it
    // loads again.
    if (mPuzzle) {
        mPuzzle->SaveState();
    }
    mSaving = false;
}

// Runs during the restore, after mFinishedPSys is read from the record. Indexes without a system
// are skipped here but stay in mFinishedPSys, from where SaveLevelState writes them back.
void Level_Board::ApplyFinishedParticleSystems()
{
    for (const std::int32_t index : mFinishedPSys) {
        if (index < 0 || index >= static_cast<std::int32_t>(mParticleSystems.size())) {
            continue;
        }
        if (auto* system
            = dynamic_cast<Tesk::SGxPSys*>(mParticleSystems[static_cast<std::size_t>(index)].get())) {
            system->stopped = true;
        }
    }
}

// Returns the position after the erased object, or the same position when the object must stay, so
// a caller that loops has to step on by itself in the second case.
GameObjectList::iterator Level_Board::DeleteGameObject(GameObjectList::iterator position)
{
    // A copy of the pointer, because the list's element is gone after the erase while the object
    // is still needed.
    const GameObjectPtr object = *position;
    if (!object->CanBeRemoved()) {
        return position;
    }
    const auto anima = std::find_if(mAnimas.begin(), mAnimas.end(),
        [&object](const BoardAnimaPtr& candidate) { return candidate->GetInfo().name == object->GetName(); });
    // An object whose anima still has children stays in the level.
    if (anima != mAnimas.end() && (*anima)->HasChildren()) {
        return position;
    }
    // An object that the level's selection does not know may lie in a container, so it is looked
    // for there.
    if (!mSelection.RemoveSelectable(object->GetName())) {
        ForgetContainedObject(*object);
    }
    // The containers point to their object without owning it, so the pointer is cleared before the
    // object can go.
    for (const std::unique_ptr<Container>& container : mContainers) {
        if (container->mContainerObject == object.get()) {
            container->mContainerObject = nullptr;
        }
    }
    LevelRecord& record = GetRecordForWrite();
    // Done before the erase, as an empty record list is sized by the number of objects and must
    // still count this one.
    if (GameObjectRecord* entry = ObjectEntry(
            record, *object, mObjects.size(), "Level_Board::DeleteGameObject: bad index deleted object")) {
        *entry = GameObjectRecord();
        entry->Name = object->GetName();
        entry->Deleted = true;
        entry->State = -1;
    }
    mRemovedObjects.push_back(object);
    return mObjects.erase(position);
}

void Level_Board::ReleaseSilentObjects()
{
    // Frees a removed object only once it is silent, so that its last sound can play to the end.
    for (auto position = mRemovedObjects.begin(); position != mRemovedObjects.end();) {
        if (!(*position)->IsSilent()) {
            ++position;
            continue;
        }
        // The list holds its objects unowned: it must not reach one that is gone.
        if (mISpyList) {
            mISpyList->ForgetObject(position->get());
        }
        position = mRemovedObjects.erase(position);
    }
}

void Level_Board::ForgetContainedObject(GameObject& object)
{
    GameObjectPro* pro = AsPro(object);
    Container* container = pro != nullptr ? pro->GetContainer() : nullptr;
    if (container == nullptr) {
        return;
    }
    GameObjectList& objects = container->mObjects;
    const auto held = std::find(objects.begin(), objects.end(), GameObjectPtr(&object));
    if (held != objects.end()) {
        container->GetSelectionManager().RemoveSelectable(object.GetName());
        objects.erase(held);
    }
}

// Tries every object once. The list's size tells whether one was erased: if so, position already
// stands on the next object, otherwise it must be moved on or the loop would never end.
void Level_Board::DeletePendingObjects()
{
    for (auto position = mObjects.begin(); position != mObjects.end();) {
        const std::size_t before = mObjects.size();
        position = DeleteGameObject(position);
        if (mObjects.size() == before) {
            ++position;
        }
    }
}
