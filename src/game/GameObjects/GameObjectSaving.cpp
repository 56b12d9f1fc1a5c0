// Saving an object's progress into its profile record and taking it back at location start.
#include "game/GameObjects/GameObject.h"

#include "velk/_tesk/anima/AnimaClock.h"
#include "velk/core/Debug.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The step by which restored animas are advanced so that their tracks are evaluated once more
// before the visual's snapshot is put back on top.
constexpr float kReevaluationStep = 0.0001f;

void Note(const std::string& objectName, const std::string& text)
{
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << "GameObject::LoadState : " << objectName << " : " << text << "\n";
}

// A saved delay that is a number of seconds: 0 or more and finite. Others are logged.
bool IsSavedDelay(const std::string& objectName, const char* field, float delay)
{
    if (std::isfinite(delay) && delay >= 0.0f) {
        return true;
    }
    Note(objectName, std::string(field) + " " + std::to_string(delay) + " is not a delay; ignored");
    return false;
}

void SaveUsedEntries(const std::list<AppliedObjPtr>& entries, std::vector<std::string>& names)
{
    for (const AppliedObjPtr& entry : entries) {
        if (entry->used) {
            names.push_back(entry->name);
        }
    }
}

// The first entry of each saved name leaves the list; names without an entry are ignored.
void RemoveUsedEntries(std::list<AppliedObjPtr>& entries, const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        const auto found = std::find_if(entries.begin(), entries.end(),
            [&name](const AppliedObjPtr& entry) { return entry->name == name; });
        if (found != entries.end()) {
            entries.erase(found);
        }
    }
}

std::vector<ObjectSoundInfo> LoadSounds(const std::vector<SoundRecord>& saved)
{
    std::vector<ObjectSoundInfo> sounds;
    for (const SoundRecord& record : saved) {
        ObjectSoundInfo& descriptor = sounds.emplace_back();
        static_cast<BaseSoundInfo&>(descriptor) = record.info;
        descriptor.state = record.state;
    }
    return sounds;
}

// Appends the saved records whose delay is a number; the others are logged and left out.
template <class E>
void AppendDelayed(
    const std::string& objectName, const char* field, const std::vector<E>& saved, std::deque<E>& queue)
{
    for (const E& record : saved) {
        if (std::isfinite(record.delay)) {
            queue.push_back(record);
        } else {
            Note(objectName, std::string("an entry of ") + field + " has no numeric delay; left out");
        }
    }
}

} // namespace

float GameObject::GetPendingDoneDelay() const
{
    return !mDone && mPendingDone.obj_name == mInfo.name ? mPendingDone.delay : 0.0f;
}

void GameObject::SaveState(GameObjectRecord& record) const
{
    record = GameObjectRecord(mInfo.name, record.Deleted);
    if (mLinksPending) {
        record.State = GameObjectRecord::kWaitingForLinks;
        for (const Links::Link& link : mInfo.links.list) {
            record.Links.push_back({ link.name, link.right });
        }
        if (mInfo.links.list.empty()) {
            record.LinkDelay = mInfo.links.delay;
        }
    } else {
        record.State = mDone ? GameObjectRecord::kDone : mState;
    }
    for (const GameAnimaPtr& anima : mAnimas) {
        AnimaStateRecord entry;
        if (anima->Save(entry)) {
            record.Animas.push_back(entry);
        }
    }
    for (const AnimaStateRecord& held : mHeldAnimas) {
        if (!HasAnima(held.id)) {
            record.Animas.push_back(held);
        }
    }
    if (mVisual) {
        mVisual->SaveSnapshot(record);
    }
    SaveUsedEntries(mInfo.appliedObjs, record.AppliedObjs);
    SaveUsedEntries(mInfo.mouseEnter.carried, record.ME_AppliedObjs);
    const float doneDelay = GetPendingDoneDelay();
    if (doneDelay > 0.0f) {
        record.DoneDelay = doneDelay;
    }
    const auto& changes = mQueuedStateChanges.Records();
    record.GE_ChangeStates.assign(changes.begin(), changes.end());
    const auto& animations = mDelayedAnimations.Records();
    record.GE_Animas.assign(animations.begin(), animations.end());
    for (const ObjectSoundInfo& sound : mSounds->GetPending()) {
        record.DelayedSounds.push_back({ sound.state, sound });
    }
    for (const ObjectSoundInfoPtr& sound : mSounds->GetLooped()) {
        record.LoopedSounds.push_back({ sound->state, *sound });
    }
}

