/*
 * Holds the application and window titles as unsynchronised globals, so each setter must run
 * before other threads read them.
 */
#include "game/App/AppTitles.h"

namespace {

std::string gAppTitle;
std::string gWinTitle;

} // namespace

const std::string& GetAppTitle()
{
    return gAppTitle;
}

void SetAppTitle(std::string title)
{
    gAppTitle = std::move(title);
}

std::string GetWinTitle(const std::string& fallback)
{
    return gWinTitle.empty() ? fallback : gWinTitle;
}

void SetWinTitle(std::string title)
{
    gWinTitle = std::move(title);
}
