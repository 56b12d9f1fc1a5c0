/*
 * Runs particle systems on definitions built in memory and checks births, deaths, timing, motion
 * and drawing without a screen. A test usually builds a definition, constructs a system from it,
 * then steps it with Update or adds particles directly with Emit. Results are read from the
 * system's counters, from its linked list of particles, or from the calls a recording renderer has
 * collected. The random generators are shared by the whole process, so the fixture reseeds them
 * before each test. Many expectations are exact, which is why ranges are often pinned to one value
 * before the system is made.
 */
#include "velk/_tesk/particles/ParticleSystem.h"

#include "support/RecordingRender.h"
#include "velk/_tesk/particles/ParticleRandom.h"
#include "velk/_tesk/particles/ParticleSystemDesc.h"
#include "velk/_tesk/scene/EngineRandom.h"
#include "velk/core/DebugSwitches.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

using Tesk::Color;
using Tesk::particle;
using Tesk::particle_system;
using Tesk::particle_system_definition;
using Tesk::SGxContext;

// A definition from a description that starts from an endless emitter of long-lived, motionless
// particles at a single point; adjust sets whatever a test is about.
particle_system_definition Definition(const std::function<void(ParticleSystemDesc&)>& adjust = {})
{
    ParticleSystemDesc desc;
    desc.EmitTime = -1;
    // With a rate of 0, Update gives birth to nothing by itself, so a test that needs an exact
    // number of particles can call Emit and keep that number.
    desc.Rate = 0;
    desc.ParticleLifeTime = 1000;
    desc.Speed = 0;
    desc.MiddlePoint = 0.5f;
    if (adjust)
        adjust(desc);
    // The definition is built after adjust has run, so the ranges it derives from the description
    // include the test's changes. Fields that a test sets later on the returned definition skip
    // that derivation.
    return particle_system_definition(desc);
}

// Update and Render both take the emitter's place from this transform, so passing a different
// point to the next call moves the emitter.
SGxContext At(float x, float y, float z = 0)
{
    SGxContext context;
    context.transform = Transform2D::Translation(x, y, z);
    return context;
}

// The list is circular and the system's own particles member is its head, so the walk ends on
// coming back to it, and an empty list gives an empty vector. The pointers lead to the system's
// own particles, which lets tests change them in place.
std::vector<particle*> Particles(particle_system& system)
{
    std::vector<particle*> out;
    for (Tesk::DLinkedBase* node = system.particles.next; node != &system.particles; node = node->next)
        out.push_back(Tesk::DLinked<particle>::FromNode(node));
    return out;
}

// A range that always gives value.
Tesk::value_range Exactly(float value)
{
    // The fields are written directly because the constructor taking a value and a mutation widens
    // a mutation of 0 to 0.001 each side, which would leave a span of 0.002.
    Tesk::value_range range;
    range.min = value;
    range.span = 0;
    return range;
}

Tesk::color_range Exactly(const Color& color)
{
    // Only the base is filled in, so the exact colours expected below depend on a new range
    // starting with spans of zero.
    Tesk::color_range range;
    for (int i = 0; i < 4; ++i)
        range.base[i] = color[i];
    return range;
}

// Puts all three generators back to fixed states before each test. Without this the numbers drawn
// would depend on which tests had run earlier in the same process.
class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Tesk::ParticleGenerator().SetState(Tesk::kParticleGeneratorSeed);
        Tesk::SecondParticleGenerator().SetState(Tesk::kSecondParticleGeneratorSeed);
        EngineRandom().seed = 1;
    }
};

TEST_F(ParticleSystemTest, RateCarriesItsRemainder)
{
    particle_system system(Definition([](ParticleSystemDesc& d) { d.Rate = 20; }), {}, 0, {});
    std::vector<int> emitted;
    for (int step = 0; step < 8; ++step) {
        const int before = system.GetParticleCount();
        // A step of 0.125 s is exact in binary, so 20 per second gives exactly 2.5 births and the
        // rounding of a true half is tested. After the second step the remainder is back to 0 and
        // the pattern repeats.
        EXPECT_TRUE(system.Update(0.125f, At(0, 0)));
        emitted.push_back(system.GetParticleCount() - before);
    }
    // 2.5 per step: 2.5 rounds to the even 2, the carried 0.5 makes the next step's 3.
    EXPECT_EQ(emitted, (std::vector<int> { 2, 3, 2, 3, 2, 3, 2, 3 }));
    EXPECT_EQ(system.GetParticleCount(), 20);
}

