/*
 * Fake voices only record state, while loading still depends on the file system opening the path
 * or its ".ogg" form.
 */
#include "support/FakeSoundManager.h"

#include "velk/_tesk/vfs/VfsMp.h"

namespace TestSupport {

void FakeSoundInstance::SetPan(float pan)
{
    mPanAsked = pan;
    SetPanValue(static_cast<int>(pan * 10000.0f));
}

bool FakeSoundInstance::Play(bool loop, bool autoRelease)
{
    // Stopping first clears any leftover fade, so a replay starts at fade volume 1.
    Stop();
    mStarted = true;
    mAutoRelease = autoRelease;
    mLoop = loop;
    mPlaying = true;
    return true;
}

void FakeSoundInstance::Stop()
{
    mPlaying = false;
    mFadeVolume = 1.0f;
    mFadeRate = 0.0f;
}

FakeSoundManager::~FakeSoundManager()
{
    // Called here because virtual calls from a base destructor would miss this class's overrides.
    ReleaseAll();
}

Fw::SoundSourcePtr FakeSoundManager::LoadSound(const std::string& path)
{
    VFS::MP* files = VFS::MP::Instance();
    if (!files || (!files->Open(path.c_str()) && !files->Open((path + ".ogg").c_str()))) {
        return nullptr;
    }
    return new Fw::SoundSource(*this, path);
}

} // namespace TestSupport
