// The finds of the demo's two searches (the yard and the keeper's shelves) as the player meets
// them: each is a picture of its own with a clear frame, placed by the level file, solid at the
// point where it is shown and not hidden there by the layer in front of it, so that a click where
// the player sees it finds it. Each is hidden as a search hides its finds: small, partly covered
// by the layer in front, in the colours of the scene round it, with no hover glow; and yet taken,
// it leaves its place plainly changed. The shelves, the later search, are the harder one: their
// finds are smaller and lie in less light.
#include "support/ScopedLog.h"
#include "velk/framework/image/ImageLibDecoders.h"
#include "velk/framework/image/MemoryImage.h"

#include <gtest/gtest.h>

#include <boost/intrusive_ptr.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

namespace {

const std::string kLighthouse = QUORVIN_BINARY_DIR "/data/demo-staged/locations/lighthouse/";

struct Placed {
    std::string name;
    std::string path;
    int x = 0;
    int y = 0;
    int z = 0;
    bool named = false; // the find has a tooltip
};

// The hidden objects of a level with the picture inside each GameObject element.
std::vector<Placed> Finds(const std::string& level)
{
    const std::string text = TestSupport::ReadFile(kLighthouse + level + "/gameobjects.xml");
    const std::regex spy(
        R"re(<GameObject name="([^"]+)" type="SpyObj"([^>]*)>\s*<Anima path="([^"]+)" pos="(\d+),(\d+),(-?\d+)")re");
    std::vector<Placed> finds;
    for (std::sregex_iterator it(text.begin(), text.end(), spy), end; it != end; ++it)
        finds.push_back({ (*it)[1], (*it)[3], std::stoi((*it)[4]), std::stoi((*it)[5]), std::stoi((*it)[6]),
            (*it)[2].str().find("tooltip") != std::string::npos });
    return finds;
}

// A free picture of the level (an Anima element outside the game objects).
Placed Layer(const std::string& level, const std::string& name)
{
    const std::string text = TestSupport::ReadFile(kLighthouse + level + "/gameobjects.xml");
    std::smatch found;
    const std::regex anima("<Anima name=\"" + name + R"re(" path="([^"]+)" pos="(\d+),(\d+),(-?\d+)")re");
    if (!std::regex_search(text, found, anima))
        return {};
    return { name, found[1], std::stoi(found[2]), std::stoi(found[3]), std::stoi(found[4]), false };
}

boost::intrusive_ptr<Fw::MemoryImage> Picture(const std::string& level, const std::string& path)
{
    const std::string bytes = TestSupport::ReadFile(kLighthouse + level + "/" + path);
    boost::intrusive_ptr<Fw::MemoryImage> image(new Fw::MemoryImage);
    std::string error;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const bool jpeg = path.size() > 4 && path.compare(path.size() - 4, 4, ".jpg") == 0;
    if (bytes.empty()
        || !(jpeg ? ImageLib::DecodeJPEG(data, bytes.size(), *image, error)
                  : ImageLib::DecodePNG(data, bytes.size(), *image, error)))
        return nullptr;
    return image;
}

std::uint32_t PixelAt(Fw::MemoryImage& image, int x, int y)
{
    const std::uint32_t pixel = image.LockBits(true)[y * image.GetWidth() + x];
    image.UnlockBits();
    return pixel;
}

int AlphaAt(Fw::MemoryImage& image, int x, int y)
{
    return int(PixelAt(image, x, y) >> 24);
}

using Rgb = std::array<double, 3>;

Rgb Channels(std::uint32_t pixel)
{
    return { double(pixel >> 16 & 0xFF), double(pixel >> 8 & 0xFF), double(pixel & 0xFF) };
}

// The colour of `over` with its alpha laid on `under`.
Rgb Over(std::uint32_t over, const Rgb& under)
{
    const double alpha = (over >> 24) / 255.0;
    const Rgb top = Channels(over);
    return { top[0] * alpha + under[0] * (1 - alpha), top[1] * alpha + under[1] * (1 - alpha),
        top[2] * alpha + under[2] * (1 - alpha) };
}

