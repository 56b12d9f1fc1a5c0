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
    int largest = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        largest = std::max(largest, d < 0 ? -d : d);
    }
    return largest;
}

// Fails when more than maxDiffering pixels of picture differ from expected; label names the
// expected picture in the failure, and this run's picture is written as <stem>.actual.png.
void CompareNear(Fw::MemoryImage& picture, Fw::MemoryImage& expected, const std::string& label,
    const std::string& stem, int channelTolerance, int maxDiffering)
{
    ASSERT_EQ(expected.GetWidth(), picture.GetWidth()) << label;
    ASSERT_EQ(expected.GetHeight(), picture.GetHeight()) << label;

    const int width = picture.GetWidth();
    const int count = width * picture.GetHeight();
    const std::uint32_t* actual = picture.LockBits(true);
    const std::uint32_t* wanted = expected.LockBits(true);
    int differences = 0;
    std::ostringstream first;
    for (int i = 0; i < count; ++i) {
        if (ChannelDistance(actual[i], wanted[i]) > channelTolerance && differences++ == 0) {
            first << std::hex << "first at " << std::dec << i % width << ", " << i / width << ": " << std::hex
                  << actual[i] << " instead of " << wanted[i];
        }
    }
    picture.UnlockBits();
    expected.UnlockBits();
    if (differences > maxDiffering) {
        const std::string written = QUORVIN_BINARY_DIR "/" + stem + ".actual.png";
        ImageLib::WritePNG(written, picture);
        ADD_FAILURE() << differences << " pixels differ from " << label << " (" << first.str()
                      << "); this run's picture: " << written;
    }
}

} // namespace

void ExpectMatchesGolden(Fw::MemoryImage& picture, const std::string& fixture)
{
    ExpectNearGolden(picture, fixture, 0, 0);
}

void ExpectNearGolden(
    Fw::MemoryImage& picture, const std::string& fixture, int channelTolerance, int maxDiffering)
{
    const std::filesystem::path expected
        = std::filesystem::path(QUORVIN_SOURCE_DIR "/tests/fixtures") / fixture;
    if (std::getenv("QUORVIN_WRITE_GOLDEN")) {
        std::filesystem::create_directories(expected.parent_path());
        ASSERT_TRUE(ImageLib::WritePNG(expected.string(), picture)) << expected;
        return;
    }
    std::ifstream file(expected, std::ios::binary);
    ASSERT_TRUE(file) << "missing " << expected;
    const std::vector<std::uint8_t> bytes(
        (std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    boost::intrusive_ptr<Fw::MemoryImage> golden(new Fw::MemoryImage);
    std::string error;
    ASSERT_TRUE(ImageLib::DecodePNG(bytes.data(), bytes.size(), *golden, error)) << expected << ": " << error;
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
    const int w = picture.GetWidth() / 2;
    const int h = picture.GetHeight() / 2;
    std::vector<std::uint32_t> half(static_cast<std::size_t>(w) * h);
    const std::uint32_t* bits = picture.LockBits(true);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::uint32_t* p = bits + (2 * y) * picture.GetWidth() + 2 * x;
            const std::uint32_t block[4] = { p[0], p[1], p[picture.GetWidth()], p[picture.GetWidth() + 1] };
            std::uint32_t mean = 0;
            for (int shift = 0; shift < 32; shift += 8) {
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
