#pragma once

#include "velk/_tesk/particles/PSystemResourceSource.h"
#include "velk/_tesk/particles/ParticleSystemDefinition.h"
#include "velk/_tesk/particles/ParticleSystemDesc.h"

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace TestSupport {

// Particle definitions by resource id, told apart by their emission rates, standing in for the
// game's resource manager. Install it with SetPSystemResourceSource.
class RateDefinitions : public PSystemResourceSource {
public:
    // Each id with its rate; emitTime below 0 makes endless systems.
    explicit RateDefinitions(std::initializer_list<std::pair<const char*, float>> rates, float emitTime = 1)
    {
        for (const auto& [id, rate] : rates) {
            ParticleSystemDesc desc;
            desc.EmitTime = emitTime;
            desc.Rate = rate;
            definitions[id] = std::make_unique<Tesk::particle_system_definition>(desc);
        }
    }
    Tesk::particle_system_definition* GetParticleSystem(const std::string& id) override
    {
        const auto found = definitions.find(id);
        return found != definitions.end() ? found->second.get() : nullptr;
    }
    VFS::ResMap* GetResMap() override { return nullptr; }

    std::map<std::string, std::unique_ptr<Tesk::particle_system_definition>> definitions;
};

} // namespace TestSupport
