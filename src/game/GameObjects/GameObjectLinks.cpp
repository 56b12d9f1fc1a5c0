// Links between objects: an object with links stays in its links state until every object it names
// has announced that it is right, then enters its first state, at once or after the links delay.
#include "game/GameObjects/GameObject.h"

#include "game/App/GameErrors.h"
#include "game/Profile/ProfileManager.h"
#include "game/Profile/ProfileServices.h"
#include "velk/core/DeveloperMode.h"

#include <algorithm>

namespace {

// The level part of a qualified object name ("yard" of "yard.door").
std::string LevelOf(const std::string& objectName)
{
    return objectName.substr(0, objectName.find('.'));
}

// Objects of a level whose record says completed are not all built: a link to one of them that is
// missing is no content error. Without a profile nothing is completed.
bool IsCompletedLevel(const std::string& location, const std::string& level)
{
    return GetProfileManager() != nullptr && IsLevelCompleted(location, level);
}

} // namespace

void GameObject::ConnectLinks(const GameObjectsByName& objects, const std::string& locationName, bool report)
{
    for (const Links::Link& link : mInfo.links.list) {
        const auto found = objects.find(link.name);
        if (found != objects.end() && found->second != nullptr) {
            static_cast<Tesk::Generator<GameEvent_setRight>&>(*found->second).Subscribe(this, 0);
            mLinksPending = true;
        } else if (Velk::gDeveloperMode && report && !IsCompletedLevel(locationName, LevelOf(link.name))) {
            GameErrors::ReportError(link.name + " linked for " + mInfo.name + " doesn't exist!", false);
        }
    }
}

void GameObject::OnSetRight(const GameEvent_setRight& event)
{
    if (!mLinksPending) {
        return;
    }
    Links::Link* link = mInfo.links.Find(event.obj_name);
    if (link == nullptr) {
        return;
    }
    link->right = event.right;
    if (std::any_of(mInfo.links.list.begin(), mInfo.links.list.end(),
            [](const Links::Link& other) { return !other.right; })) {
        return;
    }
    DropLinks();
    // With a delay the object stays pending: Update counts the delay down and wakes it.
    if (mInfo.links.delay <= 0.0f) {
        mLinksPending = false;
        SetStateIndex(0);
    }
}

void GameObject::DropLinks()
{
    mInfo.links.list.clear();
    Tesk::Subscriber<GameEvent_setRight>::UnsubscribeAll();
}

void ConnectLocationLinks(
    const std::vector<GameObjectList*>& levels, const std::string& locationName, bool report)
{
    GameObjectsByName byName;
    for (const GameObjectList* objects : levels) {
        for (const GameObjectPtr& object : *objects) {
            byName.emplace(object->GetName(), object.get());
        }
    }
    for (const GameObjectList* objects : levels) {
        for (const GameObjectPtr& object : *objects) {
            object->ConnectLinks(byName, locationName, report);
        }
    }
}
