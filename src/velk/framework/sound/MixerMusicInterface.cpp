/*
 * Keeps music tracks by id, each with a channel that the mixer pulls frames from. LoadTrack opens
 * a file and registers its channel; playing and fading calls change the track's record and pass
 * the result on to the channel. A track's volume is cut to whole hundredths, then multiplied by
 * the global volume, and for modules by an amplification, to give the channel's gain. Fades move
 * only when Update is called, one step per call, so it has to be called regularly; it also gathers
 * the channels' decoding errors.
 */
#include "velk/framework/sound/MixerMusicInterface.h"

#include "velk/_tesk/scene/SGxReport.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/Debug.h"
#include "velk/core/PathUtils.h"
#include "velk/framework/sound/SoundFileIo.h"

#include <algorithm>

namespace Fw {

namespace {

void LogMusic(const std::string& text)
{
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << "Music: " << text << '\n';
}

// A music file that cannot be played is a fault of the content, told to its author: the game names
// every track it plays (a place, a cut-scene, the menu), so one that is not there is missing.
void ReportNotLoaded(const std::string& path, const std::string& error)
{
    // The decoder's error is quoted only when the file can be opened. Otherwise a refusal for size
    // is passed over in silence, damage is reported as such, and only what is left counts as
    // missing.
    if (PakHandle(path)) {
        Tesk::LogContentError("Music: " + error + "; the track stays silent");
    } else if (!VFS::WasRefusedForSize(path)
        && !VFS::ReportDamagedFile(
            path, "Music: \"" + ShownPath(path) + "\": ", "; the track stays silent")) {
        Tesk::LogContentError(
            "Music: \"" + ShownPath(path) + "\": the file is missing; the track stays silent");
    }
}

// Whole hundredths, as channel volumes and global volumes are given: truncated, within 0..100.
int Hundredths(float value)
{
    // 0.999 gives 99, not 100; 1.5 gives 100 and -0.2 gives 0.
    return std::clamp(static_cast<int>(value * 100.0f), 0, 100);
}

} // namespace

MixerMusicInterface::MixerMusicInterface()
    : MixerMusicInterface(AcquireAudioMixer())
{
}

MixerMusicInterface::MixerMusicInterface(std::shared_ptr<AudioMixer> mixer)
    : mMixer(std::move(mixer))
{
}

MixerMusicInterface::~MixerMusicInterface()
{
    // The mixer may outlive this object through its other holders, and it keeps plain pointers to
    // the channels, so they must be taken out before mTracks is destroyed.
    UnloadAllTracks();
}

MixerMusicInterface::Track* MixerMusicInterface::Find(int id)
{
    // The pointer stays good while other tracks are added or erased, as std::map does not move its
    // elements, but only until this id is unloaded. Don't keep it after the lock is released.
    const auto found = mTracks.find(id);
    return found == mTracks.end() ? nullptr : &found->second;
}

bool MixerMusicInterface::RefuseTakenId(int id, const char* path)
{
    const Track* taken = Find(id);
    if (taken) {
        LogMusic(std::string(path) + ": not loaded, track " + std::to_string(id) + " already holds "
            + taken->channel->GetPath());
    }
    return taken != nullptr;
}

// The id is checked twice. The first check saves opening a file for nothing; the second is the one
// that counts, since another thread may have taken the id while the lock was free.
bool MixerMusicInterface::LoadTrack(int id, const char* path)
{
    if (!mMixer || path == nullptr) {
        return false;
    }
    {
        std::lock_guard hold(mLock);
        if (RefuseTakenId(id, path)) {
            return false;
        }
    }
    // The file is opened without the lock: the main thread goes on stepping the other tracks.
    std::string error;
    std::unique_ptr<MusicDecoder> decoder = OpenMusicDecoder(path, error);
    if (!decoder) {
        ReportNotLoaded(path, error);
        return false;
    }
    // Damage that still leaves a decoder is not a failure: it is reported and the track is
    // registered all the same.
    if (!decoder->GetDamage().empty()) {
        Tesk::LogContentError("Music: " + decoder->GetDamage() + "; the track plays up to the cut");
    }
    auto channel = std::make_unique<MusicChannel>(std::move(decoder));
    std::lock_guard hold(mLock);
    if (RefuseTakenId(id, path)) {
        return false;
    }
    Track& track = mTracks[id];
    track.channel = std::move(channel);
    // The gain is set before the mixer knows the channel, so the first render already uses the
    // present global volume.
    ApplyGain(track);
    // The mixer keeps this address. The channel lives on the heap under its own pointer, so the
    // address holds until Free.
    mMixer->AddSource(*track.channel);
    return true;
}

void MixerMusicInterface::SetChannelVolume(Track& track)
{
    // A volume of 0.456 gives 45, so fade steps smaller than a hundredth are heard only when the
    // next whole one is reached.
    track.channelVolume = Hundredths(track.volume);
    ApplyGain(track);
}

void MixerMusicInterface::ApplyGain(Track& track) const
{
    // Channel volume 80 and global volume 50 give 0.8 x 0.5 = 0.4. For a module, amplify 25 halves
    // that to 0.2 and 100 doubles it to 0.8.
    float gain
        = static_cast<float>(track.channelVolume) / 100.0f * static_cast<float>(mGlobalVolume) / 100.0f;
    if (track.channel->IsModule()) {
        gain *= static_cast<float>(track.amplify) / 50.0f;
    }
    track.channel->SetGain(gain);
}

void MixerMusicInterface::StartFade(Track& track, float rate, bool stopWhenFaded)
{
    track.fadeRate = rate;
    track.stopWhenFaded = stopWhenFaded;
    // A new fade ends any slide, so SlideTrackVolume has to set its flag and target after this
    // call.
    track.sliding = false;
}

void MixerMusicInterface::Start(Track& track, int offset, bool noLoop, bool restartModule)
{
    MusicChannel& channel = *track.channel;
    channel.Stop();
    channel.SetLooping(!noLoop);
    if (channel.IsModule()) {
        // An order the module does not have leaves the position where it is.
        if (offset >= 0) {
            // For modules the offset is an order, not a byte position. Play is then called without
            // a restart, which would undo the jump; a negative offset restarts only if the caller
            // asked for it.
            channel.SetOrder(offset);
        }
        channel.Play(restartModule && offset < 0);
        return;
    }
    // A position the stream cannot go to plays it from the start.
    if (offset > 0 && channel.SetBytePosition(static_cast<std::uint64_t>(offset))) {
        channel.Play(false);
    } else {
        channel.Play(offset != -1);
    }
}

void MixerMusicInterface::PlayTrack(int id, int offset, bool noLoop)
{
    std::lock_guard hold(mLock);
    Track* track = Find(id);
    if (!track) {
        return;
    }
    // Playing jumps straight to the maximum and, with rate 0, ends a running fade. The volume is
    // passed on before Start so that the first frames already have it.
    track->volume = track->maxVolume;
    StartFade(*track, 0.0f, noLoop);
    SetChannelVolume(*track);
    Start(*track, offset, noLoop, false);
}

void MixerMusicInterface::FadeInTrack(int id, int offset, float speed, bool noLoop)
{
    std::lock_guard hold(mLock);
    Track* track = Find(id);
    if (!track) {
        return;
    }
    // The fade rises from the volume the track has now, not from 0: after StopTrack that is
    // silence, but a track at 0.4 goes on from 0.4.
    StartFade(*track, speed, noLoop);
    track->channel->Stop();
    SetChannelVolume(*track);
    Start(*track, offset, noLoop, true);
}

void MixerMusicInterface::Silence(Track& track)
{
    // The record goes to 0 so that a later FadeInTrack begins in silence. The channel's gain is
    // left alone until a volume is next applied.
    track.volume = 0.0f;
    track.channel->Stop();
}

void MixerMusicInterface::StopTrack(int id)
{
    std::lock_guard hold(mLock);
    if (Track* track = Find(id)) {
        Silence(*track);
    }
}

void MixerMusicInterface::PauseTrack(int id)
{
    std::lock_guard hold(mLock);
    if (Track* track = Find(id)) {
        track->channel->Pause();
    }
}

void MixerMusicInterface::ResumeTrack(int id)
{
    std::lock_guard hold(mLock);
    if (Track* track = Find(id)) {
        track->channel->Play(false);
    }
}

void MixerMusicInterface::StopAllTracks()
{
    std::lock_guard hold(mLock);
    for (auto& [id, track] : mTracks) {
        Silence(track);
    }
}

void MixerMusicInterface::Free(Track& track)
{
    // The order matters: RemoveSource waits for a render that is mixing the channel, and only then
    // may it be destroyed. The record is left without a channel, which the other methods use
    // unchecked, so the caller must erase it under the same lock.
    mMixer->RemoveSource(*track.channel);
    track.channel.reset();
}

void MixerMusicInterface::UnloadTrack(int id)
{
    std::lock_guard hold(mLock);
    if (Track* track = Find(id)) {
        Silence(*track);
        Free(*track);
        mTracks.erase(id);
    }
}

void MixerMusicInterface::UnloadAllTracks()
{
    std::lock_guard hold(mLock);
    for (auto& [id, track] : mTracks) {
        Silence(track);
        Free(track);
    }
    // Cleared after the loop, because erasing a record inside it would invalidate the iterator in
    // use.
    mTracks.clear();
}

void MixerMusicInterface::PauseAllTracks()
{
    std::lock_guard hold(mLock);
    for (auto& [id, track] : mTracks) {
        // Only playing tracks are paused, so that ResumeAllTracks does not later start one that
        // was stopped.
        if (track.channel->GetState() == MusicChannel::State::Playing) {
            track.channel->Pause();
        }
    }
}

void MixerMusicInterface::ResumeAllTracks()
{
    std::lock_guard hold(mLock);
    for (auto& [id, track] : mTracks) {
        // Tracks paused singly through PauseTrack are resumed here too; nothing records which call
        // paused them.
        if (track.channel->GetState() == MusicChannel::State::Paused) {
            track.channel->Play(false);
        }
    }
}

void MixerMusicInterface::FadeOutTrack(int id, bool stopWhenFaded, float speed)
{
    std::lock_guard hold(mLock);
    Track* track = Find(id);
    if (!track) {
        return;
    }
    if (track->volume != 0.0f) {
        StartFade(*track, -speed, stopWhenFaded);
    } else {
        // At volume 0 no fade is started and the channel is not stopped here; only the flag
        // changes, and a fade already set keeps its rate.
        track->stopWhenFaded = stopWhenFaded;
    }
}

void MixerMusicInterface::FadeOutAllTracks(bool stopWhenFaded, float speed)
{
    std::lock_guard hold(mLock);
    for (auto& [id, track] : mTracks) {
        // Unlike FadeOutTrack, this starts a fade on silent tracks too. With a positive speed, the
        // next Update takes them below 0, ends the fade and stops them if asked.
        StartFade(track, -speed, stopWhenFaded);
    }
}

void MixerMusicInterface::SetTrackVolume(int id, float volume)
{
    std::lock_guard hold(mLock);
    if (Track* track = Find(id)) {
        track->volume = volume;
        SetChannelVolume(*track);
    }
}

void MixerMusicInterface::SetTrackMaxVolume(int id, float volume)
{
    std::lock_guard hold(mLock);
    if (Track* track = Find(id)) {
        track->maxVolume = volume;
        // Lowering the maximum pulls the volume down with it, but raising it does not bring the
        // volume back: 0.8 under a maximum of 0.5 becomes 0.5 and stays there.
        track->volume = std::min(track->volume, volume);
        SetChannelVolume(*track);
    }
}

bool MixerMusicInterface::IsTrackPlaying(int id)
{
    std::lock_guard hold(mLock);
    const Track* track = Find(id);
    return track && track->channel->GetState() == MusicChannel::State::Playing;
}

void MixerMusicInterface::SetVolume(float volume)
{
    std::lock_guard hold(mLock);
    mGlobalVolume = Hundredths(volume);
    for (auto& [id, track] : mTracks) {
        // The channel volumes keep their own values and only the product is made anew, so turning
        // the global volume down and up again loses nothing. Tracks loaded later pick it up in
        // LoadTrack.
        ApplyGain(track);
    }
}

void MixerMusicInterface::SetTrackAmplify(int id, float amount)
{
    std::lock_guard hold(mLock);
    Track* track = Find(id);
    if (track && track->channel->IsModule()) {
        // An amount of 0.5 leaves the module as written and 1.0 doubles its gain. Streams ignore
        // the call.
        track->amplify = Hundredths(amount);
        ApplyGain(*track);
    }
}

void MixerMusicInterface::SlideTrackVolume(int id, float volume, float speed)
{
    std::lock_guard hold(mLock);
    Track* track = Find(id);
    if (!track) {
        return;
    }
    const float target = std::clamp(volume, 0.0f, track->maxVolume);
    // Returning here leaves a fade that is already running as it was.
    if (target == track->volume || speed <= 0.0f) {
        return;
    }
    // Speed is given as a positive number and the sign comes from the direction: from 0.8 to 0.3
    // at 0.1 the rate is -0.1. A slide down to 0 does not stop the track.
    StartFade(*track, target > track->volume ? speed : -speed, false);
    track->sliding = true;
    track->slideTarget = target;
}

void MixerMusicInterface::Update()
{
    std::vector<std::string> damaged;
    {
        std::lock_guard hold(mLock);
        for (auto& [id, track] : mTracks) {
            // Taken before the fade check, so that a track with no fade running has its error
            // reported too.
            if (std::string error = track.channel->TakeError(); !error.empty()) {
                damaged.push_back(std::move(error));
            }
            if (track.fadeRate == 0.0f) {
                continue;
            }
            // One step per call whatever time has passed, so the length of a fade depends on how
            // often Update runs.
            track.volume += track.fadeRate;
            if (track.sliding
                && (track.fadeRate > 0.0f ? track.volume >= track.slideTarget
                                          : track.volume <= track.slideTarget)) {
                // A step seldom lands on the target, so the volume is set to it once reached or
                // passed: 0.8 towards 0.3 at -0.2 goes 0.6, 0.4, then 0.3 instead of 0.2.
                track.volume = track.slideTarget;
                track.fadeRate = 0.0f;
                track.sliding = false;
            }
            // Both limits are strict, so a fade that lands exactly on one takes another step
            // before it ends. From 0 at 0.25 with maximum 1, the fourth step reaches 1 and the
            // fifth ends the fade.
            if (track.volume > track.maxVolume) {
                track.volume = track.maxVolume;
                track.fadeRate = 0.0f;
            } else if (track.volume < 0.0f) {
                track.volume = 0.0f;
                track.fadeRate = 0.0f;
                if (track.stopWhenFaded) {
                    track.channel->Stop();
                }
            }
            SetChannelVolume(track);
        }
    }
    // Told without the lock: the report may show a box.
    for (const std::string& error : damaged) {
        Tesk::LogContentError("Music: " + error + "; the track stays silent");
    }
}

std::optional<MixerMusicInterface::TrackState> MixerMusicInterface::GetTrackState(int id) const
{
    std::lock_guard hold(mLock);
    const auto found = mTracks.find(id);
    if (found == mTracks.end()) {
        return std::nullopt;
    }
    const Track& track = found->second;
    // A copy, so the caller can read it after the lock is released, though the track may have
    // moved on by then.
    return TrackState { track.volume, track.fadeRate, track.maxVolume, track.stopWhenFaded,
        track.channel->GetState() };
}

} // namespace Fw
