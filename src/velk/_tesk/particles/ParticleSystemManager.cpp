/*
 * Builds a scene node from a particle definition and hands it to the group.
 */
#include "velk/_tesk/particles/ParticleSystemManager.h"

namespace Tesk {

SGxPSys* particle_system_manager::CreateSystem(
    const particle_system_definition* def, TVector2<float> position, float depth, TVector2<float> velocity)
{
    if (def == nullptr)
        return nullptr;
    const SGxPSysPtr node = new SGxPSys(*def, position, depth, velocity);
    AddChild(node);
    // The local reference ends here, so the pointer is good only while the group or another owner
    // holds the node.
    return node.get();
}

} // namespace Tesk
