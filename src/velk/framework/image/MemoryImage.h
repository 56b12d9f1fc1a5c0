#pragma once

#include "velk/core/DLinked.h"
#include "velk/core/Listenable.h"
#include "velk/framework/image/Image.h"
#include "velk/framework/image/ImagePixelBuffer.h"

#include <cstdint>
#include <functional>

class CriticalSection;

namespace Fw {

class MemoryImage;

// Counts of drawing work, per batch and summed per frame.
struct DrawStatsBlock {
    int drawCalls = 0;
    int primitives = 0;
    int vertices = 0;
    int indices = 0;
    std::int64_t pixels = 0; // an estimate of the pixels touched
};

// Hears about memory images: every image tells the global listeners and its own listeners when it
// is created (global only), restored (own only), destroyed, needs its pixels back, or has new
// pixels; the display tells an image's own listeners when a batch drew it. Calls arrive with the
// image lock held (except OnImageRestored and OnImageDrawn, which come on the drawing thread), on
// whatever thread did the work.
class ImageListener : public Velk::Listener<ImageListener> {
public:
    virtual void OnImageCreated(MemoryImage*) { }
    virtual void OnImageRestored(MemoryImage*) { }
    virtual void OnImageDestroyed(MemoryImage*) { }
    // The image has no pixels of its own and some code asks for them: fill GetBits' buffer.
    virtual void OnBitsNeeded(MemoryImage*) { }
    virtual void OnBitsChanged(MemoryImage*) { }
    // One batch of the renderer drew the image, with these counts.
    virtual void OnImageDrawn(MemoryImage*, const DrawStatsBlock&) { }
};

// The display's native pixel layout, for the software renderer's cached conversions.
struct NativePixelFormat {
    std::uint32_t redMask = 0x00FF0000, greenMask = 0x0000FF00, blueMask = 0x000000FF;
    int redBits = 8, greenBits = 8, blueBits = 8;
    int redShift = 16, greenShift = 8, blueShift = 0;
};

// What the renderer keeps for an image that has textures. The renderer owns and frees it; the
// image only tells whether it exists and reads the piece totals.
class ImageRendererData {
public:
    virtual int PieceCount() const = 0;
    // Sum of the pieces' texture sizes in bytes (width × height × 4 each).
    virtual int TextureMemory() const = 0;

protected:
    ~ImageRendererData() = default;
};

// The working image: pixels in system memory, as 32-bit ARGB or, after palettising, as 8-bit
// indices into a 256-entry colour table, plus derived data built on demand (native pixels,
// run-length tables, alpha state bits) and dropped by any write.
//
// Every memory image is in one global list (creation order) and broadcasts to the global
// listeners and to its own. The image lock guards the list, the global listener ring and every
// broadcast. Pixel buffers and state bits are not locked: one thread fills an image before
// another draws it.
//
// Lock order (all locks of the image subsystem): the shared image cache's lock first, then the
// image lock, then the display's device lock. So: never release the last reference of a cached
// image, and never ask the cache for an image, while holding the image lock (a listener must not
// do either); and never call CommitBits, GetBits or destroy an image while holding the device
// lock: walk the images with ForEachImage first and take the device lock inside the listener.
class MemoryImage : public Image, public Tesk::DLinked<MemoryImage>, public Velk::Listenable<ImageListener> {
public:
    // Bits of mState.
    enum : std::uint8_t {
        StateAlphaFixed = 0x02, // set by SetAlphaFlags: CheckAlpha leaves the two alpha bits alone
        StateHasTransparent = 0x04, // some pixel (or table entry) has alpha 0
        StateHasPartialAlpha = 0x08, // some pixel (or table entry) has alpha strictly inside 0..255
        StatePurgeWanted = 0x20, // PurgeBits was asked for; repeated after a restore
        StatePalettised = 0x40, // Palletize was asked for and worked; repeated after a restore
        StateChanged = 0x80, // pixels may have changed since the alpha bits and texture were made
    };

    MemoryImage();
    ~MemoryImage() override;

