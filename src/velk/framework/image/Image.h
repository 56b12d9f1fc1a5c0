#pragma once

#include "velk/core/GCRefable.h"

#include <boost/intrusive_ptr.hpp>
#include <cstdint>
#include <string>

class CriticalSection;

namespace Fw {

class Image;
using ImagePtr = boost::intrusive_ptr<Image>;

// The engine's abstract, reference-counted image: a size, a grid of cels (the frames of a strip or
// sheet), hints for the renderer, a blend mode, the path it was loaded from and an optional
// animation that picks the cel to show at a given time.
//
// Pixels are 32-bit 0xAARRGGBB values, not premultiplied, rows top to bottom, stride = width.
// Concrete images (memory images, renderer images, plain pixel buffers) implement the pixel
// interface; loaders fill any of them through Create, LockBits and UnlockBits.
//
// Threads: images are filled on loading threads and drawn on the main thread; an image is filled
// by one thread before another uses it. The count is atomic (Tesk::GCRefable).
class Image : public Tesk::GCRefable {
public:
    // Bits of mFlags.
    enum : std::uint32_t {
        FlagMinSubdivide = 0x1, // texture layout hint
        FlagAnimated = 0x2, // sprite animation with more than one cel: texture layout hint
        FlagA4R4G4B4 = 0x4, // texture format hint
        FlagA8R8G8B8 = 0x8, // texture format hint
        FlagGrayscale = 0x10, // video frames are converted in grey only
        FlagRenderTarget = 0x100, // the device draws into the image's texture
        FlagExtruded = 0x1000, // each cel is framed by a one-pixel border that is not picture
    };

    // Blend modes of mDrawMode (the render state's encoding); DrawModeColorAdd may be added.
    enum : std::int32_t {
        DrawModeNormal = 0,
        DrawModeAdd = 1,
        DrawModeAddInvSrc = 2,
        DrawModeMul = 3,
        DrawModeMulInvSrc = 4,
        DrawModeMulInvDst = 5,
        DrawModeColorAdd = 8,
    };

    // What Destroy hands the image to when its last reference goes.
    class DeleteThis {
    public:
        virtual ~DeleteThis() = default;
        // Ends the image's life; nothing for null.
        virtual void DeleteImage(Image* image) = 0;
        // The lock under which the image's count may fall to zero. An owner that hands out
        // further references from a table (the shared image cache) returns its table lock, so
        // that no lookup can revive an image whose count has just reached zero. Null: no lock.
        virtual CriticalSection* ReleaseLock() { return nullptr; }
    };

    // The shared default deleter: destroys the image through its virtual destructor.
    static DeleteThis& DefaultDeleter();

    struct AnimInfo {
        enum : std::int32_t { None = 0, Once = 1, PingPong = 2, Loop = 3 };
        std::int32_t kind = None;
        std::int32_t frameDelay = -1; // ms per cel; -1 for the default of 100
    };

    // The animation attached to an image: tells which cel to show at a given time.
    class Anim : public Tesk::GCRefable {
    public:
        // Makes itself, or a copy of itself, the image's animation (Image::AssignAnim).
        virtual void AttachTo(Image& image) = 0;
        // Called when the image drops this animation.
        virtual void DetachFrom(Image& image) = 0;
        // Takes a new kind and frame delay.
        virtual void SetInfo(const AnimInfo& info) = 0;
        // The cel to show at timeMs (a millisecond clock that may wrap).
        virtual void GetCel(std::uint32_t timeMs, Image& image, int& cel) = 0;

        // A frame-rate animation, or empty for kind None.
        static boost::intrusive_ptr<Anim> Create(const AnimInfo& info);
    };
    using AnimPtr = boost::intrusive_ptr<Anim>;

    struct CelRect {
        int x = 0, y = 0, w = 0, h = 0;
        bool operator==(const CelRect&) const = default;
    };

    Image() = default;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    // Detaches the animation.
    ~Image() override;

    // Hands the image to its deleter.
    void Destroy() override;
    // Drops the count; the last reference under the deleter's release lock, when it has one.
    void Release() override;

    // A new, empty image of the same class (one reference for the caller).
    virtual ImagePtr CreateSameKind() = 0;
    // Sets the size; the pixels are undefined until written.
    virtual void Create(int width, int height) = 0;
    // The pixels (null when the image has none and cannot make them). Unless readOnly, the image
    // counts as changed, so derived data (textures, tables) is rebuilt.
    virtual std::uint32_t* LockBits(bool readOnly) = 0;
    virtual void UnlockBits() = 0;
    // Converts to 8-bit indices and a colour table; false when that cannot be done.
    virtual bool Palletize() = 0;
    // Drops system-memory pixels when a texture holds them.
    virtual void PurgeBits() = 0;
    // Brings the alpha state bits up to date.
    virtual void CheckAlpha() = 0;
    // Create (width, height), copies width × height pixels in, and checks alpha when asked.
    virtual void SetBits(const std::uint32_t* pixels, int width, int height, bool checkAlpha);
    virtual bool IsRendererImage() const { return false; }
    virtual int GetTexturePieceCount() const { return 0; }
    virtual int GetTextureMemory() const { return 0; }
    // Bytes held in system memory.
    virtual int GetMemorySize() const = 0;

    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }

    // Rectangle of cel n (numbered row by row); no range check. Extruded cels are inset by one
    // pixel on every side.
    CelRect GetCelRect(int n) const;

    // Detaches the current animation and attaches anim (which may install a copy of itself).
    void SetAnim(const AnimPtr& anim);
    const AnimPtr& GetAnim() const { return mAnim; }
    // Stores the image's animation; only Anim::AttachTo calls it.
    void AssignAnim(AnimPtr anim) { mAnim = std::move(anim); }

    DeleteThis* GetDeleter() const { return mDeleter; }
    void SetDeleter(DeleteThis* deleter) { mDeleter = deleter; }

    std::uint32_t mFlags = 0;
    std::int32_t mDrawMode = DrawModeNormal;
    std::uint8_t mState = 0; // pixel-state bits of memory images
    std::uint16_t mRows = 1;
    std::uint16_t mCols = 1;
    std::string mPath; // the path the image was loaded from

protected:
    int mWidth = 0;
    int mHeight = 0;

private:
    DeleteThis* mDeleter = &DefaultDeleter(); // not owned
    AnimPtr mAnim;
};

} // namespace Fw
