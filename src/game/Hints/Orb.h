#pragma once

#include "velk/_tesk/scene/SGxNode.h"

// The flash light of a location: a beam of light from a fixed emitter near the bottom of the
// screen to a glowing orb under the pointer. It owns the two scenes ("./locations/!Orb/ray.obj.xml"
// and "locations/!Orb/Orb/orb.obj.xml"), keeps them aimed at the point it is given and holds the
// flash light's on/off state; each change of the state is announced as GameEvent_Button
// ("flash_light", "turn_on" or "turn_off"). The ray scene is authored as a vertical beam centred on
// its origin, light height pixels long. Main thread, except that the location-loading thread
// builds it.
class Orb {
public:
    // Reads "OrbLightHight" (default 512) and "OrbEmitterPos" (default 512, 768) from the
    // application properties (-1 and -1, -1 count as absent) and loads both scenes; a missing
    // scene file leaves that part out.
    Orb();
    ~Orb();
    Orb(const Orb&) = delete;
    Orb& operator=(const Orb&) = delete;

    // Moves the orb to the point and aims the ray from the emitter at it (both states).
    void PointAt(float x, float y);
    void SwitchFlashLight();
    // Only a change is announced.
    void SetFlashLight(bool on);
    bool IsFlashLightOn() const { return mFlashLightOn; }

    // The ray, then the orb over it.
    const Tesk::SGxVecGroupPtr& GetGroup() const { return mGroup; }
    // Null without their scene file.
    Tesk::SGx2dScreenScale* GetRayScale() const { return mRayScale.get(); }
    Tesk::SGx2dScreenOri* GetRayOrientation() const { return mRayOrientation.get(); }
    Tesk::SGxPosition* GetRayPosition() const { return mRayPosition.get(); }
    Tesk::SGxPosition* GetOrbPosition() const { return mOrbPosition.get(); }

    float GetLength() const { return mLength; }
    float GetDx() const { return mDx; }
    float GetDy() const { return mDy; }
    float GetLightHeight() const { return mLightHeight; }
    float GetEmitterX() const { return mEmitterX; }
    float GetEmitterY() const { return mEmitterY; }

private:
    void Announce();

    float mLength = 0; // emitter to the pointed point
    float mDx = 0; // point x - emitter x
    float mDy = 0; // emitter y - point y, never exactly 0
    float mLightHeight = 512; // the ray's length at scale 1
    float mEmitterX = 512;
    float mEmitterY = 768;
    float mPointedX = 0;
    float mPointedY = 0;
    bool mFlashLightOn = false;
    boost::intrusive_ptr<Tesk::SGx2dScreenScale> mRayScale;
    boost::intrusive_ptr<Tesk::SGx2dScreenOri> mRayOrientation;
    Tesk::SGxPositionPtr mRayPosition;
    Tesk::SGxPositionPtr mOrbPosition;
    Tesk::SGxVecGroupPtr mGroup;
};
