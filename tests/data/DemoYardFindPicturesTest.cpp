// The yard's finds as the player meets them: each is a picture of its own with a clear frame,
// placed by the level file, solid at the point where it is shown and not hidden there by the
// layer in front of it, so that a click where the player sees it finds it.
#include "support/ScopedLog.h"
#include "velk/framework/image/ImageLibDecoders.h"
#include "velk/framework/image/MemoryImage.h"

#include <gtest/gtest.h>

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <regex>
#include <string>
#include <vector>

namespace {

const std::string kYard = QUORVIN_BINARY_DIR "/data/demo-staged/locations/lighthouse/yard/";

struct Placed {
    std::string name;
    std::string path;
    int x = 0;
    int y = 0;
    int z = 0;
};

// The hidden objects of the yard with the picture inside each GameObject element.
std::vector<Placed> Finds()
{
    const std::string text = TestSupport::ReadFile(kYard + "gameobjects.xml");
    const std::regex spy(
        R"re(<GameObject name="([^"]+)" type="SpyObj"[^>]*>\s*<Anima path="([^"]+)" pos="(\d+),(\d+),(-?\d+)")re");
    std::vector<Placed> finds;
    for (std::sregex_iterator it(text.begin(), text.end(), spy), end; it != end; ++it)
        finds.push_back(
            { (*it)[1], (*it)[2], std::stoi((*it)[3]), std::stoi((*it)[4]), std::stoi((*it)[5]) });
    return finds;
}

// A free picture of the level (an Anima element outside the game objects).
Placed Layer(const std::string& name)
{
    const std::string text = TestSupport::ReadFile(kYard + "gameobjects.xml");
    std::smatch found;
    const std::regex anima("<Anima name=\"" + name + R"re(" path="([^"]+)" pos="(\d+),(\d+),(-?\d+)")re");
    if (!std::regex_search(text, found, anima))
        return {};
    return { name, found[1], std::stoi(found[2]), std::stoi(found[3]), std::stoi(found[4]) };
}

boost::intrusive_ptr<Fw::MemoryImage> Picture(const std::string& path)
{
    const std::string bytes = TestSupport::ReadFile(kYard + path);
    boost::intrusive_ptr<Fw::MemoryImage> image(new Fw::MemoryImage);
    std::string error;
    if (bytes.empty()
        || !ImageLib::DecodePNG(
            reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), *image, error))
        return nullptr;
    return image;
}

int AlphaAt(Fw::MemoryImage& image, int x, int y)
{
    const std::uint32_t* pixels = image.LockBits(true);
    const int alpha = int(pixels[y * image.GetWidth() + x] >> 24);
    image.UnlockBits();
    return alpha;
}

TEST(DemoYardFindPicturesTest, EachFindIsASpriteSolidWhereItIsShownAndUncoveredThere)
{
    const std::vector<Placed> finds = Finds();
    ASSERT_EQ(finds.size(), 10u) << "every find of the yard has a picture of its own";
    const Placed scenery = Layer("scenery");
    const Placed front = Layer("front");
    ASSERT_FALSE(front.path.empty());
    const boost::intrusive_ptr<Fw::MemoryImage> frontPicture = Picture(front.path);
    ASSERT_TRUE(frontPicture);
    ASSERT_EQ(frontPicture->GetWidth(), 1024);
    for (const Placed& find : finds) {
        SCOPED_TRACE(find.name);
        // Drawn between the backdrop and the layer in front of it (a smaller z lies in front).
        EXPECT_LT(find.z, scenery.z);
        EXPECT_GT(find.z, front.z);
        const boost::intrusive_ptr<Fw::MemoryImage> picture = Picture(find.path);
        ASSERT_TRUE(picture) << find.path;
        const int w = picture->GetWidth();
        const int h = picture->GetHeight();
        for (const auto& [x, y] : { std::pair { 0, 0 }, { w - 1, 0 }, { 0, h - 1 }, { w - 1, h - 1 } })
            EXPECT_EQ(AlphaAt(*picture, x, y), 0) << "a clear frame round the thing, at " << x << ", " << y;
        EXPECT_GE(AlphaAt(*picture, w / 2, h / 2), 160) << "the thing is solid at its centre";
        EXPECT_LT(AlphaAt(*frontPicture, find.x, find.y), 64) << "its centre is hidden by the layer in front";
        // Its hover glow: of its size (a glow of another size is not shown), nearly clear over its
        // middle.
        const boost::intrusive_ptr<Fw::MemoryImage> glow = Picture(find.name + "_g.png");
        ASSERT_TRUE(glow);
        EXPECT_EQ(glow->GetWidth(), w);
        EXPECT_EQ(glow->GetHeight(), h);
        EXPECT_LT(AlphaAt(*glow, glow->GetWidth() / 2, glow->GetHeight() / 2), 128);
    }
}

} // namespace
