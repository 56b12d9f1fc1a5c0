/*
 * Keeps images on the device as grids of 32-bit textures: it sizes the pieces to the adapter's
 * limits, uploads pixels, reads them back and releases the textures. Drawing enters through
 * PrepareTextures, which attaches a record to the image on first use and passes it to
 * UpdateTextures to lay out the grid, create missing textures and fill them. Pieces name their
 * textures by slot number, and the count in the slot decides when a texture goes. A byte total
 * shared by all records rises and falls with the slots, so a piece's size must not change while it
 * has one.
 */
#include "velk/framework/display/D3DTexture.h"

#include "velk/framework/display/D3DInterface.h"
#include "velk/framework/display/DDInterface.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace Fw {
namespace {

// Atomic because images may release their textures on whatever thread destroys them.
std::atomic<std::int64_t> gTextureMemory { 0 };

std::int64_t PieceBytes(const TexturePiece& piece)
{
    // The cast comes first so that the whole product is computed in 64 bits.
    return std::int64_t(piece.width) * piece.height * 4;
}

// The smallest power of two not below value: 100 gives 128, 128 stays 128, and 0 or 1 gives 1.
int NextPow2(int value)
{
    int result = 1;
    while (result < value)
        result *= 2;
    return result;
}

} // namespace

// Takes the head of the free list if there is one, otherwise grows the table. Used and free counts
// together equal the number of entries.
int TextureTable::AllocateSlot()
{
    CriticalSectionLock lock(mLock);
    int slot = mFreeHead;
    if (slot != 0) {
        mFreeHead = mEntries[std::size_t(slot - 1)].nextFree;
        --mFreeCount;
    } else {
        mEntries.emplace_back();
        slot = int(mEntries.size());
    }
    // Looked up after the table may have grown, since growing can move the entries.
    Entry& entry = mEntries[std::size_t(slot - 1)];
    entry.refCount = 1;
    entry.nextFree = 0;
    entry.texture.reset();
    ++mUsedCount;
    return slot;
}

void TextureTable::ReleaseSlot(int slot)
{
    // Declared outside the locked block so that it outlives the lock; the swap below moves the
    // table's reference here.
    std::shared_ptr<Plat::Texture> released;
    {
        CriticalSectionLock lock(mLock);
        // The count test also turns away a slot that is already free; putting it on the list twice
        // would hand it to two owners.
        if (slot < 1 || slot > int(mEntries.size()) || mEntries[std::size_t(slot - 1)].refCount <= 0)
            return;
        Entry& entry = mEntries[std::size_t(slot - 1)];
        if (--entry.refCount > 0)
            return;
        released.swap(entry.texture);
        entry.nextFree = mFreeHead;
        mFreeHead = slot;
        ++mFreeCount;
        --mUsedCount;
    }
    // The texture goes after the lock is left: freeing it may call into the device.
}

void TextureTable::AddRef(int slot)
{
    CriticalSectionLock lock(mLock);
    if (slot >= 1 && slot <= int(mEntries.size()) && mEntries[std::size_t(slot - 1)].refCount > 0)
        ++mEntries[std::size_t(slot - 1)].refCount;
}

void TextureTable::SetTexture(int slot, std::shared_ptr<Plat::Texture> texture)
{
    CriticalSectionLock lock(mLock);
    if (slot >= 1 && slot <= int(mEntries.size()) && mEntries[std::size_t(slot - 1)].refCount > 0)
        mEntries[std::size_t(slot - 1)].texture = std::move(texture);
}

// Returns a shared reference, so the texture stays alive for the caller even if the slot is
// released meanwhile.
std::shared_ptr<Plat::Texture> TextureTable::GetTexture(int slot) const
{
    CriticalSectionLock lock(mLock);
    if (slot < 1 || slot > int(mEntries.size()))
        return nullptr;
    return mEntries[std::size_t(slot - 1)].texture;
}

int TextureTable::UsedCount() const
{
    CriticalSectionLock lock(mLock);
    return mUsedCount;
}

int TextureTable::FreeCount() const
{
    CriticalSectionLock lock(mLock);
    return mFreeCount;
}

int TextureRecord::TextureMemory() const
{
    std::int64_t bytes = 0;
    for (const TexturePiece& piece : pieces)
        if (piece.slot != 0)
            bytes += PieceBytes(piece);
    // The sum is kept in 64 bits and capped, so a huge image reports INT32_MAX instead of a
    // wrapped number.
    return int(std::min<std::int64_t>(bytes, INT32_MAX));
}

