/*
 * Moves one leaf of a book across its spine and paints it. The position runs from -1, flat on the
 * left, to 1, flat on the right, and decides the page shown, the depth and whether the drawing is
 * flat or warped. StartTurn arms a turn, UpdateTurn advances the position and Render reads it.
 * ApplyStackRules belongs between the update and the drawing, because it sets the visibility and
 * shade that Render uses.
 */
#include "game/Diary/DiarySheet.h"

#include "velk/framework/render/RenderInterface.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float kTopLift = 80; // pixels the outer top corner rises while the page stands up
constexpr float kBottomLift = 50;
constexpr float kShadowAlpha = 150;
constexpr int kShadowMinimum = 50;

std::uint32_t Black(int alpha)
{
    return std::uint32_t(std::clamp(alpha, 0, 255)) << 24;
}

} // namespace

// The width is halved in whole pixels, so 801 gives pages of 400; a width of 0 or 1 makes the
// inverse 0 instead of dividing by zero.
DiarySheet::DiarySheet(const Fw::TRect<int>& rect, int index, int centreColour, int ageColour)
    : mPageWidth(float(rect.mWidth / 2))
    , mPageHeight(float(rect.mHeight))
    , mInverseWidth(rect.mWidth / 2 != 0 ? 1 / float(rect.mWidth / 2) : 0)
    , mRect(rect)
    , mIndex(float(index))
    , mCentreShade(255 - centreColour)
    , mAgeShade(255 - ageColour)
{
}

bool DiarySheet::StartTurn(int direction, float delay)
{
    // Exact comparison refuses a sheet in mid-turn. It is reliable because UpdateTurn caps the
    // elapsed time at kDuration, which makes the last position exactly 1 or -1.
    const bool accepted = (direction == -1 && mBackPage != nullptr && mPosition == 1)
        || (direction == 1 && mFrontPage != nullptr && mPosition == -1);
    if (!accepted)
        return false;
    mDirection = direction;
    mDelay = delay;
    mElapsed = 0;
    return true;
}

void DiarySheet::UpdateTurn(float dt)
{
    if (mDirection == 0)
        return;
    mDelay = std::max(0.0f, mDelay - dt);
    // The step that uses up the delay falls through and moves the sheet by its whole dt.
    if (mDelay != 0)
        return;
    if (mElapsed == 0)
        Play("OnLeaf");
    BaseAnimaSoundable::Update(dt);
    mElapsed = std::min(kDuration, mElapsed + dt);
    // With 0.15 s of 0.6 s elapsed the bracket is -0.5, so a turn to the right is at -0.5 and one
    // to the left at 0.5.
    mPosition = (2 * mElapsed / kDuration - 1) * float(mDirection);
    if (mPosition == -1 || mPosition == 1)
        mDirection = 0;
}

Vector3 DiarySheet::GetPosition()
{
    // On the right the lowest index ends up on top, on the left the highest, as in a real book.
    return { 100, 100, mPosition >= 0 ? mIndex : -mIndex };
}

DiarySheet::Quad DiarySheet::TurningQuad(float position) const
{
    // The angle goes from 0 at position 1 to pi at -1. At 0.5 it is pi/4: the outer edge stands at
    // 0.707 of the page width, its top corner raised by about 57 pixels and its bottom one by
    // about 35.
    const float a = (1 - position) * std::numbers::pi_v<float> / 2;
    const float s = std::sin(a);
    const float c = std::cos(a);
    const float spine = float(mRect.mX) + std::trunc(mPageWidth);
    const float top = float(mRect.mY);
    const float t = position < 0 ? 0 : mPageWidth;
    auto edge = [&](float d, Transform2D::Point& upper, Transform2D::Point& lower) {
        const float x = spine + c * d;
        upper = { x, top - s * kTopLift * d * mInverseWidth };
        lower = { x, top + mPageHeight - s * kBottomLift * d * mInverseWidth };
    };
    Quad quad;
    // One of the two distances is 0, which pins that edge to the spine without lift: corners 3 and
    // 2 for a left page, 0 and 1 for a right page.
    edge(std::fabs(mPageWidth - t), quad.corners[0], quad.corners[1]);
    edge(std::fabs(t), quad.corners[3], quad.corners[2]);
    return quad;
}

Transform2D DiarySheet::PageWarp(const Page& page, const Quad& quad)
{
    const Fw::TRect<int>& place = page.GetPlacement();
    const float w = float(place.mWidth);
    const float h = float(place.mHeight);
    const float yt = float(place.mY - 3 - place.mHeight / 2);
    Transform2D fromSource = Transform2D::FromQuad({ 0, yt }, { 0, yt + h }, { w, yt + h }, { w, yt });
    // A page without width or height has no inverse; it collapses to a point.
    if (!fromSource.Invert())
        return Transform2D::FromQuad({}, {}, {}, {});
    const Transform2D toQuad
        = Transform2D::FromQuad(quad.corners[0], quad.corners[1], quad.corners[2], quad.corners[3]);
    return fromSource.Multiply(toQuad);
}

