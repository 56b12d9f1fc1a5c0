#include "velk/framework/sound/SoundManager.h"

#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/PathUtils.h"
#include "velk/core/TextUtils.h"

#include <algorithm>

namespace Fw {

void SoundInstance::Start(SoundSource& source, bool looped, bool autoRelease)
{
    mSource = &source;
    ++source.mInstanceCount;
    mPlaying = true;
    mFinished = false;
    mLooped = looped;
    mAutoRelease = autoRelease;
    mVolume = 1;
    mPan = 0;
    mFadeSeconds = 0;
}

bool SoundInstance::Finish()
{
    if (!mFinished) {
        mPlaying = false;
        mFinished = true;
        DetachFromSource();
    }
    return true;
}

void SoundInstance::FadeOut(float seconds)
{
    if (seconds >= 0.001f && mPlaying) {
        mFadeSeconds = seconds;
    }
    mPlaying = false;
}

void SoundInstance::DetachFromSource()
{
    if (mSource) {
        --mSource->mInstanceCount;
        mSource = nullptr;
    }
}

SoundSource::SoundSource(SoundManager& manager, std::string path)
    : mManager(&manager)
    , mPath(std::move(path))
{
    std::lock_guard<std::recursive_mutex> hold(manager.mLock);
    manager.mSources.push_back(this);
}

SoundSource::~SoundSource()
{
    if (mManager) {
        std::lock_guard<std::recursive_mutex> hold(mManager->mLock);
        mManager->Forget(*this);
    }
}

void SoundSource::Release()
{
    SoundManager* manager = mManager;
    if (!manager) {
        GCRefable::Release();
        return;
    }
    {
        std::lock_guard<std::recursive_mutex> hold(manager->mLock);
        DropRef();
        if (RefCount() > 0) {
            return;
        }
        manager->Forget(*this);
        mManager = nullptr;
    }
    Destroy();
}

SoundInstance* SoundSource::Play(bool looped, bool autoRelease)
{
    SoundInstance* instance = mManager ? mManager->TakeInstance() : nullptr;
    if (!instance) {
        return nullptr;
    }
    instance->Start(*this, looped, autoRelease);
    return autoRelease ? nullptr : instance;
}

SoundManager::SoundManager() = default;

SoundManager::~SoundManager()
{
    std::lock_guard<std::recursive_mutex> hold(mLock);
    for (SoundSource* source : mSources) {
        source->mManager = nullptr;
    }
}

SoundSourcePtr SoundManager::GetSound(const std::string& path)
{
    const std::string normalised = VFS::Normalize(path, "");
    std::lock_guard<std::recursive_mutex> hold(mLock);
    for (SoundSource* source : mSources) {
        if (EqualNoCase(source->GetPath(), normalised)) {
            return source;
        }
    }
    return LoadSound(normalised);
}

int SoundManager::GetActiveInstanceCount() const
{
    return static_cast<int>(std::count_if(mInstances.begin(), mInstances.end(), [](const auto& instance) {
        return !instance->mFinished && !(instance->mAutoRelease && !instance->mPlaying);
    }));
}

SoundSourcePtr SoundManager::LoadSound(const std::string& normalisedPath)
{
    VFS::MP* files = VFS::MP::Instance();
    if (!files || !files->Open(normalisedPath.c_str())) {
        return nullptr;
    }
    return new SoundSource(*this, normalisedPath);
}

SoundInstance* SoundManager::TakeInstance()
{
    for (const auto& instance : mInstances) {
        if (instance->mFinished || (instance->mAutoRelease && !instance->mPlaying)) {
            instance->DetachFromSource();
            return instance.get();
        }
    }
    if (static_cast<int>(mInstances.size()) >= kMaxInstances) {
        return nullptr;
    }
    mInstances.push_back(std::make_unique<SoundInstance>());
    return mInstances.back().get();
}

void SoundManager::Forget(SoundSource& source)
{
    for (const auto& instance : mInstances) {
        if (instance->mSource == &source) {
            instance->mSource = nullptr;
        }
    }
    mSources.erase(std::remove(mSources.begin(), mSources.end(), &source), mSources.end());
}

} // namespace Fw
