#pragma once

#include "platform/Device.h"
#include "velk/core/DLinked.h"
#include "velk/core/Threads.h"
#include "velk/framework/display/DDInterface.h"
#include "velk/framework/image/MemoryImage.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Fw {

// The device textures of a renderer by slot number (1-based), with a reference count per slot and
// a free list that recycles released slots. Batch records name textures by slot.
//
// Threads: every operation takes the table's lock; images release their slots on whatever thread
// destroys them.
class TextureTable {
public:
    // A slot with count 1 and no texture yet.
    int AllocateSlot();
    // Lowers the slot's count; at 0 the texture is released and the slot goes on the free list.
    // Nothing for slot 0 or a slot out of range.
    void ReleaseSlot(int slot);
    // Raises the count of a slot in use, so that its texture stays while queued draws name it.
    void AddRef(int slot);
    void SetTexture(int slot, std::shared_ptr<Plat::Texture> texture);
    // The slot's texture; null for slot 0, a free slot or one out of range.
    std::shared_ptr<Plat::Texture> GetTexture(int slot) const;

    int UsedCount() const;
    int FreeCount() const;

private:
    struct Entry {
        int refCount = 0;
        int nextFree = 0;
        std::shared_ptr<Plat::Texture> texture;
    };

    mutable CriticalSection mLock;
    std::vector<Entry> mEntries; // slot n is entry n - 1
    int mUsedCount = 0;
    int mFreeCount = 0;
    int mFreeHead = 0; // 0: none
};

// Pixel layout of an image's textures.
enum TextureKind : int {
    TextureKindNone = 0, // creation failed
    TextureKindRgb = 3,
    TextureKindArgb = 4,
    TextureKindYuy2 = 7,
    TextureKindUyvy = 8,
};

// One texture of an image's piece grid.
struct TexturePiece {
    int width = 0;
    int height = 0;
    int slot = 0; // 0: none
    float invWidth = 0;
    float invHeight = 0;
    float uFactor = 1; // pieceWidth / width
    float vFactor = 1; // pieceHeight / height
};

// What the renderer keeps for an image that has textures: its grid of pieces, row by row. The
// image points at it; the display lists it and frees it when the image goes, its pixels are
// replaced, or the device goes.
class TextureRecord final : public ImageRendererData, public Tesk::DLinked<TextureRecord> {
public:
    explicit TextureRecord(MemoryImage* owner)
        : image(owner)
    {
    }

    int PieceCount() const override { return int(pieces.size()); }
    int TextureMemory() const override;

    std::vector<TexturePiece> pieces;
    MemoryImage* image; // the owner
    int uploadedWidth = 0;
    int uploadedHeight = 0;
    int columns = 0;
    int rows = 0;
    int pieceWidth = 64; // the first piece's texture size
    int pieceHeight = 64;
    float totalU = 0; // image width / pieceWidth
    float totalV = 0;
    int kind = TextureKindNone;
    std::uint32_t flags = 0; // the image flags the layout was made for
};

struct TextureSize {
    int width = 0;
    int height = 0;
    bool operator==(const TextureSize&) const = default;
};

// The texture size for an image area of width × height under the limits: render targets keep
// their size, animated images use 64 × 64 pieces, others the next power of two up to the maximum,
// at least the minimum, and within the aspect limit.
TextureSize ComputeTextureSize(int width, int height, std::uint32_t flags, const TextureCapability& limits);

// Lays out the record's pieces for its image's size and flags (no textures yet).
void ComputePieceLayout(TextureRecord& record, const TextureCapability& limits);

// Bytes of all piece textures of the program (width × height × 4 each).
std::int64_t TextureMemoryTotal();

} // namespace Fw
