/*
 * Draws one numbered photo of the strip and turns mouse input on it into calls to that strip. A
 * press zeroes the held time, Advance adds to it, and the release compares it with the album's
 * shared click rate to tell a click from a longer hold. Hit testing uses the album's shared click
 * rectangle, not the item's own bounds. While the strip pointer is null, input reaches nobody.
 */
#include "game/PhotoAlbum/PhotoAlbumItem.h"

#include "game/InLevel/WidgetResources.h"
#include "game/PhotoAlbum/PhotoAlbum.h"
#include "game/PhotoAlbum/PhotoStripe.h"
#include "velk/framework/font/ColorText.h"
#include "velk/framework/font/Font.h"
#include "velk/framework/render/Graphics.h"

#include <algorithm>

PhotoAlbumItem::PhotoAlbumItem(PhotoStripe* strip, int number, Fw::ImagePtr thumbnail,
    Fw::TPoint<int> thumbSize, Fw::ImagePtr frame, Tesk::SGxPositionPtr select)
    : Tesk::SGxWidget<Fw::Widget>(-1)
    , mStrip(strip)
    , mThumbnail(std::move(thumbnail))
    , mThumbSize(thumbSize)
    , mFrame(std::move(frame))
    , mSelect(std::move(select))
{
    SetNumber(number);
    // The larger of thumbnail and frame on each axis, so that both can be centred in the item; a
    // missing frame counts as 0.
    const int w = std::max(mThumbSize.mX, mFrame ? mFrame->GetWidth() : 0);
    const int h = std::max(mThumbSize.mY, mFrame ? mFrame->GetHeight() : 0);
    SetBounds(0, 0, w, h);
}

void PhotoAlbumItem::SetNumber(int number)
{
    mNumber = number;
    mNumberText = std::to_string(number);
}

void PhotoAlbumItem::MouseDown(int, int, int, int)
{
    if (mStrip != nullptr)
        mStrip->OnPress();
    mHeldTime = 0;
}

void PhotoAlbumItem::MouseUp(int, int, int button, int)
{
    if (mStrip == nullptr)
        return;
    // Decided before the held time is looked at, so a long press with these buttons deletes too.
    if (button == 1 || button == 2) {
        mStrip->DeletePhoto(mNumber);
        return;
    }
    // At the initial rate of 0.3, a press held for 25 units (0.25) clicks and one held for 40
    // (0.4) does not.
    if (mHeldTime < PhotoAlbum::sClickRate)
        mStrip->OnPhotoClicked(mNumber);
}

void PhotoAlbumItem::OnMouseDrag(int, int, int dx, int)
{
    if (mStrip != nullptr)
        mStrip->OnDrag(dx);
}

bool PhotoAlbumItem::IsOpaqueAt(int x, int y)
{
    const Fw::TRect<int>& r = PhotoAlbum::sClickRect;
    // The edges are outside: a rectangle from 0 with width 1000 takes x from 1 to 999.
    return x > r.mX && x < r.mX + r.mWidth && y > r.mY && y < r.mY + r.mHeight;
}

void PhotoAlbumItem::Advance(float units)
{
    SGxWidget<Fw::Widget>::Advance(units);
    // Runs on without a press as well; only MouseDown resets it.
    mHeldTime += units * 0.01f;
}

void PhotoAlbumItem::Draw(Graphics& g)
{
    const int cx = mWidth / 2;
    const int cy = mHeight / 2;
    const int left = cx - mThumbSize.mX / 2;
    const int top = cy - mThumbSize.mY / 2;
    if (mThumbnail) {
        // A picture of another size, such as the full photo standing in for its thumbnail, is
        // stretched to fit.
        if (mThumbnail->GetWidth() == mThumbSize.mX && mThumbnail->GetHeight() == mThumbSize.mY)
            g.DrawImage(mThumbnail.get(), left, top);
        else
            g.DrawImageStretched(mThumbnail.get(), left, top, mThumbSize.mX, mThumbSize.mY);
    }
    if (!mNumberText.empty()) {
        if (Fw::Font* font = FindWidgetFont("FONT_PHOTO_ALBUM")) {
            const Tesk::Color previous = g.ExchangeColor(Tesk::Color::White);
            g.SetFont(font);
            const int width = font->StringWidth(mNumberText.data(), int(mNumberText.size()), 0);
            DrawString(g, mNumberText.c_str(), int(mNumberText.size()), float(cx - width / 2),
                float(cy + mThumbSize.mY / 2 - font->mHeight / 2));
            g.SetColor(previous);
        }
    }
    if (mHovered) {
        if (mSelect) {
            // The album gives its items the same select scene, so it is moved to this item's
            // centre before each draw.
            mSelect->position = Vector3(float(cx), float(cy), 0);
            DrawNodeTree(g, mSelect.get());
        } else {
            const Tesk::Color previous = g.ExchangeColor(Tesk::Color(255, 255, 255, 120));
            g.FillRect(left, top, mThumbSize.mX, mThumbSize.mY);
            g.SetColor(previous);
        }
    }
    // Drawn last, so the frame lies over the photo, the number and the highlight.
    if (mFrame)
        g.DrawImage(mFrame.get(), cx, cy, true);
}
