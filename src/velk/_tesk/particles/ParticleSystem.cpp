/*
 * Runs one particle system from birth to drawing. Update turns elapsed time into steps; each
 * Advance first emits, while emission lasts, and then moves the living particles. Emit fills a new
 * particle through Initialise and Place and appends it to a linked list, which Render later walks
 * without changing it. The list owns its particles, and particleCount must stay equal to its
 * length, since the emission limits and the end of the system depend on it. A negative time means
 * a start delay or, from -2000 down, a pending run-ahead.
 */
#include "velk/_tesk/particles/ParticleSystem.h"

#include "velk/_tesk/particles/ParticleRandom.h"
#include "velk/_tesk/particles/ValueRange.h"
#include "velk/_tesk/scene/EngineRandom.h"
#include "velk/core/DebugSwitches.h"
#include "velk/framework/image/Image.h"
#include "velk/framework/render/RenderInterface.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Tesk {
namespace {

// The longest delay and run-ahead a definition may ask for, in seconds.
constexpr float kMaxStartShift = 1000;
// Time values at or below this mark a pending run-ahead.
constexpr float kRunAheadMark = -2000;
// Paired with the factor 10 in Update, which turns run-ahead seconds into a number of steps;
// change both together.
constexpr float kRunAheadStep = 0.1f;
// At most this many particles are born in one step: a damaged rate or minimum cannot exhaust
// memory, and the surplus is dropped instead of carried.
constexpr int kMaxEmitPerStep = 65536;

// Truncation towards zero, saturated to a range that keeps the cel arithmetic defined.
long long TruncateSaturated(float value)
{
    constexpr float kLimit = 1.0e9f;
    // The negated comparison also catches NaN, which the next line turns into 0.
    if (!(value > -kLimit))
        return value != value ? 0 : -static_cast<long long>(kLimit);
    if (value > kLimit)
        return static_cast<long long>(kLimit);
    return static_cast<long long>(value);
}

// Whether the value rounded to an integer lies in [start, start + length).
bool RoundedInside(float value, int start, int length)
{
    // Halves round to the even neighbour in the default rounding mode: with start 0 and length 10,
    // 9.5 becomes 10 and is outside. The end is summed in double so that start + length cannot
    // overflow an int.
    const double rounded = std::nearbyint(value);
    return rounded >= start && rounded < static_cast<double>(start) + length;
}

TVector2<float> Normalised(TVector2<float> v)
{
    const float length = std::hypot(v.x, v.y);
    // A zero vector stays zero instead of dividing by zero, so a particle exactly at its origin
    // gets no normal or tangential push.
    if (length == 0)
        return {};
    return { v.x / length, v.y / length };
}

} // namespace

// Each channel becomes a factor from 0 to 1: a tint channel of 51 gives 0.2, which turns a colour
// channel of 200 into 40.
ColorizeColorMultiply::ColorizeColorMultiply(const Color& tint)
    : factors { tint.r / 255.0f, tint.g / 255.0f, tint.b / 255.0f, tint.a / 255.0f }
{
}

Color ColorizeColorMultiply::operator()(const Color& color) const
{
    Color out;
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<int>(std::nearbyint(static_cast<float>(color[i]) * factors[i]));
    return out;
}

particle_system::particle_system(const particle_system_definition& def, TVector2<float> emitterPosition,
    float emitterDepth, TVector2<float> emitterVelocity)
    : definition(def)
    , position(emitterPosition)
    , depth(emitterDepth)
    , velocity(emitterVelocity)
    , endless(def.emitter.emitTime < 0)
    , image(definition.emitter.image.get())
{
    if (image != nullptr) {
        // A cel grid of 0 rows or columns counts as one, so that no cel size divides by zero.
        const int columns = std::max<int>(image->mCols, 1);
        celRows = std::max<int>(image->mRows, 1);
        // Integer division drops leftover pixels: an image 100 wide with 3 columns has cels 33
        // wide, and the last pixel column is not shown.
        celWidth = image->GetWidth() / columns;
        celHeight = image->GetHeight() / celRows;
        celCount = columns * celRows;
    }
    definition.Seed(static_cast<unsigned>(NextRandom15()));
    const float shift = definition.startTimeShift;
    // A delay of 2 starts the clock at -2. The cap of 1000 keeps a delay well above the run-ahead
    // mark of -2000, so Update cannot confuse the two.
    if (shift > 0)
        time = -std::min(shift, kMaxStartShift);
    else if (shift < 0)
        time = std::max(shift, -kMaxStartShift) + kRunAheadMark;
}

