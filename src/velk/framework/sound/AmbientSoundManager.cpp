/*
 * Reads ambient track files into tracks and keeps those in an intrusive list that UpdateAll,
 * AcceptAll and RemoveAll walk under one lock. LoadTrack leaves ownership with its caller, so the
 * list holds bare links and a dying track has to take itself out. The mManager pointer, set on
 * listing and cleared by RemoveAll, tells the track whether it still has a list to leave.
 */
#include "velk/framework/sound/AmbientSoundManager.h"

#include "velk/_tesk/archive/LoaderXml.h"
#include "velk/_tesk/scene/SGxReport.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/PathUtils.h"

#include <atomic>

namespace Tesk {

namespace {

using TrackLink = DLinked<TheAmbientTrack, 0>;

std::atomic<AmbientSoundManager*> gInstance { nullptr };

} // namespace

AmbientSoundManager::AmbientSoundManager(Fw::SoundManager* soundManager)
    : mSoundManager(soundManager)
{
}

AmbientSoundManager::~AmbientSoundManager()
{
    RemoveAll();
    AmbientSoundManager* self = this;
    // Withdraws only this manager: if another one has been published meanwhile, the exchange fails
    // and that one stays.
    gInstance.compare_exchange_strong(self, nullptr);
}

AmbientSoundManager* AmbientSoundManager::Instance()
{
    return gInstance.load();
}

void AmbientSoundManager::SetInstance(AmbientSoundManager* manager)
{
    gInstance.store(manager);
}

AmbientTrackPtr AmbientSoundManager::LoadTrack(const std::string& path)
{
    VFS::MP* files = VFS::MP::Instance();
    VFS::IStreamPtr stream = files ? files->Open(path.c_str()) : nullptr;
    if (!stream) {
        return nullptr;
    }
    AmbientTrackPtr track(new TheAmbientTrack(mSoundManager));
    track->SetFileName(GetFileName(path, false));
    // A file that cannot be read leaves the place without ambient sounds; its author is told so
    // here, once.
    VFS::LoaderXml loader;
    loader.LeaveFaultToCaller();
    if (!loader.Open(stream, path)) {
        LogContentError(loader.GetErrorText() + "; the ambient sounds stay silent");
    } else if (!track->Serialize(loader)) {
        LogContentError("Ambient track " + ShownPath(path) + ": read with errors, "
            + std::to_string(track->GetEntries().size()) + " sounds kept");
    }
    track->LoadSounds();
    // Listed only after reading and loading, so UpdateAll on the main thread never meets a
    // half-built track and the lock is not held during file access.
    std::lock_guard hold(mLock);
    mTracks.InsertBefore(TrackLink::NodeOf(*track));
    track->mManager = this;
    return track;
}

void AmbientSoundManager::UpdateAll(float dt)
{
    std::lock_guard hold(mLock);
    for (DLinkedBase* node = mTracks.next; node != &mTracks; node = node->next) {
        TrackLink::FromNode(node)->Update(dt, mMasterVolume);
    }
}

void AmbientSoundManager::RemoveAll()
{
    std::lock_guard hold(mLock);
    while (!mTracks.IsEmpty()) {
        TheAmbientTrack* track = TrackLink::FromNode(mTracks.next);
        TrackLink::NodeOf(*track).Unlink();
        // Without a manager the track's destructor later touches neither the list nor this lock.
        track->mManager = nullptr;
        // Comes before ClearEntries because playing and scheduled items refer to entries by index.
        track->StopNow();
        track->ClearEntries();
    }
}

void AmbientSoundManager::AcceptAll(AmbientTrack::Visitor& visitor)
{
    std::lock_guard hold(mLock);
    for (DLinkedBase* node = mTracks.next; node != &mTracks; node = node->next) {
        TheAmbientTrack* track = TrackLink::FromNode(node);
        if (!track->IsStopped()) {
            track->Accept(visitor);
        }
    }
}

} // namespace Tesk
