/*
 * Checks the particle burst that an object sends out when it is done. An object with a mask image
 * takes a shared particle definition, emits from the mask at its own place and keeps the system
 * under its root node, while the shared definition must stay as it was. Definitions stands in for
 * the global particle source and has to be alive whenever an object bursts. The second test
 * follows repeated bursts and the cases in which none starts.
 */
#include "game/GameObjects/GameObjectPro.h"

#include "game/GAME/ObjCollision.h"
#include "support/GameObjectFixtures.h"
#include "support/ScopedLog.h"
#include "velk/_tesk/particles/PSystemResourceSource.h"
#include "velk/_tesk/particles/ParticleSystemDefinition.h"
#include "velk/_tesk/particles/ParticleSystemDesc.h"
#include "velk/core/Debug.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {

using namespace TestSupport;
using ProPtr = boost::intrusive_ptr<GameObjectPro>;
using MaskShape = Tesk::emitter_shape_t<Tesk::mask_random>;

// The shared particle definitions of the resource manager: one rectangle emitter by id.
class Definitions : public PSystemResourceSource {
public:
    Definitions()
    {
        // The setter hands back the source that was installed before; the destructor puts it back,
        // so the global does not point at a dead object after the test.
        previous = SetPSystemResourceSource(this);
        for (const char* id : { "PS_OWN_IPSY", "PS_SPARKS" }) {
            ParticleSystemDesc desc;
            desc.EmitterType = "rectangle";
            byId[id] = std::make_unique<Tesk::particle_system_definition>(desc);
        }
    }
    ~Definitions() override { SetPSystemResourceSource(previous); }
    Tesk::particle_system_definition* GetParticleSystem(const std::string& id) override
    {
        const auto found = byId.find(id);
        // An unknown id gives null, which the second test uses with PS_NOTHING. A found definition
        // stays owned by the map, so the pointer is good for as long as this object lives.
        return found != byId.end() ? found->second.get() : nullptr;
    }
    VFS::ResMap* GetResMap() override { return nullptr; }

    std::map<std::string, std::unique_ptr<Tesk::particle_system_definition>> byId;
    PSystemResourceSource* previous = nullptr;
};

// A 4 × 2 mask with one opaque pixel.
boost::intrusive_ptr<ImageLib::ImageBits> Mask()
{
    boost::intrusive_ptr<ImageLib::ImageBits> mask(new ImageLib::ImageBits);
    mask->Create(4, 2);
    // Counted row by row in a mask 4 wide, index 5 is x 1, y 1, since 5 = 1 × 4 + 1.
    mask->LockBits(true)[5] = 0xFFFFFFFF;
    return mask;
}

ProPtr MakeBurstingObject(const std::string& name, float x, float y)
{
    ProPtr object = MakeObject<GameObjectPro>(name, { "idle" });
    object->GetInfo().collision = new ObjCollision;
    object->GetInfo().collision->AddRect(static_cast<int>(x), static_cast<int>(y), 10, 10, 0.0f);
    object->GetInfo().collision->SetPos(x, y, 2.0f);
    object->mOwnParticle = true;
    object->mOwnParticleMaskImage = Mask();
    return object;
}

TEST(GameObjectOwnBurstTest, BurstsFromItsMaskAtItsPlaceAndLeavesTheSharedDefinitionAlone)
{
    Definitions definitions;
    // Remembered before anything bursts, so that the end of the test can tell whether the very
    // same shape object is still in place.
    const Tesk::emitter_shape* sharedShape = definitions.byId["PS_OWN_IPSY"]->emitter.shape.get();
    const ProPtr shell = MakeBurstingObject("yard.shell", 120, 420);
    const ProPtr crab = MakeBurstingObject("yard.crab", 300, 580);
    shell->BecomeDone();
    crab->BecomeDone();
    for (const ProPtr& object : { shell, crab }) {
        const Tesk::SGxPSysPtr& burst = object->GetBurstSystem();
        ASSERT_TRUE(burst) << object->GetName();
        EXPECT_EQ(burst->position, (TVector2<float> { object->GetPos().x, object->GetPos().y }));
        // The depth is fixed for the burst and does not follow the object's z, which was set to 2.
        EXPECT_EQ(burst->depth, -10000.0f);
        EXPECT_TRUE(object->GetRoot()->Contains(burst.get()));
        const auto* shape = dynamic_cast<const MaskShape*>(burst->definition.emitter.shape.get());
        ASSERT_NE(shape, nullptr) << "the system emits from the object's mask";
        // Mask() makes a new image on each call, so comparing pointers also proves that shell and
        // crab did not end up with each other's mask.
        EXPECT_EQ(shape->random.mask, object->mOwnParticleMaskImage);
    }
    // Every later user of the id still gets the definition's own shape.
    EXPECT_EQ(definitions.byId["PS_OWN_IPSY"]->emitter.shape.get(), sharedShape);
    EXPECT_EQ(dynamic_cast<const MaskShape*>(sharedShape), nullptr);
}

TEST(GameObjectOwnBurstTest, ASecondBurstStopsTheFirstAndAMissingDefinitionStopsItAllTheSame)
{
    const ScopedLog log { "GameObjectOwnBurst" };
    Definitions definitions;
    const ProPtr shell = MakeBurstingObject("yard.shell", 120, 420);
    shell->BurstOwnParticles();
    // Kept in a pointer of its own, because GetBurstSystem hands out the newer system once the
    // object bursts again.
    const Tesk::SGxPSysPtr first = shell->GetBurstSystem();
    shell->BecomeDone();
    shell->BecomeDone(); // a done object destroyed again bursts again
    ASSERT_NE(shell->GetBurstSystem(), first);
    EXPECT_TRUE(first->stopped);
    EXPECT_TRUE(shell->GetRoot()->Contains(first.get())) << "both nodes stay in the group";
    const Tesk::SGxPSysPtr second = shell->GetBurstSystem();
    EXPECT_FALSE(second->stopped);

    shell->mOwnParticleId = "PS_NOTHING";
    shell->BurstOwnParticles();
    EXPECT_TRUE(second->stopped);
    // The old system is stopped before the lookup fails and stays the current one. A burst system
    // that is not null therefore does not mean that particles are still being emitted.
    EXPECT_EQ(shell->GetBurstSystem(), second);
    Debug::FlushLog();
    EXPECT_NE(log.Content().find("level yard, object yard.shell: no particle definition PS_NOTHING"),
        std::string::npos);

    // Without a mask (its file did not load) nothing bursts.
    const ProPtr crab = MakeBurstingObject("yard.crab", 300, 580);
    // Losing the mask cancels the burst but not the ending itself: the object still becomes done.
    crab->mOwnParticleMaskImage = nullptr;
    crab->BecomeDone();
    EXPECT_FALSE(crab->GetBurstSystem());
    EXPECT_TRUE(crab->IsDone());
    // use_own_particle off: no burst.
    const ProPtr oar = MakeBurstingObject("yard.oar", 480, 420);
    oar->mOwnParticle = false;
    oar->BecomeDone();
    EXPECT_FALSE(oar->GetBurstSystem());
}

} // namespace
