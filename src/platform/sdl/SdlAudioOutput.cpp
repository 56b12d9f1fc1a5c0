#include "platform/AudioOutput.h"
#include "platform/CrashSignals.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>

namespace Plat {
namespace {

std::atomic<float> gMasterGain { 1.0f };

// Frames per device buffer: about 23 ms, short enough for sound effects to start promptly.
constexpr Uint16 kBufferFrames = 1024;

class SdlAudioOutput final : public AudioOutput {
public:
    SdlAudioOutput(SDL_AudioDeviceID device)
        : mDevice(device)
    {
    }

    ~SdlAudioOutput() override
    {
        // SDL_CloseAudioDevice waits for a running callback to return.
        SDL_CloseAudioDevice(mDevice);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // Audio thread, which SDL starts: the thread's crash stack is made at its first call and goes
    // when SDL ends the thread.
    static void SDLCALL Pull(void* user, Uint8* stream, int bytes)
    {
        thread_local const ThreadCrashStack crashStack;
        auto* renderer = static_cast<AudioRenderer*>(user);
        renderer->Render(reinterpret_cast<std::int16_t*>(stream), bytes / (kAudioChannels * 2));
    }

private:
    SDL_AudioDeviceID mDevice;
};

} // namespace

std::unique_ptr<AudioOutput> OpenAudioOutput(AudioRenderer& renderer, std::string& error)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio: ") + SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec wanted {};
    wanted.freq = kAudioRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = kAudioChannels;
    wanted.samples = kBufferFrames;
    wanted.callback = &SdlAudioOutput::Pull;
    wanted.userdata = &renderer;
    SDL_AudioSpec obtained {};
    // No changes allowed: SDL converts to whatever the hardware wants.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
        error = std::string("cannot open the audio device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    auto output = std::make_unique<SdlAudioOutput>(device);
    SDL_PauseAudioDevice(device, 0);
    return output;
}

float GetMasterGain()
{
    return gMasterGain.load(std::memory_order_relaxed);
}

void SetMasterGain(float gain)
{
    gMasterGain.store(std::clamp(gain, 0.0f, 1.0f), std::memory_order_relaxed);
}

} // namespace Plat
