#include "game/GAME/LocationMusic.h"

#include "game/GAME/LocationInfo.h"

#include "velk/core/Debug.h"

#include <algorithm>

namespace {

constexpr float kFadeInSpeed = 0.006f;
// The speed at which every playing music fades out before a new track (the application's own).
constexpr float kFadeOutSpeed = 0.005f;

} // namespace

LocationMusic::LocationMusic(MusicManager* manager)
    : mManager(manager)
{
}

LocationMusic::~LocationMusic()
{
    mAwardTrack.reset();
    mAmbientMusic.reset();
    mCurrentTrack.reset();
    mLoadedTracks.clear();
}

MusicTrackPtr LocationMusic::Load(const std::string& path) const
{
    if (mManager == nullptr || path.empty())
        return nullptr;
    return mManager->LoadTrack(path);
}

void LocationMusic::Setup(
    const std::string& ambientMusic, const std::string& awardMusic, float startDelay, float pause)
{
    mPauseTimer = startDelay;
    mPause = pause;
    mAmbientMusic = ambientMusic.empty() ? nullptr : Load(ambientMusic + ".ogg");
    mAwardTrack = awardMusic.empty() ? nullptr : Load(awardMusic + ".ogg");
    mCurrentTrack = mAmbientMusic;
}

bool LocationMusic::SetAmbientLists(std::list<AmbientList>* lists)
{
    if (lists == nullptr)
        return false;
    mLists = lists;
    if (mManager == nullptr || !mManager->IsAvailable())
        return true;
    // A track that fails to load is reported and left out; the tracks after it still load, so one
    // missing file silences only itself (its list plays the others, or the ambient music).
    bool allLoaded = true;
    for (const AmbientList& list : *lists) {
        for (const std::string& path : list.Tracks) {
            if (mLoadedTracks.count(path) != 0)
                continue;
            MusicTrackPtr track = Load(path);
            if (!track) {
                Debug::TraceScope trace(__FILE__, __LINE__);
                Debug::GetTraceStream() << "The ambient list \"" << list.Id << "\" cannot load its track \""
                                        << path << "\": left out\n";
                allLoaded = false;
                continue;
            }
            mLoadedTracks.emplace(path, track);
        }
    }
    return allLoaded;
}

void LocationMusic::Start(const MusicTrackPtr& track)
{
    mPauseTimer = mPause;
    if (mManager == nullptr)
        return;
    mManager->FadeOutAll(true, kFadeOutSpeed);
    mManager->FadeIn(track->GetId(), 0, kFadeInSpeed, true);
}

void LocationMusic::NextTrack()
{
    if (mCurrentList != nullptr && !mCurrentList->Tracks.empty()) {
        const std::size_t index
            = std::size_t(std::max(mCurrentList->Current, 0)) % mCurrentList->Tracks.size();
        const auto found = mLoadedTracks.find(mCurrentList->Tracks[index]);
        mCurrentTrack = found != mLoadedTracks.end() ? found->second : mAmbientMusic;
        // A track that could not be loaded gives its turn to the ambient music and is passed over,
        // so the list goes on with its next track afterwards.
        mCurrentList->Current = std::int32_t((index + 1) % mCurrentList->Tracks.size());
    } else {
        mCurrentTrack = mAmbientMusic;
    }
    if (mCurrentTrack)
        Start(mCurrentTrack);
}

void LocationMusic::Update(float dt)
{
    if (mCurrentTrack && mCurrentTrack->IsPlaying())
        return;
    if (mAwardTrack && mAwardTrack->IsPlaying())
        return;
    if (mPauseTimer == 0.0f)
        NextTrack();
    else
        mPauseTimer = std::max(mPauseTimer - dt, 0.0f);
}

void LocationMusic::SelectAmbientList(const std::string& id)
{
    mCurrentList = nullptr;
    if (mLists != nullptr) {
        const auto found = std::find_if(
            mLists->begin(), mLists->end(), [&id](const AmbientList& list) { return list.Id == id; });
        if (found != mLists->end())
            mCurrentList = &*found;
    }
    if (mCurrentList == nullptr || !mCurrentTrack || !mCurrentTrack->IsPlaying())
        return;
    const std::vector<std::string>& tracks = mCurrentList->Tracks;
    if (std::find(tracks.begin(), tracks.end(), mCurrentTrack->GetPath()) == tracks.end())
        NextTrack();
}

void LocationMusic::PlayAwardMusic(const std::string& path)
{
    mAwardTrack = Load(path + ".ogg");
    if (!mAwardTrack || mAwardTrack->IsPlaying())
        return;
    Start(mAwardTrack);
}
