#pragma once

#include <cstdint>
#include <string>

// The options part of a player profile. Volumes are on the profile's scale (768 at first; the
// profile record sets its own defaults afterwards).
struct PlayerOptions {
    // The defaults: custom cursors follow the application property "CustomCursors" when the
    // application properties exist and hold it as a bool, else they are on.
    explicit PlayerOptions(std::string playerName);

    // Copies the volumes and the flags; the name stays.
    void CopyOptionsFrom(const PlayerOptions& other);

    std::string Name;
    std::uint16_t SoundVolume = 768;
    std::uint16_t MusicVolume = 768;
    bool Mute = false;
    bool CustomCursors = true;
    bool FullScreen = false;
    bool AspectCorrected = false;
};
