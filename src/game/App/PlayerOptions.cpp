/*
 * Fills in a player's options at construction and copies them between profiles without touching
 * the name.
 */
#include "game/App/PlayerOptions.h"

#include "velk/_tesk/properties/AppProps.h"

PlayerOptions::PlayerOptions(std::string playerName)
    : Name(std::move(playerName))
{
    // Without application properties, CustomCursors keeps its member default of true.
    if (const Velk::AppProps* props = GetAppProps())
        CustomCursors = props->Get<bool>("CustomCursors", true);
}

void PlayerOptions::CopyOptionsFrom(const PlayerOptions& other)
{
    SoundVolume = other.SoundVolume;
    MusicVolume = other.MusicVolume;
    Mute = other.Mute;
    CustomCursors = other.CustomCursors;
    FullScreen = other.FullScreen;
    AspectCorrected = other.AspectCorrected;
}
