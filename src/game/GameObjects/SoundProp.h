#pragma once

#include "game/GameObjects/BaseSoundInfo.h"
#include "game/GameObjects/SoundCont.h"
#include "velk/framework/sound/SoundManager.h"

#include <cstdint>
#include <list>
#include <string>

namespace VFS {
class IOArchive;
} // namespace VFS

// A sound of a widget's named entry: its parameters, the file loaded for it and the sounds it has
// started. The started sounds sit in a list, whose nodes never move, because each of them is
// subscribed to Game_Update by its address.
struct SoundProp : BaseSoundInfo {
    // Play, with the parameters' play defaults (BaseSoundInfo::SetPlayDefaults).
    SoundProp();
    // A copy takes the parameters and the file, not the started sounds: a voice has one holder.
    SoundProp(const SoundProp& other);
    SoundProp& operator=(const SoundProp& other);
    SoundProp(SoundProp&&) = default;
    SoundProp& operator=(SoundProp&&) = default;
    // Stops every started sound at once.
    ~SoundProp() = default;

    // Reads the attributes of the archive's current "Sound" element: "path", "state" ("stop" stops,
    // anything else plays), "looped", "pan_coeff", "delay", "fade_in", "fade_out", and "volume",
    // "pan" and "pitch" as one number (the min) or two separated by a comma (min, max; for the
    // pitch also the range flag). A value that is not a number is logged, naming owner, and keeps
    // its default; the ranges are then brought into playable values (ClampRanges).
    void Read(VFS::IOArchive& archive, const std::string& owner);
    // Loads "./sounds/" + path through the current sound manager; logged, naming owner, when the
    // file does not load (the sound is then silent).
    void LoadResource(const std::string& owner);

    std::int32_t state = 1; // 1 plays, 0 stops the sounds of this path
    Fw::SoundSourcePtr resource;
    std::list<SoundCont> sounds; // one per start, oldest first
};
