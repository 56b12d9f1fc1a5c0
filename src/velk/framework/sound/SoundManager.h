#pragma once

#include "velk/core/DLinked.h"
#include "velk/core/GCRefable.h"
#include "velk/core/Listenable.h"

#include <boost/intrusive_ptr.hpp>
#include <mutex>
#include <string>

// Sound effects: the manager loads sounds by path and keeps them (SoundSource), and lends out a
// bounded pool of voices (SoundInstance) that play a source with their own volume, pan, pitch and
// fade. Backends derive from the three: the mixer-based one (DSoundManager.h) and the silent one
// (SoundManagerNull.h).
//
// Threads: the resource loading threads load and share sources (GetSound) while the main thread
// plays them, and drop them again (a stopped or replaced load): the last reference destroys a
// source on whichever thread lets it go, and the source takes back the instances that play it.
// The manager's lock (recursive) therefore guards its list of sources, a source's count (so GetSound
// never hands out a source that is being destroyed), the lent and free instances and their counts,
// and every instance's state and voice: each of them takes it. The other fields of a source belong
// to the main thread; a loading thread sets a source's default volume and pan only right after
// loading it.

namespace Plat {
class Window;
}

namespace Fw {

class SoundManager;
class SoundSource;
class SoundInstance;

// Told when sound sources are made and destroyed.
class SoundListener : public Velk::Listener<SoundListener> {
public:
    // A source was made (a listener of the process-wide listenable only).
    virtual void OnNewSound(SoundSource* source) = 0;
    // A source is being destroyed.
    virtual void OnSoundGone(SoundSource* source) = 0;
};

// The process-wide listenable told about every source. Attach, detach and broadcast only while
// holding SoundListenersLock(): sources are made on loading threads too.
Velk::Listenable<SoundListener>& GetSoundListenable();
std::recursive_mutex& SoundListenersLock();

// The attenuation in hundredths of a decibel for a linear volume:
// (log10(1 + 9 v) - 1) x 2333, truncated; below -2000 it becomes -10000 (silence).
int VolumeToDB(float volume);

// Walks sources or instances (ForEachSource, ForEachActiveInstance).
class SoundSourceVisitor {
public:
    virtual ~SoundSourceVisitor() = default;
    virtual void Visit(SoundSource& source) = 0;
};

class SoundInstanceVisitor {
public:
    virtual ~SoundInstanceVisitor() = default;
    virtual void Visit(SoundInstance& instance) = 0;
};

// One voice. Instances belong to their manager: free (in the pool), lent (active), finished, then
// taken back into the pool. Holders keep plain pointers and never use a finished instance again.
class SoundInstance : public Tesk::DLinked<SoundInstance, 0> {
public:
    SoundInstance() = default;
    SoundInstance(const SoundInstance&) = delete;
    SoundInstance& operator=(const SoundInstance&) = delete;
    // A source still set forgets the instance.
    virtual ~SoundInstance();

    // Prepares the instance for source: not finished, started or auto-release, the source's
    // default volume and pan, no fade. True when it can play.
    virtual bool Init(SoundSource& source);
    // Finishes the instance when it is not finished, and the source forgets it.
    virtual void ReleaseInstance();
    // -1 left .. 1 right.
    virtual void SetPan(float pan) = 0;
    // Semitones up (positive) or down from the sound's own rate.
    virtual void SetPitch(float semitones) = 0;
    // Hertz added to the sound's own rate.
    virtual void ShiftFrequency(int hertz) = 0;
    // Plays from the start, looping or once; with autoRelease the manager takes the instance back
    // once it has stopped playing. True when it plays.
    virtual bool Play(bool loop, bool autoRelease) = 0;
    // A linear fade to silence over seconds (at least 0.001, while playing), then Stop; otherwise
    // stops at once.
    virtual void FadeOut(float seconds);
    // Stops, back at the start, with no fade.
    virtual void Stop() = 0;
    virtual bool IsPlaying() = 0;
    // Passes own volume x fade volume x the manager's volume to the voice.
    virtual void ApplyVolume() = 0;
    // Passes the pan value to the voice.
    virtual void ApplyPan() = 0;
    // Runs the fade for seconds.
    virtual void Update(float seconds);

    // 0..1.
    void SetVolume(float volume);
    // -10000 (left) .. 10000 (right), in hundredths of a decibel of the other side.
    void SetPanValue(int pan);
    // Stops the instance, flags it finished and counts it for taking back; once only. True.
    bool Finish();
    // An auto-release instance that has started and no longer plays is finished now.
    bool CheckFinished();
    // The source forgets the instance (and the instance the source), so the source may be released
    // while the instance goes on fading.
    void DetachFromSource();

    SoundSource* GetSource() const { return mSource; }
    SoundManager* GetManager() const { return mManager; }
    bool IsFinished() const { return mFinished; }
    bool IsStarted() const { return mStarted; }
    float GetVolume() const { return mVolume; }
    int GetPanValue() const { return mPan; }
    float GetFadeVolume() const { return mFadeVolume; }
    // Volume per second; negative while fading out.
    float GetFadeRate() const { return mFadeRate; }
    // Own volume x fade volume x the manager's volume.
    float GetEffectiveVolume() const;

    // When set, the manager takes the instance back once it has stopped playing.
    bool mAutoRelease = false;

protected:
    friend class SoundManager;
    friend class SoundSource;

