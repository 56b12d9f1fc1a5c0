#include "velk/framework/image/Image.h"

#include "velk/core/IntClamp.h"
#include "velk/core/Threads.h"

#include <cstring>

namespace Fw {

namespace {

class PlainDeleter final : public Image::DeleteThis {
public:
    void DeleteImage(Image* image) override { delete image; }
};

// Plays the cels of the image's grid at a fixed rate. Each image gets its own copy, so that the
// timing state belongs to the image and not to whoever handed the animation out.
class FpsAnim final : public Image::Anim {
public:
    FpsAnim(std::int32_t kind, std::int32_t frameDelay)
        : mKind(kind)
        , mFrameDelay(frameDelay)
    {
    }

    void AttachTo(Image& image) override { image.AssignAnim(new FpsAnim(mKind, mFrameDelay)); }
    void DetachFrom(Image&) override { }
    void SetInfo(const Image::AnimInfo&) override { }

    void GetCel(std::uint32_t now, Image& image, int& cel) override
    {
        cel = 0;
        if (!mStarted) {
            // Up to 65535 × 65535 cels: counted in 64 bits, and the cel numbers an int can
            // give; the play time is 64-bit too, so it never wraps to a short loop.
            mCelCount = ClampToInt(std::int64_t(image.mRows) * image.mCols);
            mTotalTime = std::uint64_t(mCelCount) * std::uint32_t(mFrameDelay);
            mStartTime = now;
            mStarted = true;
            mFinished = false;
            return;
        }
        if (mTotalTime == 0)
            return;
        std::uint32_t elapsed = now - mStartTime; // unsigned: a wrapped clock still subtracts right
        switch (mKind) {
        case Image::AnimInfo::Once:
            if (mFinished || elapsed >= mTotalTime) {
                mFinished = true;
                cel = mCelCount - 1;
            } else {
                cel = int(elapsed / std::uint32_t(mFrameDelay));
            }
            break;
        case Image::AnimInfo::Loop:
        case Image::AnimInfo::PingPong: // plays exactly like a loop
            if (elapsed >= mTotalTime) {
                elapsed %= mTotalTime;
                mStartTime = now - elapsed;
            }
            cel = int(elapsed / std::uint32_t(mFrameDelay));
            break;
        default:
            break;
        }
    }

private:
    std::int32_t mKind;
    std::int32_t mFrameDelay; // ms per cel
    bool mStarted = false;
    bool mFinished = false;
    std::uint32_t mStartTime = 0; // ms
    std::uint64_t mTotalTime = 0; // ms
    int mCelCount = 0;
};

} // namespace

Image::DeleteThis& Image::DefaultDeleter()
{
    static PlainDeleter deleter;
    return deleter;
}

Image::AnimPtr Image::Anim::Create(const AnimInfo& info)
{
    if (info.kind == AnimInfo::None)
        return {};
    return new FpsAnim(info.kind, info.frameDelay == -1 ? 100 : info.frameDelay);
}

Image::~Image()
{
    SetAnim({});
}

void Image::Destroy()
{
    if (mDeleter)
        mDeleter->DeleteImage(this);
}

void Image::Release()
{
    CriticalSection* lock = mDeleter ? mDeleter->ReleaseLock() : nullptr;
    if (!lock) {
        Tesk::GCRefable::Release();
        return;
    }
    // Every fall to zero happens under the owner's lock, so a lookup holding it sees either a live
    // count or a zero that marks the image as dying. Releases that leave other references need
    // no lock: they never take the count to zero. Destroy runs after the lock is left because the
    // deleter may free the lock together with its owner.
    if (DropRefIfShared())
        return;
    lock->Enter();
    if (DropRefIfShared()) {
        lock->Leave();
        return;
    }
    DropRef();
    lock->Leave();
    Destroy();
}

void Image::SetBits(const std::uint32_t* pixels, int width, int height, bool checkAlpha)
{
    Create(width, height);
    std::uint32_t* bits = LockBits(false);
    if (bits && pixels && width > 0 && height > 0)
        std::memcpy(bits, pixels, std::size_t(width) * std::size_t(height) * 4);
    UnlockBits();
    if (checkAlpha)
        CheckAlpha();
}

Image::CelRect Image::GetCelRect(int n) const
{
    int cols = mCols ? mCols : 1;
    int rows = mRows ? mRows : 1;
    CelRect r;
    r.w = mWidth / cols;
    r.h = mHeight / rows;
    r.x = r.w * (n % cols);
    r.y = r.h * (n / cols);
    if (mFlags & FlagExtruded) {
        r.x += 1;
        r.y += 1;
        r.w -= 2;
        r.h -= 2;
    }
    return r;
}

void Image::SetAnim(const AnimPtr& anim)
{
    if (mAnim) {
        AnimPtr old = std::move(mAnim);
        mAnim.reset();
        old->DetachFrom(*this);
    }
    if (anim)
        anim->AttachTo(*this);
}

} // namespace Fw
