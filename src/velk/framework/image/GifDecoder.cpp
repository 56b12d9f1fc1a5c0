/*
 * Turns the first picture of a GIF file into the 32-bit pixels of an Fw::Image; later pictures are
 * not read. LoadGIF hands DecodeGIF to DecodeFile, and DecodeGIF walks the header, colour tables
 * and extension blocks in file order through one ByteReader. That reader's position is shared:
 * DecodeLzw carries on from it, CodeReader unpacks the codes, and RowWriter places the resulting
 * colours. Header errors fail with a message, while picture data that stops early leaves a partly
 * filled image.
 */
#include "velk/framework/image/ImageLib.h"
#include "velk/framework/image/ImageLibDecoders.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace ImageLib {

namespace {

// Bounded reading of the file bytes; every read past the end fails.
class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size)
        : mPos(data)
        , mEnd(data + size)
    {
    }

    bool AtEnd() const { return mPos == mEnd; }
    bool Byte(std::uint8_t& value)
    {
        if (mPos == mEnd)
            return false;
        value = *mPos++;
        return true;
    }
    bool Word(int& value) // little-endian 16 bits
    {
        if (mEnd - mPos < 2)
            return false;
        // Bytes 0x40, 0x01 give 0x0140, which is 320.
        value = mPos[0] | (mPos[1] << 8);
        mPos += 2;
        return true;
    }
    // Returns a pointer into the caller's buffer, not a copy, and moves past count bytes. With
    // fewer bytes left it returns null and the position stays put. Comparing with the bytes left
    // avoids forming a pointer beyond the end.
    const std::uint8_t* Take(std::size_t count)
    {
        if (std::size_t(mEnd - mPos) < count)
            return nullptr;
        const std::uint8_t* start = mPos;
        mPos += count;
        return start;
    }
    // Skips a list of sub-blocks (count byte, data) up to its terminator; false at the end.
    bool SkipSubBlocks()
    {
        for (;;) {
            std::uint8_t count;
            if (!Byte(count))
                return false;
            if (count == 0)
                return true;
            if (!Take(count))
                return false;
        }
    }

private:
    const std::uint8_t* mPos;
    const std::uint8_t* mEnd;
};

// 256 ARGB colours: the table's entries opaque, entries past its end and the transparent index
// transparent black.
using Palette = std::array<std::uint32_t, 256>;

bool ReadColorTable(ByteReader& in, int packedFlags, Palette& palette)
{
    palette.fill(0);
    // The low three bits give the size: 1 means 4 entries (12 bytes) and 7 means 256, so i stays
    // inside the palette.
    int count = 1 << ((packedFlags & 7) + 1);
    const std::uint8_t* rgb = in.Take(std::size_t(count) * 3);
    if (!rgb)
        return false;
    for (int i = 0; i < count; ++i, rgb += 3)
        palette[i] = 0xFF000000u | (std::uint32_t(rgb[0]) << 16) | (std::uint32_t(rgb[1]) << 8) | rgb[2];
    return true;
}

// Walks the picture's rows in file order: top to bottom, or the four interlace passes.
class RowWriter {
public:
    RowWriter(std::uint32_t* pixels, int width, int height, bool interlaced)
        : mPixels(pixels)
        , mWidth(width)
        , mHeight(height)
        , mInterlaced(interlaced)
    {
    }

    bool Full() const { return mRow >= mHeight; }

    // Returns false once the picture is full.
    bool Put(std::uint32_t color)
    {
        if (Full())
            return false;
        mPixels[std::size_t(mRow) * std::size_t(mWidth) + std::size_t(mX)] = color;
        if (++mX == mWidth) {
            mX = 0;
            NextRow();
        }
        return true;
    }

private:
    // For an interlaced height of 10 the row order is 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
    void NextRow()
    {
        if (!mInterlaced) {
            ++mRow;
            return;
        }
        static constexpr int start[4] = { 0, 4, 2, 1 };
        static constexpr int step[4] = { 8, 8, 4, 2 };
        mRow += step[mPass];
        // A loop, because a small picture has passes without rows: at height 2, row 0 is followed
        // by pass 3 and row 1.
        while (mRow >= mHeight && ++mPass < 4)
            mRow = start[mPass];
        if (mPass >= 4)
            mRow = mHeight;
    }

    std::uint32_t* mPixels;
    int mWidth;
    int mHeight;
    bool mInterlaced;
    int mRow = 0;
    int mX = 0;
    int mPass = 0;
};

