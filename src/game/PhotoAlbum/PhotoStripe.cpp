/*
 * Scrolls the photo items by changing their own x positions, so the edges of the first and last
 * item tell how far the strip has moved. OnDrag moves them at once and records a speed, OnRelease
 * turns a speed other than zero into a glide, and Advance slows the glide or ends a drag that has
 * gone quiet. ScrollBy does not check its step, so OnDrag and Advance pass theirs through
 * ClampScroll first.
 */
#include "game/PhotoAlbum/PhotoStripe.h"

#include "game/GameObjects/SoundCont.h"
#include "game/PhotoAlbum/PhotoAlbum.h"
#include "game/PhotoAlbum/PhotoFiles.h"
#include "game/PhotoAlbum/PhotoSettings.h"
#include "velk/framework/render/Graphics.h"

#include <algorithm>
#include <cmath>

PhotoStripe::PhotoStripe()
    : Tesk::SGxWidget<Fw::Widget>(-1)
{
}

PhotoStripe::~PhotoStripe()
{
    Clear();
}

void PhotoStripe::AddItem(const std::shared_ptr<PhotoAlbumItem>& item)
{
    int x = 0;
    // Joins on to the last item's current edge, so adding also works while the strip is scrolled.
    if (!mItems.empty())
        x = mItems.back()->mX + mItems.back()->mWidth;
    item->MoveTo(x, 0);
    AddChild(item.get());
    mItems.push_back(item);
}

void PhotoStripe::Clear()
{
    StopGliding();
    for (const std::shared_ptr<PhotoAlbumItem>& item : mItems) {
        if (IsParentOf(item.get()))
            RemoveChild(item.get());
    }
    // The thumbnails go with the items, so that the image cache reads their files again.
    mItems.clear();
    mRemoved.clear();
}

// In a strip 1000 wide with items from -300 to 1200, dx 400 gives 300 and dx -400 gives -200: the
// end item then meets the strip's edge.
int PhotoStripe::ClampScroll(int dx) const
{
    if (mItems.empty() || dx == 0)
        return 0;
    const int first = mItems.front()->mX;
    const int end = mItems.back()->mX + mItems.back()->mWidth;
    if (first == 0 && end <= mWidth)
        return 0;
    if (dx + first > 0)
        return -first;
    if (end + dx < mWidth)
        return mWidth - end;
    return dx;
}

// With a limit of 15, a step of 6 or -6 gives 40, and one beyond 15 gives 100.
float PhotoStripe::SoundPercent(int dx) const
{
    if (mSoundMaxAccelerate <= 0)
        return 0;
    const int step = std::clamp(dx, -mSoundMaxAccelerate, mSoundMaxAccelerate);
    // In floating point: with integers, 15 / 100 would be 0 and the division would fail.
    return float(std::abs(step)) / (float(mSoundMaxAccelerate) / 100.0f);
}

void PhotoStripe::ScrollBy(int dx)
{
    for (const std::shared_ptr<PhotoAlbumItem>& item : mItems)
        item->MoveTo(item->mX + dx, item->mY);
    std::vector<SoundProp>* sounds = GetSounds("OnSlideStart");
    if (sounds == nullptr)
        return;
    const float p = SoundPercent(dx);
    for (SoundProp& sound : *sounds) {
        for (SoundCont& playing : sound.sounds) {
            if (!playing.IsPlaying())
                continue;
            playing.SetVolume(sound.volume.min + (sound.volume.max - sound.volume.min) * p / 100.0f);
            playing.SetPitch(sound.pitch.min + (sound.pitch.max - sound.pitch.min) * p / 100.0f);
        }
    }
}

// "OnSlideFinish" plays on every call, even when the state stays the same. Only kIdle clears
// mSpeed, so a glide starts from the last drag's speed.
void PhotoStripe::SetState(int state)
{
    Play("OnSlideFinish");
    if (state == kIdle) {
        mSpeed = 0;
        mDragCountdown = 0;
    } else if (state == kDragging) {
        Play("OnSlideStart");
        mDragCountdown = 3;
    } else if (state == kGliding) {
        Play("OnSlideStart");
        mGlideTime = 0;
    }
    mState = state;
}