// The scene as the player sees it at (x, y) on the screen: the backdrop, the find when it is still
// there, and the layer in front.
Rgb Seen(Fw::MemoryImage& backdrop, Fw::MemoryImage* find, const Placed& placed, Fw::MemoryImage& front,
    int x, int y)
{
    Rgb colour = Channels(PixelAt(backdrop, x, y));
    if (find != nullptr) {
        const int fx = x - placed.x + find->GetWidth() / 2;
        const int fy = y - placed.y + find->GetHeight() / 2;
        if (fx >= 0 && fy >= 0 && fx < find->GetWidth() && fy < find->GetHeight())
            colour = Over(PixelAt(*find, fx, fy), colour);
    }
    return Over(PixelAt(front, x, y), colour);
}

// A search as the level file gives it, with how large its largest find may be (in solid pixels).
struct Search {
    const char* level;
    std::size_t finds;
    int largest;
};

class DemoFindPicturesTest : public ::testing::TestWithParam<Search> { };

INSTANTIATE_TEST_SUITE_P(Searches, DemoFindPicturesTest,
    ::testing::Values(Search { "yard", 10, 1600 }, Search { "shelves", 12, 900 }),
    [](const ::testing::TestParamInfo<Search>& info) { return std::string(info.param.level); });

TEST_P(DemoFindPicturesTest, EachFindIsASpriteSolidWhereItIsShownAndUncoveredThere)
{
    const std::string level = GetParam().level;
    const std::vector<Placed> finds = Finds(level);
    ASSERT_EQ(finds.size(), GetParam().finds) << "every find of the search has a picture of its own";
    const Placed scenery = Layer(level, "scenery");
    const Placed front = Layer(level, "front");
    ASSERT_FALSE(front.path.empty());
    const boost::intrusive_ptr<Fw::MemoryImage> frontPicture = Picture(level, front.path);
    ASSERT_TRUE(frontPicture);
    ASSERT_EQ(frontPicture->GetWidth(), 1024);
    for (const Placed& find : finds) {
        SCOPED_TRACE(find.name);
        // Drawn between the backdrop and the layer in front of it (a smaller z lies in front).
        EXPECT_LT(find.z, scenery.z);
        EXPECT_GT(find.z, front.z);
        const boost::intrusive_ptr<Fw::MemoryImage> picture = Picture(level, find.path);
        ASSERT_TRUE(picture) << find.path;
        const int w = picture->GetWidth();
        const int h = picture->GetHeight();
        for (const auto& [x, y] : { std::pair { 0, 0 }, { w - 1, 0 }, { 0, h - 1 }, { w - 1, h - 1 } })
            EXPECT_EQ(AlphaAt(*picture, x, y), 0) << "a clear frame round the thing, at " << x << ", " << y;
        EXPECT_GE(AlphaAt(*picture, w / 2, h / 2), 160) << "the thing is solid at its centre";
        EXPECT_LT(AlphaAt(*frontPicture, find.x, find.y), 64) << "its centre is hidden by the layer in front";
        EXPECT_FALSE(Picture(level, find.name + "_g.png"))
            << "a find has a hover glow that shows it to the pointer";
        EXPECT_FALSE(find.named) << "a find has a tooltip that names it to the pointer";
    }
}

