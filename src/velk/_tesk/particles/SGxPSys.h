#pragma once

#include "velk/_tesk/particles/ParticleSystem.h"
#include "velk/_tesk/scene/SGxNode.h"

#include <boost/intrusive_ptr.hpp>

namespace Tesk {

// A scene leaf that is a particle system. The depth-sorted drawing updates it while collecting
// the frame's leaves (with the context's transform applied to its position and depth), draws it in
// depth order, and cuts it from the tree once Update reports it ended.
class SGxPSys : public SGxNode, public particle_system {
public:
    // Copies the definition (see particle_system).
    SGxPSys(const particle_system_definition& def, TVector2<float> emitterPosition, float emitterDepth,
        TVector2<float> emitterVelocity);

    void Accept(SGxVisitor& visitor) override;

    // The emitter's own position with its depth as z, as the drawing context places leaves.
    Vector3 GetPosition() const { return { position.x, position.y, depth }; }
};

using SGxPSysPtr = boost::intrusive_ptr<SGxPSys>;

} // namespace Tesk
