/*
 * Plays sound effects as voices of a mixer that may be shared with the music. LoadSound decodes a
 * file into one PCM buffer held by a DSoundSource; DSoundInstance::Init then makes a mixer voice
 * on that buffer, so instances of one sound share its samples but not their position, volume, pan
 * or rate. Before a successful Init and after ReleaseInstance there is no voice, and the
 * operations allow for that. Methods that touch the voice hold the manager's lock and call each
 * other under it, so one thread must be able to take it repeatedly.
 */
#include "velk/framework/sound/DSoundManager.h"

#include "velk/_tesk/scene/SGxReport.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/PathUtils.h"
#include "velk/core/TextUtils.h"
#include "velk/framework/sound/SoundDecoders.h"

#include <algorithm>
#include <cmath>

namespace Fw {

namespace {

// A sound file that is there but cannot be decoded is a fault of the content: the sound stays
// silent, and its author is told.
void LogFailure(const std::string& error)
{
    Tesk::LogContentError("Sound not loaded: " + error + "; it stays silent");
}

// A sound file lost to a damaged pack, reported as that pack's damage.
bool ReportDamaged(const std::string& file)
{
    return VFS::ReportDamagedFile(
        file, "Sound not loaded: \"" + ShownPath(file) + "\": ", "; it stays silent");
}

// The path without a trailing ".ogg" or ".wav" (any letter case).
std::string StemOf(const std::string& path)
{
    // A name that is nothing but an extension stays whole: "a.ogg" becomes "a", while ".ogg" is
    // returned as it is.
    if (path.size() > 4) {
        const std::string_view extension = std::string_view(path).substr(path.size() - 4);
        if (EqualNoCase(extension, ".ogg") || EqualNoCase(extension, ".wav")) {
            return path.substr(0, path.size() - 4);
        }
    }
    return path;
}

} // namespace

// ---- DSoundSource ----

DSoundSource::DSoundSource(
    DSoundManager& manager, std::string path, std::shared_ptr<const PcmBuffer> pcm, std::size_t fileSize)
    : SoundSource(manager, std::move(path))
    , mPcm(std::move(pcm))
{
    // The pcm argument is empty after the move, so the size comes from the member. The buffer must
    // not be null; LoadSound makes a source only after a decoder returned one.
    mDataSize = mPcm->bytes.size();
    mFileSize = fileSize;
}

void DSoundSource::Unload()
{
    SoundSource::Unload();
    // Only this source's share goes. A voice made earlier keeps the buffer alive through its own
    // pointer, while Init refuses the source from now on.
    mPcm.reset();
}

// ---- DSoundInstance ----

DSoundInstance::DSoundInstance(DSoundManager& manager)
    : mOwner(manager)
{
}

bool DSoundInstance::Init(SoundSource& source)
{
    const auto hold = LockManager();
    SoundInstance::Init(source);
    // Set before the checks, so that GetFrequency has a defined answer when Init fails.
    mBaseFrequency = Plat::kAudioRate;
    auto* sound = dynamic_cast<DSoundSource*>(&source);
    AudioMixer* mixer = mOwner.GetMixer();
    if (!sound || !sound->GetPcm() || !mixer) {
        return false;
    }
    mVoice = mixer->CreateVoice(sound->GetPcm());
    mBaseFrequency = mVoice->GetFrequency();
    // A new voice starts at full volume and centred, so the instance's own settings have to be
    // pushed to it.
    ApplyVolume();
    ApplyPan();
    return true;
}

void DSoundInstance::ReleaseInstance()
{
    const auto hold = LockManager();
    SoundInstance::ReleaseInstance();
    mVoice.reset();
}

void DSoundInstance::SetPan(float pan)
{
    const float x = pan * 0.5f + 0.5f;
    // With pan 0.5, x is 0.75 and the value 7500 - 2500 = 5000. The clamp in float comes before
    // the cast because a float beyond int's range must not be converted; the outer one then sets
    // the real limits.
    const float value = x * 10000.0f - (1.0f - x) * 10000.0f;
    SetPanValue(std::clamp(static_cast<int>(std::clamp(value, -20000.0f, 20000.0f)), -10000, 10000));
}

void DSoundInstance::SetPitch(float semitones)
{
    const auto hold = LockManager();
    // Zero keeps whatever frequency is set now; it does not bring back the base rate.
    if (!mVoice || semitones == 0.0f) {
        return;
    }
    // Reckoned from the base rate, so repeated calls do not add up: 12 semitones on a 22050 Hz
    // sound give about 44100 each time.
    const double frequency = std::pow(1.0594631f, semitones) * static_cast<double>(mBaseFrequency);
    mVoice->SetFrequency(
        static_cast<int>(std::clamp(frequency, double { kMinFrequency }, double { kMaxFrequency })));
}

void DSoundInstance::ShiftFrequency(int hertz)
{
    const auto hold = LockManager();
    if (!mVoice || hertz == 0) {
        return;
    }
    // The shift is also from the base rate and replaces an earlier pitch or shift. A 44100 Hz
    // sound shifted by -44050 would come to 50 and is held at 100.
    mVoice->SetFrequency(std::clamp(mBaseFrequency + hertz, kMinFrequency, kMaxFrequency));
}

bool DSoundInstance::Play(bool loop, bool autoRelease)
{
    const auto hold = LockManager();
    // The voice plays from its current position, so it is rewound first; this also drops a fade
    // left from the last play.
    Stop();
    mStarted = true;
    mAutoRelease = autoRelease;
    if (!mVoice) {
        return false;
    }
    mVoice->Play(loop);
    return true;
}

void DSoundInstance::Stop()
{
    const auto hold = LockManager();
    if (mVoice) {
        mVoice->Stop();
    }
    mFadeVolume = 1.0f;
    mFadeRate = 0.0f;
}

bool DSoundInstance::IsPlaying()
{
    const auto hold = LockManager();
    // Turns false by itself when a voice that does not loop reaches its end, since the voice stops
    // there.
    return mStarted && mVoice && mVoice->IsPlaying();
}

void DSoundInstance::ApplyVolume()
{
    const auto hold = LockManager();
    if (mVoice) {
        mVoice->SetVolume(VolumeToDB(GetEffectiveVolume()));
    }
}

void DSoundInstance::ApplyPan()
{
    const auto hold = LockManager();
    if (mVoice) {
        mVoice->SetPan(mPan);
    }
}

int DSoundInstance::GetFrequency() const
{
    const auto hold = LockManager();
    return mVoice ? mVoice->GetFrequency() : mBaseFrequency;
}

// ---- DSoundManager ----

DSoundManager::DSoundManager(Plat::Window* window)
    : DSoundManager(window ? AcquireAudioMixer() : nullptr)
{
}

DSoundManager::DSoundManager(std::shared_ptr<AudioMixer> mixer)
    : mMixer(std::move(mixer))
{
}

DSoundManager::~DSoundManager()
{
    // Done here because mMixer is gone once the base destructor runs, and a voice must be
    // destroyed before its mixer.
    ReleaseAll();
}

SoundInstance* DSoundManager::CreateInstance()
{
    return new DSoundInstance(*this);
}

void DSoundManager::DestroyInstance(SoundInstance* instance)
{
    delete instance;
}

// For "door.wav" this tries "door.ogg" first and "door.wav" second. A decoder that returns neither
// PCM nor an error found no file it could read; an error means the file is there but would not
// decode. A broken Ogg file is logged, and the WAVE file still gets its chance.
SoundSourcePtr DSoundManager::LoadSound(const std::string& path)
{
    if (!mMixer) {
        return nullptr;
    }
    const std::string stem = StemOf(path);
    DecodedSound decoded = DecodeOggFile(stem + ".ogg");
    if (!decoded.pcm) {
        if (!decoded.error.empty()) {
            LogFailure(decoded.error);
        }
        // Kept now because the next decode overwrites the error it is drawn from.
        const bool oggThere = !decoded.error.empty();
        decoded = DecodeWaveFile(stem + ".wav");
        if (!decoded.pcm) {
            if (!decoded.error.empty()) {
                // "Missing" is the last resort: it is logged only if neither file gave an error,
                // was refused for its size or was reported as damaged. The chain stops at the
                // first that applies, so one lost sound is not reported twice here.
                LogFailure(decoded.error);
            } else if (!oggThere && !VFS::WasRefusedForSize(stem + ".ogg")
                && !VFS::WasRefusedForSize(stem + ".wav") && !ReportDamaged(stem + ".ogg")
                && !ReportDamaged(stem + ".wav")) {
                // The content names the sound, so one of its files must be there.
                LogFailure("\"" + ShownPath(stem + ".ogg") + "\": the file is missing");
            }
            return nullptr;
        }
    }
    return new DSoundSource(*this, path, std::move(decoded.pcm), decoded.fileSize);
}

float DSoundManager::GetSystemVolume()
{
    // The mixer applies this gain to its whole output, so it governs music on the same mixer as
    // well.
    return Plat::GetMasterGain();
}

void DSoundManager::SetSystemVolume(float volume)
{
    Plat::SetMasterGain(volume);
}

} // namespace Fw
