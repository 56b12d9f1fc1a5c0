/*
 * Builds a cut-scene sprite from a description and holds its parameters still while the movie is
 * paused. The constructor loads the picture, writes the cel grid and draw mode onto it, then adds
 * parameters for the effects the description asks for: frames, drift, scale, tiling and rotation.
 * If the picture does not load, the constructor stops early, so the sprite has neither an image
 * nor these parameters.
 */
#include "game/ME/SpriteAnima.h"

#include "game/App/ImageLoader.h"
#include "velk/_tesk/scene/EngineRandom.h"
#include "velk/_tesk/scene/SGxSpriteParams.h"
#include "velk/core/Debug.h"
#include "velk/framework/render/Graphics.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

namespace {

// Drifts the sprite by the description's speed, in pixels per second.
class Mover : public Tesk::SGxSpriteMover {
public:
    explicit Mover(const AnimaInfo& description)
        : mDescription(description)
    {
    }
    void Update(Tesk::SGxSprite& sprite, float dt) override
    {
        sprite.position.x += mDescription.speed[0] * dt;
        sprite.position.y += mDescription.speed[1] * dt;
    }

private:
    // A copy, so the mover does not depend on the lifetime of the description it was made from.
    AnimaInfo mDescription;
};

// A side of the image's 16-bit cel grid: a count beyond it is cut to 65535, logged, rather than
// wrapped to a grid the sheet was not drawn for.
std::uint16_t CelGridSide(int count, const char* side, const std::string& path)
{
    if (count <= 0xFFFF)
        return static_cast<std::uint16_t>(count);
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << "Cut-scene sprite \"" << path << "\": " << side << ' ' << count
                            << " is more than a cel grid holds, cut to 65535\n";
    return 0xFFFF;
}

} // namespace

std::string SpriteAnima::ImagePath(const AnimaInfo& description)
{
    // No separator is put in between, so the folder has to bring its own trailing slash.
    return description.folder + (description.name.empty() ? description.path : description.name);
}

SpriteAnima::SpriteAnima(const AnimaInfo& description, const int* pauseLevel)
    : mDescription(description)
    , mPauseLevel(pauseLevel)
{
    ImageLoader* images = ImageLoader::Get();
    Fw::ImagePtr picture = images ? images->LoadImage(ImagePath(mDescription), false) : nullptr;
    if (!picture)
        return;
    const AnimaInfo& d = mDescription;
    picture->mRows = CelGridSide(d.rows, "rows", ImagePath(d));
    picture->mCols = CelGridSide(d.cols, "cols", ImagePath(d));
    picture->mFlags |= Fw::Image::FlagA8R8G8B8;
    position = Vector3(d.x, d.y, d.z);
    angle = d.angle;
    boost::intrusive_ptr<Tesk::SGxSpriteSimpleFramer> framer;
    if (d.fps != 0.0f && (d.rows > 1 || d.cols > 1)) {
        picture->mFlags |= Fw::Image::FlagAnimated;
        framer = new Tesk::SGxSpriteSimpleFramer(d.fps, static_cast<ClampMode>(d.animationMode));
        // Starts at a random frame, so sprites of the same description need not run in step. A 4
        // by 8 grid draws from 0 to 32; the sides are multiplied as floats because 65535 times
        // 65535 overflows a 32-bit int.
        framer->SetFrame(
            RandomFloat(0.0f, static_cast<float>(picture->mRows) * static_cast<float>(picture->mCols)));
        AddParam(framer);
    }
    picture->mDrawMode = d.blend;
    SetImage(picture);
    // Compares the squared speed, so a drift below about 0.00035 pixels per second adds no mover.
    if (d.speed[0] * d.speed[0] + d.speed[1] * d.speed[1] > FLT_EPSILON)
        AddParam(new Mover(d));
    if (d.scale != 1.0f) {
        Tesk::SGxSpriteParamAccum accum(*this);
        // A scale parameter already present is reused; otherwise one is added only when the scale
        // is more than 0.01 away from 1, so 1.005 adds none.
        if (accum.scale)
            accum.scale->SetScale({ d.scale, d.scale });
        else if (std::fabs(d.scale - 1.0f) > 0.01f)
            AddParam(new Tesk::SGxSpriteScale(d.scale, d.scale));
    }
    if (d.rect[2] > 0 && d.rect[3] > 0)
        AddParam(new Tesk::SGxSpriteTiler(
            { d.rect[0], d.rect[1], d.rect[2], d.rect[3] }, d.tiledist[0], d.tiledist[1]));
    if (d.rotType != AnimaInfo::kRotNone && d.rotPeriod != 0.0f && d.rotSector != 0.0f) {
        boost::intrusive_ptr<Tesk::SGxSimpleSpriteRotater> rotater
            = new Tesk::SGxSimpleSpriteRotater(d.rotSector, d.rotPhase);
        rotater->pivot = TVector2<float>(d.pivot[0], d.pivot[1]);
        rotater->period = d.rotPeriod;
        rotater->mode = d.rotType;
        AddParam(rotater);
    }
}

void SpriteAnima::UpdateParams(float dt)
{
    // The level is read through the pointer at each update, so the int must outlive the sprite;
    // with null the sprite does not pause.
    if (mPauseLevel == nullptr || *mPauseLevel <= 0)
        SGxSprite::UpdateParams(dt);
}

void SpriteAnima::DrawAlone(Graphics& g)
{
    if (!HasImage() || g.GetRenderer() == nullptr)
        return;
    Render(*g.GetRenderer(), Tesk::SGxContext());
}