particle_system::~particle_system()
{
    // The loop ends because destroying a particle unlinks it from the list.
    while (!particles.IsEmpty())
        delete DLinked<particle>::FromNode(particles.next);
}

bool particle_system::IsFinished() const
{
    return stopped || (!endless && definition.emitter.emitTime - time <= 0 && particleCount == 0);
}

void particle_system::SetEmitterSize(TVector2<float> size)
{
    // Particles already born keep their places. The new size also changes how many are born when
    // the rate depends on the area.
    definition.emitter.shape->SetSize(size);
    definition.emitter.shape->Seed(NextRandom15());
}

bool particle_system::Update(float dt, const SGxContext& context)
{
    // Switched-off updates freeze the system but still report it as alive, so the caller does not
    // drop it.
    if (IsParticleUpdateOff())
        return true;
    if (stopped)
        return false;
    const float emitTime = definition.emitter.emitTime;
    if (!endless && emitTime - time <= 0 && particleCount == 0)
        return false;

    if (time <= kRunAheadMark) {
        // A time of -2003 gives 30 steps of 0.1 s; a fraction of a step is dropped. All these
        // steps use the current context, as if the emitter had stood still.
        const long long steps = TruncateSaturated(-(time - kRunAheadMark) * 10);
        for (long long i = 0; i < steps; ++i)
            Advance(kRunAheadStep, context);
        // Emission time is counted from here, so the run-ahead does not shorten it and happens
        // once.
        time = 0;
    }
    time += dt;
    if (time >= 0) {
        // With an emit time of 1 and steps of 0.1, reaching 1.05 shortens the step to 0.05. At
        // 1.15 the step began after the emit time, so emission is finished and the full step just
        // moves the remaining particles.
        if (!endless) {
            if (dt + emitTime < time)
                finished = true;
            else if (emitTime <= time)
                dt -= time - emitTime; // the last emitting step ends at the emit time
        }
        Advance(dt, context);
    }
    return !IsFinished();
}

void particle_system::Advance(float dt, const SGxContext& context)
{
    if (!finished) {
        // Kept for Emit, which uses it to scatter births back along the distance covered in this
        // step.
        stepDisplacement = { velocity.x * dt, velocity.y * dt };
        position.x += stepDisplacement.x;
        position.y += stepDisplacement.y;
        // New particles are born where the scene puts the emitter.
        const TVector2<float> ownPosition = position;
        const float ownDepth = depth;
        position = { context.transform.tx, context.transform.ty };
        depth = context.transform.tz;
        EmitDue(dt);
        // Restored so that the emitter's own motion continues from its own position in the next
        // step.
        position = ownPosition;
        depth = ownDepth;
    }
    // Newborns are moved in the same step, so they have a valid life fraction before they are
    // drawn. This also runs after emission has finished, to let the last particles die out.
    UpdateParticles(dt);
}

void particle_system::EmitDue(float dt)
{
    const emission_rate& rate = definition.rate;
    const TVector2<float> half = definition.emitter.shape->GetHalfSize();
    // The area term uses half extents: a 20 by 10 shape counts as 10 * 5 = 50. The remainder
    // carries what rounding left over from the last step.
    const float due = (rate.rate + rate.squareDependentRate * half.x * half.y) * dt + emissionRemainder;
    if (!std::isfinite(due)) {
        emissionRemainder = 0;
        return;
    }
    const float rounded = std::max(std::nearbyint(due), 0.0f);
    // The remainder may be negative: 2.6 due gives 3 births and carries -0.4, so with the same
    // rate the next step has 2.2 due and gives 2.
    emissionRemainder = due - rounded;
    int n = static_cast<int>(std::min(rounded, static_cast<float>(kMaxEmitPerStep)));
    // Top-up births are not charged to the remainder. The maximum is applied after the minimum and
    // wins if they conflict; it can make n negative, which the test before Emit handles.
    if (rate.minParticles > 0 && particleCount + n < rate.minParticles)
        n = rate.minParticles - particleCount;
    if (rate.maxParticles > 0 && particleCount + n > rate.maxParticles)
        n = rate.maxParticles - particleCount;
    // The minimum may have raised n above the step limit again.
    n = std::min(n, kMaxEmitPerStep);
    if (n > 0)
        Emit(n, dt);
}

