/*
 * Builds the ray and the orb as two branches of one scene group, then steers them by writing into
 * the wrapper nodes kept from construction. PointAt changes geometry only and the switch methods
 * change the light's state only, so the orb can be aimed while the light is off. Every state
 * change runs through SwitchFlashLight, which makes the announcement.
 */
#include "game/Hints/Orb.h"

#include "game/GAME/GameEvents.h"
#include "game/Hints/SceneFile.h"
#include "game/Misc/DataFileReader.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/Geometry.h"

#include <cmath>

namespace {

constexpr const char* kRayFile = "./locations/!Orb/ray.obj.xml";
constexpr const char* kOrbFile = "locations/!Orb/Orb/orb.obj.xml";

} // namespace

Orb::Orb()
    : mGroup(new Tesk::SGxVecGroup)
{
    if (const Velk::AppProps* props = GetAppProps()) {
        // A height of -1 keeps the default set in the class.
        if (const int* height = props->Find<int>("OrbLightHight"); height && *height != -1) {
            mLightHeight = static_cast<float>(*height);
        }
        // Both coordinates must be -1 to count as absent; a position such as -1, 300 is taken as
        // it stands.
        if (const auto* emitter = props->Find<Fw::TPoint<int>>("OrbEmitterPos");
            emitter && !(emitter->mX == -1 && emitter->mY == -1)) {
            mEmitterX = static_cast<float>(emitter->mX);
            mEmitterY = static_cast<float>(emitter->mY);
        }
    }
    // This pass only reports files that do not open; the loading below copes with the absence by
    // itself.
    for (const char* file : { kRayFile, kOrbFile }) {
        VFS::MP* files = VFS::MP::Instance();
        if (files != nullptr && !files->Open(file))
            DataFileReader::ReportMissing(file, "the orb is drawn without it until it is there");
    }
    if (Tesk::SGxNodePtr ray = LoadSceneFile(kRayFile)) {
        // The scale sits innermost so that the ray is stretched along its own axis before it is
        // turned and moved. Scaling outside the rotation would distort a slanted ray.
        mRayScale = new Tesk::SGx2dScreenScale(ray, 1, 1);
        mRayOrientation = new Tesk::SGx2dScreenOri(mRayScale, 1, 0);
        mRayPosition = new Tesk::SGxPosition(mRayOrientation, 0, 0, 0);
        mGroup->AddChild(mRayPosition);
    }
    mOrbPosition = new Tesk::SGxPosition(LoadSceneFile(kOrbFile), 0, 0, 0);
    mGroup->AddChild(mOrbPosition);
}

Orb::~Orb() = default;

void Orb::PointAt(float x, float y)
{
    if (mOrbPosition) {
        mOrbPosition->position.x = x;
        mOrbPosition->position.y = y;
    }
    // The three ray nodes exist together or not at all; without them the orb still follows the
    // point, but the stored length and offsets keep their old values.
    if (!mRayScale || !mRayOrientation || !mRayPosition) {
        return;
    }
    mDx = x - mEmitterX;
    mDy = mEmitterY - y;
    // A point level with the emitter gets a tiny height, so mDy is never 0 and the length stays
    // above 0 even on the emitter itself.
    if (mDy == 0) {
        mDy = 0.000001f;
    }
    // The arguments are x first, so the angle is measured from the vertical: straight above the
    // emitter it is 0.
    const float angle = std::atan2(mDx, mDy);
    mLength = std::sqrt(mDx * mDx + mDy * mDy);
    mRayScale->scale.y = mLightHeight > 0 ? mLength / mLightHeight : 1;
    mRayOrientation->c = std::cos(angle);
    mRayOrientation->s = std::sin(angle);
    // The beam is centred on its origin, so it goes to the midpoint. With emitter 512, 768 and
    // point 512, 256, mDy is 512, the scale at light height 512 is 1 and the centre is 512, 512.
    mRayPosition->position = Vector3(x - mDx / 2, y + mDy / 2, 0);
    mPointedX = x;
    mPointedY = y;
}

void Orb::SwitchFlashLight()
{
    // The state flips before the announcement, which reads it to choose the text.
    mFlashLightOn = !mFlashLightOn;
    Announce();
}

void Orb::SetFlashLight(bool on)
{
    if (on != mFlashLightOn) {
        SwitchFlashLight();
    }
}

void Orb::Announce()
{
    Send(GameEvent_Button("flash_light", mFlashLightOn ? "turn_on" : "turn_off"));
}
