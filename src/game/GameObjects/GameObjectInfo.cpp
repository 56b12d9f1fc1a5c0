#include "game/GameObjects/GameObjectInfo.h"

#include "game/Settings/GameSettings.h"

Visibility_Info::Visibility_Info()
{
    const GameSettings settings = GameSettings::Current();
    fade_in = settings.FadeInPeriod;
    fade_out = settings.FadeOutPeriod;
}

GameObjectInfo::GameObjectInfo()
{
    // Waiting for its links an object takes nothing and shows; done, it is right and gone.
    links.state.SetFlags(false, true, false, false);
    done.SetFlags(false, false, false, true);
}
