// The own particle burst of an object that dissolves when it is done: a particle system of the
// object's choice emitting from the opaque pixels of the object's mask picture.

#include "game/GameObjects/GameObjectPro.h"

#include "game/App/GameErrors.h"
#include "velk/_tesk/particles/PSystemResourceSource.h"
#include "velk/_tesk/particles/ParticleSystemDefinition.h"
#include "velk/core/Debug.h"
#include "velk/core/DeveloperMode.h"

namespace {

// The depth the burst is made with: in front of everything on the level.
constexpr float kBurstDepth = -10000.0f;

} // namespace

void GameObjectPro::BurstOwnParticles()
{
    if (!mOwnParticleMaskImage) {
        return;
    }
    if (mBurstSystem) {
        mBurstSystem->stopped = true;
    }
    PSystemResourceSource* source = GetPSystemResourceSource();
    const Tesk::particle_system_definition* shared
        = source != nullptr ? source->GetParticleSystem(mOwnParticleId) : nullptr;
    if (shared == nullptr) {
        Debug::TraceScope trace(__FILE__, __LINE__);
        Debug::GetTraceStream() << "level " << LevelName() << ", object " << GetName()
                                << ": no particle definition " << mOwnParticleId << " for its own burst\n";
        if (Velk::gDeveloperMode.load()) {
            GameErrors::ReportError("Can't find ParticleSystem  " + mOwnParticleId, false);
        }
        return;
    }
    // The mask goes into a copy: the shared definition keeps its own shape for every other user,
    // and no shape that a running system holds is replaced under it.
    Tesk::particle_system_definition definition(*shared);
    Tesk::emitter_shape_info info;
    info.size = { static_cast<float>(mOwnParticleMaskImage->GetWidth()),
        static_cast<float>(mOwnParticleMaskImage->GetHeight()) };
    info.maskPath = mOwnParticleMaskPath;
    info.mask = mOwnParticleMaskImage;
    try {
        definition.emitter.shape = Tesk::CreateEmitterShape("mask", info);
    } catch (const Tesk::emitter_shape_creation_exception& error) {
        Debug::TraceScope trace(__FILE__, __LINE__);
        Debug::GetTraceStream() << "level " << LevelName() << ", object " << GetName() << ": " << error.what()
                                << "\n";
        return;
    }
    const Position pos = GetPos();
    mBurstSystem = new Tesk::SGxPSys(definition, { pos.x, pos.y }, kBurstDepth, { 0.0f, 0.0f });
    GetRoot()->AddChild(mBurstSystem);
}
