/*
 * Checks how images are turned into Direct3D textures, from plain arithmetic up to whole frames.
 * The parameterised suites feed sizes and flags to the size and layout functions and need no
 * device, and the slot table is likewise exercised by itself. The fixture tests draw through a
 * renderer on a recording device and then read what that device noted: textures made, textures
 * still alive, draws and surface pixels. Uploading happens as part of drawing, so a texture can be
 * inspected once its image has been drawn.
 */
#include "velk/framework/display/D3DTexture.h"

#include "support/CaseName.h"
#include "support/DeviceFixtures.h"
#include "velk/framework/display/D3DInterface.h"

#include <gtest/gtest.h>

#include <set>

using Fw::TextureSize;
using TestSupport::MakeImage;
using TestSupport::RecordingDisplay;

namespace {

// Leaves the minimum sizes at their defaults; a test that needs a larger minimum sets it on the
// returned copy.
Fw::TextureCapability Limits(int max, int aspect)
{
    Fw::TextureCapability limits;
    limits.maxWidth = limits.maxHeight = max;
    limits.maxAspectRatio = aspect;
    return limits;
}

struct SizeCase {
    int width;
    int height;
    std::uint32_t flags;
    TextureSize expected;
};

class ComputeTextureSizeTest : public testing::TestWithParam<SizeCase> { };

TEST_P(ComputeTextureSizeTest, PowersOfTwoWithinTheLimits)
{
    const SizeCase& c = GetParam();
    EXPECT_EQ(Fw::ComputeTextureSize(c.width, c.height, c.flags, Limits(1024, 8)), c.expected);
}

// Sides round up to a power of two and stop at 1024, so 1500 x 700 gives 1024 x 1024. The short
// side is raised until the ratio is at most 8: 4096 x 3 becomes 1024 wide, and 1024 / 8 makes it
// 128 high. The animated image goes down instead, from 100 to 64, and the render target keeps its
// exact size. Zero sides end up as 1.
INSTANTIATE_TEST_SUITE_P(Limits1024Aspect8, ComputeTextureSizeTest,
    testing::Values(SizeCase { 300, 200, 0, { 512, 256 } }, SizeCase { 1500, 700, 0, { 1024, 1024 } },
        SizeCase { 1024, 16, 0, { 1024, 128 } }, // aspect 8
        SizeCase { 16, 1024, 0, { 128, 1024 } }, SizeCase { 100, 100, Fw::Image::FlagAnimated, { 64, 64 } },
        SizeCase { 1024, 768, Fw::Image::FlagRenderTarget, { 1024, 768 } }, SizeCase { 1, 1, 0, { 1, 1 } },
        SizeCase { 0, 0, 0, { 1, 1 } }, SizeCase { 4096, 3, 0, { 1024, 128 } }),
    [](const testing::TestParamInfo<SizeCase>& info) {
        return TestSupport::CaseName(info.param.width, "x", info.param.height, " flags ", info.param.flags);
    });

TEST(ComputeTextureSizeTest, MinimumAndDefaultLimits)
{
    Fw::TextureCapability limits = Limits(1024, 8);
    limits.minWidth = limits.minHeight = 16;
    // Rounding alone would give 4 x 8; the minimum lifts both sides to 16.
    EXPECT_EQ(Fw::ComputeTextureSize(3, 5, 0, limits), (TextureSize { 16, 16 }));
    // Before a device reports limits: 64 × 64 at most, square.
    EXPECT_EQ(Fw::ComputeTextureSize(300, 20, 0, Fw::TextureCapability()), (TextureSize { 64, 64 }));
}

struct LayoutCase {
    int width;
    int height;
    std::uint32_t flags;
    int columns;
    int rows;
    // Texture sizes and factors of the first and the last piece.
    Fw::TexturePiece first;
    Fw::TexturePiece last;
};

class ComputePieceLayoutTest : public testing::TestWithParam<LayoutCase> { };

TEST_P(ComputePieceLayoutTest, CutsTheImageIntoPieces)
{
    const LayoutCase& c = GetParam();
    Fw::MemoryImage image;
    image.Create(c.width, c.height);
    Fw::TextureRecord record(&image);
    // ComputePieceLayout takes no flags of its own, so they have to be on the record before the
    // call.
    record.flags = c.flags;
    Fw::ComputePieceLayout(record, Limits(1024, 8));
    ASSERT_EQ(record.columns, c.columns);
    ASSERT_EQ(record.rows, c.rows);
    // Has to hold before front() and back() are used below, since both are undefined on an empty
    // vector.
    ASSERT_EQ(record.pieces.size(), std::size_t(c.columns * c.rows));
    for (const auto& [piece, expected] :
        { std::pair(record.pieces.front(), c.first), std::pair(record.pieces.back(), c.last) }) {
        EXPECT_EQ(piece.width, expected.width);
        EXPECT_EQ(piece.height, expected.height);
        // The layout only plans the pieces. No slot is allocated yet, and the table's own numbers
        // start at 1.
        EXPECT_EQ(piece.slot, 0);
        EXPECT_FLOAT_EQ(piece.uFactor, expected.uFactor);
        EXPECT_FLOAT_EQ(piece.vFactor, expected.vFactor);
        // Derived from the expected width, so the tables can leave the inverse sizes at zero.
        EXPECT_FLOAT_EQ(piece.invWidth, 1.0f / float(expected.width));
    }
    // The totals measure the image in units of the first piece: 1500 pixels over a 1024-wide piece
    // give about 1.46, not the column count of 2.
    EXPECT_FLOAT_EQ(record.totalU, float(c.width) / float(c.first.width));
    EXPECT_FLOAT_EQ(record.totalV, float(c.height) / float(c.first.height));
}

// A factor is the first piece's side divided by the piece's own, so the 512-wide last column of
// the 1500-pixel image has 1024 / 512 = 2. For 2100 x 1100, the 128 x 128 corner piece has 1024 /
// 128 = 8 both ways. The animated image needs 2 x 2 pieces because its textures stop at 64.
INSTANTIATE_TEST_SUITE_P(Images, ComputePieceLayoutTest,
    testing::Values(
        LayoutCase { 300, 200, 0, 1, 1, { 512, 256, 0, 0, 0, 1, 1 }, { 512, 256, 0, 0, 0, 1, 1 } },
        // The last column: 476 rounded up to 512.
        LayoutCase { 1500, 700, 0, 2, 1, { 1024, 1024, 0, 0, 0, 1, 1 }, { 512, 1024, 0, 0, 0, 2, 1 } },
        LayoutCase {
            100, 100, Fw::Image::FlagAnimated, 2, 2, { 64, 64, 0, 0, 0, 1, 1 }, { 64, 64, 0, 0, 0, 1, 1 } },
        LayoutCase { 1024, 768, Fw::Image::FlagRenderTarget, 1, 1, { 1024, 768, 0, 0, 0, 1, 1 },
            { 1024, 768, 0, 0, 0, 1, 1 } },
        // Rests of 52 and 76 pixels: 64 and 128 as powers of two, widened to 128 by the aspect limit.
        LayoutCase { 2100, 1100, 0, 3, 2, { 1024, 1024, 0, 0, 0, 1, 1 }, { 128, 128, 0, 0, 0, 8, 8 } }),
    [](const testing::TestParamInfo<LayoutCase>& info) {
        return TestSupport::CaseName(info.param.width, "x", info.param.height, " flags ", info.param.flags);
    });

TEST(TextureTableTest, RecyclesReleasedSlotsLastFirst)
{
    Fw::TextureTable table;
    const int a = table.AllocateSlot();
    const int b = table.AllocateSlot();
    const int c = table.AllocateSlot();
    // Compared as sets, so the order in which fresh slots are handed out stays open.
    EXPECT_EQ((std::set<int> { a, b, c }), (std::set<int> { 1, 2, 3 }));
    table.ReleaseSlot(a);
    table.ReleaseSlot(c);
    EXPECT_EQ(table.UsedCount(), 1);
    EXPECT_EQ(table.FreeCount(), 2);
    // c was released last and comes back first. The table grows to slot 4 only once both released
    // slots are in use again.
    EXPECT_EQ(table.AllocateSlot(), c);
    EXPECT_EQ(table.AllocateSlot(), a);
    EXPECT_EQ(table.AllocateSlot(), 4);
    EXPECT_EQ(table.FreeCount(), 0);

    // A held slot stays until its last holder lets go; bad slots are ignored.
    table.AddRef(b);
    // The allocation counts as the first holder and AddRef as the second, so this release leaves b
    // in use and the next one frees it.
    table.ReleaseSlot(b);
    EXPECT_EQ(table.UsedCount(), 4);
    table.ReleaseSlot(b);
    EXPECT_EQ(table.UsedCount(), 3);
    // b is already free here. If this release counted, b could enter the free list twice and be
    // handed to two owners.
    table.ReleaseSlot(b);
    table.ReleaseSlot(0);
    table.ReleaseSlot(99);
    EXPECT_EQ(table.UsedCount(), 3);
    EXPECT_EQ(table.GetTexture(99), nullptr);
}

class D3DTextureTest : public testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running on a display without a device.
    void SetUp() override { ASSERT_EQ(r.Init(), Fw::ResultOk); }