TEST_F(ParticleSystemTest, MinimumAndMaximumParticles)
{
    // The 8 emitted particles and the 5 due from the rate would make 13; the maximum cuts the step
    // to 2 births. The rate can be changed after construction because the system reads its own
    // definition member.
    particle_system capped(Definition([](ParticleSystemDesc& d) { d.MaxParticles = 10; }), {}, 0, {});
    capped.Emit(8, 0);
    capped.definition.rate.rate = 50; // 5 due in 0.1 s
    capped.Update(0.1f, At(0, 0));
    EXPECT_EQ(capped.GetParticleCount(), 10);

    // The rate is 0 here, so the 2 births that lift the count from 3 to 5 come from the minimum
    // alone.
    particle_system kept(Definition([](ParticleSystemDesc& d) { d.MinParticles = 5; }), {}, 0, {});
    kept.Emit(3, 0);
    kept.Update(0.1f, At(0, 0));
    EXPECT_EQ(kept.GetParticleCount(), 5);
    // The counter is kept apart from the linked list, so both are checked to agree.
    EXPECT_EQ(Particles(kept).size(), 5u);
}

TEST_F(ParticleSystemTest, StartTimeShiftDelaysOrRunsAhead)
{
    particle_system ahead(Definition([](ParticleSystemDesc& d) {
        d.Rate = 10;
        d.StartTimeShift = -3;
    }),
        {}, 0, {});
    // A negative shift runs the system ahead inside its first Update. Afterwards time holds just
    // the frame's own 0.1 s and not the 3 s that were run ahead.
    ahead.Update(0.1f, At(0, 0));
    // 30 steps of 0.1 s, then the frame's own step: one particle each.
    EXPECT_EQ(ahead.GetParticleCount(), 31);
    EXPECT_FLOAT_EQ(ahead.time, 0.1f);

    particle_system delayed(Definition([](ParticleSystemDesc& d) {
        d.Rate = 10;
        d.StartTimeShift = 2;
    }),
        {}, 0, {});
    // Three steps of 0.5 s use up 1.5 s of the 2 s delay. Update must return true meanwhile,
    // although there are no particles, or the owner would take the waiting system for an ended
    // one.
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_TRUE(delayed.Update(0.5f, At(0, 0)));
        EXPECT_EQ(delayed.GetParticleCount(), 0) << "frame " << frame;
    }
    // The fourth step brings the delay to its end and emits for its whole length: 10 per second ×
    // 0.5 s = 5.
    delayed.Update(0.5f, At(0, 0));
    EXPECT_EQ(delayed.GetParticleCount(), 5);

    // Shifts beyond 1000 s are cut to 1000 s each way.
    particle_system far(Definition([](ParticleSystemDesc& d) { d.StartTimeShift = 1e9f; }), {}, 0, {});
    // A delay is held as a negative time that rises to zero, so the longest one starts at -1000.
    // The longest run ahead starts at -3000, a value no delay can reach.
    EXPECT_EQ(far.time, -1000);
    particle_system farAhead(Definition([](ParticleSystemDesc& d) { d.StartTimeShift = -1e9f; }), {}, 0, {});
    EXPECT_EQ(farAhead.time, -3000);
    farAhead.Update(0.1f, At(0, 0));
    EXPECT_FLOAT_EQ(farAhead.time, 0.1f);
}

TEST_F(ParticleSystemTest, EmitTimeEndsTheLastStepOnTime)
{
    particle_system system(Definition([](ParticleSystemDesc& d) {
        d.Rate = 10;
        d.EmitTime = 1;
    }),
        {}, 0, {});
    // The first three frames give 3 births each and use 0.9 s. The fourth is cut to the 0.1 s left
    // of the emit time and gives 1. The finished flag follows a frame later, and the count stays
    // at 10 because the particles live for 1000 s.
    const int counts[] = { 3, 6, 9, 10, 10 };
    const bool finished[] = { false, false, false, false, true };
    for (int frame = 0; frame < 5; ++frame) {
        system.Update(0.3f, At(0, 0));
        EXPECT_EQ(system.GetParticleCount(), counts[frame]) << "frame " << frame;
        EXPECT_EQ(system.finished, finished[frame]) << "frame " << frame;
    }
}