int DiarySheet::ShadowWidth() const
{
    const int half = mRect.mWidth / 2;
    // For a half width of 400, shade 0.5 gives 282.8 + 50, cut to 332; shade 1 would give 450 and
    // is held to 400.
    const float width = float(half) * std::sin(mShade * std::numbers::pi_v<float> / 2) + kShadowMinimum;
    return std::clamp(int(std::trunc(width)), 0, half);
}

void DiarySheet::Render(Velk::RenderInterface& renderer, const Tesk::SGxContext&)
{
    // At position 0 the page stands edge-on and has no area to draw.
    if (!mVisible || mPosition == 0)
        return;
    const bool left = mPosition < 0;
    Page* page = left ? mBackPage.get() : mFrontPage.get();
    if (page == nullptr)
        return;
    const Velk::DrawState saved = renderer.mDrawState;
    if (mPosition <= -1 || mPosition >= 1)
        DrawFlat(renderer, *page, left);
    else
        DrawTurning(renderer, *page, left);
    // Page::Draw leaves the mask at colour only, so all channels are switched on again for
    // whatever is drawn next.
    renderer.SetColorWriteMask(0, 0xF);
    renderer.mDrawState = saved;
}

void DiarySheet::DrawFlat(Velk::RenderInterface& renderer, Page& page, bool left)
{
    const int half = mRect.mWidth / 2;
    const int spine = mRect.mX + int(mPageWidth);
    // The page and the strip below are given in coordinates counted from this clip's corner.
    renderer.PushClipAt({ left ? mRect.mX : spine, mRect.mY, half, mRect.mHeight });
    page.Draw(renderer);
    if (mShade > 0) {
        renderer.SetColorWriteMask(0, 0xF);
        const Tesk::Color colour = renderer.ExchangeColor(Tesk::Color(0, 0, 0, int(mShade * kShadowAlpha)));
        const float width = float(ShadowWidth());
        const float x0 = left ? float(half) - width : 0;
        const float x1 = left ? float(half) : width;
        const float h = float(mRect.mHeight);
        const Velk::TriVertex strip[4]
            = { { x0, 0, 0, 0, 0 }, { x0, h, 0, 0, 0 }, { x1, h, 0, 0, 0 }, { x1, 0, 0, 0, 0 } };
        renderer.DrawPrimitives(nullptr, Velk::PrimQuadList, 4, strip, nullptr, 0);
        renderer.ExchangeColor(colour);
    }
    renderer.PopClip();
}

void DiarySheet::DrawTurning(Velk::RenderInterface& renderer, Page& page, bool left)
{
    const Quad quad = TurningQuad(mPosition);
    renderer.PushTransform(PageWarp(page, quad));
    page.Draw(renderer);
    renderer.PopTransform();
    renderer.SetColorWriteMask(0, 0xF);

    // At position -0.5 the spine edge gets alpha 145 and the outer edge 50, so the page is darkest
    // in the fold and brightens as it comes down.
    const int spineAlpha = 255 - std::abs(int(std::trunc(220 * mPosition)));
    const int outerAlpha = 100 - std::abs(int(std::trunc(100 * mPosition)));
    // The spine is the right edge of a left page and the left edge of a right page.
    const int leftAlpha = left ? outerAlpha : spineAlpha;
    const int rightAlpha = left ? spineAlpha : outerAlpha;
    const Transform2D::Point* c = quad.corners;
    const Velk::TriVertex fan[4] = {
        { c[0].x, c[0].y, 0, 0, Black(leftAlpha) },
        { c[1].x, c[1].y, 0, 0, Black(leftAlpha) },
        { c[2].x, c[2].y, 0, 0, Black(rightAlpha) },
        { c[3].x, c[3].y, 0, 0, Black(rightAlpha) },
    };
    renderer.DrawPrimitives(nullptr, Velk::PrimTriangleFan, 4, fan, nullptr, 0);
}

// Needs the sheets in book order, without null entries. Positions -1, -1, 0.25, 1, 1 hide the
// first and last sheets, show the other three and give the fourth a shade of 0.25.
void ApplyStackRules(std::vector<DiarySheetPtr>& sheets)
{
    const std::size_t n = sheets.size();
    for (std::size_t i = 0; i < n; ++i) {
        DiarySheet& sheet = *sheets[i];
        const float p = sheet.GetP();
        if (p == -1) {
            sheet.SetVisible(!(i + 1 < n && sheets[i + 1]->GetP() == -1));
        } else if (p == 1) {
            sheet.SetVisible(!(i > 0 && sheets[i - 1]->GetP() == 1));
        } else {
            sheet.SetVisible(true);
            // Only a flat neighbour takes the shade; one that is itself turning is left alone.
            if (p < 0 && i > 0 && sheets[i - 1]->GetP() == -1)
                sheets[i - 1]->SetShade(-p);
            if (p > 0 && i + 1 < n && sheets[i + 1]->GetP() == 1)
                sheets[i + 1]->SetShade(p);
        }
    }
}
