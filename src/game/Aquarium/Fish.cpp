#include "game/Aquarium/Fish.h"

#include "game/Aquarium/AquariumRandom.h"
#include "game/Aquarium/FishManager.h"
#include "velk/framework/render/RenderInterface.h"

#include <algorithm>
#include <cfloat>

namespace {

// The drawn size is the cel's size times the scale cut to an integer; a factor beyond this one
// only covers more than the screen, and is where the cut to an integer stays defined.
constexpr float kLargestDrawFactor = 1024.0f;

constexpr std::uint32_t kFacingLeftBit = 1u << 17;

} // namespace

Fish::Fish(const FishManager& manager, const FishKindRecord& kind, const AquariumSettings::Area& area)
    : mSheet(kind.swimSheet)
    , mKind(kind)
    , mAreaX(area.x)
    , mAreaWidth(area.w)
{
    RandomGenerator& random = AquariumRandom();
    mX = static_cast<float>(area.x) + RandomFloatInRange(random, 0.0f, static_cast<float>(area.w));
    mY = static_cast<float>(area.y) + RandomFloatInRange(random, 0.0f, static_cast<float>(area.h));
    mZ = RandomFloatInRange(random, area.z[0], area.z[1]);
    mScale = manager.ScaleForDepth(mZ);
    random.Next15();
    mFacingRight = (random.seed.load(std::memory_order_relaxed) & kFacingLeftBit) == 0;
    SetState(new FishUpdaterSail(*this));
    SetDuration(RandomFloatInRange(random, 0.0f, 2.0f));
}

Fish::~Fish() = default;

void Fish::SetState(FishUpdaterPtr state)
{
    mState = std::move(state);
}

void Fish::SetDuration(float d)
{
    mElapsed = 0;
    mDuration = d > 0 ? std::min(d, FLT_MAX) : 0.0f;
}

bool Fish::AdvanceTime(float dt)
{
    mElapsed = std::min(mElapsed + dt, mDuration);
    return mElapsed >= mDuration;
}

void Fish::SetFps(float f)
{
    mFps = f;
    const float speed = 5.0f * mFps * mScale;
    mVx = mFacingRight ? speed : -speed;
    mVy = 0;
}

void Fish::SetFrame(float f, bool* reachedEnd)
{
    mFrame = f;
    if (reachedEnd != nullptr) {
        *reachedEnd = mSheet && f >= static_cast<float>(GetCelCount(mSheet.get()));
    }
}

void Fish::MoveBy(float dx, float dy)
{
    mX += dx;
    mY += dy;
}

void Fish::TurnAround()
{
    mVx = -mVx;
    mFacingRight = !mFacingRight;
}

int Fish::GetCelCount(const Fw::Image* sheet)
{
    return sheet != nullptr ? int(sheet->mCols) * int(sheet->mRows) : 0;
}

void Fish::Render(Velk::RenderInterface& renderer, const Tesk::SGxContext& context)
{
    const float factor = std::min(mScale, kLargestDrawFactor);
    const int size = static_cast<int>(factor);
    const int cels = GetCelCount(mSheet.get());
    if (!mSheet || size <= 0 || cels <= 0) {
        return;
    }
    // A frame past the sheet's end (a turn whose pick found nothing waits there for its next
    // update) shows the last cel: no cel outside the sheet is ever drawn.
    const int cel = std::clamp(static_cast<int>(mFrame), 0, cels - 1);
    const Fw::Image::CelRect rect = mSheet->GetCelRect(cel);
    if (rect.w <= 0 || rect.h <= 0) {
        return;
    }
    const Velk::DrawState saved = renderer.mDrawState;
    if (context.color != Tesk::Color::White) {
        renderer.mDrawState.color = context.color;
    }
    // The cel centred on the fish's place, mirrored about its middle while the fish faces left.
    Transform2D t = context.transform;
    const float sx = static_cast<float>(mFacingRight ? size : -size);
    const float sy = static_cast<float>(size);
    t.kind |= Transform2D::KindScale;
    t.m00 *= sx;
    t.m10 *= sx;
    t.m01 *= sy;
    t.m11 *= sy;
    renderer.PushTransform(t);
    Velk::TriVertex quad[4];
    const float origin[2] = { 0, 0 };
    renderer.BuildQuadVertices({ rect.x, rect.y, rect.w, rect.h }, quad, true, origin);
    renderer.DrawPrimitives(mSheet.get(), Velk::PrimQuadList, 4, quad, nullptr, 0);
    renderer.PopTransform();
    renderer.mDrawState = saved;
}