TEST_F(ParticleSystemTest, SystemEndsWhenItsLastParticleDies)
{
    particle_system system(Definition([](ParticleSystemDesc& d) {
        d.Rate = 10;
        d.EmitTime = 0.5f;
        d.ParticleLifeTime = 0.3f;
    }),
        {}, 0, {});
    int frames = 0;
    // The limit of 100 frames turns a system that never ends into a failed test instead of an
    // endless loop.
    while (system.Update(0.1f, At(0, 0)))
        ASSERT_LT(++frames, 100);
    EXPECT_EQ(system.GetParticleCount(), 0);
    EXPECT_TRUE(system.particles.IsEmpty());
    EXPECT_TRUE(system.IsFinished());
    // An ended system stays ended: a further Update must not start it again.
    EXPECT_FALSE(system.Update(0.1f, At(0, 0)));

    particle_system stopped(Definition([](ParticleSystemDesc& d) { d.Rate = 10; }), {}, 0, {});
    stopped.Update(0.5f, At(0, 0));
    // Setting stopped ends even an endless emitter at once, without waiting for the 5 particles
    // that are still alive.
    stopped.stopped = true;
    EXPECT_TRUE(stopped.IsFinished());
    EXPECT_FALSE(stopped.Update(0.1f, At(0, 0)));
}

TEST_F(ParticleSystemTest, RunsAreReproducible)
{
    const auto run = [] {
        // The fixture seeds the generators once per test, so each run has to seed them again;
        // otherwise the second run would go on from where the first left them.
        Tesk::ParticleGenerator().SetState(Tesk::kParticleGeneratorSeed);
        Tesk::SecondParticleGenerator().SetState(Tesk::kSecondParticleGeneratorSeed);
        EngineRandom().seed = 1;
        particle_system system(Definition([](ParticleSystemDesc& d) {
            d.EmitterType = "ellipse";
            d.EmitterInnerSize = 80;
            d.EmitterOuterSize = 40;
            d.Rate = 30;
            d.ParticleLifeTime = 0.7f;
            d.ParticleLifeTimeMutation = 0.3f;
            d.Speed = 40;
            d.SpeedMutation = 10;
            d.DirectionSpreadAngle = 1;
            d.ChaosAmplX = 3;
            d.ChaosAmplY = 3;
            d.ChaosPeriod = 0.2f;
            d.Gravity = 20;
        }),
            {}, 0, { 10, 0 });
        std::vector<float> trace;
        for (int frame = 0; frame < 60; ++frame) {
            system.Update(0.02f, At(100 + frame, 200));
            // Positions are stored in list order, so the comparison also notices a changed number
            // of particles or a changed order, not just a changed path.
            for (const particle* p : Particles(system)) {
                trace.push_back(p->position.x);
                trace.push_back(p->position.y);
            }
        }
        return trace;
    };
    const std::vector<float> first = run();
    // Two empty traces would compare equal, so this makes sure that the runs really produced
    // particles.
    EXPECT_GT(first.size(), 100u);
    EXPECT_EQ(run(), first);
}

TEST_F(ParticleSystemTest, MiddlePointAtTheEndsOfLife)
{
    const Color red(255, 0, 0, 255), green(0, 255, 0, 255), blue(0, 0, 255, 255);
    particle_system_definition def = Definition();
    def.particle.startColor = Exactly(red);
    def.particle.middleColor = Exactly(green);
    def.particle.endColor = Exactly(blue);

    // With the middle point at 0 there is no time to fade from start to middle. The particle
    // therefore starts at green and fades to blue, and a new middle colour halfway between them is
    // placed at 0.5. Each channel is averaged: (255 + 0) / 2 = 127.5, stored as 128.
    def.particle.middlePoint = Exactly(0);
    particle_system early(def, {}, 0, {});
    early.Emit(1, 0);
    const particle& a = *Particles(early).at(0);
    EXPECT_EQ(a.startColor, green); // starts at its middle colour
    EXPECT_EQ(a.middleColor, Color(0, 128, 128, 255));
    EXPECT_EQ(a.endColor, blue);
    EXPECT_EQ(a.middlePoint, 0.5f);

    // This is the mirror case: the fade from middle to end has no length, so the particle runs
    // from red to green and its new middle colour is the mean of those two.
    def.particle.middlePoint = Exactly(1);
    particle_system late(def, {}, 0, {});
    late.Emit(1, 0);
    const particle& b = *Particles(late).at(0);
    EXPECT_EQ(b.startColor, red);
    EXPECT_EQ(b.middleColor, Color(128, 128, 0, 255));
    EXPECT_EQ(b.endColor, green); // ends at its middle colour
}

