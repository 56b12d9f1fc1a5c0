#pragma once

#include "velk/core/DLinked.h"
#include "velk/core/GCRefable.h"
#include "velk/framework/sound/SoundManager.h"

#include <boost/intrusive_ptr.hpp>
#include <string>
#include <utility>
#include <vector>

namespace VFS {
class IOArchive;
}

namespace Tesk {

class AmbientSoundManager;

// The background sounds of a location or a level, read from an "AmbientTrack.amb.xml" file: a list
// of sound entries, each with volume, pan, interval and pitch ranges, and the fade of the whole
// track. Main thread, except reading, which a loading thread may do before the track is shared.
class AmbientTrack : public GCRefable {
public:
    static constexpr int kDefaultMaxSounds = 30;

    // One sound of the track; each range is low, high.
    struct Entry {
        std::string path; // as written in the file
        Fw::SoundSourcePtr sound; // none until loaded, or when it cannot be
        float volume[2] = { 1.0f, 1.0f };
        float pan[2] = { 0.0f, 0.0f };
        float interval[2] = { 0.0f, 0.0f }; // seconds before each start; high <= 0 loops
        float pitch[2] = { 0.0f, 0.0f }; // semitones
    };

    // Shown every track and its entries (statistics).
    class Visitor {
    public:
        virtual ~Visitor() = default;
        virtual void VisitTrack(const AmbientTrack& track) = 0;
        // playing: an instance of the entry plays; otherwise secondsLeft is the wait before its next
        // start, or negative when it is not scheduled.
        virtual void VisitEntry(
            const AmbientTrack& track, const Entry& entry, bool playing, float secondsLeft)
            = 0;
    };

    explicit AmbientTrack(Fw::SoundManager* soundManager);

    // Silent and reset at once: volume 0, no fade, stopped.
    virtual void StopNow();
    // The fade: nothing while stopped or not changing.
    virtual void Update(float dt, float masterVolume);
    // The track, then each entry.
    virtual void Accept(Visitor& visitor);

    // Loading: the "AmbientTrack" section's maxSounds and path, then its "Ambient" entries. A file
    // without the section gives no entries; an entry without a path (or an empty one) ends the
    // reading: the entries read so far stay and the result is false. Saving writes maxSounds (when
    // not 30) and path, not the entries.
    bool Serialize(VFS::IOArchive& archive);
    // Gets the sound of every entry that has none (the path attribute, then the entry's path, made
    // absolute against the file's folder).
    void LoadSounds();

    // Up to the maximum volume over seconds (at once for 0.1 s or less).
    void FadeIn(float seconds);
    // Down to silence over seconds, starting no new sound meanwhile; 0.1 s or less stops at once.
    void FadeOut(float seconds);

    bool IsStopped() const { return mFadingOut && !mChanging; }
    bool IsFadingOut() const { return mFadingOut; }
    float GetVolume() const { return mVolume; }
    float GetMaxVolume() const { return mMaxVolume; }
    void SetMaxVolume(float volume) { mMaxVolume = volume; }
    int GetMaxSounds() const { return mMaxSounds; }
    const std::vector<Entry>& GetEntries() const { return mEntries; }
    const std::string& GetFileDir() const { return mFileDir; }
    const std::string& GetFileName() const { return mFileName; }
    const std::string& GetBasePath() const { return mBasePath; }
    // The folder the entries' paths start from: the path attribute against the file's folder.
    std::string GetResolvedBaseDir() const;
    void SetFileName(const std::string& name) { mFileName = name; }
    // Drops every entry (and its sound).
    void ClearEntries() { mEntries.clear(); }

protected:
    int mMaxSounds = kDefaultMaxSounds;
    Fw::SoundManager* mSoundManager; // not owned
    bool mFadingOut = true;
    bool mChanging = false;
    float mVolume = 0.0f;
    float mMaxVolume = 1.0f;
    float mFadeRate = 0.0f; // volume per second
    std::vector<Entry> mEntries;
    std::string mFileDir; // with a trailing slash
    std::string mFileName;
    std::string mBasePath;
};

// An ambient track with its random scheduler: each entry waits a random pause from its interval,
// then starts with a random volume, pan and pitch, never more than maxSounds at once; when it ends
// it waits again. Looping entries (interval high <= 0) play on and are not rescheduled.
class TheAmbientTrack : public AmbientTrack, public DLinked<TheAmbientTrack, 0> {
public:
    explicit TheAmbientTrack(Fw::SoundManager* soundManager);
    // Leaves its manager's list.
    ~TheAmbientTrack() override;

    // Also releases every playing instance and empties the schedule.
    void StopNow() override;
    void Update(float dt, float masterVolume) override;
    void Accept(Visitor& visitor) override;

    // Instances of the track playing now.
    int GetPlayingCount() const { return static_cast<int>(mPlaying.size()); }
    // Entry indices of the instances playing now.
    std::vector<int> GetPlayingEntries() const;

private:
    friend class AmbientSoundManager;

    struct Playing {
        Fw::SoundInstance* instance; // lent by the sound manager, released here
        float factor; // the volume picked for this start
        int entry;
    };

    // Puts the entry into the waiting part with a random pause.
    void Schedule(int entry);

    AmbientSoundManager* mManager = nullptr; // set while in its list
    std::vector<Playing> mPlaying;
    // (entry, seconds left): the first mWaitingCount wait, in descending order of seconds left; the
    // rest are ready to start.
    std::vector<std::pair<int, float>> mSchedule;
    int mWaitingCount = 0;
    int mScheduledEntries = 0;
};

using AmbientTrackPtr = boost::intrusive_ptr<TheAmbientTrack>;

} // namespace Tesk
