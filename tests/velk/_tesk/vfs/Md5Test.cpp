/*
 * Compares MD5 digests with known values, however the input is cut up, and checks the writer that
 * turns a stream into hex text. A digest takes one Md5Init, any number of Md5Update calls and one
 * Md5Final; DigestOf runs that sequence. The two hex forms differ: UsualHex puts the high nibble
 * first, WriteStreamAsHex the low one, so the same digest reads differently in each.
 */
#include "velk/_tesk/vfs/Md5.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>

namespace {

// The digest in the usual notation (high nibble first), to compare with published values.
std::string UsualHex(const uint8_t (&digest)[16])
{
    std::string text;
    for (uint8_t byte : digest) {
        // Two digits and the terminating zero that snprintf adds.
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", byte);
        text += pair;
    }
    return text;
}

// Feeds the input in pieces of at most `chunk` bytes (all of it at once when chunk is 0).
std::string DigestOf(const std::string& input, std::size_t chunk)
{
    Md5Context context;
    Md5Init(context);
    if (chunk == 0) {
        Md5Update(context, input.data(), input.size());
    } else {
        // The last piece may be shorter: 5 bytes in pieces of 3 go in as 3 and 2. For empty input
        // the loop does not run, and Md5Final directly follows Md5Init.
        for (std::size_t at = 0; at < input.size(); at += chunk) {
            Md5Update(context, input.data() + at, std::min(chunk, input.size() - at));
        }
    }
    uint8_t digest[16];
    Md5Final(context, digest);
    return UsualHex(digest);
}

std::string HexOf(const std::string& bytes)
{
    std::istringstream in(bytes);
    std::ostringstream out;
    WriteStreamAsHex(in, out);
    return out.str();
}

struct Vector {
    std::string input;
    const char* digest;
};

const Vector kVectors[] = {
    { "", "d41d8cd98f00b204e9800998ecf8427e" },
    { "a", "0cc175b9c0f1b6a831c399e269772661" },
    { "abc", "900150983cd24fb0d6963f7d28e17f72" },
    { "message digest", "f96b697d7cb7938d525a2f31aaf161d0" },
    { "abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b" },
    { "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f" },
    { "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
        "57edf4a22be3c955ac49da2e2107b67a" },
    // Many blocks, so whole-block updates and buffered remainders meet at every offset.
    { std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21" },
};

TEST(Md5Test, KnownDigestsInOneUpdateAndInPieces)
{
    for (const Vector& vector : kVectors) {
        // Blocks are 64 bytes long. Pieces of 1 and 3 fill a block gradually, 3 without ever
        // ending on its first boundary, while 63, 64 and 65 fall just short of a block, match it
        // and overshoot it.
        for (std::size_t chunk : { 0u, 1u, 3u, 63u, 64u, 65u }) {
            EXPECT_EQ(DigestOf(vector.input, chunk), vector.digest)
                << "input of " << vector.input.size() << " bytes in pieces of " << chunk;
        }
    }
}

TEST(Md5Test, LengthsAroundThePaddingBoundaries)
{
    // The length field needs 8 bytes after the 0x80 byte: from 56 bytes into a block on, the
    // padding spills into one more block.
    const struct {
        // 55 + 1 + 8 = 64 just fills a block, whereas 56 needs a second one. 119 and 120 repeat
        // that step one block later.
        std::size_t length;
        const char* digest;
    } cases[] = {
        { 55u, "d872aa0473a24da995ce4ac518ade767" },
        { 56u, "e23567645846677c205de80f9779081b" },
        { 57u, "1fe5e4a27e12484d7203d0b60c21c51f" },
        { 63u, "4775b66278a8fc132ff80923378216cd" },
        { 64u, "71e123b70c7aa64826fcfe472694cd1c" },
        { 119u, "87f72c7241c5fe218bb4df8c0aba3232" },
        { 120u, "bf240b8b7407fba3805adeec63a03b77" },
        { 128u, "3e93b378458b77da96b2357c3bda8cc2" },
    };
    for (const auto& c : cases) {
        std::string input(c.length, '\0');
        for (std::size_t i = 0; i < c.length; ++i) {
            // The step 37 is odd, so the byte values repeat only after 256 bytes. Within these
            // lengths they all differ, and a swapped or lost byte changes the digest. The cast
            // keeps the low 8 bits: for i = 7, 270 becomes 14.
            input[i] = static_cast<char>(i * 37 + 11);
        }
        EXPECT_EQ(DigestOf(input, 0), c.digest) << c.length;
        EXPECT_EQ(DigestOf(input, 1), c.digest) << c.length;
    }
}

TEST(Md5Test, EmptyUpdateChangesNothing)
{
    Md5Context context;
    Md5Init(context);
    Md5Update(context, "ab", 2);
    // A null pointer is allowed with length 0, and the two bytes already taken in must survive it.
    // The result is the digest of "abc".
    Md5Update(context, nullptr, 0);
    Md5Update(context, "c", 1);
    uint8_t digest[16];
    Md5Final(context, digest);
    EXPECT_EQ(UsualHex(digest), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(WriteStreamAsHexTest, LowNibbleFirst)
{
    const struct {
        // The last case passes its length explicitly, because it starts with a zero byte, where a
        // plain literal would end.
        std::string bytes;
        const char* text;
    } cases[] = {
        { "", "" },
        { "\x01\xab", "10ba" },
        { "\x1f", "f1" },
        { std::string("\x00\xff\x10", 3), "00ff01" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HexOf(c.bytes), c.text);
    }
}

TEST(WriteStreamAsHexTest, DigestBecomesThirtyTwoCharacters)
{
    Md5Context context;
    Md5Init(context);
    Md5Update(context, "abc", 3);
    uint8_t digest[16];
    Md5Final(context, digest);
    // The explicit size keeps zero bytes inside the digest. Its first bytes, 90 01 50 98, come out
    // as 09 10 05 89.
    EXPECT_EQ(HexOf(std::string(reinterpret_cast<const char*>(digest), sizeof digest)),
        "09100589c32df40b6d69f3d7821ef727");
}

} // namespace
