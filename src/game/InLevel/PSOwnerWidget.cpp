/*
 * Puts a particle manager into a scene group that Draw renders as one tree, so the systems made by
 * AddParticles need no drawing call of their own.
 */
#include "game/InLevel/PSOwnerWidget.h"

#include "velk/framework/widgets/WidgetManager.h"

PSOwnerWidget::PSOwnerWidget()
    : SGxWidget<Fw::Widget>(-1)
    , mScene(new Tesk::SGxVecGroup)
    , mParticleManager(new Tesk::particle_system_manager)
{
    mScene->AddChild(mParticleManager);
}

Tesk::SGxPSys* PSOwnerWidget::AddParticles(
    const Tesk::particle_system_definition* definition, TVector2<float> position)
{
    return mParticleManager->CreateSystem(definition, position, 0.0f, { 0.0f, 0.0f });
}

void PSOwnerWidget::Draw(Graphics& g)
{
    DrawNodeTree(g, mScene.get());
}

bool PSOwnerWidget::IsOpaqueAt(int x, int y)
{
    if (mModal)
        return true;
    // The default mode flags stand in while there is no manager, so the hit test works then too.
    const int flags
        = mManager != nullptr ? mManager->CurrentModeFlags() : Fw::WidgetManager::kDefaultModeFlags;
    bool inside = false;
    int childX = 0;
    int childY = 0;
    return GetWidgetAtHelper(x, y, flags, inside, childX, childY) != nullptr || inside;
}