bool GameObject::HasAnima(const std::string& id) const
{
    return std::any_of(
        mAnimas.begin(), mAnimas.end(), [&id](const GameAnimaPtr& anima) { return anima->GetId() == id; });
}

void GameObject::LoadState(const GameObjectRecord& record)
{
    mRestored = record;
    // The saved state of an animation the object lacks now (its file could not be read) is kept
    // for the day the file is mended.
    mHeldAnimas.clear();
    for (const AnimaStateRecord& entry : record.Animas) {
        if (!HasAnima(entry.id)) {
            mHeldAnimas.push_back(entry);
        }
    }
    mSounds->RestoreLists(LoadSounds(record.DelayedSounds), LoadSounds(record.LoopedSounds));
    LoadSavedState(record);
    RemoveUsedEntries(mInfo.appliedObjs, record.AppliedObjs);
    RemoveUsedEntries(mInfo.mouseEnter.carried, record.ME_AppliedObjs);
    LoadSavedQueues(record);
    RestoreAnimas();
}

void GameObject::LoadSavedState(const GameObjectRecord& record)
{
    const int count = static_cast<int>(mInfo.states.size());
    if (record.State >= count || record.State < GameObjectRecord::kWaitingForLinks) {
        // Entering no state at all would leave a linked object asleep for good: keep what the
        // start gave it.
        Note(mInfo.name, "state " + std::to_string(record.State) + " is not a state of the object; ignored");
        return;
    }
    if (record.State >= GameObjectRecord::kDone) {
        mLinksPending = false;
        DropLinks();
        // The restored state does not replay its actions.
        mInfo.first_state_execute = false;
        if (record.State == GameObjectRecord::kDone) {
            BecomeDone();
        } else {
            SetStateIndex(record.State);
        }
        return;
    }
    if (record.LinkDelay > 0.0f) {
        if (IsSavedDelay(mInfo.name, "LinkDelay", record.LinkDelay)) {
            // All links were right: only the delay runs, and the object wakes when it has.
            DropLinks();
            mInfo.links.delay = record.LinkDelay;
        }
        return;
    }
    if (record.LinkDelay != 0.0f) {
        IsSavedDelay(mInfo.name, "LinkDelay", record.LinkDelay);
    }
    for (const LinkRecord& saved : record.Links) {
        if (Links::Link* link = mInfo.links.Find(saved.name)) {
            link->right = saved.right;
        } else {
            Note(mInfo.name, "no link to " + saved.name + "; its saved flag is ignored");
        }
    }
}

void GameObject::LoadSavedQueues(const GameObjectRecord& record)
{
    if (record.DoneDelay != 0.0f && IsSavedDelay(mInfo.name, "DoneDelay", record.DoneDelay)) {
        mPendingDone = GameEvent_setDone(mInfo.name, record.DoneDelay);
        mPendingDone.generator_name = mInfo.name;
    }
    AppendDelayed(mInfo.name, "GE_ChangeStates", record.GE_ChangeStates, mQueuedStateChanges.Records());
    AppendDelayed(mInfo.name, "GE_Animas", record.GE_Animas, mDelayedAnimations.Records());
}

void GameObject::RestoreAnimas()
{
    if (mRestored.Name.empty()) {
        return;
    }
    const std::size_t count = std::min(mAnimas.size(), mRestored.Animas.size());
    for (std::size_t i = 0; i < count; ++i) {
        const AnimaStateRecord& entry = mRestored.Animas[i];
        if (!std::isfinite(entry.time) || !std::isfinite(entry.play_rate)) {
            Note(mInfo.name, "animation " + entry.id + " has no numeric time or rate; left as loaded");
            continue;
        }
        const auto found = std::find_if(mAnimas.begin(), mAnimas.end(),
            [&entry](const GameAnimaPtr& anima) { return anima->GetId() == entry.id; });
        if (found != mAnimas.end()) {
            // Restoring moves the anima to the back: hold it while the list changes.
            const GameAnimaPtr anima = *found;
            anima->Restore(entry);
        }
    }
    if (!mVisual) {
        return;
    }
    // Once the visual has it, the record is spent: a later call must not undo what the object
    // did since.
    const GameObjectRecord restored = std::exchange(mRestored, GameObjectRecord());
    if (!restored.CP_Save) {
        return;
    }
    TickAnimaClock();
    auto anima = mAnimas.begin();
    for (std::size_t i = 0; i < restored.Animas.size() && anima != mAnimas.end(); ++i, ++anima) {
        (*anima)->GetControl()->Tick(kReevaluationStep);
        (*anima)->GetControl()->QueueBoundAnimas();
    }
    mVisual->RestoreSnapshot(restored);
}
