/*
 * Holds an image's pixels in system memory as 32-bit values, as a palette with indices, or not at
 * all until asked for. GetBits joins these forms: it returns existing pixels, expands the palette,
 * or allocates a zeroed buffer and has the listeners fill it. Native pixels and run-length tables
 * are built on first request and cached; taking write access drops them and sets StateChanged,
 * which makes the next alpha check scan again. Construction, destruction and pixel changes are
 * broadcast under one re-entrant lock that also guards the list of images.
 */
#include "velk/framework/image/MemoryImage.h"

#include "velk/core/IntClamp.h"
#include "velk/core/Threads.h"
#include "velk/framework/image/ImageLib.h"

#include <algorithm>
#include <cstring>

namespace Fw {

namespace {

// The head of the global image list.
Tesk::DLinkedBase& ImageList()
{
    // Built at first use, so images made during static initialisation find it ready. The list is
    // circular: a walk ends when it comes back to this head.
    static Tesk::DLinkedBase head;
    return head;
}

int AlphaClass(std::uint32_t pixel)
{
    std::uint32_t a = pixel >> 24;
    return a == 0 ? 0 : a == 255 ? 1 : 2;
}

// Run-length bytes of one row from a class per pixel: each byte counts the pixels from it to the
// end of its run, inclusive, capped at 255.
template <class ClassOf> void FillRunLengths(std::uint8_t* out, int width, int height, ClassOf classOf)
{
    // Going right to left needs only one pass. Classes 0 0 1 1 1 give 2 1 3 2 1. A run of 300
    // starts with 255, and the pixel 255 further on holds the remaining 45.
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = out + std::size_t(y) * std::size_t(width);
        int runEnd = width; // one past the last pixel of the run that holds x
        for (int x = width - 1; x >= 0; --x) {
            std::size_t i = std::size_t(y) * std::size_t(width) + std::size_t(x);
            if (x + 1 < width && classOf(i) != classOf(i + 1))
                runEnd = x + 1;
            row[x] = std::uint8_t(std::min(runEnd - x, 255));
        }
    }
}

std::uint32_t ToNative(std::uint32_t c, const NativePixelFormat& f)
{
    std::uint32_t a = c >> 24;
    // Using a + 1 lets the shift by 8 replace a division by 255 and keeps opaque colours exact.
    // With alpha 128, a value of 200 becomes 200 * 129 >> 8 = 100, and in a 5-bit channel 100 >> 3
    // = 12.
    std::uint32_t m = a + 1;
    auto channel = [m](std::uint32_t value, int bits, int shift, std::uint32_t mask) {
        std::uint32_t v = (value * m) >> 8;
        v = bits < 8 ? v >> (8 - bits) : v;
        // Shifting a 32-bit value by a negative amount or by 32 or more is undefined, so such a
        // channel gives 0.
        return (shift >= 0 && shift < 32 ? v << shift : 0) & mask;
    };
    return (a << 24) | channel((c >> 16) & 0xFF, f.redBits, f.redShift, f.redMask)
        | channel((c >> 8) & 0xFF, f.greenBits, f.greenShift, f.greenMask)
        | channel(c & 0xFF, f.blueBits, f.blueShift, f.blueMask);
}

} // namespace

CriticalSection& MemoryImage::ImageLock()
{
    static CriticalSection lock;
    return lock;
}

Velk::Listenable<ImageListener>& MemoryImage::GlobalListeners()
{
    static Velk::Listenable<ImageListener> listeners;
    return listeners;
}

void MemoryImage::ForEachImage(const std::function<void(MemoryImage&)>& fn)
{
    CriticalSectionLock lock(ImageLock());
    Tesk::DLinkedBase& head = ImageList();
    for (Tesk::DLinkedBase* node = head.next; node != &head;) {
        // The successor is taken before fn runs, so the walk does not depend on the current node
        // afterwards.
        Tesk::DLinkedBase* next = node->next;
        fn(*Tesk::DLinked<MemoryImage>::FromNode(node));
        node = next;
    }
}

MemoryImage::MemoryImage()
{
    CriticalSectionLock lock(ImageLock());
    ImageList().InsertBefore(NodeOf(*this));
    // This runs before the constructor of a derived class, so a listener's virtual calls on the
    // image reach the MemoryImage versions, even for a DDImage.
    GlobalListeners().Broadcast(&ImageListener::OnImageCreated, this);
}

