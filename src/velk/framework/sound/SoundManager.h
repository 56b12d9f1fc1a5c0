#pragma once

#include "velk/core/GCRefable.h"

#include <boost/intrusive_ptr.hpp>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The sound classes as the scene graph and the resources use them. This manager is silent: a
// sound source loads for every file the file system can open, and its instances keep their
// state (playing, volume, pan, fade) without making a sound. The audio subsystem replaces the
// insides and keeps these operations.
//
// Threads: the resource loading threads load and share sources (GetSound) while the main thread
// plays them. The manager's lock guards its list of sources, and a source's count falls under it,
// so GetSound never hands out a source that is being destroyed. Instances, and the fields of a
// source other than its count, belong to the main thread; a loading thread sets a source's base
// volume and pan only right after loading it.

namespace Fw {

class SoundManager;
class SoundSource;

// One playing of a source. Instances belong to their manager, which hands them out again once
// they are finished; their holders keep plain pointers and never use a finished instance again.
class SoundInstance {
public:
    SoundInstance() = default;
    SoundInstance(const SoundInstance&) = delete;
    SoundInstance& operator=(const SoundInstance&) = delete;

    // Stops the instance, flags it finished and hands it back to its manager; once only. True.
    bool Finish();
    bool IsPlaying() const { return mPlaying; }
    // 0..1, kept for the instance.
    void SetVolume(float volume) { mVolume = volume; }
    // -1 left .. 1 right.
    void SetPan(float pan) { mPan = pan; }
    // A linear fade to silence over seconds (at least 0.001 s, while playing); otherwise stops at
    // once. A silent fade has nothing to fade and ends at once.
    void FadeOut(float seconds);
    // The source forgets the instance, so the source may be released while the instance fades.
    void DetachFromSource();

    SoundSource* GetSource() const { return mSource; }
    bool IsFinished() const { return mFinished; }
    bool IsLooped() const { return mLooped; }
    float GetVolume() const { return mVolume; }
    float GetPan() const { return mPan; }
    // The fade asked for last; 0 when none was.
    float GetFadeSeconds() const { return mFadeSeconds; }

    // When set, the manager takes the instance back once it has stopped playing.
    bool mAutoRelease = false;

private:
    friend class SoundSource;
    friend class SoundManager;

    void Start(SoundSource& source, bool looped, bool autoRelease);

    SoundSource* mSource = nullptr; // not owned; counted in the source while set
    bool mPlaying = false;
    bool mFinished = true;
    bool mLooped = false;
    float mVolume = 1;
    float mPan = 0;
    float mFadeSeconds = 0;
};

// A loaded sound.
class SoundSource : public Tesk::GCRefable {
public:
    // The manager knows the source from now on; GetSound finds it by path.
    SoundSource(SoundManager& manager, std::string path);
    // Instances still playing it forget it, and its manager forgets it.
    ~SoundSource() override;

    // Drops the count under the manager's lock; the last reference takes the source out of the
    // manager's list before it is destroyed.
    void Release() override;

    // Starts an instance of this sound. Returns it unless autoRelease is set (the manager then
    // takes it back when it ends); null when no instance could be had.
    // A source that outlived its manager plays nothing.
    SoundInstance* Play(bool looped, bool autoRelease);

    const std::string& GetPath() const { return mPath; }
    int GetInstanceCount() const { return mInstanceCount; }

    float mBaseVolume = 1; // set from the resource's "volume" when it gives one of at least 0
    int mPan = 0; // set from the resource's "pan" when it gives a value other than 0

private:
    friend class SoundInstance;
    friend class SoundManager;

    SoundManager* mManager; // not owned; null once the manager is gone
    std::string mPath; // normalised
    int mInstanceCount = 0;
};

using SoundSourcePtr = boost::intrusive_ptr<SoundSource>;

class SoundManager {
public:
    // Most instances that exist at once; Play answers null when all are busy.
    static constexpr int kMaxInstances = 64;

    SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;
    // Sources still held elsewhere are cut off from the manager and play nothing afterwards.
    virtual ~SoundManager();

    // The source of a path, loaded on first use and shared afterwards (paths compare normalised,
    // without ASCII case, '/' equal to '\'); null when it cannot be loaded. Any thread.
    SoundSourcePtr GetSound(const std::string& path);

    // Instances handed out and not taken back.
    int GetActiveInstanceCount() const;

protected:
    // Loads a new source; the silent manager only checks that the file system can open the file.
    // Called under the manager's lock.
    virtual SoundSourcePtr LoadSound(const std::string& normalisedPath);

private:
    friend class SoundSource;

    // A free instance, or null; finished and released instances are reused.
    SoundInstance* TakeInstance();
    // Under mLock: the instances of source lose it and the list drops it.
    void Forget(SoundSource& source);

    std::vector<std::unique_ptr<SoundInstance>> mInstances;
    std::recursive_mutex mLock; // over mSources and the counts of the sources in it
    std::vector<SoundSource*> mSources; // live sources, not owned: each removes itself
};

} // namespace Fw
