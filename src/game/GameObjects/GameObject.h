#pragma once

#include "game/GameObjects/GameObjectInfo.h"
#include "velk/core/GCRefable.h"

#include <string>
#include <vector>

class GameObjectRecord;
class StringTable;

class GameObject;
using GameObjectPtr = boost::intrusive_ptr<GameObject>;
// A level's objects in creation order.
using GameObjectList = std::vector<GameObjectPtr>;

// The base of every object of a level. Created by the level's factory from a GameObject element;
// the level reads the element's children into its description (GetInfo) and later builds and runs
// it. For now it holds what reading and restoring the level need; the object kinds add their
// behaviour.
class GameObject : public Tesk::GCRefable {
public:
    ~GameObject() override = default;

    // The element's own attributes: name, cursor_id (with the cursor-given flag), tooltip,
    // tooltip_advanced, glow_delay, glow_period and global_update; directory is the level's folder.
    virtual void ReadAttributes(
        const Fw::XMLElement& element, const StringTable* strings, const std::string& directory);
    // Called once for every object after the level file is read, opened or not.
    virtual void OnEndLoading(GameObjectList& objects);
    virtual void SaveState(GameObjectRecord& record) const;
    virtual void LoadState(const GameObjectRecord& record);
    // Takes the visibility of the current state.
    virtual void ReadVisibility();
    // The step before the level starts: an object without links takes its first state.
    virtual void PreStart();

    // By reference: the factory qualifies it in place.
    std::string& GetName() { return mInfo.name; }
    const std::string& GetName() const { return mInfo.name; }
    GameObjectInfo& GetInfo() { return mInfo; }
    const GameObjectInfo& GetInfo() const { return mInfo; }

    int mKind = -1;
    int mCreationIndex = -1; // position of its element in gameobjects.xml; finds its saved record
    bool mDone = false;
    bool mBackground = false; // global_update: runs every step, shown or not
    bool mRestoring = false;
    bool mCursorGiven = false;
    std::string mTooltip;
    bool mTooltipAdvanced = true;
    float mGlowDelay = 0.0f; // seconds
    float mGlowPeriod = -1.0f; // seconds; 0 or less: none of its own
    int mState = 0; // index of the current state, or GameObjectRecord::kDone
    bool mVisible = true;

protected:
    GameObjectInfo mInfo;
};
