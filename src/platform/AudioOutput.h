#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Plat {

// The one output format of the audio device: interleaved stereo frames (left, right) of signed
// 16-bit samples at 44100 frames per second.
inline constexpr int kAudioRate = 44100;
inline constexpr int kAudioChannels = 2;

// What the device plays: asked for the next frames whenever the device needs them.
class AudioRenderer {
public:
    virtual ~AudioRenderer() = default;
    // Fills out with `frames` stereo frames. Runs on the device's audio thread.
    virtual void Render(std::int16_t* out, int frames) = 0;
};

// An open audio device pulling from its renderer. Destroying it stops the pulls: no call to the
// renderer runs or starts once the destructor has returned.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
};

// Opens the system's default audio device (with SDL_AUDIODRIVER=dummy a silent one that still
// pulls) and starts pulling from renderer, which must outlive the output. Null with the reason in
// error when no device opens.
std::unique_ptr<AudioOutput> OpenAudioOutput(AudioRenderer& renderer, std::string& error);

// The program's own master gain, 0..1 (1 at start), applied to everything the program plays. It
// stands in for the system's wave-out volume: the desktop's volume is never changed. Any thread.
float GetMasterGain();
void SetMasterGain(float gain);

} // namespace Plat
