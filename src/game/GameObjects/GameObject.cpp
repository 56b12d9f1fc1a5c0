#include "game/GameObjects/GameObject.h"

#include "game/GameCursors.h"
#include "game/Misc/GameHelpers.h"
#include "game/Profile/GameObjectRecord.h"
#include "velk/_tesk/archive/StringTable.h"
#include "velk/framework/resources/XmlParser.h"

void GameObject::ReadAttributes(
    const Fw::XMLElement& element, const StringTable* strings, const std::string& directory)
{
    mInfo.name = element.GetAttribute("name");
    mInfo.directory = directory;
    const int cursor = GetCursorIdByName(element.GetAttribute("cursor_id"));
    mCursorGiven = cursor != -1;
    mInfo.cursor = cursor;
    mTooltip = element.GetAttribute("tooltip");
    if (strings != nullptr && !mTooltip.empty()) {
        mTooltip = strings->Get(mTooltip);
    }
    mTooltipAdvanced = element.GetAttribute("tooltip_advanced") != "false";
    TryStringToFloat(element.GetAttribute("glow_delay"), mGlowDelay);
    TryStringToFloat(element.GetAttribute("glow_period"), mGlowPeriod);
    mBackground = element.GetAttribute("global_update") == "true";
}

void GameObject::OnEndLoading(GameObjectList&) { }

void GameObject::SaveState(GameObjectRecord& record) const
{
    record.Name = mInfo.name;
    record.State = mDone ? GameObjectRecord::kDone : mState;
}

void GameObject::LoadState(const GameObjectRecord& record)
{
    mDone = record.State == GameObjectRecord::kDone;
    if (record.State >= 0 && record.State < static_cast<int>(mInfo.states.size())) {
        mState = record.State;
    }
}

void GameObject::ReadVisibility()
{
    if (mDone) {
        mVisible = mInfo.done.visible;
    } else if (mState < static_cast<int>(mInfo.states.size())) {
        mVisible = mInfo.states[mState]->visible;
    }
}

void GameObject::PreStart()
{
    if (mInfo.links.names.empty()) {
        mState = 0;
    }
}