TextureSize ComputeTextureSize(int width, int height, std::uint32_t flags, const TextureCapability& limits)
{
    if (flags & Image::FlagRenderTarget)
        return { width, height };
    if (flags & Image::FlagAnimated)
        return { 64, 64 };
    int w = width >= limits.maxWidth ? limits.maxWidth : NextPow2(width);
    int h = height >= limits.maxHeight ? limits.maxHeight : NextPow2(height);
    w = std::max(w, limits.minWidth);
    h = std::max(h, limits.minHeight);
    // A ratio below 1 counts as 1; with 0 the loops below would never end. The 64-bit type also
    // keeps the products from overflowing.
    const std::int64_t aspect = std::max(limits.maxAspectRatio, 1);
    // The shorter side is doubled until the ratio fits, and the longer side is never cut. With a
    // limit of 8, 1024 × 16 goes through 32 and 64 to 1024 × 128.
    if (h < w) {
        while (aspect * h < w)
            h *= 2;
    } else if (w < h) {
        while (aspect * w < h)
            w *= 2;
    }
    return { w, h };
}

// Needs an image size above zero, because a render target's own size becomes the divisor here;
// PrepareTextures turns empty images away. Slots must be released beforehand, since the pieces are
// overwritten. Example: 600 × 300 with a maximum of 256 × 256 and an aspect limit of 8 gives 256 ×
// 256 pieces in 3 columns and 2 rows. The rests of 88 and 44 pixels make the last column 128 wide
// and the last row 64 high.
void ComputePieceLayout(TextureRecord& record, const TextureCapability& limits)
{
    const int width = record.image->GetWidth();
    const int height = record.image->GetHeight();
    const TextureSize piece = ComputeTextureSize(width, height, record.flags, limits);
    record.pieceWidth = piece.width;
    record.pieceHeight = piece.height;
    const int columnRest = width % piece.width;
    const int rowRest = height % piece.height;
    // The edge pieces keep the image's flags, so that a render target's single piece keeps its
    // exact size.
    const std::uint32_t flags = record.flags;
    const int lastWidth
        = columnRest ? ComputeTextureSize(columnRest, piece.height, flags, limits).width : piece.width;
    const int lastHeight
        = rowRest ? ComputeTextureSize(piece.width, rowRest, flags, limits).height : piece.height;
    // The two reduced sides meet only in the corner piece, so they go through the limits once
    // more: together they may break the aspect limit although each passed beside a full side.
    const TextureSize corner = ComputeTextureSize(lastWidth, lastHeight, flags, limits);
    record.columns = (width + piece.width - 1) / piece.width;
    record.rows = (height + piece.height - 1) / piece.height;

    const TexturePiece plain { piece.width, piece.height, 0, 1.0f / float(piece.width),
        1.0f / float(piece.height), 1.0f, 1.0f };
    record.pieces.assign(std::size_t(record.columns) * std::size_t(record.rows), plain);
    for (int row = 0; row < record.rows; ++row) {
        for (int column = 0; column < record.columns; ++column) {
            TexturePiece& p
                = record.pieces[std::size_t(row) * std::size_t(record.columns) + std::size_t(column)];
            const bool lastColumn = column == record.columns - 1;
            const bool lastRow = row == record.rows - 1;
            if (lastColumn && lastRow) {
                p.width = corner.width;
                p.height = corner.height;
            } else if (lastColumn) {
                p.width = lastWidth;
            } else if (lastRow) {
                p.height = lastHeight;
            }
            p.invWidth = 1.0f / float(p.width);
            p.invHeight = 1.0f / float(p.height);
            // Converts coordinates counted in first-piece units to this texture's own. In a 128
            // wide edge piece of a 256 grid the factor is 2: pixel 64 lies at 0.25 of a full piece
            // and at 0.5 of this one.
            p.uFactor = float(piece.width) / float(p.width);
            p.vFactor = float(piece.height) / float(p.height);
        }
    }
    record.totalU = float(width) / float(piece.width);
    record.totalV = float(height) / float(piece.height);
}

std::int64_t TextureMemoryTotal()
{
    return gTextureMemory.load();
}

// Call it before drawing from the image; when nothing has changed it costs only a few comparisons
// in UpdateTextures.
bool D3DInterface::PrepareTextures(MemoryImage& image)
{
    // An empty image has nothing to upload and no piece to draw from.
    if (image.GetWidth() <= 0 || image.GetHeight() <= 0 || !mDevice || !mDevice->HasDevice())
        return false;
    auto* record = static_cast<TextureRecord*>(image.GetRendererData());
    bool purge = false;
    if (!record) {
        record = new TextureRecord(&image);
        image.SetRendererData(record);
        {
            // The display's list of records is changed under the device lock; the upload below
            // runs after the lock is left.
            CriticalSectionLock lock(mDisplay->DeviceLock());
            mDisplay->TextureRecords().InsertBefore(Tesk::DLinked<TextureRecord>::NodeOf(*record));
        }
        purge = (image.mState & MemoryImage::StatePurgeWanted) != 0;
    }
    UpdateTextures(*record);
    // The purge waits until after the update, because the upload reads the image's pixels.
    if (purge)
        image.DoPurgeBits();
    return record->kind != TextureKindNone;
}

