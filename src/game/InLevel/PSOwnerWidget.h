#pragma once

#include "velk/_tesk/particles/ParticleSystemManager.h"
#include "velk/_tesk/scene/SGxWidget.h"
#include "velk/framework/widgets/Widget.h"

// The base of the front end's modal dialogs: a plain widget that draws a scene group of its own
// with a particle manager inside, and claims the pointer only over its child widgets, or
// everywhere while modal. The particle time is the scene time of the SGxWidget base. Main thread
// only.
class PSOwnerWidget : public Tesk::SGxWidget<Fw::Widget> {
public:
    PSOwnerWidget();

    // A particle system of definition at position (widget coordinates) in the particle manager;
    // null for no definition.
    virtual Tesk::SGxPSys* AddParticles(
        const Tesk::particle_system_definition* definition, TVector2<float> position);

    void Draw(Graphics& g) override;
    // Modal: every point. Otherwise the points inside a visible child that takes the mouse; the
    // scene never claims the pointer.
    bool IsOpaqueAt(int x, int y) override;

    Tesk::SGxVecGroupPtr mScene;
    boost::intrusive_ptr<Tesk::particle_system_manager> mParticleManager; // a child of mScene
    bool mModal = false;
};
