/*
 * Compares pictures pixel by pixel within a tolerance and reports the differences as test
 * failures. The public checks all end in CompareNear: the golden ones first decode the expected
 * PNG, or write it and stop when the environment asks for that, while ExpectNearPicture passes
 * both pictures straight on. The fatal assertions leave only the function they stand in, so a
 * caller's test carries on after them. HalfSize shrinks a picture beforehand.
 */
#include "support/GoldenImage.h"

#include "velk/framework/image/ImageLibDecoders.h"

#include <gtest/gtest.h>

#include <boost/intrusive_ptr.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace TestSupport {

namespace {

// How far apart the two pixels are: the largest difference of a channel.
int ChannelDistance(std::uint32_t a, std::uint32_t b)
{
    // The channels are compared byte by byte, so their order in the pixel does not matter.
    // 0xFF102030 against 0xFF0E2830 differs by 2 and by 8 in the middle bytes, which gives 8.
    int largest = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        largest = std::max(largest, d < 0 ? -d : d);
    }
    return largest;
}

// Fails when more than maxDiffering pixels of picture differ from expected; label names the
// expected picture in the failure. The failure names the box round every differing pixel, their
// share of the picture and the largest channel difference, and leaves this run's picture and the
// expected one side by side as build/artefacts/golden/<stem>.actual.png and <stem>.expected.png.
void CompareNear(Fw::MemoryImage& picture, Fw::MemoryImage& expected, const std::string& label,
    const std::string& stem, int channelTolerance, int maxDiffering)
{
    // The sizes must agree before the loop, because one index walks both pixel buffers.
    ASSERT_EQ(expected.GetWidth(), picture.GetWidth()) << label;
    ASSERT_EQ(expected.GetHeight(), picture.GetHeight()) << label;

    const int width = picture.GetWidth();
    const int count = width * picture.GetHeight();
    const std::uint32_t* actual = picture.LockBits(true);
    const std::uint32_t* wanted = expected.LockBits(true);
    int differences = 0;
    int largest = 0;
    // The box starts inside out, so the first differing pixel sets all four sides. While nothing
    // differs it stays that way, but then it is not reported unless the test fails.
    int left = width, top = picture.GetHeight(), right = -1, bottom = -1;
    std::ostringstream first;
    for (int i = 0; i < count; ++i) {
        const int distance = ChannelDistance(actual[i], wanted[i]);
        if (distance <= channelTolerance)
            continue;
        // Rows follow each other without gaps: at width 4, index 9 is x 1, y 2.
        const int x = i % width;
        const int y = i / width;
        if (differences++ == 0)
            first << "first at " << x << ", " << y << ": " << std::hex << actual[i] << " instead of "
                  << wanted[i];
        largest = std::max(largest, distance);
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    // Both pictures are unlocked before the early return and before WritePNG gets them.
    picture.UnlockBits();
    expected.UnlockBits();
    if (differences <= maxDiffering)
        return;
    const std::filesystem::path folder = QUORVIN_BINARY_DIR "/artefacts/golden";
    // Taking the error code keeps a folder that cannot be made from throwing, so the failure below
    // is still reported.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::string written = (folder / (stem + ".actual.png")).string();
    ImageLib::WritePNG(written, picture);
    ImageLib::WritePNG((folder / (stem + ".expected.png")).string(), expected);
    // The share is worked out in floating point: 3 of 1200 pixels give 0.25%.
    ADD_FAILURE() << differences << " pixels (" << 100.0 * differences / count
                  << "% of the picture) differ from " << label << " by up to " << largest
                  << " levels in a channel, within the box from " << left << ", " << top << " to " << right
                  << ", " << bottom << " (" << first.str()
                  << "); this run's picture and the expected one: " << written << " and "
                  << (folder / (stem + ".expected.png")).string();
}

} // namespace

void ExpectMatchesGolden(Fw::MemoryImage& picture, const std::string& fixture)
{
    // Zero for both limits means that a single channel one level off is a failure.
    ExpectNearGolden(picture, fixture, 0, 0);
}

void ExpectNearGolden(
    Fw::MemoryImage& picture, const std::string& fixture, int channelTolerance, int maxDiffering)
{
    const std::filesystem::path expected
        = std::filesystem::path(QUORVIN_SOURCE_DIR "/tests/fixtures") / fixture;
    // Only the presence of the variable counts, so any value, even "0", overwrites the expected
    // picture and compares nothing.
    if (std::getenv("QUORVIN_WRITE_GOLDEN")) {
        std::filesystem::create_directories(expected.parent_path());
        ASSERT_TRUE(ImageLib::WritePNG(expected.string(), picture)) << expected;
        return;
    }
    std::ifstream file(expected, std::ios::binary);
    ASSERT_TRUE(file) << "missing " << expected;
    // The extra parentheses round the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<std::uint8_t> bytes(
        (std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    boost::intrusive_ptr<Fw::MemoryImage> golden(new Fw::MemoryImage);
    std::string error;
    ASSERT_TRUE(ImageLib::DecodePNG(bytes.data(), bytes.size(), *golden, error)) << expected << ": " << error;
    // The artefacts are named by the stem alone, so fixtures with the same file name in different
    // folders write to the same two files.
    CompareNear(
        picture, *golden, expected.string(), expected.stem().string(), channelTolerance, maxDiffering);
}

void ExpectNearPicture(Fw::MemoryImage& picture, Fw::MemoryImage& expected, const std::string& name,
    int channelTolerance, int maxDiffering)
{
    CompareNear(picture, expected, name, name, channelTolerance, maxDiffering);
}

boost::intrusive_ptr<Fw::MemoryImage> HalfSize(Fw::MemoryImage& picture)
{
    // Integer division drops the last column or row of an odd size: a width of 5 gives 2, and
    // column 4 is not read.
    const int w = picture.GetWidth() / 2;
    const int h = picture.GetHeight() / 2;
    std::vector<std::uint32_t> half(static_cast<std::size_t>(w) * h);
    const std::uint32_t* bits = picture.LockBits(true);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::uint32_t* p = bits + (2 * y) * picture.GetWidth() + 2 * x;
            // The pixel, its right neighbour and the two below them; the halved bounds keep all
            // four inside the picture.
            const std::uint32_t block[4] = { p[0], p[1], p[picture.GetWidth()], p[picture.GetWidth() + 1] };
            std::uint32_t mean = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                // Starting at 2 rounds the division by 4 to the nearest: 0, 0, 1, 1 sum to 4 and
                // give 1, while 0, 0, 0, 1 sum to 3 and give 0. The largest sum, 4 * 255 + 2 =
                // 1022, gives 255, so no channel spills into the next.
                std::uint32_t sum = 2;
                for (std::uint32_t pixel : block)
                    sum += (pixel >> shift) & 0xFF;
                mean |= (sum / 4) << shift;
            }
            half[static_cast<std::size_t>(y) * w + x] = mean;
        }
    }
    picture.UnlockBits();
    boost::intrusive_ptr<Fw::MemoryImage> result(new Fw::MemoryImage);
    result->SetBits(half.data(), w, h, true);
    return result;
}

} // namespace TestSupport
