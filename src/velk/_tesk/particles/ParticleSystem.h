#pragma once

#include "velk/_tesk/particles/ParticleSystemDefinition.h"
#include "velk/_tesk/scene/SGxContext.h"
#include "velk/_tesk/scene/Vectors.h"
#include "velk/core/Color.h"
#include "velk/core/DLinked.h"

namespace Fw {
class Image;
}

namespace Velk {
class RenderInterface;
}

namespace Tesk {

// One live particle. Positions are in the units of the drawing context's screen space (free
// particles) or relative to the emitter (linked particles); times in seconds, angles in radians.
struct particle : DLinked<particle> {
    TVector2<float> position;
    TVector2<float> origin; // the emitter's position at birth (free), (0, 0) (linked)
    TVector2<float> velocity; // units per second
    float divergenceAmplX = 0;
    float divergenceAmplY = 0;
    float divergenceFrequencyX = 0; // 2π / period; 0 without wobble
    float divergenceFrequencyY = 0;
    float divergenceTimeX = 0;
    float divergenceTimeY = 0;
    float divergenceOffsetX = 0;
    float divergenceOffsetY = 0;
    float animationTime = 0;
    float animationSpeed = 0; // cels per second (modes once, loop, pingpong)
    int fixedCel = 0; // mode none
    int animationMode = 0;
    float chaosAmplX = 0;
    float chaosAmplY = 0;
    float chaosOffsetX = 0;
    float chaosOffsetY = 0;
    float chaosPeriod = 0;
    float chaosTimer = 0;
    Color startColor;
    Color middleColor;
    Color endColor;
    float middlePoint = 0; // fraction of life at which middleColor is shown
    float inverseMiddle = 0; // 1 / middlePoint
    float inverseRest = 0; // 1 / (1 - middlePoint)
    float age = 0;
    float inverseLifeTime = 0;
    float lifeFraction = 0; // age / life time; the particle dies at 1
    float normalAcc = 0;
    float tangAcc = 0;
    float size = 0;
    float endSize = 0;
    float angle = 0;
    float spin = 0; // radians per second
};

// Multiplies each channel by its factor and rounds to the nearest integer (halves to even).
class ColorizeColorMultiply {
public:
    // Factors of channel / 255: a tint by that colour.
    explicit ColorizeColorMultiply(const Color& tint);
    Color operator()(const Color& color) const;

    float factors[4];
};

// One running particle effect: it owns a private copy of its definition (with its own emitter
// shape), emits particles from the shape at the definition's rate, moves, ages and animates them,
// and draws each as a textured quad. Main thread only (the copy's force fields are sampled where
// the system is made, which may be a loading thread).
class particle_system {
public:
    // Copies the definition and seeds the copy. A StartTimeShift s above 0 delays the start by
    // min(s, 1000) seconds; below 0 the first update runs the system ahead by -s seconds (at most
    // 1000) in steps of 0.1 s.
    particle_system(const particle_system_definition& def, TVector2<float> emitterPosition,
        float emitterDepth, TVector2<float> emitterVelocity);
    particle_system(const particle_system&) = delete;
    particle_system& operator=(const particle_system&) = delete;
    // Deletes the particles.
    virtual ~particle_system();

    // Creates n particles spread over the last step of dt seconds, the oldest first.
    virtual void Emit(int n, float dt);

    // One frame of dt seconds. context gives the emitter's position and depth after the scene's
    // transform (its translation). False once the system has ended.
    bool Update(float dt, const SGxContext& context);
    // Draws the particles, oldest first (newest on top) unless the definition reverses the order.
    void Render(Velk::RenderInterface& renderer, const SGxContext& context);

    // Stopped, or done emitting with no particle left.
    bool IsFinished() const;
    // Resizes this system's emitter shape (full size).
    void SetEmitterSize(TVector2<float> size);
    int GetParticleCount() const { return particleCount; }

    particle_system_definition definition;
    TVector2<float> position; // the emitter's own position
    TVector2<float> stepDisplacement; // velocity × the last step's time
    float depth;
    TVector2<float> velocity; // units per second
    DLinkedBase particles; // list head, oldest first
    float time = 0; // seconds; negative while delayed, -2000 and below before a run-ahead
    float emissionRemainder = 0; // the fraction of a particle carried to the next step
    int particleCount = 0;
    bool finished = false; // emission is over: the effect dies out
    bool endless = false;
    bool stopped = false; // the system ends at the next update

private:
    void Advance(float dt, const SGxContext& context);
    void EmitDue(float dt);
    void Initialise(particle& p);
    void Place(particle& p, TVector2<float> spawn, float birthAge);
    void UpdateParticles(float dt);
    void Draw(Velk::RenderInterface& renderer, const SGxContext& context, const particle& p);
    int CelOf(const particle& p) const;

    Fw::Image* image; // the definition's particle image; may be null
    int celWidth = 4;
    int celHeight = 4;
    int celRows = 1;
    int celCount = 1;
};

} // namespace Tesk