    ImagePtr CreateSameKind() override;
    void Create(int width, int height) override { DoCreate(width, height); }
    std::uint32_t* LockBits(bool readOnly) override;
    void UnlockBits() override { }
    bool Palletize() override { return DoPalletize(); }
    void PurgeBits() override { DoPurgeBits(); }
    void CheckAlpha() override { DoCheckAlpha(); }
    void SetBits(const std::uint32_t* pixels, int width, int height, bool checkAlpha) override
    {
        DoSetBits(pixels, width, height, checkAlpha);
    }
    int GetMemorySize() const override;

    // Pixels (or, palettised, the 256 table entries) converted to format and premultiplied by
    // alpha; cached until the next write.
    virtual const std::uint32_t* GetNativeData(const NativePixelFormat& format);
    // One byte per pixel: how many pixels from it to the end of its run of equal alpha class
    // (0, 255, other) in its row, at most 255. Cached until the next write.
    virtual const std::uint8_t* GetRunLengthAlpha();
    // As GetRunLengthAlpha over native pixels, with the classes black and not black.
    virtual const std::uint8_t* GetRunLengthAdditive(const NativePixelFormat& format);
    virtual void DoPurgeBits();
    virtual void DeleteSoftwareBuffers();
    // OnBitsChanged to the global listeners, then to the image's own, under the image lock.
    virtual void NotifyBitsChanged();
    virtual void CommitBits();
    // After the device came back: OnImageRestored to the image's own listeners, then palettise
    // and purge again when those were asked for.
    virtual void RestoreImage();
    // Marks the pixels changed and drops the derived buffers.
    virtual void DeleteExtraBuffers();
    virtual void DoCheckAlpha();
    // Drops native data before a device reset (fetching the pixels first when there are none).
    virtual void DeleteNativeData();
    virtual void DoSetBits(const std::uint32_t* pixels, int width, int height, bool checkAlpha);
    // Discards all pixels and sets the size; the next GetBits allocates transparent black.
    virtual void DoCreate(int width, int height);
    // The 32-bit pixels, made from the palette or asked from the listeners when absent; null only
    // for an empty image or when memory runs out.
    virtual std::uint32_t* GetBits();
    virtual void SetAlphaFlags(bool hasTransparent, bool hasPartial);
    virtual bool DoPalletize();

    // Sets every pixel of the existing bits buffer; allocates nothing.
    void Fill(std::uint32_t value);

    const std::uint32_t* GetColorTable() const { return mColorTable.get(); }
    const std::uint8_t* GetIndices() const { return mIndices.get(); }
    bool HasBits() const { return mBits != nullptr; }

    ImageRendererData* GetRendererData() const { return mRendererData; }
    void SetRendererData(ImageRendererData* data) { mRendererData = data; }

    // The lock over the image list, the global listeners and every broadcast. Re-entrant.
    static CriticalSection& ImageLock();
    // Listeners that hear about every memory image. Attach and detach under ImageLock.
    static Velk::Listenable<ImageListener>& GlobalListeners();
    // Calls fn for every memory image in creation order, under the image lock (so no image is
    // created or destroyed meanwhile). fn must not destroy images.
    static void ForEachImage(const std::function<void(MemoryImage&)>& fn);

protected:
    // Both under the image lock: the global listeners first, then the image's own.
    void BroadcastLocked(void (ImageListener::*operation)(MemoryImage*));

private:
    void FreeBits();

    PixelBuffer mBits;
    std::size_t mBitsCapacity = 0; // pixels in mBits
    PixelBuffer mColorTable; // 256 entries
    ByteBuffer mIndices;
    PixelBuffer mNativeData;
    ByteBuffer mRunLengthAlpha;
    ByteBuffer mRunLengthAdditive;
    ImageRendererData* mRendererData = nullptr; // owned by the renderer
};

// The renderer image: a memory image whose pixels the renderer also holds as textures.
class DDImage : public MemoryImage {
public:
    ImagePtr CreateSameKind() override;
    bool IsRendererImage() const override { return true; }
    int GetTexturePieceCount() const override;
    int GetTextureMemory() const override;
    void DoPurgeBits() override;
    // A renderer image is never palettised.
    bool DoPalletize() override { return false; }
};

} // namespace Fw
