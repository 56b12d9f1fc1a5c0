#pragma once

#include "game/Aquarium/Fish.h"
#include "game/GAME/BoardSettings.h"
#include "velk/_tesk/scene/SGxNode.h"

#include <map>

// A level's aquarium: a scene group whose children are the level's fish. The level builds it on
// the location-loading thread (LoadFishDefinitions, then SpawnFish) and advances it every update
// of its own on the main thread. The fish are made once and stay until Clear or the level goes.
class FishManager : public Tesk::SGxVecGroup {
public:
    // However many fish an aquarium's areas ask for, no more than this many are made: a level
    // that asks for more is reported and gets this many.
    static constexpr int kMaxFish = 1000;

    FishManager() = default;
    ~FishManager() override;

    // Removes every fish and forgets the settings and the kinds.
    void Clear();
    // Clear, then keeps the settings (not owned: they outlive the manager) and loads each kind's
    // sheets, in id order, from the settings' directory. A kind whose sheet cannot be loaded is
    // reported and left out, so no fish of it are made.
    void LoadFishDefinitions(const AquariumSettings& settings);
    // For every area in file order and every entry of it in id order, a count drawn from the
    // entry's range (no draw when its ends are equal; otherwise min + n mod (max - min)), then that
    // many fish of the entry's kind, each appended to the children.
    void SpawnFish();
    // One step of every fish's state, in child order; dt in seconds.
    void Update(float dt);
    // fov to the power -(z + z1), clamped to [0, largest float]; 1 without settings.
    float ScaleForDepth(float z) const;

    const std::map<int, FishKindRecord>& GetKinds() const { return mKinds; }
    int GetFishCount() const { return GetChildCount(); }
    Fish& GetFish(int index) const;

private:
    // The file the settings came from, for reports.
    std::string SettingsFile() const;

    const AquariumSettings* mSettings = nullptr;
    std::map<int, FishKindRecord> mKinds; // by FishDef id
};

using FishManagerPtr = boost::intrusive_ptr<FishManager>;