void particle_system::Emit(int n, float dt)
{
    particleCount += n;
    float birthAge = 0;
    for (int i = 0; i < n; ++i) {
        auto* p = new particle();
        // Must come before Place, which tints the colours and adds the chaos offset chosen here.
        Initialise(*p);
        const float b = SecondParticleGenerator().Uniform(0, 0.99f);
        // Births are scattered at random over the step's path, so a fast emitter leaves a trail
        // instead of clumps.
        const TVector2<float> spawn { position.x - b * stepDisplacement.x,
            position.y - b * stepDisplacement.y };
        Place(*p, spawn, birthAge);
        // Inserting before the list head appends at the end, so the list stays in birth order,
        // which Render relies on for its drawing order.
        particles.InsertBefore(DLinked<particle>::NodeOf(*p));
        // Spreads the ages over the step: 4 births in 0.1 s start at 0, 0.025, 0.05 and 0.075.
        birthAge += dt / static_cast<float>(n);
    }
}

void particle_system::Initialise(particle& p)
{
    // The range samples draw from one shared sequence, so reordering, adding or removing a sample
    // changes the look of existing effects.
    const particle_definition& d = definition.particle;

    p.startColor = d.startColor.Sample();
    p.endColor = d.endColor.Sample();
    p.middleColor = d.middleColor.Sample();
    float m = d.middlePoint.Sample();
    // A middle point at either end would divide by zero in the inverses below. The colour that
    // would never show is replaced and the middle moved to one half: at 0, the particle fades
    // evenly from the middle colour to the end colour.
    if (m - 0.0001f <= 0) {
        p.startColor = p.middleColor;
        m = 0.5f;
        p.middleColor = LerpColor(p.middleColor, p.endColor, 0.5f);
    } else if (m + 0.0001f >= 1) {
        p.endColor = p.middleColor;
        m = 0.5f;
        p.middleColor = LerpColor(p.startColor, p.middleColor, 0.5f);
    }
    p.middlePoint = m;
    p.inverseMiddle = 1 / m;
    p.inverseRest = 1 / (1 - m);

    const float speed = d.speed.Sample();
    const TVector2<float> direction = d.direction.Sample();
    p.velocity = { direction.x * speed, direction.y * speed };

    p.normalAcc = d.normalAcc.Sample();
    p.tangAcc = d.tangAcc.Sample();
    p.size = d.size.Sample();
    // The grow factor is relative to the birth size: size 2 with factor 3 ends at 6.
    p.endSize = d.grow.Sample() * p.size;

    p.angle = NearestAngle(d.phase.Sample());
    p.spin = d.rotation.Sample();

    p.divergenceAmplX = d.divergenceAmplX.Sample();
    p.divergenceAmplY = d.divergenceAmplY.Sample();
    const float periodX = d.divergencePeriodX.Sample();
    const float periodY = d.divergencePeriodY.Sample();
    // Turns a period in seconds into radians per second; a period of 0 or less gives 0, which
    // switches the sway off in UpdateParticles.
    p.divergenceFrequencyX = periodX > 0 ? kTwoPi / periodX : 0;
    p.divergenceFrequencyY = periodY > 0 ? kTwoPi / periodY : 0;
    // The phase is a fraction of the period: 0.25 of a 2 second period starts at 0.5 s, the peak
    // of the sine.
    if (periodY > 0)
        p.divergenceTimeY = std::clamp(d.divergencePhaseY.Sample(), 0.0f, 1.0f) * periodY;
    if (periodX > 0)
        p.divergenceTimeX = std::clamp(d.divergencePhaseX.Sample(), 0.0f, 1.0f) * periodX;

    p.chaosAmplX = d.chaosAmplX.Sample();
    p.chaosAmplY = d.chaosAmplY.Sample();
    // Chaos needs both amplitudes to be non-zero and a positive period. Otherwise chaosPeriod is
    // left unset and no numbers are taken from the second generator.
    if (p.chaosAmplX != 0 && p.chaosAmplY != 0) {
        const float period = d.chaosPeriod.Sample();
        if (period > 0) {
            ParticleRandom& second = SecondParticleGenerator();
            p.chaosPeriod = period;
            // A random start keeps particles born together from jumping at the same moment.
            p.chaosTimer = second.Uniform(0, period);
            p.chaosOffsetX = second.Uniform(-p.chaosAmplX, p.chaosAmplX);
            p.chaosOffsetY = second.Uniform(-p.chaosAmplY, p.chaosAmplY);
        }
    }

    p.animationMode = d.animationMode;
    switch (d.animationMode) {
    case particle_definition::anim_once:
    case particle_definition::anim_loop:
    case particle_definition::anim_pingpong:
        // A negative rate counts as 0, which holds the first cel.
        p.animationSpeed = std::max(d.fps.Sample(), 0.0f);
        break;
    case particle_definition::anim_none:
        p.fixedCel = NextRandom15() % celCount;
        break;
    case particle_definition::anim_stretch:
        break;
    }
}

