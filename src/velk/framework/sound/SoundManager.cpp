/*
 * Lends a bounded pool of voices to shared sounds and takes them back. GetSound finds or loads a
 * source; playing it goes through AcquireInstance, which moves an instance from mFree to mActive.
 * Finishing only stops, flags and counts the instance, and TakeBack later returns it to the pool.
 * mLentCount and mWaitingCount must match these moves, so they change under the manager's lock.
 */
#include "velk/framework/sound/SoundManager.h"

#include "velk/core/PathUtils.h"
#include "velk/core/TextUtils.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace Fw {

namespace {

using SourceLink = Tesk::DLinked<SoundSource, 0>;
using InstanceLink = Tesk::DLinked<SoundInstance, 0>;

std::atomic<SoundManager*> gCurrent { nullptr };

} // namespace

Velk::Listenable<SoundListener>& GetSoundListenable()
{
    static Velk::Listenable<SoundListener> listenable;
    return listenable;
}

std::recursive_mutex& SoundListenersLock()
{
    static std::recursive_mutex lock;
    return lock;
}

int VolumeToDB(float volume)
{
    // Volume 1 gives 0, 0.5 gives -605 and 0.04 gives -2021, which the next line turns into
    // -10000.
    const int db = static_cast<int>((std::log10(1.0 + 9.0 * static_cast<double>(volume)) - 1.0) * 2333.0);
    return db < -2000 ? -10000 : db;
}

// ---- SoundInstance ----

std::unique_lock<std::recursive_mutex> SoundInstance::LockManager() const
{
    return mManager ? std::unique_lock(mManager->mLock) : std::unique_lock<std::recursive_mutex>();
}

SoundInstance::~SoundInstance()
{
    DetachFromSource();
}

bool SoundInstance::Init(SoundSource& source)
{
    mFinished = false;
    mAutoRelease = false;
    mStarted = false;
    mVolume = source.mBaseVolume;
    mPan = source.mPan;
    mFadeRate = 0.0f;
    mFadeVolume = 1.0f;
    mSource = &source;
    ++source.mInstanceCount;
    return true;
}

void SoundInstance::ReleaseInstance()
{
    const auto hold = LockManager();
    if (!mFinished) {
        Finish();
    }
    DetachFromSource();
}

void SoundInstance::FadeOut(float seconds)
{
    const auto hold = LockManager();
    if (seconds >= 0.001f && IsPlaying()) {
        // Over 2 seconds the rate is -0.5 per second, so an Update of 0.1 seconds lowers a fade
        // volume of 1 to 0.95.
        mFadeRate = -1.0f / seconds;
    } else {
        Stop();
    }
}

void SoundInstance::Update(float seconds)
{
    const auto hold = LockManager();
    if (mFadeRate == 0.0f) {
        return;
    }
    const float before = mFadeVolume;
    mFadeVolume = std::clamp(mFadeVolume + mFadeRate * seconds, 0.0f, 1.0f);
    // The end of a fade only stops the voice: CheckFinished then finishes an auto-release
    // instance, while another stays lent.
    if (mFadeRate < 0.0f && mFadeVolume <= 0.0f) {
        mFadeRate = 0.0f;
        Stop();
    } else if (mFadeRate > 0.0f && mFadeVolume >= 1.0f) {
        mFadeRate = 0.0f;
    }
    if (mFadeVolume != before) {
        ApplyVolume();
    }
}

void SoundInstance::SetVolume(float volume)
{
    const auto hold = LockManager();
    mVolume = volume;
    ApplyVolume();
}

void SoundInstance::SetPanValue(int pan)
{
    const auto hold = LockManager();
    mPan = pan;
    ApplyPan();
}

bool SoundInstance::Finish()
{
    const auto hold = LockManager();
    if (!mFinished) {
        Stop();
        mFinished = true;
        if (mManager) {
            ++mManager->mWaitingCount;
        }
    }
    return true;
}

bool SoundInstance::CheckFinished()
{
    const auto hold = LockManager();
    // Init clears mStarted, so an instance that was lent but has not played yet is not mistaken
    // for one that ended.
    if (mAutoRelease && mStarted && !mFinished && !IsPlaying()) {
        mFinished = true;
        if (mManager) {
            ++mManager->mWaitingCount;
        }
    }
    return mFinished;
}

void SoundInstance::DetachFromSource()
{
    const auto hold = LockManager();
    SoundSource* source = mSource;
    if (!source) {
        return;
    }
    --source->mInstanceCount;
    // AcquireInstance puts a new instance right after its source's newest, so the node before may
    // be the next newest: with A1, A2, B1 active, detaching A2 makes A1 the newest. Otherwise
    // mNewest stays null and the source's next instance goes to the end of the list.
    if (source->mNewest == this) {
        source->mNewest = nullptr;
        Tesk::DLinkedBase* previous = prev;
        if (mManager && previous != &mManager->mActive && previous != this) {
            SoundInstance* before = InstanceLink::FromNode(previous);
            if (before->mSource == source) {
                source->mNewest = before;
            }
        }
    }
    mSource = nullptr;
}