    // Draws the image whole at the origin in one frame.
    void Draw(Fw::Image* image)
    {
        // A failing ASSERT returns from this helper only; the calling test carries on.
        ASSERT_TRUE(r.Renderer().BeginFrame(nullptr, 0xFF000000));
        r.Renderer().BlitImage(image, 0, 0, { 0, 0, image->GetWidth(), image->GetHeight() });
        r.Renderer().EndFrame();
    }

    // Dereferences the renderer data without a check, so the image must already have its record.
    // The tests get here only after a draw.
    Fw::TextureRecord& Record(Fw::Image& image)
    {
        return *static_cast<Fw::TextureRecord*>(static_cast<Fw::MemoryImage&>(image).GetRendererData());
    }

    // Goes from the piece to its slot, from the slot to the texture and from there to the top mip
    // level. The pixels come row by row in the texture's width, not the image's. A piece index out
    // of range makes at() throw.
    std::vector<std::uint32_t> TexturePixels(Fw::Image& image, int piece)
    {
        auto texture
            = r.Renderer().GetTextureTable().GetTexture(Record(image).pieces.at(std::size_t(piece)).slot);
        std::shared_ptr<Plat::Surface> surface;
        texture->GetSurfaceLevel(0, surface);
        return Plat::RecordingDevice::PixelsOf(*surface);
    }