void particle_system::Place(particle& p, TVector2<float> spawn, float birthAge)
{
    p.age = birthAge;
    // The floor keeps the inverse finite: a lifetime of 0 gives 1000, so the particle dies once
    // its age reaches a millisecond.
    p.inverseLifeTime = 1 / std::max(definition.rate.lifeTime.Sample(), 0.001f);

    emitter_shape& shape = *definition.emitter.shape;
    const TVector2<float> point = shape.RandomPoint();
    if (definition.emitter.useEmitterColor) {
        // Looked up before the spawn position is added, because the shape expects a point relative
        // to the emitter's centre.
        const Color tint = shape.GetColorAt(point);
        if (tint != Color::White) {
            const ColorizeColorMultiply colorize(tint);
            p.startColor = colorize(p.startColor);
            p.middleColor = colorize(p.middleColor);
            p.endColor = colorize(p.endColor);
        }
    }
    p.position = point;
    p.origin = {};
    // Free particles live in scene coordinates and take their spawn point as origin. The others
    // stay relative to the emitter with origin zero, and Draw adds the emitter's position for
    // linked ones.
    if (definition.emitter.motionInheritance == emitter_definition::motion_free) {
        p.position.x += spawn.x;
        p.position.y += spawn.y;
        p.origin = spawn;
    }
    // The offsets are part of the position from birth, since UpdateParticles subtracts the old
    // offset before adding a new one.
    p.position.x += p.chaosOffsetX + p.divergenceOffsetX;
    p.position.y += p.chaosOffsetY + p.divergenceOffsetY;
}