void PhotoStripe::StopGliding()
{
    if (mState == kGliding)
        SetState(kIdle);
}

int PhotoStripe::LastNumber() const
{
    return mItems.empty() ? 0 : mItems.back()->GetNumber();
}

bool PhotoStripe::DeletePhoto(int n)
{
    if (mAlbum == nullptr)
        return false;
    if (!DeletePhotoAndRenumber(mAlbum->GetSettings(), n))
        return false;
    const auto it = std::find_if(mItems.begin(), mItems.end(),
        [n](const std::shared_ptr<PhotoAlbumItem>& item) { return item->GetNumber() == n; });
    if (it != mItems.end()) {
        const int width = (*it)->mWidth;
        if (IsParentOf(it->get()))
            RemoveChild(it->get());
        mRemoved.push_back(*it);
        // After photo 3 of 5 is deleted, items 4 and 5 become 3 and 4, like their files, and move
        // left by the removed width.
        for (auto later = mItems.erase(it); later != mItems.end(); ++later) {
            (*later)->SetNumber((*later)->GetNumber() - 1);
            (*later)->MoveTo((*later)->mX - width, (*later)->mY);
        }
    }
    mAlbum->ForgetLastPhotoNumber();
    // The two steps cancel out in position but leave the playing "OnSlideStart" sounds at the
    // level of a step of 1.
    ScrollBy(-1);
    ScrollBy(1);
    Play("OnDelete");
    return true;
}

void PhotoStripe::OnDrag(int dx)
{
    if (mItems.empty())
        return;
    const int d = ClampScroll(dx);
    if (d == 0)
        return;
    if (mState != kDragging)
        SetState(kDragging);
    // Set after SetState, which puts it at 3. Without another moving drag, the eleventh Advance
    // makes the strip idle and clears the speed, so a later release does not glide.
    mDragCountdown = 10;
    ScrollBy(d);
    mSpeed = std::clamp(int(mSensitivity * float(d)), -mMaxAccelerate, mMaxAccelerate);
}

void PhotoStripe::OnPress()
{
    StopGliding();
}

void PhotoStripe::OnRelease()
{
    SetState(mSpeed != 0 ? kGliding : kIdle);
}

void PhotoStripe::OnPhotoClicked(int number)
{
    OnRelease();
    if (mAlbum != nullptr)
        mAlbum->OpenPhoto(number);
}

void PhotoStripe::MouseDown(int, int, int, int)
{
    OnPress();
}

void PhotoStripe::MouseUp(int, int, int, int)
{
    OnRelease();
}

void PhotoStripe::OnMouseDrag(int, int, int dx, int)
{
    OnDrag(dx);
}

void PhotoStripe::Advance(float units)
{
    SGxWidget<Fw::Widget>::Advance(units);
    Update(units * 0.01f);
    mRemoved.clear();
    if (mState == kDragging) {
        if (--mDragCountdown < 0)
            SetState(kIdle);
    } else if (mState == kGliding) {
        mGlideTime += units * 0.01f;
        // A speed of 20 with 0.25 of 0.5 gone gives 10.
        const int v
            = mDecelerateTime > 0 ? int(float(mSpeed) * (mDecelerateTime - mGlideTime) / mDecelerateTime) : 0;
        const int d = ClampScroll(v);
        ScrollBy(d);
        // The glide ends when the truncated step is 0, an end of the strip cuts it short, or the
        // time is up.
        if (d == 0 || d != v || mGlideTime > mDecelerateTime)
            StopGliding();
    }
}

void PhotoStripe::Draw(Graphics& g)
{
    if (!mEmptyFilm)
        return;
    if (mItems.empty() || mItems.back()->mX + mItems.back()->mWidth < mWidth)
        g.DrawImage(mEmptyFilm.get(), 0, 0);
}

bool PhotoStripe::IsOpaqueAt(int, int)
{
    return true;
}
