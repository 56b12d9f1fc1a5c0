/*
 * Hands the constructor arguments on to the particle_system base and lets a visitor handle the
 * node by its concrete type.
 */
#include "velk/_tesk/particles/SGxPSys.h"

#include "velk/_tesk/scene/SGxVisitor.h"

namespace Tesk {

SGxPSys::SGxPSys(const particle_system_definition& def, TVector2<float> emitterPosition, float emitterDepth,
    TVector2<float> emitterVelocity)
    : particle_system(def, emitterPosition, emitterDepth, emitterVelocity)
{
}

void SGxPSys::Accept(SGxVisitor& visitor)
{
    visitor.Visit(*this);
}

} // namespace Tesk