void particle_system::UpdateParticles(float dt)
{
    const force_field_set& forces = definition.forces;
    const bool speedOriented = definition.particle.speedOriented;
    DLinkedBase* node = particles.next;
    while (node != &particles) {
        particle& p = *DLinked<particle>::FromNode(node);
        // Advanced before the particle may be deleted, because its node goes with it.
        node = node->next;

        p.age += dt;
        p.lifeFraction = p.age * p.inverseLifeTime;
        if (p.lifeFraction >= 1) {
            delete &p;
            --particleCount;
            continue;
        }

        // Overlapping fields add up. The region is compared with the stored position, which for
        // particles that are not free is relative to the emitter.
        for (const force_field_instance& field : forces.instances) {
            if (RoundedInside(p.position.x, field.region.mX, field.region.mWidth)
                && RoundedInside(p.position.y, field.region.mY, field.region.mHeight)) {
                p.velocity.x += field.force.x * dt;
                p.velocity.y += field.force.y * dt;
            }
        }

        // Direction from the origin to the particle, taken before sway and chaos move it in this
        // step; the accelerations below use it.
        const TVector2<float> u = Normalised({ p.position.x - p.origin.x, p.position.y - p.origin.y });

        if (p.divergenceAmplX != 0 && p.divergenceFrequencyX > 0) {
            // The old offset is taken out before the new one goes in, so the sway swings around
            // the path instead of accumulating.
            p.position.x -= p.divergenceOffsetX;
            p.divergenceTimeX += dt;
            p.divergenceOffsetX = std::sin(p.divergenceFrequencyX * p.divergenceTimeX) * p.divergenceAmplX;
            p.position.x += p.divergenceOffsetX;
        }
        if (p.divergenceAmplY != 0 && p.divergenceFrequencyY > 0) {
            p.position.y -= p.divergenceOffsetY;
            p.divergenceTimeY += dt;
            p.divergenceOffsetY = std::sin(p.divergenceFrequencyY * p.divergenceTimeY) * p.divergenceAmplY;
            p.position.y += p.divergenceOffsetY;
        }

        if (p.chaosPeriod > 0) {
            p.chaosTimer += dt;
            // At most one jump per step; when dt exceeds the period, the surplus stays in the
            // timer for later steps.
            if (p.chaosTimer > p.chaosPeriod) {
                p.chaosTimer -= p.chaosPeriod;
                p.position.x -= p.chaosOffsetX;
                p.position.y -= p.chaosOffsetY;
                ParticleRandom& second = SecondParticleGenerator();
                if (p.chaosAmplX > 0)
                    p.chaosOffsetX = second.Uniform(-p.chaosAmplX, p.chaosAmplX);
                if (p.chaosAmplY > 0)
                    p.chaosOffsetY = second.Uniform(-p.chaosAmplY, p.chaosAmplY);
                p.position.x += p.chaosOffsetX;
                p.position.y += p.chaosOffsetY;
            }
        }

        p.animationTime += dt;

        const float speed = std::hypot(p.velocity.x, p.velocity.y);
        // Multiplied by the velocity below, this makes drag grow with the square of the speed:
        // resistance 0.01 at speed 10 slows by 1 unit per second squared.
        const float drag = forces.airResistance * speed;
        // A positive normal acceleration pushes away from the origin; the tangential one acts
        // along (-u.y, u.x), so for a particle to the right of its origin it points down. Both
        // axes are computed before the velocity changes, and the position then uses the new
        // velocity.
        const float ax = forces.gravity.x + p.normalAcc * u.x - p.tangAcc * u.y - drag * p.velocity.x;
        const float ay = forces.gravity.y + p.normalAcc * u.y + p.tangAcc * u.x - drag * p.velocity.y;
        p.velocity.x += ax * dt;
        p.velocity.y += ay * dt;
        p.position.x += p.velocity.x * dt;
        p.position.y += p.velocity.y * dt;

        if (speedOriented) {
            const TVector2<float> v = Normalised(p.velocity);
            // The arguments are x then y, so the angle is measured from the downward axis: moving
            // down gives 0, moving right gives a quarter turn. A particle at rest gets 0.
            p.angle = std::atan2(v.x, v.y);
        } else {
            p.angle = NearestAngle(p.angle + p.spin * dt);
        }
    }
}

int particle_system::CelOf(const particle& p) const
{
    const int n = celCount;
    switch (p.animationMode) {
    case particle_definition::anim_none:
        return p.fixedCel;
    case particle_definition::anim_once:
        // Stays on the last cel when the time runs over: 4 cels at 8 per second give 8 after one
        // second, clamped to 3.
        return static_cast<int>(
            std::clamp<long long>(TruncateSaturated(p.animationTime * p.animationSpeed), 0, n - 1));
    case particle_definition::anim_loop: {
        const long long k = TruncateSaturated(p.animationTime * p.animationSpeed) % n;
        return static_cast<int>(k < 0 ? k + n : k);
    }
    case particle_definition::anim_pingpong: {
        // Needs at least two cels, or the period would be 0; Draw calls this function under that
        // condition. With 4 cels the period is 6 and the order is 0, 1, 2, 3, 2, 1.
        const long long period = 2LL * n - 2;
        long long k = TruncateSaturated(p.animationTime * p.animationSpeed) % period;
        if (k < 0)
            k += period;
        return static_cast<int>(k > n - 1 ? period - k : k);
    }
    default: {
        // Spreads the cels over the lifetime by rounding: with 4 cels, a life fraction of 0.3
        // gives 1.2 and cel 1, while 0.9 gives 3.6, rounded to 4 and clamped to 3.
        const double k = std::nearbyint(static_cast<double>(p.lifeFraction) * n);
        return static_cast<int>(std::clamp(k, 0.0, static_cast<double>(n - 1)));
    }
    }
}