    // Holds the manager's lock (none without a manager): backends take it around their voice.
    std::unique_lock<std::recursive_mutex> LockManager() const;

    float mFadeVolume = 1.0f;
    float mFadeRate = 0.0f;
    bool mStarted = false;
    bool mFinished = false;
    SoundSource* mSource = nullptr; // not owned; counted in the source while set
    SoundManager* mManager = nullptr; // set when the manager makes the instance
    int mPan = 0;
    float mVolume = 1.0f;
};

// One loaded sound. It lives while references to it exist; the manager's list holds none.
class SoundSource : public Velk::Listenable<SoundListener>,
                    public Tesk::GCRefable,
                    public Tesk::DLinked<SoundSource, 0> {
public:
    // Joins the manager's list (GetSound finds it by path from now on) and tells the listeners of
    // the process-wide listenable.
    SoundSource(SoundManager& manager, std::string path);
    // Unloads, then tells the process-wide listeners and its own that it is gone.
    ~SoundSource() override;

    // Drops the count under the manager's lock; the last reference destroys the source under it.
    void Release() override;
    // Takes back every instance of the source and leaves the manager; nothing without a manager.
    virtual void Unload();

    // Lends an instance and plays it. The instance, or null when none was free, when it did not
    // play, or when autoRelease was asked (the caller must not keep an auto-release instance).
    SoundInstance* Play(bool loop, bool autoRelease);
    // The same, with SetPan(pan) first when pan is not 0.
    SoundInstance* PlayPanned(float pan, bool loop, bool autoRelease);
    // The manager's AcquireInstance for this source; null without a manager.
    SoundInstance* AcquireInstance();

    SoundManager* GetManager() const { return mManager; }
    // The normalised path it was loaded by.
    const std::string& GetPath() const { return mPath; }
    int GetInstanceCount() const { return mInstanceCount; }
    // Decoded bytes and the size of the file they came from (statistics).
    std::size_t GetDataSize() const { return mDataSize; }
    std::size_t GetFileSize() const { return mFileSize; }

    float mBaseVolume = 1; // default volume of new instances; from the resource's "volume" when >= 0
    int mPan = 0; // default pan of new instances; from the resource's "pan" when not 0

protected:
    // For a source that outlived its manager: joins manager (when it has none).
    void JoinManager(SoundManager& manager);

    std::size_t mDataSize = 0;
    std::size_t mFileSize = 0;

private:
    friend class SoundInstance;
    friend class SoundManager;

    SoundManager* mManager; // not owned; null after Unload
    SoundInstance* mNewest = nullptr; // the newest instance lent for this source
    int mInstanceCount = 0;
    std::string mPath;
};

using SoundSourcePtr = boost::intrusive_ptr<SoundSource>;

// The sound manager: one per process is current (Instance). Backends implement the pure slots and
// call ReleaseAll in their destructors.
class SoundManager : public Tesk::GCRefable {
public:
    // Most instances lent at once.
    static constexpr int kMaxLent = 16;

    // Becomes the current manager.
    SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;
    // Stops being the current manager. Sources still held elsewhere are cut off and play nothing.
    ~SoundManager() override;

    // The current manager, or null.
    static SoundManager* Instance();

    virtual SoundInstance* CreateInstance() = 0;
    virtual void DestroyInstance(SoundInstance* instance) = 0;
    // A new source for the path, with a reference; null when it cannot be loaded. Called under the
    // manager's lock.
    virtual SoundSourcePtr LoadSound(const std::string& path) = 0;
    virtual bool IsAvailable() = 0;
    virtual void SetWindow(Plat::Window* window, bool windowed) = 0;
    // The program's master volume, 0..1.
    virtual float GetSystemVolume() = 0;
    virtual void SetSystemVolume(float volume) = 0;

    // The source of a path, loaded on first use and shared afterwards (paths compare normalised,
    // without ASCII case, '/' equal to '\'); null when it cannot be loaded. Any thread.
    SoundSourcePtr GetSound(const std::string& path);
    // The factor of every instance's volume.
    void SetVolume(float volume);
    float GetVolume() const { return mVolume; }
    // The per-frame step: fades, then auto-release instances that stopped are taken back.
    void Update(float seconds);
    // A free instance initialised for source, now lent; null when 16 are lent, none can be made, or
    // it cannot play the source.
    SoundInstance* AcquireInstance(SoundSource& source);
    void ForEachSource(SoundSourceVisitor& visitor);
    // Every lent instance that has not finished.
    void ForEachActiveInstance(SoundInstanceVisitor& visitor);

    // Instances lent and not taken back.
    int GetActiveInstanceCount() const { return mLentCount; }

protected:
    // Part of a backend's destruction: unloads every source and destroys every instance.
    void ReleaseAll();

private:
    friend class SoundInstance;
    friend class SoundSource;

    void TakeBack(SoundInstance& instance);
    void TakeBackFinished();

    std::recursive_mutex mLock; // over the source list and the counts of the sources in it
    Tesk::DLinkedBase mSources; // live sources, not owned: each leaves when unloaded
    Tesk::DLinkedBase mActive; // lent instances, grouped by source
    Tesk::DLinkedBase mFree; // the pool
    int mLentCount = 0;
    int mWaitingCount = 0; // finished instances not yet taken back
    float mVolume = 1.0f;
};

using SoundManagerPtr = boost::intrusive_ptr<SoundManager>;

} // namespace Fw