// The cels a particle shows, frame by frame, for a 4-cel image stepped at 4 cels per second.
std::vector<int> CelsShown(Tesk::particle_definition::particle_animation_mode mode, int frames, int rows = 1)
{
    Fw::ImagePtr image = new ImageLib::ImageBits;
    // One row gives four cels of 8 × 8; two rows give two columns of 16 × 8 cels. Either way there
    // are four cels, so the modes can be compared across layouts.
    image->Create(32, 8 * rows);
    image->mCols = static_cast<std::uint16_t>(4 / rows);
    image->mRows = static_cast<std::uint16_t>(rows);
    particle_system_definition def = Definition();
    def.emitter.image = image;
    def.particle.animationMode = mode;
    def.particle.fps = Exactly(4);
    particle_system system(def, {}, 0, {});
    system.Emit(1, 0);

    TestSupport::RecordingRender renderer;
    std::vector<int> cels;
    for (int frame = 0; frame < frames; ++frame) {
        renderer.calls.clear();
        // Drawing comes before the step, so the first entry is the cel at age 0. Each later step
        // of 0.25 s at 4 cels per second moves on by one cel.
        system.Render(renderer, At(0, 0));
        const auto& vertex = renderer.calls.at(0).vertices.at(0);
        EXPECT_EQ(renderer.calls.at(0).image, image.get());
        // Texture coordinates are in pixels here, so dividing by the cel's width and height gives
        // its column and row. With two rows, u = 16 and v = 0 is column 1, row 0, which is cel 1 ×
        // 2 + 0 = 2.
        const int column = static_cast<int>(vertex.u) / (32 / (4 / rows));
        const int row = static_cast<int>(vertex.v) / 8;
        cels.push_back(column * rows + row);
        system.Update(0.25f, At(0, 0));
    }
    return cels;
}

TEST_F(ParticleSystemTest, CelsFollowTheAnimationMode)
{
    using Mode = Tesk::particle_definition::particle_animation_mode;
    EXPECT_EQ(CelsShown(Mode::anim_loop, 5), (std::vector<int> { 0, 1, 2, 3, 0 }));
    // Ping-pong turns back without showing an end cel twice, so four cels repeat every six frames.
    // Eight frames cover the turn at each end.
    EXPECT_EQ(CelsShown(Mode::anim_pingpong, 8), (std::vector<int> { 0, 1, 2, 3, 2, 1, 0, 1 }));
    EXPECT_EQ(CelsShown(Mode::anim_once, 6), (std::vector<int> { 0, 1, 2, 3, 3, 3 }));
    // Cels are numbered down each column first.
    EXPECT_EQ(CelsShown(Mode::anim_loop, 4, 2), (std::vector<int> { 0, 1, 2, 3 }));
}

TEST_F(ParticleSystemTest, StretchSpreadsTheCelsOverTheLife)
{
    Fw::ImagePtr image = new ImageLib::ImageBits;
    image->Create(40, 10);
    image->mCols = 4;
    // No animation mode is set, so this tests the one a description starts with. It takes the cel
    // from the particle's age as a share of its life, not from a frame rate.
    particle_system_definition def = Definition([](ParticleSystemDesc& d) { d.ParticleLifeTime = 1; });
    def.emitter.image = image;
    // The life is pinned because the description's mutation is floored at 0.001, and a life
    // slightly off 1 would shift the ages that the cels are worked out from.
    def.rate.lifeTime = Exactly(1);
    particle_system system(def, {}, 0, {});
    system.Emit(1, 0);
    TestSupport::RecordingRender renderer;
    std::vector<float> us;
    for (int frame = 0; frame < 5; ++frame) {
        system.Render(renderer, At(0, 0));
        us.push_back(renderer.calls.back().vertices[0].u);
        system.Update(0.2f, At(0, 0));
    }
    // t × 4 rounded (halves to even): 0, 0.8, 1.6, 2.4, 3.2 give 0, 1, 2, 2, 3.
    EXPECT_EQ(us, (std::vector<float> { 0, 10, 20, 20, 30 }));
}