void particle_system::Render(Velk::RenderInterface& renderer, const SGxContext& context)
{
    if (IsParticleDrawOff() || particles.IsEmpty())
        return;
    const int savedMode = renderer.mDrawState.drawMode;
    renderer.mDrawState.drawMode = definition.emitter.blendMode;
    // Reverse order draws the newest first, leaving the oldest on top; forward order puts the
    // newest on top.
    if (definition.reverseDrawOrder) {
        for (DLinkedBase* node = particles.prev; node != &particles; node = node->prev)
            Draw(renderer, context, *DLinked<particle>::FromNode(node));
    } else {
        for (DLinkedBase* node = particles.next; node != &particles; node = node->next)
            Draw(renderer, context, *DLinked<particle>::FromNode(node));
    }
    renderer.mDrawState.drawMode = savedMode;
}

void particle_system::Draw(Velk::RenderInterface& renderer, const SGxContext& context, const particle& p)
{
    const float t = p.lifeFraction;
    const float size = (1 - t) * p.size + t * p.endSize;

    // Each half is rescaled to run from 0 to 1: with the middle at 0.25, life fractions 0.125 and
    // 0.625 both lie halfway through their fades.
    Color color = t <= p.middlePoint
        ? LerpColor(p.startColor, p.middleColor, t * p.inverseMiddle)
        : LerpColor(p.middleColor, p.endColor, (t - p.middlePoint) * p.inverseRest);
    color = MultiplyColor(color, context.color);
    // All four channels must be zero to skip the draw; a colour with zero alpha alone is still
    // drawn.
    if (color == Color(0, 0, 0, 0))
        return;

    TVector2<float> at = p.position;
    if (definition.emitter.motionInheritance == emitter_definition::motion_linked) {
        at.x += context.transform.tx;
        at.y += context.transform.ty;
    }

    Fw::TRect<int> source { 0, 0, celWidth, celHeight };
    if (celCount >= 2) {
        const int k = CelOf(p);
        // Cels are numbered down each column first: with 3 rows of 32 by 16 cels, cel 4 lies in
        // column 1, row 1, at (32, 16).
        source.mX = k / celRows * celWidth;
        source.mY = k % celRows * celHeight;
    }

    Transform2D transform = context.transform;
    // Replaces the context's translation, which was already added for linked particles. The
    // context's scale and rotation thus act on the quad but not on the particle's distance from
    // the emitter.
    transform.tx = at.x;
    transform.ty = at.y;
    if (size != 1) {
        transform.m00 *= size;
        transform.m01 *= size;
        transform.m10 *= size;
        transform.m11 *= size;
        transform.kind |= Transform2D::KindScale;
    }
    if (p.angle != 0) {
        // The linear part times the rotation [[c, -s], [s, c]] by -angle.
        const float c = std::cos(-p.angle);
        const float s = std::sin(-p.angle);
        // All four products are computed before any is stored, since each needs the old values.
        // Multiplying on this side turns the quad about its own origin before the context's
        // transform applies.
        const float m00 = transform.m00 * c + transform.m01 * s;
        const float m01 = transform.m01 * c - transform.m00 * s;
        const float m10 = transform.m10 * c + transform.m11 * s;
        const float m11 = transform.m11 * c - transform.m10 * s;
        transform.m00 = m00;
        transform.m01 = m01;
        transform.m10 = m10;
        transform.m11 = m11;
        transform.kind |= Transform2D::KindLinear;
    }

    Velk::TriVertex quad[4];
    const float origin[2] = { 0, 0 };
    renderer.BuildQuadVertices(source, quad, true, origin);
    const std::uint32_t packed = Velk::PackColor(color);
    for (Velk::TriVertex& vertex : quad)
        vertex.color = packed;
    renderer.PushTransform(transform);
    renderer.DrawPrimitives(image, Velk::PrimQuadList, 4, quad, nullptr, 0);
    renderer.PopTransform();
}

} // namespace Tesk