    RecordingDisplay r;
};

TEST_F(D3DTextureTest, UploadRepeatsTheLastColumnAndRow)
{
    // Each pixel holds its own position, y in the second byte and x in the lowest, so a misplaced
    // copy shows up: (99, 5) is 0x0563.
    Fw::ImagePtr image
        = MakeImage(100, 100, [](int x, int y) { return 0xFF000000u | std::uint32_t(y << 8 | x); });
    Draw(image.get());
    ASSERT_EQ(r.Device().texturesMade.size(), 1u);
    EXPECT_EQ(r.Device().texturesMade[0].width, 128);
    EXPECT_EQ(r.Device().texturesMade[0].pool, Plat::MemoryPool::Managed);
    EXPECT_EQ(r.Device().texturesMade[0].format, Plat::PixelFormat::A8R8G8B8);
    const std::vector<std::uint32_t> pixels = TexturePixels(*image, 0);
    auto at = [&](int x, int y) { return pixels[std::size_t(y) * 128 + std::size_t(x)]; };
    EXPECT_EQ(at(0, 0), 0xFF000000u);
    EXPECT_EQ(at(99, 5), 0xFF000563u);
    // The 100 x 100 image sits in a 128 x 128 texture. Column 100 and row 100 repeat the image's
    // edge, so a filtered sample there blends with the edge colour instead of the padding, which
    // stays zero from 101 on.
    EXPECT_EQ(at(100, 5), at(99, 5));
    EXPECT_EQ(at(7, 100), at(7, 99));
    EXPECT_EQ(at(100, 100), at(99, 99));
    EXPECT_EQ(at(101, 5), 0u);
    EXPECT_EQ(at(5, 101), 0u);
}