TEST_F(ParticleSystemTest, LinkedParticlesFollowTheEmitterFreeOnesStay)
{
    // Both modes go through the same steps: birth at (100, 50), then a jump of the emitter to
    // (200, 80). The motion mode alone decides at which of the two places the particle is drawn.
    for (auto motion : { Tesk::emitter_definition::motion_free, Tesk::emitter_definition::motion_linked }) {
        particle_system_definition def = Definition([](ParticleSystemDesc& d) { d.Rate = 1; });
        def.emitter.motionInheritance = motion;
        particle_system system(def, {}, 0, {});
        system.Update(1, At(100, 50)); // one particle, born at the emitter
        ASSERT_EQ(system.GetParticleCount(), 1);
        system.finished = true; // no more particles

        system.Update(0.1f, At(200, 80));
        TestSupport::RecordingRender renderer;
        system.Render(renderer, At(200, 80));
        ASSERT_EQ(renderer.calls.size(), 1u);
        // Mutations of at least 0.001 leave a slight wobble and jitter.
        const Transform2D& t = renderer.calls[0].transform;
        if (motion == Tesk::emitter_definition::motion_linked) {
            EXPECT_NEAR(t.tx, 200, 0.01);
            EXPECT_NEAR(t.ty, 80, 0.01);
        } else {
            EXPECT_NEAR(t.tx, 100, 0.01);
            EXPECT_NEAR(t.ty, 50, 0.01);
        }
    }
}

TEST_F(ParticleSystemTest, FreeParticlesAreSpreadAlongTheEmittersPath)
{
    // The last argument is the emitter's velocity: 100 units a second over 0.1 s is the 10 units
    // seen in position. If births were not spread, a fast emitter would leave its particles in
    // clumps, one per frame.
    particle_system system(Definition([](ParticleSystemDesc& d) { d.Rate = 100; }), {}, 0, { 100, 0 });
    system.Update(0.1f, At(50, 0));
    // The emitter moved 10 units this step; births lie up to 0.99 of that behind it.
    for (const particle* p : Particles(system)) {
        EXPECT_LE(p->position.x, 50);
        EXPECT_GE(p->position.x, 50 - 9.9f - 1e-4f);
    }
    EXPECT_FLOAT_EQ(system.position.x, 10);
}

