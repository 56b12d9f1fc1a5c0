/*
 * Prepares sound parameters for playing: defaults, clamping to playable limits, and the random
 * draw of one play's values. Marker values in max, or pitch_rand, tell whether a range is random,
 * and ClampRanges and PickRandomValues read the same markers. Clamping belongs before the draw,
 * which uses the bounds as it finds them. Files are loaded through the shared sound manager.
 */
#include "game/GameObjects/BaseSoundInfo.h"

#include "velk/_tesk/scene/EngineRandom.h"
#include "velk/core/Debug.h"

#include <utility>

namespace {

// low + r / 32767 × (high − low) over the ordered bounds.
float Between(RandomGenerator& random, float a, float b)
{
    const float low = a < b ? a : b;
    const float high = a < b ? b : a;
    // r = 0 gives low and r = 32767 gives high, so both ends can come up; bounds 0.8 and 0.2 with
    // r = 16384 give about 0.5.
    return low + static_cast<float>(random.Next15()) / 32767.0f * (high - low);
}

// Brings value into lo..hi (a value that is no number becomes lo); true when it changed.
bool Clamp(float& value, float lo, float hi)
{
    const float clamped = value >= lo ? (value <= hi ? value : hi) : lo;
    // A NaN is unequal to lo, so it does not return here and is overwritten.
    if (clamped == value) {
        return false;
    }
    value = clamped;
    return true;
}

void LogChange(const std::string& owner, const std::string& path, const char* what)
{
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << owner << ": sound '" << path << "': " << what << "\n";
}

} // namespace

void BaseSoundInfo::SetPlayDefaults()
{
    looped = false;
    pan_coeff = 1.0f;
    pan = { 0.0f, -2.0f, 0.0f };
    volume = { 1.0f, -1.0f, 1.0f };
    pitch = { 0.0f, -1.0f, 0.0f };
    pitch_rand = false;
    fade_in = 0.0f;
    fade_out = 0.0f;
    time_delay = 0.0f;
}

void BaseSoundInfo::PickRandomValues(bool withPan)
{
    RandomGenerator& random = EngineRandom();
    if (withPan) {
        pan.current = pan.max < -1.0f ? pan.min : Between(random, pan.min, pan.max);
    }
    volume.current = volume.max < 0.0f ? volume.min : Between(random, volume.min, volume.max);
    pitch.current = pitch_rand ? Between(random, pitch.min, pitch.max) : pitch.min;
}

bool BaseSoundInfo::ClampRanges(const std::string& owner)
{
    bool changed = false;
    const auto check = [&](SoundRange& range, bool ranged, float lo, float hi, const char* name) {
        bool clamped = Clamp(range.min, lo, hi);
        if (ranged) {
            // Clamp stands left of || so that max is limited even when min has already changed.
            clamped = Clamp(range.max, lo, hi) || clamped;
            // Compared after clamping: a volume of 1.5 to 0.4 becomes 1 to 0.4 and is then swapped
            // to 0.4 to 1.
            if (range.max < range.min) {
                std::swap(range.min, range.max);
                LogChange(
                    owner, path, (std::string(name) + " range given high end first: turned round").c_str());
                changed = true;
            }
        }
        if (clamped) {
            LogChange(owner, path, (std::string(name) + " out of range: clamped").c_str());
            changed = true;
        }
        // Limited silently: current does not count as a change.
        Clamp(range.current, lo, hi);
    };
    // The marker is tested before anything is clamped; a max of -1 brought up to 0 would turn "no
    // range" into a range.
    check(volume, volume.max >= 0.0f, 0.0f, 1.0f, "volume");
    check(pan, pan.max >= -1.0f, -1.0f, 1.0f, "pan");
    check(pitch, pitch_rand, -kMaxPitch, kMaxPitch, "pitch");
    return changed;
}

Fw::SoundSourcePtr LoadSoundFile(const std::string& path, const std::string& owner)
{
    Fw::SoundManager* manager = Fw::SoundManager::Instance();
    if (!manager) {
        return nullptr;
    }
    Fw::SoundSourcePtr sound = manager->GetSound("./sounds/" + path);
    if (!sound) {
        Debug::TraceScope trace(__FILE__, __LINE__);
        Debug::GetTraceStream() << owner << ": sound './sounds/" << path
                                << "' cannot be loaded: it stays silent\n";
    }
    return sound;
}