float SoundInstance::GetEffectiveVolume() const
{
    return mVolume * mFadeVolume * (mManager ? mManager->GetVolume() : 1.0f);
}

// ---- SoundSource ----

SoundSource::SoundSource(SoundManager& manager, std::string path)
    : mManager(&manager)
    , mPath(std::move(path))
{
    {
        std::lock_guard hold(manager.mLock);
        manager.mSources.InsertBefore(SourceLink::NodeOf(*this));
    }
    std::lock_guard hold(SoundListenersLock());
    GetSoundListenable().Broadcast(&SoundListener::OnNewSound, this);
}

SoundSource::~SoundSource()
{
    // Runs first so that GetSound can no longer find the source when listeners hear of it. Inside
    // a destructor this calls SoundSource::Unload, not a backend's override.
    Unload();
    {
        std::lock_guard hold(SoundListenersLock());
        GetSoundListenable().Broadcast(&SoundListener::OnSoundGone, this);
    }
    Broadcast(&SoundListener::OnSoundGone, this);
    DetachAll();
}

void SoundSource::Release()
{
    SoundManager* manager = mManager;
    if (!manager) {
        GCRefable::Release();
        return;
    }
    // The count drops under the lock so that GetSound cannot pick up a source whose last reference
    // is going. The destructor then takes the listeners' lock too, so taking the two in the
    // reverse order could deadlock.
    std::lock_guard hold(manager->mLock);
    DropRef();
    if (RefCount() <= 0) {
        Destroy();
    }
}

void SoundSource::Unload()
{
    SoundManager* manager = mManager;
    if (!manager) {
        return;
    }
    std::lock_guard hold(manager->mLock);
    for (Tesk::DLinkedBase* node = manager->mActive.next; node != &manager->mActive;) {
        SoundInstance* instance = InstanceLink::FromNode(node);
        // Read before TakeBack moves the node into mFree; otherwise the walk would carry on there
        // and miss the end of mActive.
        node = node->next;
        if (instance->mSource == this) {
            if (!instance->mFinished) {
                instance->Finish();
            }
            manager->TakeBack(*instance);
        }
    }
    SourceLink::NodeOf(*this).Unlink();
    mManager = nullptr;
}

void SoundSource::JoinManager(SoundManager& manager)
{
    if (mManager) {
        return;
    }
    std::lock_guard hold(manager.mLock);
    manager.mSources.InsertBefore(SourceLink::NodeOf(*this));
    mManager = &manager;
}

SoundInstance* SoundSource::Play(bool loop, bool autoRelease)
{
    return PlayPanned(0.0f, loop, autoRelease);
}

SoundInstance* SoundSource::PlayPanned(float pan, bool loop, bool autoRelease)
{
    SoundInstance* instance = AcquireInstance();
    if (!instance) {
        return nullptr;
    }
    // A pan of 0 keeps the source's default from Init rather than centring: a source with mPan
    // -3000 still starts at -3000.
    if (pan != 0.0f) {
        instance->SetPan(pan);
    }
    if (!instance->Play(loop, autoRelease) || autoRelease) {
        return nullptr;
    }
    return instance;
}

SoundInstance* SoundSource::AcquireInstance()
{
    return mManager ? mManager->AcquireInstance(*this) : nullptr;
}

// ---- SoundManager ----

SoundManager::SoundManager()
{
    gCurrent.store(this);
}

SoundManager::~SoundManager()
{
    SoundManager* self = this;
    // Clears the pointer only while it still names this manager, so one made later stays current.
    gCurrent.compare_exchange_strong(self, nullptr);
}

SoundManager* SoundManager::Instance()
{
    return gCurrent.load();
}

SoundSourcePtr SoundManager::GetSound(const std::string& path)
{
    const std::string normalised = VFS::Normalize(path, "");
    // Held through LoadSound, so two threads asking for the same path cannot both load it; other
    // users of the lock wait meanwhile. The returned pointer takes its reference before the lock
    // is released.
    std::lock_guard hold(mLock);
    for (Tesk::DLinkedBase* node = mSources.next; node != &mSources; node = node->next) {
        SoundSource* source = SourceLink::FromNode(node);
        if (EqualNoCase(source->GetPath(), normalised)) {
            return source;
        }
    }
    return LoadSound(normalised);
}