TEST_F(ParticleSystemTest, RenderDrawsEachParticleAsATintedQuad)
{
    Fw::ImagePtr image = new ImageLib::ImageBits;
    image->Create(16, 8);
    particle_system_definition def
        = Definition([](ParticleSystemDesc& d) { d.BlendMode = Tesk::emitter_definition::blend_add; });
    def.emitter.image = image;
    def.particle.startColor = Exactly(Color(200, 100, 50, 255));
    def.particle.middleColor = Exactly(Color(200, 100, 50, 255));
    def.particle.size = Exactly(2);
    def.particle.grow = Exactly(1);
    def.particle.phase = Exactly(0.5f);
    particle_system system(def, {}, 0, {});
    system.Emit(1, 0);

    TestSupport::RecordingRender renderer;
    // The draw mode starts at 3 so that both the change to 1 for additive drawing and the return
    // to the old value can be seen.
    renderer.mDrawState.drawMode = 3;
    SGxContext context = At(30, 40);
    context.color = Color(255, 255, 255, 128);
    system.Render(renderer, context);
    ASSERT_EQ(renderer.calls.size(), 1u);
    const auto& call = renderer.calls[0];
    EXPECT_EQ(call.kind, Velk::PrimQuadList);
    EXPECT_EQ(call.state.drawMode, 1);
    EXPECT_EQ(renderer.mDrawState.drawMode, 3); // restored
    // A top of -1 means the transform stack is empty, so each push made while drawing was matched
    // by a pop.
    EXPECT_EQ(renderer.GetTransformTop(), -1);
    // The colour times the context colour ((c × 255) >> 8 per channel).
    EXPECT_EQ(call.Color(0), Velk::PackColor(Color(199, 99, 49, 127)));
    // A 16 × 8 quad centred on the particle, scaled by 2 and turned by -0.5 radians.
    EXPECT_EQ(call.vertices[0].x, -8);
    EXPECT_EQ(call.vertices[0].y, -4);
    EXPECT_FLOAT_EQ(call.transform.tx, 0); // free particle born at the emitter's own (0, 0)
    const float angle = Particles(system)[0]->angle;
    EXPECT_FLOAT_EQ(angle, 0.5f);
    EXPECT_NEAR(call.transform.m00, 2 * std::cos(-angle), 1e-5);
    EXPECT_NEAR(call.transform.m10, 2 * std::sin(-angle), 1e-5);

    // A colour of all zeros is not drawn.
    renderer.calls.clear();
    context.color = Color(0, 0, 0, 0);
    system.Render(renderer, context);
    EXPECT_TRUE(renderer.calls.empty());
}

TEST_F(ParticleSystemTest, ReverseDrawOrderDrawsTheNewestFirst)
{
    for (bool reverse : { false, true }) {
        particle_system_definition def = Definition();
        def.reverseDrawOrder = reverse;
        def.particle.size = Exactly(1);
        def.particle.grow = Exactly(1);
        particle_system system(def, {}, 0, {});
        system.Emit(2, 0);
        // The particles are moved apart by hand so that the x of a recorded call tells which
        // particle it drew.
        Particles(system)[0]->position = { 1, 0 };
        Particles(system)[1]->position = { 2, 0 };
        TestSupport::RecordingRender renderer;
        system.Render(renderer, At(0, 0));
        ASSERT_EQ(renderer.calls.size(), 2u);
        EXPECT_EQ(renderer.calls[0].transform.tx, reverse ? 2 : 1);
        EXPECT_EQ(renderer.calls[1].transform.tx, reverse ? 1 : 2);
    }
}

TEST_F(ParticleSystemTest, EmitterColourTintsOnlyFromAMask)
{
    Tesk::ImageBitsPtr mask = new ImageLib::ImageBits;
    mask->Create(2, 2);
    // All four pixels have the same colour, so the result does not depend on which of them a
    // particle is born from.
    std::fill(mask->LockBits(false), mask->LockBits(false) + 4, 0xFF804020u);
    for (const char* type : { "mask", "rectangle" }) {
        particle_system_definition def = Definition([&](ParticleSystemDesc& d) {
            d.EmitterType = type;
            d.EmitterInnerSize = 10;
            d.EmitterOuterSize = 10;
            d.mask = mask;
            d.GetEmitterColor = true;
        });
        def.particle.startColor = Exactly(Color(255, 255, 255, 200));
        particle_system system(def, {}, 0, {});
        system.Emit(1, 0);
        // The mask supplies red, green and blue, while the alpha of 200 still comes from the start
        // colour. A rectangle has no pixels to read, so the flag changes nothing there.
        const Color expected
            = std::string(type) == "mask" ? Color(128, 64, 32, 200) : Color(255, 255, 255, 200);
        EXPECT_EQ(Particles(system)[0]->startColor, expected) << type;
    }
}

