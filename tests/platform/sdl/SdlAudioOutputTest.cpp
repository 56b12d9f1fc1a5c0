/*
 * Opens a real audio output through SDL and counts the frames it pulls from a renderer, then
 * checks the limits of the master gain.
 */
#include "platform/AudioOutput.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

// Writes silence and counts frames, not samples: the buffer holds frames times kAudioChannels
// values.
class CountingRenderer : public Plat::AudioRenderer {
public:
    void Render(std::int16_t* out, int frames) override
    {
        for (int i = 0; i < frames * Plat::kAudioChannels; ++i) {
            out[i] = 0;
        }
        pulled += frames;
    }
    // Atomic because the device's thread adds to it while the test reads it.
    std::atomic<long> pulled { 0 };
};

// With the dummy driver the device is silent but still pulls from its renderer on its own thread,
// and stops pulling once closed.
TEST(SdlAudioOutputTest, TheDeviceKeepsPulling)
{
    // The final 0 leaves a driver already set in the environment in place. This must come before
    // the output is opened.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    CountingRenderer renderer;
    std::string error;
    auto output = Plat::OpenAudioOutput(renderer, error);
    ASSERT_NE(output, nullptr) << error;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Waits for a tenth of kAudioRate in frames; the deadline turns a device that never pulls into
    // a failure instead of a hang.
    while (renderer.pulled < Plat::kAudioRate / 10 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GE(renderer.pulled, Plat::kAudioRate / 10);
    output.reset();
    // Read after the close, so that pulls made up to then are not held against it.
    const long after = renderer.pulled;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(renderer.pulled, after) << "no pull after closing";
}

TEST(SdlAudioOutputTest, MasterGainIsClamped)
{
    Plat::SetMasterGain(1.5f);
    EXPECT_FLOAT_EQ(Plat::GetMasterGain(), 1.0f);
    Plat::SetMasterGain(-1.0f);
    EXPECT_FLOAT_EQ(Plat::GetMasterGain(), 0.0f);
    // The gain outlives the test, so it is left at full.
    Plat::SetMasterGain(1.0f);
}

} // namespace
