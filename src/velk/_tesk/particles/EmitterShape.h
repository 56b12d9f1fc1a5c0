#pragma once

#include "velk/_tesk/scene/Vectors.h"
#include "velk/core/Color.h"
#include "velk/core/GCRefable.h"
#include "velk/framework/image/ImageLib.h"

#include <boost/intrusive_ptr.hpp>
#include <exception>
#include <string>

// Emitter shapes: where a new particle is born, relative to the emitter's centre (y grows
// downwards, units as particle positions), and for mask emitters which colour it may be tinted
// with. Every random number comes from the particle generator (ParticleRandom.h).

namespace Tesk {

using ImageBitsPtr = boost::intrusive_ptr<ImageLib::ImageBits>;

// What a shape is made from: its full size, the hollow fraction k (the part of the half extents
// left empty in the middle) and, for mask emitters, the mask image and the path it came from.
struct emitter_shape_info {
    TVector2<float> size;
    float hollow = 0;
    std::string maskPath;
    ImageBitsPtr mask;
};

// The half extents of a shape split into the hollow middle (inner) and the band around it (rest):
// inner = (size / 2) * k, rest = size / 2 - inner.
struct emitter_ring {
    float restX = 0;
    float restY = 0;
    float innerX = 0;
    float innerY = 0;

    emitter_ring() = default;
    emitter_ring(TVector2<float> size, float hollow);

    // A point of the rectangle ring: each coordinate uniform in the band, pushed out past the
    // hollow middle on its own side (x first, then y).
    TVector2<float> RectanglePoint() const;
    TVector2<float> HalfSize() const { return { restX + innerX, restY + innerY }; }
};

class emitter_shape;
using emitter_shape_ptr = boost::intrusive_ptr<emitter_shape>;

// A shape is owned by the emitter part of a particle definition and cloned with the definition,
// so each running particle system may resize its own.
class emitter_shape : public GCRefable {
public:
    // The colour a particle born at point may be tinted with; opaque white means no tint.
    virtual Color GetColorAt(TVector2<float> point) const;
    virtual TVector2<float> RandomPoint() = 0;
    // No shape kind uses the seed; the definition passes one anyway.
    virtual void Seed(int seed) = 0;
    virtual emitter_shape_ptr Clone() const = 0;
    // Rebuilds the shape for a new full size, keeping its hollow fraction (and mask image).
    virtual void SetSizeImpl(TVector2<float> size) = 0;
    virtual TVector2<float> GetHalfSize() const = 0;

    void SetSize(TVector2<float> size) { SetSizeImpl(size); }
};

// Points of an ellipse ring: angle uniform in [0, 2π], radial factor u uniform, point =
// (cos a (rest x u + inner x), sin a (rest y u + inner y)); denser towards the inner edge.
struct ellipse_random {
    explicit ellipse_random(const emitter_shape_info& info);
    TVector2<float> RandomPoint() const;
    void SetSize(TVector2<float> size) { ring = emitter_ring(size, hollow); }
    TVector2<float> HalfSize() const { return ring.HalfSize(); }

    emitter_ring ring;
    float hollow;
};

struct rectangle_random {
    explicit rectangle_random(const emitter_shape_info& info);
    TVector2<float> RandomPoint() const { return ring.RectanglePoint(); }
    void SetSize(TVector2<float> size) { ring = emitter_ring(size, hollow); }
    TVector2<float> HalfSize() const { return ring.HalfSize(); }

    emitter_ring ring;
    float hollow;
};

// A mask image laid over the shape's rectangle: its opaque pixels attract the particles, and its
// colours may tint them. The mask image is shared between clones.
struct mask_random {
    // The info's mask must be an image with pixels.
    explicit mask_random(const emitter_shape_info& info);
    // The best of four rectangle ring samples by mask alpha, then up to six more while the best
    // alpha stays below 127.
    TVector2<float> RandomPoint() const;
    // The mask pixel under point (0xAARRGGBB), the mask centred on the emitter.
    Color ColorAt(TVector2<float> point) const;
    void SetSize(TVector2<float> size);
    TVector2<float> HalfSize() const { return ring.HalfSize(); }

    emitter_ring ring;
    float hollow;
    ImageBitsPtr mask;
    // Mask pixels per unit: (image size - 1) / shape size; 0 along an axis of size 0.
    float scaleX = 0;
    float scaleY = 0;
};

// A shape kind over one of the samplers above.
template <class Random> class emitter_shape_t : public emitter_shape {
public:
    explicit emitter_shape_t(const emitter_shape_info& info)
        : random(info)
    {
    }

    Color GetColorAt(TVector2<float> point) const override
    {
        if constexpr (requires { random.ColorAt(point); })
            return random.ColorAt(point);
        else
            return emitter_shape::GetColorAt(point);
    }
    TVector2<float> RandomPoint() override { return random.RandomPoint(); }
    void Seed(int) override { }
    emitter_shape_ptr Clone() const override { return new emitter_shape_t(*this); }
    void SetSizeImpl(TVector2<float> size) override { random.SetSize(size); }
    TVector2<float> GetHalfSize() const override { return random.HalfSize(); }

    Random random;
};

// Why a shape could not be made; what() is the message.
class emitter_shape_creation_exception : public std::exception {
public:
    explicit emitter_shape_creation_exception(std::string text)
        : message(std::move(text))
    {
    }
    const char* what() const noexcept override { return message.c_str(); }

    std::string message;
};

// The shape of an emitter type: "ellipse", "rectangle" or "mask" (exact case). Throws
// emitter_shape_creation_exception for any other type ("Unknown emitter type \"<type>\"") and for
// a mask emitter without a mask image ("cant open mask file : \"<mask path>\"").
emitter_shape_ptr CreateEmitterShape(const std::string& type, const emitter_shape_info& info);

} // namespace Tesk
