#pragma once

#include "velk/framework/sound/SoundManager.h"

#include <string>

// A range of a sound parameter: chosen between min and max; current is the value in use (not saved).
struct SoundRange {
    float min = 0;
    float max = 0;
    float current = 0;
};

// The parameters of a game object's or a widget's sound. The member defaults are those of the saved
// sound record (the profile writes only what differs from them); a sound read from an action or a
// widget starts from SetPlayDefaults.
struct BaseSoundInfo {
    // Not looped, pan_coeff 1.0, no pan range (max -2.0, so the pan is the min, 0), volume 1.0
    // without range (max -1.0), pitch 0 without range (max -1.0), no fades and no delay.
    void SetPlayDefaults();

    // Draws this play's values into the ranges' current values with the engine's generator: the
    // pan (only withPan; a max below -1 means no range: the min), the volume (a max below 0 means
    // the min) and the pitch (between min and max only with pitch_rand, else the min). A value
    // between two bounds is low + r / 32767 × (high − low), r one step of the generator (0..32767),
    // low and high the smaller and the larger bound.
    void PickRandomValues(bool withPan);

    // Brings the ranges into what a voice can play, for sounds named in content: volumes into
    // 0..1, pans into -1..1, pitches into ±kMaxPitch semitones, a range given high end first is
    // turned round, a value that is not a number becomes the nearest bound. The "no range" markers
    // (a pan max below -1, a volume max below 0, a pitch max without pitch_rand) stay. Each change
    // writes a log line naming owner and the sound's path; answers whether anything changed.
    bool ClampRanges(const std::string& owner);

    static constexpr float kMaxPitch = 24.0f; // semitones: two octaves up or down

    std::string path; // below "./sounds/"
    bool looped = true;
    bool use_pan = false;
    bool use_cursor_pan = false; // the pan follows the pointer
    float pan_coeff = 0; // weight of the position pan
    SoundRange pan; // -1 left .. 1 right
    bool pitch_rand = false; // the pitch was given as two values
    SoundRange pitch; // semitones
    SoundRange volume; // 0..1
    float fade_in = 0; // seconds
    float fade_out = 0;
    float time_delay = 0;
};

// The sound "./sounds/" + path from the current sound manager; null without a manager or when the
// file does not load, which is logged naming owner (the sound then stays silent).
Fw::SoundSourcePtr LoadSoundFile(const std::string& path, const std::string& owner);