TEST_F(D3DTextureTest, ChangedPixelsAreUploadedAgainIntoTheSameTextures)
{
    Fw::ImagePtr image = MakeImage(40, 30, 0xFF102030u);
    Draw(image.get());
    // Drawing unchanged pixels a second time must reuse the texture of the first draw.
    Draw(image.get());
    ASSERT_EQ(r.Device().texturesMade.size(), 1u);
    EXPECT_EQ(TexturePixels(*image, 0)[0], 0xFF102030u);

    std::uint32_t* bits = image->LockBits(false);
    bits[0] = 0xFFABCDEFu;
    image->UnlockBits();
    Draw(image.get());
    // The size is the same, so the new pixels go into the existing texture and the count of
    // creations stays at 1.
    EXPECT_EQ(r.Device().texturesMade.size(), 1u);
    EXPECT_EQ(TexturePixels(*image, 0)[0], 0xFFABCDEFu);
    EXPECT_FALSE(image->mState & Fw::MemoryImage::StateChanged);
}

TEST_F(D3DTextureTest, AResizedImageIsLaidOutAgain)
{
    Fw::ImagePtr image = MakeImage(40, 30, 0xFF102030u);
    Draw(image.get());
    std::vector<std::uint32_t> larger(300 * 20, 0xFF405060u);
    image->SetBits(larger.data(), 300, 20, true);
    Draw(image.get());
    ASSERT_EQ(r.Device().texturesMade.size(), 2u);
    // 300 rounds up to 512, and 20 to 32, which the aspect limit raises to 512 / 8 = 64.
    EXPECT_EQ(r.Device().texturesMade[1].width, 512);
    EXPECT_EQ(r.Device().texturesMade[1].height, 64);
    // texturesMade keeps counting creations while liveTextures counts what is still held, so the
    // texture of the old size has been released.
    EXPECT_EQ(r.Device().liveTextures, 1);
}

TEST_F(D3DTextureTest, ImageLargerThanTheLimitIsSplitAcrossTextures)
{
    // The colour changes at column 1024, where the first texture ends, so each piece has a single
    // colour.
    Fw::ImagePtr image
        = MakeImage(1500, 700, [](int x, int) { return x < 1024 ? 0xFF0000FFu : 0xFFFF0000u; });
    // Moved left so that both pieces reach the screen.
    ASSERT_TRUE(r.Renderer().BeginFrame(nullptr, 0xFF000000));
    // At -600 the seam lands at x = 424. Drawn at 0, the second piece would begin at the right
    // edge of the 1024-wide screen.
    r.Renderer().BlitImage(image.get(), -600, 0, { 0, 0, 1500, 700 });
    r.Renderer().EndFrame();
    const auto& made = r.Device().texturesMade;
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0].width, 1024);
    EXPECT_EQ(made[1].width, 512);
    EXPECT_EQ(image->GetTexturePieceCount(), 2);
    // Counts whole textures including their padding, at four bytes a pixel: 1536 * 1024 * 4 =
    // 6291456.
    EXPECT_EQ(image->GetTextureMemory(), (1024 + 512) * 1024 * 4);
    EXPECT_EQ(TexturePixels(*image, 0)[1023], 0xFF0000FFu);
    EXPECT_EQ(TexturePixels(*image, 1)[0], 0xFFFF0000u);
    std::set<int> drawn;
    for (const auto& draw : r.Device().draws)
        drawn.insert(draw.textureId);
    EXPECT_EQ(drawn, (std::set<int> { made[0].id, made[1].id }));
}

TEST_F(D3DTextureTest, FailedCreationLeavesNoSlotsAndIsTriedAgain)
{
    // The image needs two textures and the device fails after the first, so the one already made
    // has to be given back as well.
    r.Device().config.texturesBeforeFailure = 1;
    Fw::ImagePtr image = MakeImage(1500, 700, 0xFF000000u);
    Draw(image.get());
    EXPECT_EQ(r.display.mErrorText, "Can't create texture: DIRECTX_ERR_8c5e0003");
    EXPECT_EQ(image->GetTexturePieceCount(), 0);
    EXPECT_EQ(r.Renderer().GetTextureTable().UsedCount(), 0);
    EXPECT_EQ(r.Device().liveTextures, 0);
    EXPECT_TRUE(r.Device().draws.empty());

    // -1 lifts the limit. The earlier failure must not stick to the image, so the next draw makes
    // both pieces.
    r.Device().config.texturesBeforeFailure = -1;
    Draw(image.get());
    EXPECT_EQ(image->GetTexturePieceCount(), 2);
    EXPECT_FALSE(r.Device().draws.empty());
}