TEST_P(DemoFindPicturesTest, EachFindIsSmallPartlyCoveredAndInTheColoursOfTheSceneYetPlainOnceTaken)
{
    const std::string level = GetParam().level;
    const boost::intrusive_ptr<Fw::MemoryImage> backdrop = Picture(level, Layer(level, "scenery").path);
    const boost::intrusive_ptr<Fw::MemoryImage> front = Picture(level, Layer(level, "front").path);
    ASSERT_TRUE(backdrop);
    ASSERT_TRUE(front);
    ASSERT_EQ(backdrop->GetWidth(), 1024);
    for (const Placed& find : Finds(level)) {
        SCOPED_TRACE(find.name);
        const boost::intrusive_ptr<Fw::MemoryImage> picture = Picture(level, find.path);
        ASSERT_TRUE(picture) << find.path;
        const int left = find.x - picture->GetWidth() / 2;
        const int top = find.y - picture->GetHeight() / 2;
        // The thing's solid pixels: how many, how many of them the layer in front covers, and
        // their colour as seen against the colour of the scene round them in the picture's frame.
        int solid = 0;
        int covered = 0;
        int around = 0;
        Rgb thing {};
        Rgb ground {};
        for (int y = 0; y < picture->GetHeight(); ++y)
            for (int x = 0; x < picture->GetWidth(); ++x) {
                const int alpha = AlphaAt(*picture, x, y);
                const Rgb seen = Seen(*backdrop, picture.get(), find, *front, left + x, top + y);
                Rgb& sum = alpha >= 128 ? thing : ground;
                if (alpha >= 128) {
                    ++solid;
                    covered += AlphaAt(*front, left + x, top + y) >= 128 ? 1 : 0;
                } else if (alpha == 0) {
                    ++around;
                } else {
                    continue;
                }
                for (int c = 0; c < 3; ++c)
                    sum[c] += seen[c];
            }
        ASSERT_GT(solid, 0);
        ASSERT_GT(around, 0);
        EXPECT_LE(solid, GetParam().largest) << "a find drawn large";
        EXPECT_GE(double(covered) / solid, 0.06) << "nothing in front of the find";
        double difference = 0;
        for (int c = 0; c < 3; ++c)
            difference = std::max(difference, std::abs(thing[c] / solid - ground[c] / around));
        EXPECT_LT(difference, 64) << "the find stands out from the scene in colours of its own";
        // Taken, it leaves the middle of its place changed, where the player clicked it: most of
        // the pixels round its centre change by more than a trace.
        int changed = 0;
        for (int y = find.y - 6; y < find.y + 6; ++y)
            for (int x = find.x - 6; x < find.x + 6; ++x) {
                const Rgb with = Seen(*backdrop, picture.get(), find, *front, x, y);
                const Rgb without = Seen(*backdrop, nullptr, find, *front, x, y);
                bool differs = false;
                for (int c = 0; c < 3; ++c)
                    differs = differs || std::abs(with[c] - without[c]) > 24;
                changed += differs ? 1 : 0;
            }
        EXPECT_GT(changed, 144 * 4 / 10) << "taking the find hardly changes its place";
    }
}

// What the player sees of a search's finds: their mean size in solid pixels, and the mean
// brightness (0 to 255) of those pixels as seen in the scene.
struct Looks {
    double solid = 0;
    double brightness = 0;
};

Looks LookAt(const std::string& level)
{
    Looks looks;
    const boost::intrusive_ptr<Fw::MemoryImage> backdrop = Picture(level, Layer(level, "scenery").path);
    const boost::intrusive_ptr<Fw::MemoryImage> front = Picture(level, Layer(level, "front").path);
    const std::vector<Placed> finds = Finds(level);
    if (!backdrop || !front || finds.empty())
        return looks;
    int solid = 0;
    for (const Placed& find : finds) {
        const boost::intrusive_ptr<Fw::MemoryImage> picture = Picture(level, find.path);
        if (!picture)
            continue;
        for (int y = 0; y < picture->GetHeight(); ++y)
            for (int x = 0; x < picture->GetWidth(); ++x) {
                if (AlphaAt(*picture, x, y) < 128)
                    continue;
                const Rgb seen = Seen(*backdrop, picture.get(), find, *front,
                    find.x - picture->GetWidth() / 2 + x, find.y - picture->GetHeight() / 2 + y);
                looks.brightness += (seen[0] + seen[1] + seen[2]) / 3;
                ++solid;
            }
    }
    looks.solid = double(solid) / double(finds.size());
    looks.brightness = solid > 0 ? looks.brightness / solid : 0;
    return looks;
}

TEST(DemoFindPicturesHarderTest, TheShelvesHideSmallerThingsInLessLightThanTheYard)
{
    const Looks yard = LookAt("yard");
    const Looks shelves = LookAt("shelves");
    ASSERT_GT(yard.solid, 0);
    ASSERT_GT(shelves.solid, 0);
    EXPECT_LT(shelves.solid, yard.solid * 0.8) << "the shelves' finds are no smaller than the yard's";
    EXPECT_LT(shelves.brightness, yard.brightness * 0.8) << "the shelves' finds lie in no less light";
}

} // namespace
