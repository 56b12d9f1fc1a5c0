#pragma once

#include "velk/_tesk/particles/SGxPSys.h"
#include "velk/_tesk/scene/SGxNode.h"

namespace Tesk {

// A scene group of free particle systems: game code asks it for an effect at a place, and the
// effect's node lives in the group until the drawing finds it ended and drops it.
class particle_system_manager : public SGxVecGroup {
public:
    // A new particle-system node of the definition (copied), appended to the group and returned
    // (the group holds it); null for a null definition.
    SGxPSys* CreateSystem(const particle_system_definition* def, TVector2<float> position, float depth,
        TVector2<float> velocity);
};

} // namespace Tesk