MemoryImage::~MemoryImage()
{
    {
        CriticalSectionLock lock(ImageLock());
        // Unlinked before the broadcast, so a listener walking the list no longer meets this
        // image. Its own listeners are detached only after they have heard the news.
        NodeOf(*this).Unlink();
        BroadcastLocked(&ImageListener::OnImageDestroyed);
    }
    DetachAll();
}

void MemoryImage::BroadcastLocked(void (ImageListener::*operation)(MemoryImage*))
{
    CriticalSectionLock lock(ImageLock());
    GlobalListeners().Broadcast(operation, this);
    Broadcast(operation, this);
}

ImagePtr MemoryImage::CreateSameKind()
{
    return new MemoryImage;
}

std::uint32_t* MemoryImage::LockBits(bool readOnly)
{
    // Drops the caches before the caller writes. One rebuilt during the writing would be stale,
    // which is why CommitBits drops them again.
    if (!readOnly)
        DeleteExtraBuffers();
    // Even a read-only lock expands a palettised image, because GetBits gives up the palette.
    return GetBits();
}

int MemoryImage::GetMemorySize() const
{
    std::size_t pixels = PixelCount(mWidth, mHeight);
    std::size_t size = 0;
    if (mBits)
        size += pixels * 4;
    if (mNativeData)
        size += 1024;
    if (mRunLengthAlpha)
        size += pixels;
    if (mRunLengthAdditive)
        size += pixels;
    // The sum is kept in size_t because it can outgrow int: 30000 × 20000 pixels take
    // 2,400,000,000 bytes.
    return ClampToInt(std::int64_t(size));
}

void MemoryImage::FreeBits()
{
    mBits.reset();
    mBitsCapacity = 0;
}

std::uint32_t* MemoryImage::GetBits()
{
    if (mBits)
        return mBits.get();
    std::size_t pixels = PixelCount(mWidth, mHeight);
    mBits = AllocatePixels(pixels);
    if (!mBits)
        return nullptr;
    mBitsCapacity = pixels;
    if (mColorTable) {
        if (mIndices) {
            for (std::size_t i = 0; i < pixels; ++i)
                mBits[i] = mColorTable[mIndices[i]];
        }
        // Native data goes too, as it held 256 table entries rather than one value per pixel. The
        // colours are unchanged, so the run lengths stay valid. StatePalettised stays set, so
        // RestoreImage palettises again.
        mIndices.reset();
        mColorTable.reset();
        mNativeData.reset();
    } else {
        // mBits is already set, so a listener that calls GetBits gets this buffer instead of
        // starting another broadcast. If nobody fills it, it stays transparent black.
        BroadcastLocked(&ImageListener::OnBitsNeeded);
    }
    return mBits.get();
}

void MemoryImage::DoCheckAlpha()
{
    if (!(mState & StateChanged) || (mState & StateAlphaFixed))
        return;
    mState &= std::uint8_t(~(StateHasTransparent | StateHasPartialAlpha));
    auto scan = [this](const std::uint32_t* colors, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            std::uint32_t a = colors[i] >> 24;
            if (a == 0)
                mState |= StateHasTransparent;
            else if (a != 255)
                mState |= StateHasPartialAlpha;
        }
    };
    // A palette is scanned in place of the pixels, so an entry that no index uses counts as well.
    // Without either, the image counts as transparent, like the zeroed buffer GetBits would
    // allocate.
    if (mBits)
        scan(mBits.get(), PixelCount(mWidth, mHeight));
    else if (mColorTable)
        scan(mColorTable.get(), 256);
    else
        mState |= StateHasTransparent;
    mState &= std::uint8_t(~StateChanged);
}

