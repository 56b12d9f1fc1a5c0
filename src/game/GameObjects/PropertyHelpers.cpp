/*
 * Looks up text properties with a fallback and reads the window title through the same lookup.
 */
#include "game/GameObjects/PropertyHelpers.h"

#include "velk/_tesk/properties/AppProps.h"

std::string GetStringProp(
    const Tesk::AnyProperties& props, const std::string& name, const std::string& defaultText)
{
    return props.Get<std::string>(name, defaultText);
}

std::string GetWinTitle()
{
    const Velk::AppProps* props = GetAppProps();
    // The application properties can be absent, so the pointer is tested before use.
    return props != nullptr ? GetStringProp(*props, "WinTitle", "") : std::string();
}
