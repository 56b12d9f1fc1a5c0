/*
 * Reads a track's sound entries and plays them at random intervals under a common fade. After
 * Serialize and LoadSounds a track is still stopped; FadeIn wakes it, and from then on each Update
 * moves the fade, collects finished instances and starts new ones. An entry is either in mSchedule
 * or in mPlaying, never in both: Schedule puts it into the waiting part, the countdown makes it
 * ready, and a start moves it to mPlaying until its instance ends. Both hold indices into
 * mEntries, so StopNow must empty them before the entries are dropped.
 */
#include "velk/framework/sound/AmbientTrack.h"

#include "velk/_tesk/archive/IOArchive.h"
#include "velk/_tesk/scene/EngineRandom.h"
#include "velk/_tesk/scene/NumberKeys.h"
#include "velk/core/PathUtils.h"
#include "velk/framework/sound/AmbientSoundManager.h"

#include <algorithm>

namespace Tesk {

namespace {

// The pause of an entry without sound: never over, since such entries do not count down.
constexpr float kNeverSeconds = 666.0f;
// Fades this short or shorter happen at once.
constexpr float kInstantFade = 0.1f;

// Beyond these a value of the track's file is a damaged one: its default is kept.
constexpr int kMostSounds = 1000;
constexpr float kLoudest = 100.0f;
constexpr float kFarthestPan = 100.0f;
constexpr float kLongestInterval = 86400.0f; // seconds, either sign
constexpr float kFarthestPitch = 120.0f; // semitones

} // namespace

// ---- AmbientTrack ----

AmbientTrack::AmbientTrack(Fw::SoundManager* soundManager)
    : mSoundManager(soundManager)
{
}

// Fading out with nothing changing is the state IsStopped tests for, and also the one a new track
// begins in.
void AmbientTrack::StopNow()
{
    mFadeRate = 0.0f;
    mVolume = 0.0f;
    mChanging = false;
    mFadingOut = true;
}

void AmbientTrack::Update(float dt, float)
{
    if (IsStopped() || !mChanging) {
        return;
    }
    if (mFadingOut) {
        mVolume -= dt * mFadeRate;
        if (mVolume <= 0.0f) {
            mVolume = 0.0f;
            // A virtual call: when a fade-out reaches zero, the derived track releases its
            // instances here too.
            StopNow();
        }
    } else {
        mVolume += dt * mFadeRate;
        if (mVolume >= mMaxVolume) {
            mVolume = mMaxVolume;
            mChanging = false;
        }
    }
}

void AmbientTrack::Accept(Visitor& visitor)
{
    visitor.VisitTrack(*this);
    for (const Entry& entry : mEntries) {
        visitor.VisitEntry(*this, entry, false, -1.0f);
    }
}

bool AmbientTrack::Serialize(VFS::IOArchive& archive)
{
    VFS::SectionScope root(archive, "AmbientTrack");
    if (!root) {
        return false;
    }
    NumberKey(archive, "maxSounds", mMaxSounds, kDefaultMaxSounds, 0, kMostSounds);
    archive.SerializeAttribString("path", mBasePath);
    // Entries are only ever read; a saving archive is finished after the two attributes above.
    if (archive.IsSaving()) {
        return true;
    }
    mFileDir = archive.GetBaseDir();
    VFS::SectionScope scope(archive);
    while (scope.Enter("Ambient")) {
        Entry entry;
        if (!archive.SerializeAttribString("path", entry.path) || entry.path.empty()) {
            return false;
        }
        RangeKey(archive, "volume", entry.volume, 1.0f, 1.0f, 0.0f, kLoudest);
        RangeKey(archive, "pan", entry.pan, 0.0f, 0.0f, -kFarthestPan, kFarthestPan);
        RangeKey(archive, "interval", entry.interval, 0.0f, 0.0f, -kLongestInterval, kLongestInterval);
        RangeKey(archive, "pitch", entry.pitch, 0.0f, 0.0f, -kFarthestPitch, kFarthestPitch);
        // Added only once its attributes are read, so a failure above leaves just the complete
        // entries before it. Entries are appended: the list is not cleared first.
        mEntries.push_back(std::move(entry));
    }
    return true;
}

std::string AmbientTrack::GetResolvedBaseDir() const
{
    return VFS::Normalize(mBasePath, mFileDir);
}

void AmbientTrack::LoadSounds()
{
    if (!mSoundManager) {
        return;
    }
    for (Entry& entry : mEntries) {
        // Entries that already have a sound are skipped, so a repeated call asks only for those
        // still without one.
        if (!entry.sound) {
            entry.sound = mSoundManager->GetSound(VFS::Normalize(mBasePath + entry.path, mFileDir));
        }
    }
}

void AmbientTrack::FadeIn(float seconds)
{
    mFadingOut = false;
    if (seconds > kInstantFade) {
        mChanging = true;
        // A volume change per second: 4 seconds give 0.25. The fade sets out from the current
        // volume, so turning a fade around midway makes no jump.
        mFadeRate = 1.0f / seconds;
    } else {
        mVolume = mMaxVolume;
        mChanging = false;
    }
}

void AmbientTrack::FadeOut(float seconds)
{
    mFadingOut = true;
    if (seconds > kInstantFade) {
        mChanging = true;
        mFadeRate = 1.0f / seconds;
    } else {
        StopNow();
    }
}

// ---- TheAmbientTrack ----

TheAmbientTrack::TheAmbientTrack(Fw::SoundManager* soundManager)
    : AmbientTrack(soundManager)
{
}

TheAmbientTrack::~TheAmbientTrack()
{
    // Instances still lent would play on (looping ones for ever) with nobody to release them.
    if (!mPlaying.empty()) {
        StopNow();
    }
    if (AmbientSoundManager* manager = mManager) {
        std::lock_guard hold(manager->mLock);
        DLinked<TheAmbientTrack, 0>::NodeOf(*this).Unlink();
    }
}

void TheAmbientTrack::StopNow()
{
    for (const Playing& playing : mPlaying) {
        playing.instance->ReleaseInstance();
    }
    mPlaying.clear();
    mSchedule.clear();
    mWaitingCount = 0;
    mScheduledEntries = 0;
    AmbientTrack::StopNow();
}

// Inserts before the first waiting item with less time left. With 9, 5 and 2 seconds waiting, a
// pause of 4 gives 9, 5, 4, 2; the ready items behind them move up by one place and mWaitingCount
// grows to keep the boundary right.
void TheAmbientTrack::Schedule(int entry)
{
    const Entry& e = mEntries[static_cast<std::size_t>(entry)];
    const float pause = e.sound ? RandomFloat(e.interval[0], e.interval[1]) : kNeverSeconds;
    const auto waitingEnd = mSchedule.begin() + mWaitingCount;
    const auto at = std::find_if(mSchedule.begin(), waitingEnd,
        [pause](const std::pair<int, float>& item) { return item.second < pause; });
    mSchedule.insert(at, { entry, pause });
    ++mWaitingCount;
}

// The steps depend on their order: the fade first, since it sets the volume used below, then the
// finished instances, which free slots, then the countdown, and the starts last.
void TheAmbientTrack::Update(float dt, float masterVolume)
{
    if (IsStopped()) {
        return;
    }
    AmbientTrack::Update(dt, masterVolume);
    // Catches up with entries not yet scheduled: all of them on the first running update, and
    // again after StopNow has reset the counter.
    while (mScheduledEntries < static_cast<int>(mEntries.size())) {
        Schedule(mScheduledEntries++);
    }

    const float volume = masterVolume * mVolume;
    for (std::size_t i = 0; i < mPlaying.size();) {
        Playing& playing = mPlaying[i];
        if (playing.instance->IsPlaying()) {
            const float wanted = volume * playing.factor;
            if (playing.instance->GetVolume() != wanted) {
                playing.instance->SetVolume(wanted);
            }
            ++i;
        } else {
            playing.instance->ReleaseInstance();
            // Must read the entry before the swap below replaces what this reference shows.
            // Schedule changes only mSchedule, so the reference into mPlaying stays valid.
            Schedule(playing.entry);
            std::swap(playing, mPlaying.back());
            // The last item now sits at i and is looked at next, which is why i does not advance
            // here.
            mPlaying.pop_back();
        }
    }
    // During a fade-out, instances still follow the volume and are collected when they end, but
    // the countdown stands still and nothing new starts.
    if (mFadingOut) {
        return;
    }

    for (int i = 0; i < mWaitingCount; ++i) {
        if (mEntries[static_cast<std::size_t>(mSchedule[static_cast<std::size_t>(i)].first)].sound) {
            mSchedule[static_cast<std::size_t>(i)].second -= dt;
        }
    }
    while (mWaitingCount > 0 && mSchedule[static_cast<std::size_t>(mWaitingCount - 1)].second <= 0.0f) {
        // Nothing is moved: lowering the count alone turns the last waiting item into a ready one.
        --mWaitingCount;
    }

    while (static_cast<int>(mSchedule.size()) > mWaitingCount
        && static_cast<int>(mPlaying.size()) < mMaxSounds) {
        const int ready = static_cast<int>(mSchedule.size()) - mWaitingCount;
        // With 5 items of which 2 wait, 3 are ready at places 2 to 4; a draw of 7 picks 2 + 7 % 3
        // = 3. Picking at random keeps entries from always starting in file order when slots are
        // short.
        const std::size_t pick = static_cast<std::size_t>(mWaitingCount + NextRandom15() % ready);
        std::swap(mSchedule[pick], mSchedule.back());
        const int index = mSchedule.back().first;
        const Entry& entry = mEntries[static_cast<std::size_t>(index)];
        Fw::SoundInstance* instance = entry.sound->AcquireInstance();
        if (!instance) {
            // No voice free now: the entry stays ready for a later frame.
            break;
        }
        // Removed only once an instance is in hand. The swap brought the item to the back, so no
        // other item shifts.
        mSchedule.pop_back();
        const float factor = RandomFloat(entry.volume[0], entry.volume[1]);
        mPlaying.push_back({ instance, factor, index });
        instance->SetPan(RandomFloat(entry.pan[0], entry.pan[1]));
        instance->SetVolume(volume * factor);
        instance->SetPitch(RandomFloat(entry.pitch[0], entry.pitch[1]));
        // Volume, pan and pitch are set before this so that the sound starts with them. An
        // interval whose high end is zero or less makes it loop.
        instance->Play(entry.interval[1] <= 0.0f, false);
    }
}

void TheAmbientTrack::Accept(Visitor& visitor)
{
    visitor.VisitTrack(*this);
    for (std::size_t i = 0; i < mEntries.size(); ++i) {
        const int index = static_cast<int>(i);
        const bool playing = std::any_of(
            mPlaying.begin(), mPlaying.end(), [index](const Playing& p) { return p.entry == index; });
        float secondsLeft = -1.0f;
        for (const auto& [entry, seconds] : mSchedule) {
            if (entry == index) {
                // A ready item may have run below zero, say 0.01 - 0.016 = -0.006; passed on as it
                // is, the visitor would take it for unscheduled.
                secondsLeft = std::max(seconds, 0.0f);
            }
        }
        visitor.VisitEntry(*this, mEntries[i], playing, secondsLeft);
    }
}

// Not in starting order, since Update fills the gap of a finished instance with the last one.
std::vector<int> TheAmbientTrack::GetPlayingEntries() const
{
    std::vector<int> entries;
    for (const Playing& playing : mPlaying) {
        entries.push_back(playing.entry);
    }
    return entries;
}

} // namespace Tesk