void MemoryImage::DoSetBits(const std::uint32_t* pixels, int width, int height, bool checkAlpha)
{
    // When handed its own buffer, the image ignores the size arguments and leaves the caches and
    // StateChanged as they are.
    if (pixels != nullptr && pixels == mBits.get())
        return;
    mIndices.reset();
    mColorTable.reset();
    std::size_t count = PixelCount(width, height);
    if (width != mWidth || height != mHeight || !mBits) {
        mWidth = width;
        mHeight = height;
        // A buffer of the same pixel count is reused and overwritten.
        if (!mBits || mBitsCapacity != count) {
            FreeBits();
            mBits = AllocatePixels(count);
            mBitsCapacity = mBits ? count : 0;
        }
    }
    // With null pixels a new buffer stays zeroed, while a reused one keeps its old contents.
    if (mBits && pixels)
        std::memcpy(mBits.get(), pixels, count * 4);
    // Must precede the alpha check, which returns at once unless StateChanged is set.
    DeleteExtraBuffers();
    if (checkAlpha)
        DoCheckAlpha();
}

void MemoryImage::DoCreate(int width, int height)
{
    FreeBits();
    mIndices.reset();
    mColorTable.reset();
    // Both kinds of alpha are assumed until real pixels are scanned. DeleteExtraBuffers below sets
    // StateChanged, so the next check replaces these bits unless StateAlphaFixed is set.
    mState |= StateHasTransparent | StateHasPartialAlpha;
    mWidth = width;
    mHeight = height;
    DeleteExtraBuffers();
}

void MemoryImage::SetAlphaFlags(bool hasTransparent, bool hasPartial)
{
    mState &= std::uint8_t(~(StateHasTransparent | StateHasPartialAlpha));
    // No method of this class clears this bit, so the given flags outlast later writes.
    mState |= StateAlphaFixed;
    if (hasTransparent)
        mState |= StateHasTransparent;
    if (hasPartial)
        mState |= StateHasPartialAlpha;
}

bool MemoryImage::DoPalletize()
{
    // Alpha is judged while the 32-bit pixels still exist; afterwards only the table would be left
    // to scan.
    DoCheckAlpha();
    if (mColorTable)
        return true;
    std::uint32_t* bits = GetBits();
    if (!bits)
        return false;
    std::size_t pixels = PixelCount(mWidth, mHeight);
    mIndices = AllocateBytes(pixels);
    mColorTable = AllocatePixels(256);
    if (mIndices && mColorTable
        && ImageLib::Palletize(bits, mWidth, mHeight, mIndices.get(), mColorTable.get())) {
        // Freed only after success, so a failure leaves the 32-bit image usable. Native data must
        // now hold table entries instead of pixels.
        FreeBits();
        mNativeData.reset();
        mState |= StatePalettised;
        return true;
    }
    mIndices.reset();
    mColorTable.reset();
    // Keeps RestoreImage from trying again.
    mState &= std::uint8_t(~StatePalettised);
    return false;
}

void MemoryImage::DoPurgeBits()
{
    mState |= StatePurgeWanted;
    // Without renderer data these pixels may be the only copy, so just the wish is recorded, and
    // RestoreImage repeats the purge.
    if (mRendererData) {
        FreeBits();
        mIndices.reset();
        mColorTable.reset();
    }
}

void MemoryImage::DeleteSoftwareBuffers()
{
    mNativeData.reset();
    mRunLengthAdditive.reset();
    mRunLengthAlpha.reset();
}

void MemoryImage::NotifyBitsChanged()
{
    BroadcastLocked(&ImageListener::OnBitsChanged);
}

void MemoryImage::CommitBits()
{
    // The caches go first, so a listener that asks for derived data gets it built from the new
    // pixels. StateChanged is not touched here.
    DeleteSoftwareBuffers();
    NotifyBitsChanged();
}

void MemoryImage::RestoreImage()
{
    Broadcast(&ImageListener::OnImageRestored, this);
    // Purging comes after this because palettising may itself fetch the pixels again.
    if (mState & StatePalettised)
        DoPalletize();
    if (mState & StatePurgeWanted)
        DoPurgeBits();
}

void MemoryImage::DeleteExtraBuffers()
{
    mState |= StateChanged;
    mNativeData.reset();
    mRunLengthAlpha.reset();
    mRunLengthAdditive.reset();
}

void MemoryImage::DeleteNativeData()
{
    if (!mBits && !mIndices)
        GetBits();
    mNativeData.reset();
    // The additive table is derived from native pixels and goes with them; the alpha table depends
    // on alpha alone and stays.
    mRunLengthAdditive.reset();
}

// Leaves the caches and StateChanged alone; a preceding LockBits(false) takes care of both.
void MemoryImage::Fill(std::uint32_t value)
{
    if (mBits)
        std::fill_n(mBits.get(), PixelCount(mWidth, mHeight), value);
}

