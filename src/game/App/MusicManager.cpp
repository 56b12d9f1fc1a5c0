/*
 * Shares music tracks by path and ties the life of each loaded piece of music to a counted track
 * object. LoadTrack picks an id, loads the music and lists the track; Update or UnloadAll drops
 * the list's reference, and the last release leads through TrackEnded to ReleaseTrack. mLiving
 * also knows tracks no longer listed, so their ids stay taken. Playback calls go by id straight to
 * the music interface without the manager's lock.
 */
#include "game/App/MusicManager.h"

#include <algorithm>

MusicTrack::MusicTrack(int id, MusicManager* manager, std::string path)
    : mId(id)
    , mManager(manager)
    , mPath(std::move(path))
{
    // Made by LoadTrack, under the manager's lock.
    mManager->mLiving.push_back(this);
}

MusicTrack::~MusicTrack()
{
    // mManager changes only as the manager goes, once every loading thread has ended.
    if (mManager) {
        mManager->TrackEnded(*this);
    }
}

bool MusicTrack::IsPlaying() const
{
    return mManager && mManager->IsPlaying(mId);
}

MusicManager::MusicManager(Fw::MusicInterface* music)
    : mMusic(music)
{
}

MusicManager::~MusicManager()
{
    UnloadAll();
    std::lock_guard hold(mLock);
    // Tracks still held elsewhere are cut loose, so their destructors do not call into a manager
    // that is gone. UnloadAll comes first because the tracks it ends still need their manager.
    for (MusicTrack* track : mLiving) {
        track->mManager = nullptr;
    }
}

bool MusicManager::IsAvailable()
{
    return mMusic && mMusic->IsInitialized();
}

bool MusicManager::IsHeld(int id) const
{
    return std::any_of(
        mLiving.begin(), mLiving.end(), [id](const MusicTrack* track) { return track->mId == id; });
}

int MusicManager::ChooseId()
{
    while (!mFreeIds.empty()) {
        const int id = mFreeIds.front();
        mFreeIds.pop_front();
        // A free id may still be held, since ReleaseTrack can be called while its track lives;
        // such an entry is discarded.
        if (!IsHeld(id)) {
            return id;
        }
    }
    int id = 0;
    // With living ids 0, 1 and 3 this gives 2.
    while (IsHeld(id)) {
        ++id;
    }
    return id;
}

MusicTrackPtr MusicManager::LoadTrack(const std::string& path)
{
    std::lock_guard hold(mLock);
    // Searches listed tracks only: a path whose track outlived UnloadAll is loaded again under
    // another id.
    for (const MusicTrackPtr& track : mTracks) {
        if (track->mPath == path) {
            return track;
        }
    }
    if (!mMusic) {
        return nullptr;
    }
    const int id = ChooseId();
    if (!mMusic->LoadTrack(id, path.c_str())) {
        return nullptr;
    }
    MusicTrackPtr track(new MusicTrack(id, this, path));
    mTracks.push_back(track);
    return track;
}

void MusicManager::StopAll()
{
    if (mMusic) {
        mMusic->StopAllTracks();
    }
}

void MusicManager::UnloadAll()
{
    std::lock_guard hold(mLock);
    // Tracks that nobody else holds end here, each taking the lock again to release its music; the
    // calls below silence those still held outside.
    mTracks.clear();
    if (mMusic) {
        mMusic->StopAllTracks();
        mMusic->UnloadAllTracks();
    }
}

void MusicManager::Update()
{
    // The framework steps the music interface itself once per fixed step; stepping it here as
    // well would run every fade twice as fast.
    std::lock_guard hold(mLock);
    // A count of 1 is the list's own reference. Holding the lock keeps LoadTrack from handing the
    // track out between this test and the erase.
    const auto idle = std::find_if(mTracks.begin(), mTracks.end(),
        [this](const MusicTrackPtr& track) { return track->RefCount() == 1 && !IsPlaying(track->mId); });
    if (idle != mTracks.end()) {
        mTracks.erase(idle);
    }
}

void MusicManager::SetVolume(float volume)
{
    if (mMusic) {
        mMusic->SetVolume(volume);
    }
}

void MusicManager::FadeOutAll(bool stop, float speed)
{
    if (mMusic) {
        mMusic->FadeOutAllTracks(stop, speed);
    }
}

void MusicManager::TrackEnded(MusicTrack& track)
{
    std::lock_guard hold(mLock);
    // Taken off mLiving before its id is offered again; the lock spans both steps, so ChooseId
    // never sees the state between.
    std::erase(mLiving, &track);
    ReleaseTrack(track.mId);
}

void MusicManager::ReleaseTrack(int id)
{
    if (!mMusic) {
        return;
    }
    std::lock_guard hold(mLock);
    if (mMusic->IsTrackPlaying(id)) {
        mMusic->StopTrack(id);
    }
    mMusic->UnloadTrack(id);
    mFreeIds.push_back(id);
}

void MusicManager::Play(int id)
{
    if (mMusic && !mMusic->IsTrackPlaying(id)) {
        mMusic->PlayTrack(id, 0, false);
    }
}

void MusicManager::Stop(int id)
{
    if (mMusic && mMusic->IsTrackPlaying(id)) {
        mMusic->StopTrack(id);
    }
}

void MusicManager::Pause(int id)
{
    if (mMusic && mMusic->IsTrackPlaying(id)) {
        mMusic->PauseTrack(id);
    }
}

void MusicManager::Resume(int id)
{
    if (mMusic && !mMusic->IsTrackPlaying(id)) {
        mMusic->ResumeTrack(id);
    }
}

void MusicManager::FadeIn(int id, int offset, float speed, bool noLoop)
{
    if (mMusic) {
        mMusic->FadeInTrack(id, offset, speed, noLoop);
    }
}

void MusicManager::FadeOut(int id, bool stop, float speed)
{
    if (mMusic) {
        mMusic->FadeOutTrack(id, stop, speed);
    }
}

bool MusicManager::IsPlaying(int id)
{
    return mMusic && mMusic->IsTrackPlaying(id);
}

void MusicManager::SetTrackVolume(int id, float volume)
{
    if (mMusic) {
        mMusic->SetTrackVolume(id, volume);
    }
}

void MusicManager::SetTrackMaxVolume(int id, float volume)
{
    if (mMusic) {
        mMusic->SetTrackMaxVolume(id, volume);
    }
}

void MusicManager::SlideTrackVolume(int id, float volume)
{
    if (mMusic) {
        mMusic->SlideTrackVolume(id, volume, kSlideSpeed);
    }
}
