/*
 * Computes MD5 digests incrementally and writes streams as hex digits. All progress lives in the
 * caller's context: Md5Update passes full 64-byte blocks to Md5Transform and keeps the remainder
 * in the buffer, with the fill level derived from the byte count. Md5Final feeds its padding and
 * length through the same Md5Update, so the last block takes the ordinary path. A context must go
 * through Md5Init before its first use and again before it is used for another digest.
 */
#include "velk/_tesk/vfs/Md5.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <istream>
#include <ostream>

namespace {

// floor(|sin(i + 1)| * 2^32) for the 64 steps.
// clang-format off
constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};
// clang-format on

// Left-rotation amounts: four per round, repeated over the round's 16 steps.
constexpr int kShift[4][4] = { { 7, 12, 17, 22 }, { 5, 9, 14, 20 }, { 4, 11, 16, 23 }, { 6, 10, 15, 21 } };

// Assembles the word byte by byte, so the result depends neither on the host's byte order nor on
// the alignment of p.
uint32_t LoadLE(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void StoreLE(uint32_t value, uint8_t* p)
{
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

} // namespace

void Md5Init(Md5Context& context)
{
    context.count[0] = 0;
    context.count[1] = 0;
    context.state[0] = 0x67452301;
    context.state[1] = 0xefcdab89;
    context.state[2] = 0x98badcfe;
    context.state[3] = 0x10325476;
}

// Reads exactly 64 bytes from block and leaves count and buffer alone; keeping those right is up
// to Md5Update.
void Md5Transform(Md5Context& context, const uint8_t* block)
{
    uint32_t words[16];
    for (std::size_t i = 0; i < 16; ++i) {
        words[i] = LoadLE(block + 4 * i);
    }

    uint32_t a = context.state[0];
    uint32_t b = context.state[1];
    uint32_t c = context.state[2];
    uint32_t d = context.state[3];
    for (int step = 0; step < 64; ++step) {
        const int round = step / 16;
        uint32_t mix;
        int word;
        switch (round) {
        case 0:
            mix = (b & c) | (~b & d);
            word = step;
            break;
        case 1:
            mix = (d & b) | (~d & c);
            // The multipliers 5, 3 and 7 are odd, so each round still uses all 16 words once, in
            // another order: steps 16, 17 and 18 take words 1, 6 and 11.
            word = (5 * step + 1) % 16;
            break;
        case 2:
            mix = b ^ c ^ d;
            word = (3 * step + 5) % 16;
            break;
        default:
            mix = c ^ (b | ~d);
            word = (7 * step) % 16;
            break;
        }
        // Sums wrap modulo 2^32, as the algorithm requires, which is why every operand is
        // unsigned.
        const uint32_t next = b + std::rotl(a + mix + kSine[step] + words[word], kShift[round][step % 4]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    // The block's result is added to the old state, not stored over it, which chains each block to
    // those before it.
    context.state[0] += a;
    context.state[1] += b;
    context.state[2] += c;
    context.state[3] += d;
}

void Md5Update(Md5Context& context, const void* bytes, std::size_t length)
{
    // Returns before the pointer is used, so null may be passed with length 0.
    if (length == 0) {
        return;
    }
    const auto* in = static_cast<const uint8_t*>(bytes);
    std::size_t used = context.count[0] % 64;

    // Joined to 64 bits so that a carry out of the low word reaches the high one. The fill level
    // must be read before this, as it comes from the old count.
    const uint64_t count = (uint64_t(context.count[1]) << 32 | context.count[0]) + length;
    context.count[0] = static_cast<uint32_t>(count);
    context.count[1] = static_cast<uint32_t>(count >> 32);

    if (used > 0) {
        // Tops up the unfinished block first: with 60 bytes held and 10 added, 4 complete the
        // block and the other 6 end up at the start of the buffer.
        const std::size_t take = std::min(length, 64 - used);
        std::memcpy(context.buffer + used, in, take);
        in += take;
        length -= take;
        used += take;
        if (used < 64) {
            return;
        }
        Md5Transform(context, context.buffer);
    }
    // Full blocks are mixed straight from the input, without a copy through the buffer.
    for (; length >= 64; in += 64, length -= 64) {
        Md5Transform(context, in);
    }
    std::memcpy(context.buffer, in, length);
}

void Md5Final(Md5Context& context, uint8_t (&out)[16])
{
    // Must be taken before padding, because Md5Update counts the padding bytes too.
    const uint64_t bits = (uint64_t(context.count[1]) << 32 | context.count[0]) << 3;
    uint8_t lengthBytes[8];
    StoreLE(static_cast<uint32_t>(bits), lengthBytes);
    StoreLE(static_cast<uint32_t>(bits >> 32), lengthBytes + 4);

    // One 0x80 byte and zeros up to 56 bytes into a block, leaving room for the length.
    static constexpr uint8_t kPadding[64] = { 0x80 };
    const std::size_t used = context.count[0] % 64;
    // With 3 bytes held, 53 of padding reach 56 and the length ends the block at 64. With 60 held
    // there is no room, so 60 more reach 120 and the length ends a second block. The largest case,
    // 56 held, needs all 64 padding bytes.
    Md5Update(context, kPadding, used < 56 ? 56 - used : 120 - used);
    Md5Update(context, lengthBytes, sizeof lengthBytes);

    for (std::size_t i = 0; i < 4; ++i) {
        StoreLE(context.state[i], out + 4 * i);
    }
}

void WriteStreamAsHex(std::istream& in, std::ostream& out)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    // The end is tested on the wider value before narrowing, so a 0xff byte is not taken for the
    // end of the stream.
    for (auto c = in.get(); c != std::istream::traits_type::eof(); c = in.get()) {
        const auto byte = static_cast<uint8_t>(c);
        out.put(kDigits[byte & 0x0f]);
        out.put(kDigits[byte >> 4]);
    }
}