TEST_F(ParticleSystemTest, ForcesMoveTheParticles)
{
    particle_system_definition def = Definition([](ParticleSystemDesc& d) {
        d.Gravity = 10;
        Tesk::force_field_desc field;
        field.Region = { -5, -5, 10, 10 };
        field.Force = 100;
        // Directions are measured from straight up and grow clockwise on screen, so a quarter turn
        // points right.
        field.ForceDirection = Tesk::kPi / 2; // to the right
        d.ForceFields = { field };
    });
    particle_system system(def, {}, 0, {});
    system.Emit(1, 0);
    particle& p = *Particles(system)[0];
    system.finished = true;
    system.Update(0.1f, At(0, 0));
    // Gravity pulls down; the field, which holds the particle at the origin, pushes right.
    EXPECT_NEAR(p.velocity.y, 1, 1e-3);
    EXPECT_NEAR(p.velocity.x, 10, 0.01);
    // The velocity is updated before the position: 10 × 0.1 s gives a speed of 1, and that new
    // speed × 0.1 s gives 0.1. With the order swapped, the particle would not have moved in this
    // first step.
    EXPECT_NEAR(p.position.y, 0.1f, 1e-3);
    EXPECT_NEAR(p.position.x, 1, 1e-3);

    // Outside the region only gravity acts.
    p.position = { 50, 50 };
    system.Update(0.1f, At(0, 0));
    // The sideways speed stays at 10, since leaving the field stops the push but does not slow the
    // particle.
    EXPECT_NEAR(p.velocity.x, 10, 0.01);
    EXPECT_NEAR(p.velocity.y, 2, 1e-3);
}

TEST_F(ParticleSystemTest, DebugSwitchesFreezeAndHideEverySystem)
{
    particle_system system(Definition([](ParticleSystemDesc& d) {
        d.Rate = 10;
        d.EmitTime = 0.2f;
        d.ParticleLifeTime = 1;
    }),
        {}, 0, {});
    system.Update(0.2f, At(0, 0));
    ASSERT_EQ(system.GetParticleCount(), 2);
    // Each toggle returns the new state, so true here means that updating is frozen, and then that
    // drawing is hidden.
    ASSERT_TRUE(ToggleParticleUpdate());
    ASSERT_TRUE(ToggleParticleDraw());
    // Ten steps of 0.2 s are longer than the particles' life of 1 s. Without the freeze both would
    // die and Update would return false.
    for (int frame = 0; frame < 10; ++frame)
        EXPECT_TRUE(system.Update(0.2f, At(0, 0)));
    TestSupport::RecordingRender renderer;
    system.Render(renderer, At(0, 0));
    // The switches act on the whole process, so they are turned off again here before later tests
    // use them.
    EXPECT_FALSE(ToggleParticleUpdate());
    EXPECT_FALSE(ToggleParticleDraw());
    EXPECT_EQ(system.GetParticleCount(), 2);
    EXPECT_FLOAT_EQ(system.time, 0.2f);
    EXPECT_TRUE(renderer.calls.empty());
    system.Render(renderer, At(0, 0));
    EXPECT_EQ(renderer.calls.size(), 2u);
}

TEST_F(ParticleSystemTest, DamagedRatesAreBounded)
{
    // A count of 1e12 does not fit a 32-bit integer, so the bound has to apply before the number
    // due is converted to one.
    particle_system system(Definition([](ParticleSystemDesc& d) { d.Rate = 1e12f; }), {}, 0, {});
    system.Update(1, At(0, 0));
    EXPECT_EQ(system.GetParticleCount(), 65536);
    EXPECT_EQ(system.emissionRemainder, 0); // the surplus is dropped, not carried

    particle_system crowded(
        Definition([](ParticleSystemDesc& d) { d.MinParticles = 2000000000; }), {}, 0, {});
    // A minimum of 2,000,000,000 does fit a 32-bit integer, so this tests the bound itself and not
    // the conversion.
    crowded.Update(0.1f, At(0, 0));
    EXPECT_EQ(crowded.GetParticleCount(), 65536);
}

TEST_F(ParticleSystemTest, SetEmitterSizeResizesOnlyThisSystem)
{
    const particle_system_definition def = Definition([](ParticleSystemDesc& d) {
        d.EmitterInnerSize = 10;
        d.EmitterOuterSize = 10;
    });
    particle_system system(def, {}, 0, {});
    // The size is given in full and stored as halves, so 200 × 100 becomes (100, 50). The shared
    // definition must keep its own shape at (5, 5), because other systems may be built from it.
    system.SetEmitterSize({ 200, 100 });
    EXPECT_EQ(system.definition.emitter.shape->GetHalfSize(), TVector2<float>(100, 50));
    EXPECT_EQ(def.emitter.shape->GetHalfSize(), TVector2<float>(5, 5));
}

} // namespace