void SoundManager::SetVolume(float volume)
{
    std::lock_guard hold(mLock);
    mVolume = volume;
    for (Tesk::DLinkedBase* node = mActive.next; node != &mActive; node = node->next) {
        SoundInstance* instance = InstanceLink::FromNode(node);
        if (!instance->mFinished) {
            instance->ApplyVolume();
        }
    }
}

void SoundManager::Update(float seconds)
{
    std::lock_guard hold(mLock);
    for (Tesk::DLinkedBase* node = mActive.next; node != &mActive; node = node->next) {
        SoundInstance* instance = InstanceLink::FromNode(node);
        if (!instance->mFinished) {
            // The fade runs before the check so that a voice it silences can be taken back in the
            // same frame.
            instance->Update(seconds);
            instance->CheckFinished();
        }
    }
    TakeBackFinished();
}

SoundInstance* SoundManager::AcquireInstance(SoundSource& source)
{
    std::lock_guard hold(mLock);
    // Instances are made only with an empty pool and fewer than 16 lent, so at most 16 exist. When
    // all are lent the pool is therefore empty, and finished ones are taken back before a request
    // is refused.
    if (mFree.IsEmpty()) {
        TakeBackFinished();
    }
    if (mLentCount >= kMaxLent) {
        return nullptr;
    }
    if (mFree.IsEmpty()) {
        SoundInstance* made = CreateInstance();
        if (!made) {
            return nullptr;
        }
        made->mManager = this;
        mFree.InsertBefore(InstanceLink::NodeOf(*made));
    }
    SoundInstance* instance = InstanceLink::FromNode(mFree.next);
    if (!instance->Init(source)) {
        // Nothing was lent: the instance stays in the pool without a source.
        instance->DetachFromSource();
        return nullptr;
    }
    ++mLentCount;
    // With A1, B1 active, a new A2 goes between them; a source without a newest instance gets its
    // place at the end.
    if (source.mNewest) {
        InstanceLink::NodeOf(*source.mNewest).InsertAfter(InstanceLink::NodeOf(*instance));
    } else {
        mActive.InsertBefore(InstanceLink::NodeOf(*instance));
    }
    source.mNewest = instance;
    return instance;
}

void SoundManager::ForEachSource(SoundSourceVisitor& visitor)
{
    std::lock_guard hold(mLock);
    // The next link is read after Visit, so a visitor must not unload the source it is given or
    // drop its last reference.
    for (Tesk::DLinkedBase* node = mSources.next; node != &mSources; node = node->next) {
        visitor.Visit(*SourceLink::FromNode(node));
    }
}

void SoundManager::ForEachActiveInstance(SoundInstanceVisitor& visitor)
{
    std::lock_guard hold(mLock);
    for (Tesk::DLinkedBase* node = mActive.next; node != &mActive; node = node->next) {
        SoundInstance* instance = InstanceLink::FromNode(node);
        if (!instance->mFinished) {
            visitor.Visit(*instance);
        }
    }
}

void SoundManager::ReleaseAll()
{
    std::lock_guard hold(mLock);
    // Ends because Unload unlinks the source each time, so a backend's override must call the
    // base.
    while (!mSources.IsEmpty()) {
        SourceLink::FromNode(mSources.next)->Unload();
    }
    // Unload passed over these: they were detached from their source and went on alone.
    while (!mActive.IsEmpty()) {
        SoundInstance* instance = InstanceLink::FromNode(mActive.next);
        instance->ReleaseInstance();
        InstanceLink::NodeOf(*instance).Unlink();
        DestroyInstance(instance);
    }
    while (!mFree.IsEmpty()) {
        SoundInstance* instance = InstanceLink::FromNode(mFree.next);
        InstanceLink::NodeOf(*instance).Unlink();
        DestroyInstance(instance);
    }
    mLentCount = 0;
    mWaitingCount = 0;
}

void SoundManager::TakeBack(SoundInstance& instance)
{
    std::lock_guard hold(mLock);
    // Has to run while the instance is still in mActive, since DetachFromSource looks at the node
    // before it. It also finishes an unfinished instance, which raises mWaitingCount to match the
    // decrement below.
    instance.ReleaseInstance();
    --mWaitingCount;
    instance.mFinished = false;
    mFree.InsertBefore(InstanceLink::NodeOf(instance));
    --mLentCount;
}

void SoundManager::TakeBackFinished()
{
    std::lock_guard hold(mLock);
    if (mWaitingCount <= 0) {
        return;
    }
    for (Tesk::DLinkedBase* node = mActive.next; node != &mActive;) {
        SoundInstance* instance = InstanceLink::FromNode(node);
        node = node->next;
        if (instance->mFinished) {
            TakeBack(*instance);
        }
    }
}

} // namespace Fw