// Returns at once while the textures match the image in size, flags and content. A change of
// pixels alone keeps the grid and its slots and uploads again; a change of size or flags builds
// the grid anew. On failure the kind stays at none, which makes the next call try again.
void D3DInterface::UpdateTextures(TextureRecord& record)
{
    MemoryImage& image = *record.image;
    const bool sameSize
        = image.GetWidth() == record.uploadedWidth && image.GetHeight() == record.uploadedHeight;
    if (record.kind != TextureKindNone && sameSize && !(image.mState & MemoryImage::StateChanged)
        && image.mFlags == record.flags)
        return;
    // Equal draws no longer show what they showed.
    mRepeats.Forget();
    image.DeleteSoftwareBuffers();
    image.DoCheckAlpha();
    if (!sameSize || image.mFlags != record.flags || record.pieces.empty()) {
        // Must come before the new layout, which resets all slots to 0: the old slots would be
        // lost, and their bytes could no longer be taken off the total.
        ReleaseImageTextures(&record);
        record.flags = image.mFlags;
        ComputePieceLayout(record, mDisplay->mTextureCapability);
    }
    // Every piece is 32-bit ARGB: the pixels are uploaded as they are stored.
    record.kind = TextureKindArgb;
    int y = 0;
    // Positions advance by the first piece's size, not the piece's own, as only the last column
    // and row may differ from it.
    for (int row = 0; row < record.rows; ++row, y += record.pieceHeight) {
        int x = 0;
        for (int column = 0; column < record.columns; ++column, x += record.pieceWidth) {
            TexturePiece& piece
                = record.pieces[std::size_t(row) * std::size_t(record.columns) + std::size_t(column)];
            if (piece.slot == 0) {
                piece.slot = mTextureTable.AllocateSlot();
                std::shared_ptr<Plat::Texture> texture
                    = CreateTexture(piece.width, piece.height, record.flags);
                if (!texture) {
                    // Nothing of this piece was counted yet; the rest goes with the record's
                    // pieces, which are laid out again at the next try.
                    mTextureTable.ReleaseSlot(piece.slot);
                    piece.slot = 0;
                    record.kind = TextureKindNone;
                    ReleaseImageTextures(&record);
                    return;
                }
                mTextureTable.SetTexture(piece.slot, texture);
                gTextureMemory += PieceBytes(piece);
            }
            UploadPiece(mTextureTable.GetTexture(piece.slot).get(), image, x, y, piece.width, piece.height);
        }
    }
    // Reached only when all pieces have textures, so a failed attempt does not record the new size
    // or clear the changed bit.
    record.uploadedWidth = image.GetWidth();
    record.uploadedHeight = image.GetHeight();
    image.mState &= std::uint8_t(~MemoryImage::StateChanged);
}

// Makes a texture with a single level and returns null on failure, with the error text set by
// CheckResult.
std::shared_ptr<Plat::Texture> D3DInterface::CreateTexture(int width, int height, std::uint32_t flags)
{
    std::shared_ptr<Plat::Texture> texture;
    // Unbinds whatever texture the first stage holds before a new one is made.
    if (CheckResult(mDevice->SetTexture(0, nullptr), "SetTexture NULL"))
        return nullptr;
    if (flags & Image::FlagRenderTarget) {
        // Direct3D requires render targets to be in the default pool. Other textures use the
        // managed pool, where the runtime keeps a system memory copy.
        if (CheckResult(mDevice->CreateTexture(width, height, 1, Plat::TextureUsage::RenderTarget,
                            Plat::PixelFormat::A8R8G8B8, Plat::MemoryPool::Default, texture),
                "Can't create render target texture"))
            return nullptr;
        return texture;
    }
    if (CheckResult(mDevice->CreateTexture(width, height, 1, Plat::TextureUsage::Normal,
                        Plat::PixelFormat::A8R8G8B8, Plat::MemoryPool::Managed, texture),
            "Can't create texture"))
        return nullptr;
    return texture;
}