const std::uint32_t* MemoryImage::GetNativeData(const NativePixelFormat& format)
{
    // The cache does not remember its format, so a change of format needs DeleteNativeData first.
    if (mNativeData)
        return mNativeData.get();
    DoCheckAlpha();
    if (mColorTable) {
        // Only the table is converted; callers find a pixel's colour through GetIndices.
        mNativeData = AllocatePixels(256);
        if (mNativeData) {
            for (int i = 0; i < 256; ++i)
                mNativeData[i] = ToNative(mColorTable[i], format);
        }
        return mNativeData.get();
    }
    const std::uint32_t* bits = GetBits();
    std::size_t pixels = PixelCount(mWidth, mHeight);
    if (!bits)
        return nullptr;
    mNativeData = AllocatePixels(pixels);
    if (mNativeData) {
        for (std::size_t i = 0; i < pixels; ++i)
            mNativeData[i] = ToNative(bits[i], format);
    }
    return mNativeData.get();
}

const std::uint8_t* MemoryImage::GetRunLengthAlpha()
{
    if (mRunLengthAlpha)
        return mRunLengthAlpha.get();
    DoCheckAlpha();
    std::size_t pixels = PixelCount(mWidth, mHeight);
    if (!pixels)
        return nullptr;
    // Looks alpha up through the table, since GetBits would expand the image and drop its palette.
    if (mColorTable && mIndices) {
        const std::uint32_t* table = mColorTable.get();
        const std::uint8_t* indices = mIndices.get();
        mRunLengthAlpha = AllocateBytes(pixels);
        if (mRunLengthAlpha) {
            FillRunLengths(mRunLengthAlpha.get(), mWidth, mHeight,
                [&](std::size_t i) { return AlphaClass(table[indices[i]]); });
        }
        return mRunLengthAlpha.get();
    }
    // Native data keeps the alpha byte of its pixel, so either source gives the same classes.
    const std::uint32_t* source = mNativeData ? mNativeData.get() : GetBits();
    if (!source)
        return nullptr;
    mRunLengthAlpha = AllocateBytes(pixels);
    if (mRunLengthAlpha)
        FillRunLengths(
            mRunLengthAlpha.get(), mWidth, mHeight, [&](std::size_t i) { return AlphaClass(source[i]); });
    return mRunLengthAlpha.get();
}

const std::uint8_t* MemoryImage::GetRunLengthAdditive(const NativePixelFormat& format)
{
    if (mRunLengthAdditive)
        return mRunLengthAdditive.get();
    const std::uint32_t* native = GetNativeData(format);
    std::size_t pixels = PixelCount(mWidth, mHeight);
    if (!native || !pixels)
        return nullptr;
    // Tells whether native holds table entries or pixels, so it is read after GetNativeData, which
    // may change the form.
    const std::uint8_t* indices = mColorTable ? mIndices.get() : nullptr;
    if (mColorTable && !indices)
        return nullptr;
    mRunLengthAdditive = AllocateBytes(pixels);
    if (!mRunLengthAdditive)
        return nullptr;
    FillRunLengths(mRunLengthAdditive.get(), mWidth, mHeight, [&](std::size_t i) {
        std::uint32_t c = indices ? native[indices[i]] : native[i];
        // Tested after premultiplying, so faint colours can count as black: at alpha 100, a blue
        // of 2 gives 2 * 101 >> 8 = 0.
        return (c & 0x00FFFFFF) != 0;
    });
    return mRunLengthAdditive.get();
}

ImagePtr DDImage::CreateSameKind()
{
    return new DDImage;
}

int DDImage::GetTexturePieceCount() const
{
    ImageRendererData* data = GetRendererData();
    return data ? data->PieceCount() : 0;
}

int DDImage::GetTextureMemory() const
{
    ImageRendererData* data = GetRendererData();
    return data ? data->TextureMemory() : 0;
}

void DDImage::DoPurgeBits()
{
    mState |= StatePurgeWanted;
    // Must run before the base method frees the pixels; a later check would find none and report
    // the image as transparent.
    DoCheckAlpha();
    MemoryImage::DoPurgeBits();
}

} // namespace Fw
