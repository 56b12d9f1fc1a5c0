/*
 * Leaves the visibility fade without effect, lets a developer property finish the object, and
 * moves the placement along with the visual container and collision shape.
 */
#include "game/GameObjects/GameObjectPro.h"

#include "game/GAME/ObjCollision.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/core/DeveloperMode.h"

void GameObjectPro::UpdateFade(float) { }

void GameObjectPro::DebugKill()
{
    const Velk::AppProps* props = GetAppProps();
    if (Velk::gDeveloperMode.load() && props != nullptr && props->Get<bool>("RightClickKillObject", false)) {
        BecomeDone();
    }
}

void GameObjectPro::SetPos(float x, float y, float z)
{
    if (const boost::intrusive_ptr<Object_Container>& container = GameObject::GetVisual()) {
        container->SetPos(x, y, z);
    }
    if (mInfo.collision) {
        mInfo.collision->SetPos(x, y, z);
    }
    // The rectangle keeps whole pixels: x 10.7 is stored as 10.
    if (mVisual.node || mVisual.rect.mWidth > 0) {
        mVisual.rect.mX = static_cast<int>(x);
        mVisual.rect.mY = static_cast<int>(y);
        mVisual.z = z;
    }
}
