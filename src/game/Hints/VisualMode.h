#pragma once

#include "game/Profile/PendingEvents.h"

#include <string>
#include <vector>

// A level's visual mode (a lens or a different look of the level), driven by GameEvent_VisualMode
// records. For now it keeps the commands it was given; the modes themselves come with the
// inventory and hints.
class VisualMode {
public:
    virtual ~VisualMode() = default;

    virtual void OnVisualMode(const GameEvent_VisualMode& record);
    // The record that brings the mode back to its current state (command 1 or 4).
    virtual GameEvent_VisualMode GetStateCommand(std::int32_t command) const;

    std::string mName;
    std::vector<GameEvent_VisualMode> mCommands; // as received
};

// The flash-light orb's variant of a visual mode.
class OrbMode : public VisualMode {
public:
    void SetFlashLightFlag(bool on) { mFlashLight = on; }

    bool mFlashLight = false;
};