// Stored pixels are preferred; without them, colors are looked up through the color table. With
// neither, the texture is left as it is.
void D3DInterface::UploadPiece(
    Plat::Texture* texture, MemoryImage& image, int x, int y, int width, int height)
{
    const std::uint32_t* table = image.GetColorTable();
    const std::uint8_t* indices = image.GetIndices();
    const bool palettised = table && indices;
    const std::uint32_t* bits = image.HasBits() ? image.GetBits() : nullptr;
    if (!texture || (!bits && !palettised))
        return;
    // An edge piece may reach past the image. For a 600 wide image, the 128 wide piece at x 512
    // copies 88 pixels.
    const int copyWidth = std::min(width, image.GetWidth() - x);
    const int copyHeight = std::min(height, image.GetHeight() - y);
    // Besides skipping empty areas, this guarantees a last column and row for the border to
    // repeat.
    if (copyWidth <= 0 || copyHeight <= 0)
        return;
    Plat::LockedRect locked;
    if (Plat::DeviceFailed(texture->LockRect(0, locked, nullptr, 0)))
        return;
    const int imageWidth = image.GetWidth();
    // The written width: the copied pixels, plus one repeating the row's last where the texture
    // has room for it (so filtering at the image's edge never reads an unset texel).
    const int rowWidth = copyWidth < width ? copyWidth + 1 : copyWidth;
    auto* out = static_cast<std::uint8_t*>(locked.bits);
    for (int row = 0; row < copyHeight; ++row) {
        // The pitch is in bytes and may exceed the row's pixels, so rows are stepped on the byte
        // pointer.
        auto* target = reinterpret_cast<std::uint32_t*>(out + std::size_t(row) * std::size_t(locked.pitch));
        const std::size_t first = std::size_t(y + row) * std::size_t(imageWidth) + std::size_t(x);
        if (bits) {
            std::memcpy(target, bits + first, std::size_t(copyWidth) * 4);
        } else {
            for (int i = 0; i < copyWidth; ++i)
                target[i] = table[indices[first + std::size_t(i)]];
        }
        if (rowWidth > copyWidth)
            target[copyWidth] = target[copyWidth - 1];
    }
    // Repeats the last written row once below the image. It copies rowWidth pixels, so the
    // repeated column is included and the corner texel is set too.
    if (copyHeight < height)
        std::memcpy(out + std::size_t(copyHeight) * std::size_t(locked.pitch),
            out + std::size_t(copyHeight - 1) * std::size_t(locked.pitch), std::size_t(rowWidth) * 4);
    CheckResult(texture->UnlockRect(0), "Texture Unlock");
}

// Copies the pieces back into the image's pixels, the reverse of UploadPiece without its repeated
// border.
bool D3DInterface::ReadBackImage(MemoryImage& image)
{
    auto* record = static_cast<TextureRecord*>(image.GetRendererData());
    // A render target's picture lives only in its texture, so it is read back whatever the
    // changed bit says.
    const bool renderTarget = (image.mFlags & Image::FlagRenderTarget) != 0;
    // With the changed bit set, the pixels are newer than the textures, and reading back would
    // overwrite them.
    if (!record || (!renderTarget && (image.mState & MemoryImage::StateChanged)))
        return false;
    std::uint32_t* pixels = nullptr;
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    for (int row = 0; row < record->rows; ++row) {
        for (int column = 0; column < record->columns; ++column) {
            const TexturePiece& piece
                = record->pieces[std::size_t(row) * std::size_t(record->columns) + std::size_t(column)];
            const std::shared_ptr<Plat::Texture> texture = mTextureTable.GetTexture(piece.slot);
            if (!texture)
                continue;
            const int x = column * record->pieceWidth;
            const int y = row * record->pieceHeight;
            Plat::LockedRect locked;
            if (CheckResult(texture->LockRect(0, locked, nullptr, Plat::LockReadOnly), "Lock Texture"))
                return false;
            // The pixels are locked at the first texture found and stay locked for the remaining
            // pieces; an image without textures is not touched.
            if (!pixels)
                pixels = image.LockBits(false);
            const int copyWidth = std::min(piece.width, width - x);
            const int copyHeight = std::min(piece.height, height - y);
            for (int j = 0; pixels && j < copyHeight; ++j)
                std::memcpy(pixels + std::size_t(y + j) * std::size_t(width) + std::size_t(x),
                    static_cast<const std::uint8_t*>(locked.bits)
                        + std::size_t(j) * std::size_t(locked.pitch),
                    std::size_t(std::max(copyWidth, 0)) * 4);
            CheckResult(texture->UnlockRect(0), "Texture Unlock");
        }
    }
    if (pixels)
        image.UnlockBits();
    return true;
}

// Gives up the record's count on its slots; a texture also held through AddRef stays until that
// count is released. The record itself remains, and its empty piece list makes the next
// UpdateTextures lay the grid out again.
void D3DInterface::ReleaseImageTextures(ImageRendererData* data)
{
    auto* record = static_cast<TextureRecord*>(data);
    if (!record)
        return;
    for (TexturePiece& piece : record->pieces) {
        if (piece.slot == 0)
            continue;
        // Taken off while the piece still has the size that was added for it.
        gTextureMemory -= PieceBytes(piece);
        mTextureTable.ReleaseSlot(piece.slot);
        piece.slot = 0;
    }
    record->pieces.clear();
}

} // namespace Fw
