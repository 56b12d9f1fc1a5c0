/*
 * Chooses the message box caption, which is empty without published paths.
 */
#include "velk/core/BoxCaption.h"

#include "velk/core/AppPaths.h"

std::string GetBoxCaption()
{
    const AppPaths* paths = GetAppPaths();
    if (paths == nullptr)
        return {};
    return paths->title.empty() ? paths->company : paths->title;
}