TEST_F(D3DTextureTest, PurgedPixelsComeBackFromTheTextures)
{
    Fw::ImagePtr image
        = MakeImage(50, 20, [](int x, int y) { return 0x80000000u | std::uint32_t(x * 256 + y); });
    auto& memory = static_cast<Fw::MemoryImage&>(*image);
    // Before the first upload these pixels are the only copy, so the purge must not drop them yet.
    // The draw below does so without a second call.
    memory.PurgeBits();
    EXPECT_TRUE(memory.HasBits()); // no texture holds them yet
    Draw(image.get());
    EXPECT_FALSE(memory.HasBits());

    // GetBits fills the pixels again from the texture, packed to the image's width of 50. The last
    // pixel is therefore at index 19 * 50 + 49 = 999.
    const std::uint32_t* bits = memory.GetBits();
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(bits[0], 0x80000000u);
    EXPECT_EQ(bits[19 * 50 + 49], 0x80000000u | std::uint32_t(49 * 256 + 19));
}

TEST_F(D3DTextureTest, PalettisedImagesUploadThroughTheirColourTable)
{
    auto image = boost::intrusive_ptr<Fw::MemoryImage>(new Fw::MemoryImage);
    std::vector<std::uint32_t> pixels(8 * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = i % 3 ? 0xFF00FF00u : 0xFFFF0000u;
    image->SetBits(pixels.data(), 8, 4, true);
    ASSERT_TRUE(image->Palletize());
    Draw(image.get());
    const std::vector<std::uint32_t> texture = TexturePixels(*image, 0);
    EXPECT_EQ(texture[0], 0xFFFF0000u);
    EXPECT_EQ(texture[1], 0xFF00FF00u);
    // 8 x 4 is a power of two both ways, so the texture has no padding and its second row starts
    // at index 8.
    EXPECT_EQ(texture[8 + 1], pixels[9]);
}

TEST_F(D3DTextureTest, EmptyImagesAndTexturesBeyondTheDeviceAreRefused)
{
    Fw::ImagePtr empty(new Fw::DDImage);
    EXPECT_FALSE(r.Renderer().PrepareTextures(static_cast<Fw::MemoryImage&>(*empty)));

    r.Device().config.caps.maxTextureWidth = 2048;
    Fw::ImagePtr huge = MakeImage(4096, 16, 0xFF000000u);
    // A render target keeps its exact size and is not split, so a width of 4096 reaches the device
    // and exceeds its limit of 2048.
    huge->mFlags |= Fw::Image::FlagRenderTarget;
    EXPECT_FALSE(r.Renderer().BeginFrame(huge.get(), 0));
    EXPECT_EQ(r.display.mErrorText, "Can't create render target texture: DIRECTX_ERR_8c5e0001");
    EXPECT_FALSE(r.Renderer().IsInFrame());
}

TEST_F(D3DTextureTest, ReleasingTexturesLowersTheMemoryTotal)
{
    // The total comes from a free function, not from this fixture's renderer, so the test compares
    // differences rather than assuming a start at zero.
    const std::int64_t before = Fw::TextureMemoryTotal();
    Fw::ImagePtr image = MakeImage(300, 200, 0xFF000000u);
    Draw(image.get());
    EXPECT_EQ(Fw::TextureMemoryTotal(), before + 512 * 256 * 4);
    r.Renderer().ReleaseImageTextures(static_cast<Fw::MemoryImage&>(*image).GetRendererData());
    EXPECT_EQ(Fw::TextureMemoryTotal(), before);
    EXPECT_EQ(image->GetTexturePieceCount(), 0);
}

} // namespace