// Reads variable-width codes, least significant bit first, across the data sub-blocks.
class CodeReader {
public:
    explicit CodeReader(ByteReader& in)
        : mIn(in)
    {
    }

    bool Read(int width, int& code)
    {
        while (mBitCount < width) {
            if (mBlockLeft == 0) {
                std::uint8_t count;
                // A zero count closes the picture data. mEnded makes that final, so a later call
                // cannot take the bytes after the terminator for another block.
                if (mEnded || !mIn.Byte(count) || count == 0) {
                    mEnded = true;
                    return false;
                }
                mBlockLeft = count;
            }
            std::uint8_t byte;
            if (!mIn.Byte(byte)) {
                mEnded = true;
                return false;
            }
            --mBlockLeft;
            // New bytes go above the bits still waiting. Codes are at most 12 bits wide, so at
            // most 11 bits wait here and 32 bits are ample.
            mBits |= std::uint32_t(byte) << mBitCount;
            mBitCount += 8;
        }
        // With width 3, byte 0x44 gives code 4, then code 0; its top two bits wait to become the
        // low bits of the next code.
        code = int(mBits & ((1u << width) - 1));
        mBits >>= width;
        mBitCount -= width;
        return true;
    }

private:
    ByteReader& mIn;
    std::uint32_t mBits = 0;
    int mBitCount = 0;
    int mBlockLeft = 0;
    bool mEnded = false;
};

constexpr int MaxCodes = 4096;

// LZW decoding of the picture data into out. Stops at the end code, at the end of the data, at a
// code that cannot be valid, or when the picture is full.
void DecodeLzw(ByteReader& in, const Palette& palette, RowWriter& out)
{
    std::uint8_t minCodeSize;
    if (!in.Byte(minCodeSize) || minCodeSize < 1 || minCodeSize > 8)
        return;
    // The two control codes follow the literals. A minimum size of 2 gives literals 0 to 3, clear
    // 4, end 5, first free entry 6 and codes of 3 bits.
    const int clearCode = 1 << minCodeSize;
    const int endCode = clearCode + 1;
    int next = clearCode + 2;
    int width = minCodeSize + 1;
    int mask = (1 << width) - 1;

    // A string is stored as its last palette index (suffix) and the code of everything before it
    // (prefix), so each entry takes constant space.
    std::array<std::uint16_t, MaxCodes> prefix {};
    std::array<std::uint8_t, MaxCodes> suffix {};
    std::array<std::uint8_t, MaxCodes + 1> stack {};
    for (int i = 0; i < clearCode; ++i)
        suffix[i] = std::uint8_t(i);

    CodeReader codes(in);
    int previous = -1;
    std::uint8_t first = 0;
    int code;
    while (codes.Read(width, code)) {
        // A code equal to next is let through: it names the string that this very step is about to
        // add.
        if (code > next || code == endCode)
            return;
        if (code == clearCode) {
            width = minCodeSize + 1;
            mask = (1 << width) - 1;
            next = clearCode + 2;
            // Marks that no string precedes the next code, so that code adds no table entry.
            previous = -1;
            continue;
        }
        if (previous < 0) {
            // The first code after a clear must be a literal: nothing else is in the table yet.
            if (code >= clearCode)
                return;
            if (!out.Put(palette[code]))
                return;
            previous = code;
            first = std::uint8_t(code);
            continue;
        }
        // Keeps the code as read, because the walk below overwrites code and the next entry needs
        // it as its prefix.
        int in = code;
        int depth = 0;
        // The string is not in the table yet, but it must be the previous string plus that
        // string's own first index. After a clear with minimum size 2, codes 1, 6 give index 1,
        // then 1, 1.
        if (code >= next) {
            stack[depth++] = first;
            code = previous;
        }
        // Each entry's prefix is an older code, so the walk ends within the table's size.
        while (code >= clearCode) {
            stack[depth++] = suffix[code];
            code = prefix[code];
        }
        first = std::uint8_t(code);
        stack[depth++] = first;
        // The walk collected the string from its end to its start, so popping the stack writes it
        // in picture order.
        while (depth > 0) {
            if (!out.Put(palette[stack[--depth]]))
                return;
        }
        if (next >= MaxCodes)
            return;
        // The new entry is the previous string extended by the first index of the current one,
        // which is why it is added only after the walk.
        prefix[next] = std::uint16_t(previous);
        suffix[next] = first;
        ++next;
        // Codes grow by a bit when next reaches a power of two: with 3-bit codes, next 8 and mask
        // 7 give width 4 and mask 15. At 4096 the width stays 12.
        if ((next & mask) == 0 && next < MaxCodes) {
            ++width;
            mask = mask * 2 + 1;
        }
        previous = in;
    }
}

} // namespace

