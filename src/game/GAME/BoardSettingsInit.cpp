/*
 * Prepares the settings for one level and runs the loading between two clearings of the global
 * object registries. After a successful load, each key object's links are passed on to the apply
 * objects it takes, matched by name through those registries.
 */
#include "game/GAME/BoardSettings.h"

#include "game/GAME/LocationInfo.h"
#include "game/GameObjects/GameObjectRegistries.h"
#include "velk/_tesk/archive/StringTable.h"
#include "velk/core/PathUtils.h"

#include <algorithm>

bool BoardSettings::Init(
    const LocationInfo& location, const LocationLevelEntry& level, GameObjectList& objects)
{
    // Entries left from an earlier level could otherwise be matched by name in the sharing.
    GetGameObjectRegistries().Clear();
    locationName = location.Name;
    levelName = level.Path;
    popup = level.Popup;
    canClick = level.CanClick;
    iSpy = level.ISpy;
    ambientList = level.AmbientListId;
    // Load builds its file names from this, so it must be set first.
    directory = VFS::AddSlash(location.Directory + level.Path);
    strings = location.Strings.get();
    if (strings != nullptr) {
        title = strings->Get(levelName);
    }
    const bool loaded = Load(location, objects);
    if (loaded) {
        ShareKeyLinks();
    }
    // The registries serve only the sharing above: holding the objects on would keep them alive,
    // and obeying events, after their location is destroyed.
    GetGameObjectRegistries().Clear();
    return loaded;
}

void BoardSettings::ShareKeyLinks()
{
    GameObjectRegistries& registries = GetGameObjectRegistries();
    for (const auto& key : registries.keyObjects) {
        for (const AppliedObjPtr& item : key->GetInfo().appliedObjs) {
            const auto found = registries.applyObjects.find(item->name);
            if (found == registries.applyObjects.end()) {
                continue;
            }
            Apply_Obj& apply = *found->second;
            for (const Links::Link& link : key->GetInfo().links.list) {
                apply.GetInfo().links.Add(link.name);
            }
            // Only a missing period is filled in, so with several keys the first positive one
            // stays.
            if (apply.GetInfo().glow_period <= 0.0f) {
                apply.GetInfo().glow_period = key->GetInfo().glow_period;
            }
        }
    }
}
