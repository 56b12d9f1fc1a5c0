#pragma once

#include "game/GAME/GameEvents.h"
#include "game/Hints/ModeOverlay.h"
#include "game/Profile/PendingEvents.h"
#include "velk/_tesk/scene/SGxNode.h"
#include "velk/core/Events.h"
#include "velk/core/GCRefable.h"
#include "velk/framework/sound/SoundManager.h"

#include <cstdint>
#include <string>

namespace Fw {
struct XMLElement;
}

class Orb;

// A scripted way of seeing a level: a picture or a colour over the scene with a window around the
// pointer (ModeOverlay), an optional lens scene that follows the pointer, with parts that can be
// shown, hidden and animated, and an optional sound that plays while the lens is shown, panned
// with the pointer. Driven by the process-wide GameEvent_VisualMode records addressed to its name
// ("<level>.<name>", or "_ACTIVE_LEVEL_" while its level is active):
//   1 show or hide: value bits 1 lens, 2 window, 4 front image;
//   2 play a lens animation: value = play rate x 1000, text = the anima's node path;
//   3 show (value 1) or hide (0) a part of the lens: text = the group's node path;
//   4 change the front image: value = depth x 1000 (-100000 keeps it), text = picture file
//     relative to the level directory.
// The level owns it, subscribes it to its own GameEvent_InActiveLevel generator and saves its
// state as the records of GetStateCommand. Main thread, except that the location-loading thread
// builds it: it hears the commands once it has read its element.
class VisualMode : public Tesk::GCRefable,
                   public Tesk::Subscriber<GameEvent_VisualMode>,
                   public Tesk::Subscriber<GameEvent_InActiveLevel> {
public:
    // The depth value of command 4 that keeps the depth.
    static constexpr std::int32_t kKeepDepth = -100000;

    VisualMode();
    ~VisualMode() override;
    VisualMode(const VisualMode&) = delete;
    VisualMode& operator=(const VisualMode&) = delete;

    // Reads the level's VisualMode element: the overlay (ModeOverlay::Read), "linza_path" (the
    // lens scene: directory + value + ".xml"; a file that does not open is reported), "show",
    // "block_click", "hide_cursor" and "sound" (below "./sounds/"). The commands reach the mode
    // from then on.
    virtual void ReadAttributes(
        const Fw::XMLElement& element, const std::string& levelName, const std::string& directory);
    // Adds the overlay's node to the level's scene group and keeps the group.
    void AttachToGroup(const Tesk::SGxVecGroupPtr& group);
    // The overlay and the lens follow the point; a playing sound pans with it.
    void FollowCursor(float x, float y);
    void LoadImages();
    void ReleaseImages();

    void OnEvent(GameEvent_VisualMode& record) override;
    void OnEvent(GameEvent_InActiveLevel& event) override;
    // Carries out a record when it is addressed to this mode; commands outside 1 to 4 are reported.
    void OnVisualMode(const GameEvent_VisualMode& record);
    // The record that brings the mode back to its state: type 1 with the shown bits, type 4 with
    // the picture (relative to the level directory) and the depth; other types carry value 0.
    GameEvent_VisualMode GetStateCommand(std::int32_t type) const;
    // While true the level shows cursor 11 in place of the ordinary one and no tooltip.
    bool HidesCursor() const { return mLensShown && mHideCursor; }

    const std::string& GetName() const { return mName; }
    bool IsLensShown() const { return mLensShown; }
    bool IsLevelActive() const { return mLevelActive; }
    bool BlocksClick() const { return mBlockClick; }
    // The lens (drawn by the level over its scene while it is shown), or null.
    Tesk::SGxPosition* GetLens() const { return mLens.get(); }
    const ModeOverlay& GetOverlay() const { return mOverlay; }
    Fw::SoundInstance* GetSoundInstance() const { return mSoundInstance; }

private:
    void StopSound();
    void ChangeFrontImage(const GameEvent_VisualMode& record);

    std::string mName;
    ModeOverlay mOverlay;
    std::string mDirectory;
    Tesk::SGxVecGroupPtr mGroup;
    Tesk::SGxPositionPtr mLens;
    Fw::SoundSourcePtr mSound;
    Fw::SoundInstance* mSoundInstance = nullptr; // lent by the sound manager while the lens is shown
    bool mLevelActive = false;
    bool mLensShown = false;
    bool mBlockClick = false; // read and kept; nothing acts on it
    bool mHideCursor = false;
};

// The overlay of a level coupled to the location's flash light (Orb): while the light is on, the
// window opens where it points. Driven by command 1 records addressed to "<level>.<name>.Orb"
// ("<level>.Orb" without a name): value bit 4 shows the front image, bit 8 switches the flash light
// on, else bit 1 or bit 16 switches it off (so a SetOrbMode with show="true" and no
// flashlight_state turns the light off); the window then follows the light's state.
class OrbMode : public Tesk::GCRefable, public Tesk::Subscriber<GameEvent_VisualMode> {
public:
    // orb: the location's flash light, not owned; may be null.
    explicit OrbMode(Orb* orb = nullptr);
    ~OrbMode() override;
    OrbMode(const OrbMode&) = delete;
    OrbMode& operator=(const OrbMode&) = delete;

    // Reads the level's OrbMode element: the overlay only (ModeOverlay::Read); the commands reach
    // the mode from then on.
    virtual void ReadAttributes(
        const Fw::XMLElement& element, const std::string& levelName, const std::string& directory);
    void AttachToGroup(const Tesk::SGxVecGroupPtr& group);
    // Puts the overlay's node into the kept group (true) or takes it out (false): the photo camera
    // hides the overlay while it takes a picture.
    void SetShown(bool shown);
    void FollowCursor(float x, float y);
    void LoadImages();
    void ReleaseImages();
    // The window opens (true) or closes: the level calls it when the flash light is switched.
    void SetFlashLightFlag(bool on);

    void OnEvent(GameEvent_VisualMode& record) override;
    void OnVisualMode(const GameEvent_VisualMode& record);
    // Type 1: bit 2 window shown, bit 4 front image on; other types carry value 0.
    GameEvent_VisualMode GetStateCommand(std::int32_t type) const;

    const std::string& GetName() const { return mName; }
    const ModeOverlay& GetOverlay() const { return mOverlay; }

private:
    std::string mName;
    ModeOverlay mOverlay;
    Orb* mOrb;
    Tesk::SGxVecGroupPtr mGroup;
};