bool DecodeGIF(const std::uint8_t* data, std::size_t size, Fw::Image& image, std::string& error)
{
    ByteReader in(data, size);
    const std::uint8_t* signature = in.Take(6);
    // Only five bytes are compared, so the version letter after 87 or 89 may be anything.
    if (!signature || (std::memcmp(signature, "GIF87", 5) != 0 && std::memcmp(signature, "GIF89", 5) != 0)) {
        error = "not a GIF file (wrong signature)";
        return false;
    }
    int screenWidth, screenHeight;
    std::uint8_t screenFlags, background, aspect;
    if (!in.Word(screenWidth) || !in.Word(screenHeight) || !in.Byte(screenFlags) || !in.Byte(background)
        || !in.Byte(aspect)) {
        error = "file ends inside the screen descriptor";
        return false;
    }
    Palette globalPalette {};
    bool hasGlobal = (screenFlags & 0x80) != 0;
    if (hasGlobal && !ReadColorTable(in, screenFlags, globalPalette)) {
        error = "file ends inside the global colour table";
        return false;
    }

    int transparent = -1;
    for (;;) {
        std::uint8_t introducer;
        if (!in.Byte(introducer)) {
            error = "file ends before the first picture";
            return false;
        }
        if (introducer == 0x3B) {
            error = "no picture before the trailer";
            return false;
        }
        if (introducer == 0x2C)
            break;
        // Bytes that start no known block are stepped over one at a time until a picture, an
        // extension or the trailer turns up.
        if (introducer != 0x21)
            continue;
        std::uint8_t label;
        if (!in.Byte(label)) {
            error = "file ends before the first picture";
            return false;
        }
        if (label == 0xF9) {
            std::uint8_t count;
            bool firstBlock = true;
            while (in.Byte(count) && count != 0) {
                const std::uint8_t* block = in.Take(count);
                if (!block)
                    break;
                // Bit 0 of the first byte says that the fourth byte is a transparent palette
                // index. Only the first sub-block is looked at.
                if (firstBlock && count >= 4 && (block[0] & 1))
                    transparent = block[3];
                firstBlock = false;
            }
        } else {
            // Comments, application blocks (loop counts) and unknown extensions change nothing.
            in.SkipSubBlocks();
        }
    }

    int left, top, width, height;
    std::uint8_t flags;
    if (!in.Word(left) || !in.Word(top) || !in.Word(width) || !in.Word(height) || !in.Byte(flags)) {
        error = "file ends inside the image descriptor";
        return false;
    }
    // RowWriter relies on this: with width 0 its column would never equal the width and no row
    // would end.
    if (width == 0 || height == 0) {
        error = "picture has a zero width or height";
        return false;
    }
    // A local table replaces the global one entirely, since ReadColorTable clears the palette
    // first.
    Palette palette = globalPalette;
    if ((flags & 0x80) && !ReadColorTable(in, flags, palette)) {
        error = "file ends inside the local colour table";
        return false;
    }
    // Must follow the local table, which would overwrite the cleared entry. The index came from
    // one byte, so it fits the palette.
    if (transparent >= 0)
        palette[transparent] = 0;

    if (!CheckImageSize(width, height, error))
        return false;
    image.Create(width, height);
    std::uint32_t* pixels = image.LockBits(false);
    if (!pixels) {
        error = "out of memory for the picture";
        return false;
    }
    // Create leaves the pixels undefined, and decoding may stop early; whatever it does not reach
    // stays transparent black.
    std::fill_n(pixels, std::size_t(width) * std::size_t(height), 0u);
    RowWriter out(pixels, width, height, (flags & 0x40) != 0);
    DecodeLzw(in, palette, out);
    image.UnlockBits();
    // A partial picture still counts as success, so error can hold a message although the result
    // is true.
    if (!out.Full())
        error = "the picture data ends before the picture is complete";
    return true;
}

bool LoadGIF(PakFile* file, Fw::Image& image, std::string* error)
{
    return DecodeFile(file, image, error, DecodeGIF);
}

} // namespace ImageLib
