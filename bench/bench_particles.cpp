// Particle systems at full load: BM_ParticleUpdate runs one 20 ms step of a system that keeps
// 10 000 particles alive (the minimum refills those that die) and draws them into the recording
// renderer. BM_ParticleUpdateOnly is the same step without drawing, and BM_RecordQuads is the
// recording renderer alone taking 10 000 bare quads, the floor under the draw half. Each reports
// particles per millisecond.
#include "support/RecordingRender.h"
#include "velk/_tesk/particles/ParticleSystem.h"
#include "velk/_tesk/particles/ParticleSystemDesc.h"
#include "velk/framework/image/ImageLib.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr int kLiveParticles = 10000;
constexpr float kStep = 0.02f;

// A spray of spinning, fading, animated particles from an ellipse, pulled down and slowed by air.
Tesk::particle_system_definition SprayDefinition()
{
    ParticleSystemDesc desc;
    desc.EmitterType = "ellipse";
    desc.EmitterInnerSize = 200;
    desc.EmitterOuterSize = 100;
    desc.EmitTime = -1;
    desc.Rate = 0;
    desc.MinParticles = kLiveParticles;
    desc.MaxParticles = kLiveParticles;
    desc.ParticleLifeTime = 0.5f;
    desc.ParticleLifeTimeMutation = 0.1f;
    desc.Speed = 60;
    desc.SpeedMutation = 20;
    desc.DirectionSpreadAngle = Tesk::kPi;
    desc.Size = 1.5f;
    desc.GrowScale = 0.5f;
    desc.StartColor = Tesk::Color(200, 230, 255, 255);
    desc.MiddleColor = Tesk::Color(180, 210, 255, 200);
    desc.EndColor = Tesk::Color(150, 190, 255, 0);
    desc.MiddlePoint = 0.5f;
    desc.Rotation = 2;
    desc.Gravity = 30;
    desc.AirResistance = 0.01f;
    desc.image = new ImageLib::ImageBits;
    desc.image->Create(64, 16);
    desc.image->mCols = 4;
    return Tesk::particle_system_definition(desc);
}

Tesk::SGxContext Context()
{
    Tesk::SGxContext context;
    context.transform = Transform2D::Translation(512, 384, 0);
    return context;
}

using Clock = std::chrono::steady_clock;

// Particles handled per millisecond of wall time since start.
void ReportRate(benchmark::State& state, long long particles, Clock::time_point start)
{
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    state.counters["particles_per_ms"] = ms > 0 ? static_cast<double>(particles) / ms : 0.0;
}

void BM_ParticleUpdate(benchmark::State& state)
{
    Tesk::particle_system system(SprayDefinition(), {}, 0, {});
    const Tesk::SGxContext context = Context();
    TestSupport::RecordingRender renderer;
    system.Update(kStep, context);
    long long particles = 0;
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        system.Update(kStep, context);
        renderer.calls.clear();
        system.Render(renderer, context);
        particles += system.GetParticleCount();
    }
    ReportRate(state, particles, start);
}
BENCHMARK(BM_ParticleUpdate);

void BM_ParticleUpdateOnly(benchmark::State& state)
{
    Tesk::particle_system system(SprayDefinition(), {}, 0, {});
    const Tesk::SGxContext context = Context();
    system.Update(kStep, context);
    long long particles = 0;
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        system.Update(kStep, context);
        particles += system.GetParticleCount();
    }
    ReportRate(state, particles, start);
}
BENCHMARK(BM_ParticleUpdateOnly);

void BM_RecordQuads(benchmark::State& state)
{
    TestSupport::RecordingRender renderer;
    const Fw::ImagePtr image = new ImageLib::ImageBits;
    const Velk::TriVertex quad[4] = { { -8, -8, 0, 0, 0xFFFFFFFF }, { -8, 8, 0, 16, 0xFFFFFFFF },
        { 8, 8, 16, 16, 0xFFFFFFFF }, { 8, -8, 16, 0, 0xFFFFFFFF } };
    const Transform2D transform = Transform2D::Translation(512, 384, 0);
    long long particles = 0;
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        renderer.calls.clear();
        for (int i = 0; i < kLiveParticles; ++i) {
            renderer.PushTransform(transform);
            renderer.DrawPrimitives(image.get(), Velk::PrimQuadList, 4, quad, nullptr, 0);
            renderer.PopTransform();
        }
        particles += kLiveParticles;
    }
    ReportRate(state, particles, start);
}
BENCHMARK(BM_RecordQuads);

} // namespace
