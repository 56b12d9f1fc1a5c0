/*
 * Drives a PhotoAlbum over real files in a workspace: the fixture writes the album's xml and
 * marked pictures, Open builds the album and fills its strip, and the tests then act on the strip
 * and its items directly. The red channel of a picture carries its mark, which tells what file an
 * item shows after photos were deleted, rewritten or damaged. Time passes only through Advance, in
 * hundredths of a second. Pictures have to be written before the strip is filled, because filling
 * it reads the folder. One test draws with the real device and compares the result with a stored
 * picture.
 */
#include "game/PhotoAlbum/PhotoAlbum.h"

#include "game/App/GameApp.h"
#include "game/Hints/OverlayFixtures.h"
#include "game/PhotoAlbum/PhotoCamera.h"
#include "game/PhotoAlbum/PhotoSettings.h"
#include "platform/fake/FakeMessageBox.h"
#include "support/DeviceFixtures.h"
#include "support/FakeSoundManager.h"
#include "support/GoldenImage.h"
#include "support/LogicalScreen.h"
#include "support/RecordingRender.h"
#include "velk/framework/display/D3DInterface.h"
#include "velk/framework/display/DDInterface.h"
#include "velk/framework/image/MemoryImage.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A thumbnail or photo of one colour whose red channel tells which picture it is.
std::uint32_t Marked(int mark)
{
    // The mark goes into bits 16 to 23 of an opaque pixel with fixed green and blue: 10 gives
    // 0xFF0A4020. Only its low byte is kept, so marks must stay within 0..255 to be told apart.
    return 0xFF000000u | std::uint32_t(mark & 0xFF) << 16 | 0x4020u;
}

class PhotoAlbumTest : public ::testing::Test {
protected:
    // Runs after the members are built but before any album is, so the xml and the frame picture
    // are in place when Open reads them. The thumbnail size is set here by hand to match the 200 x
    // 150 files of WritePhoto.
    PhotoAlbumTest()
    {
        space.work.Write(PhotoAlbum::kFile,
            R"(<PhotoAlbum><PhotoStripe rect="512,384,824,216" click_rect="100,75,180,130"/>)"
            R"(<Button rect="900,80,60,60"/></PhotoAlbum>)");
        // The strip's empty frame, which the album always draws.
        space.work.WritePng("locations/!Photo/film_empty.png", 8, 8, 0xFF202020u);
        settings.mThumbWidth = 200;
        settings.mThumbHeight = 150;
    }
    std::string Folder() const { return space.work.Folder() + "5/"; }
    // Photo n with its thumbnail (200 x 150), both marked with mark.
    void WritePhoto(int n, int mark, int thumbWidth = 200)
    {
        // The photo is 64 x 48 and the thumbnail 200 x 150, so the width alone shows which of the
        // two a widget holds.
        space.work.WritePng("5/thumbs/photo_" + std::to_string(n) + ".png", thumbWidth, 150, Marked(mark));
        space.work.WritePng("5/photo_" + std::to_string(n) + ".png", 64, 48, Marked(mark));
    }
    // The mark of the thumbnail an item shows.
    static int MarkOf(const PhotoAlbumItem& item)
    {
        // Undoes Marked by reading the first pixel, which is enough for a picture of one colour.
        // The answer is -1 when there is no picture or it has no pixels, a value no mark can have.
        auto* image = dynamic_cast<Fw::MemoryImage*>(item.GetThumbnail().get());
        return image != nullptr && image->GetBits() != nullptr ? int(image->GetBits()[0] >> 16 & 0xFF) : -1;
    }
    std::vector<int> Numbers() const
    {
        std::vector<int> numbers;
        for (const auto& item : album->GetStrip().GetItems())
            numbers.push_back(item->GetNumber());
        return numbers;
    }
    std::vector<int> Marks() const
    {
        std::vector<int> marks;
        for (const auto& item : album->GetStrip().GetItems())
            marks.push_back(MarkOf(*item));
        return marks;
    }
    void Open()
    {
        // Each call builds a new album, which reads the xml again, and then drops the previous
        // one. References into the old album's strip or items are dangling after that.
        album = std::make_unique<PhotoAlbum>(settings);
        album->FillStrip();
    }

    // Has to stay ahead of settings, whose initializer calls Folder() and so reads space.
    OverlayFixtures::Workspace space;
    Plat::FakeMessageBox boxes;
    GameApp app;
    PhotoSettings settings { Folder() };
    std::unique_ptr<PhotoAlbum> album;
};

TEST_F(PhotoAlbumTest, TheFileSetsTheStripTheClickRectAndTheButton)
{
    Open();
    // The xml gives a centre and a size, the widgets hold the top left corner: 512 - 824 / 2 = 100
    // and 384 - 216 / 2 = 276. In the same way the click rect becomes 100 - 90 = 10 and 75 - 65 =
    // 10, and the button 900 - 30 = 870 and 80 - 30 = 50.
    EXPECT_EQ(album->GetStrip().GetRect(), Fw::TRect<int>(100, 276, 824, 216));
    // A static member, so the click rect is shared and the album opened last decides it.
    EXPECT_EQ(PhotoAlbum::sClickRect, Fw::TRect<int>(10, 10, 180, 130));
    EXPECT_EQ(album->GetCloseButton().GetRect(), Fw::TRect<int>(870, 50, 60, 60));
}

TEST_F(PhotoAlbumTest, ScrollingIsClampedAtBothEnds)
{
    for (int n = 1; n <= 3; ++n)
        WritePhoto(n, n);
    Open();
    PhotoStripe& strip = album->GetStrip();
    // Three items take 600 of the 824, so there is nothing to scroll to in either direction.
    EXPECT_EQ(strip.ClampScroll(-50), 0) << "three photos fit";
    EXPECT_EQ(strip.ClampScroll(50), 0);
    for (int n = 4; n <= 6; ++n)
        WritePhoto(n, n);
    // Fills the same strip again with six photos, so the reference taken above stays good.
    album->FillStrip();
    ASSERT_EQ(strip.GetItems().size(), 6u);
    struct Case {
        int dx;
        int expected;
    };
    // 6 items of 200 in a strip of 824: the strip may move 376 to the left.
    const Case atStart[] = { { 10, 0 }, { -10, -10 }, { -376, -376 }, { -500, -376 }, { 0, 0 } };
    for (const Case& c : atStart)
        EXPECT_EQ(strip.ClampScroll(c.dx), c.expected) << c.dx;
    // Now the last item ends at 1200 - 376 = 824, the strip's right edge. What is left is the way
    // back: a move of 500 to the right is cut to 376.
    strip.ScrollBy(-376);
    const Case atEnd[] = { { -10, 0 }, { 10, 10 }, { 500, 376 } };
    for (const Case& c : atEnd)
        EXPECT_EQ(strip.ClampScroll(c.dx), c.expected) << c.dx;
}

TEST_F(PhotoAlbumTest, AFlickGlidesSlowingLinearlyAndADragEndsElevenFramesAfterTheLastMove)
{
    // Eight items are 1600 wide and leave 776 to scroll. The glide below starts at 10 a step and
    // lasts at most 26 steps, less than 260 in all, so the end of the strip never cuts it short.
    for (int n = 1; n <= 8; ++n)
        WritePhoto(n, n);
    Open();
    PhotoStripe& strip = album->GetStrip();
    strip.OnPress();
    strip.OnDrag(-10);
    EXPECT_EQ(strip.GetState(), PhotoStripe::kDragging);
    EXPECT_EQ(strip.GetSpeed(), -10);
    // Ten updates without a move leave the drag alive, and the eleventh ends it.
    for (int frame = 1; frame <= 10; ++frame)
        strip.Advance(2);
    EXPECT_EQ(strip.GetState(), PhotoStripe::kDragging);
    strip.Advance(2);
    EXPECT_EQ(strip.GetState(), PhotoStripe::kIdle) << "11 frames after the last move";

    strip.OnDrag(-10);
    strip.OnRelease();
    EXPECT_EQ(strip.GetState(), PhotoStripe::kGliding);
    std::vector<int> steps;
    int x = strip.GetItems().front()->mX;
    // The limit of 100 steps ends the loop even if the glide never does; the check on the number
    // of steps then fails.
    while (strip.GetState() == PhotoStripe::kGliding && steps.size() < 100) {
        strip.Advance(2);
        steps.push_back(strip.GetItems().front()->mX - x);
        x = strip.GetItems().front()->mX;
    }
    ASSERT_FALSE(steps.empty());
    // Advance(2) stands for 0.02 s of a 0.5 s glide, so the speed is 10 x 0.96 = 9.6, and the
    // fraction is cut off towards zero.
    EXPECT_EQ(steps.front(), -9) << "trunc(-10 x (0.5 - 0.02) / 0.5)";
    // The strip moves left, so the steps are negative: shrinking means that they rise towards 0.
    for (std::size_t i = 1; i < steps.size(); ++i)
        EXPECT_GE(steps[i], steps[i - 1]) << "the steps shrink";
    // 0.5 s in steps of 0.02 s makes 25 updates; one more is allowed.
    EXPECT_LE(steps.size(), 26u) << "within decelerate_time";
}

TEST_F(PhotoAlbumTest, OnlyAShortLeftPressOpensThePhoto)
{
    WritePhoto(1, 1);
    Open();
    PhotoAlbumItem& item = *album->GetStrip().GetItems().front();
    item.MouseDown(50, 50, 0, 1);
    // The two presses lie on either side of the limit: 31 hundredths of a second is too long for a
    // click, 29 is short enough.
    item.Advance(31);
    item.MouseUp(50, 50, 0, 1);
    EXPECT_FALSE(album->IsParentOf(&album->GetFullView())) << "held 0.31 s";
    item.MouseDown(50, 50, 0, 1);
    item.Advance(29);
    item.MouseUp(50, 50, 0, 1);
    ASSERT_TRUE(album->IsParentOf(&album->GetFullView()));
    // 64 is the width of the photo; the thumbnail would give 200.
    EXPECT_EQ(album->GetFullView().GetPicture()->GetWidth(), 64);
    // A click on the full view closes it again.
    album->GetFullView().MouseUp(1, 1, 0, 1);
    EXPECT_FALSE(album->IsParentOf(&album->GetFullView()));
    // The click rect starts at x = 10 and its edge does not count, so 11 is the first column that
    // takes the mouse.
    EXPECT_FALSE(item.IsOpaqueAt(10, 50)) << "on the click rect's edge";
    EXPECT_TRUE(item.IsOpaqueAt(11, 50));
}

TEST_F(PhotoAlbumTest, DeletingTwoOfFourRenumbersTheFilesAndTheItems)
{
    // Marks of ten times the number keep a photo recognisable after it has been given another
    // number.
    for (int n = 1; n <= 4; ++n)
        WritePhoto(n, 10 * n);
    PhotoCamera camera;
    // Load takes the used numbers from the files, so it has to come after they are written.
    camera.Load(&settings);
    ASSERT_EQ(camera.GetUsedNumbers().size(), 4u);
    Open();
    // Lets the strip's deletion reach the camera, whose used numbers are compared at the end.
    album->mCamera = &camera;
    PhotoAlbumItem& second = *album->GetStrip().GetItems()[1];
    // One deletion, of photo number 2. The right button acts on its release, with no press before
    // it.
    second.MouseUp(50, 50, 1, 1); // a right click
    EXPECT_EQ(Numbers(), (std::vector<int> { 1, 2, 3 }));
    // The numbers close up while the marks stay with their pictures: the photo marked 30 was
    // number 3 and is now number 2.
    EXPECT_EQ(Marks(), (std::vector<int> { 10, 30, 40 }));
    EXPECT_EQ(album->GetStrip().GetItems()[1]->mX, 200) << "the later items moved left";
    EXPECT_EQ(album->GetStrip().GetItems()[2]->GetNumberText(), "3");
    // 3 became 2 and 4 became 3, so the highest number is the one left without files.
    EXPECT_FALSE(fs::exists(settings.PhotoPath(4)));
    EXPECT_FALSE(fs::exists(settings.ThumbPath(4)));
    // Reads the folder afresh, so the marks now come from the files and not from the items changed
    // in memory.
    album->FillStrip();
    EXPECT_EQ(Marks(), (std::vector<int> { 10, 30, 40 })) << "the files were renumbered with the items";
    EXPECT_EQ(camera.GetUsedNumbers(), (std::set<int> { 1, 2, 3 }));
}

// A deleted photo is heard going: the strip's "OnDelete" entry plays once the files are gone, and
// not when a file cannot go.
TEST_F(PhotoAlbumTest, DeletingAPhotoPlaysTheStripsDeleteEntry)
{
    TestSupport::FakeSoundManager sounds;
    space.work.Write("sounds/torn.ogg", "fake");
    // Replaces the fixture's xml, and has to do so before Open, since the strip takes its sound
    // entries from this file.
    space.work.Write(PhotoAlbum::kFile,
        R"(<PhotoAlbum><PhotoStripe rect="512,384,824,216" click_rect="100,75,180,130">)"
        R"(<OnDelete><Sound path="torn"/></OnDelete></PhotoStripe></PhotoAlbum>)");
    for (int n = 1; n <= 2; ++n)
        WritePhoto(n, 10 * n);
    Open();
    PhotoStripe& strip = album->GetStrip();
    ASSERT_NE(strip.GetSounds("OnDelete"), nullptr);
    // A reference to the entry's own list of started sounds, so it shows what later deletions add.
    const std::list<SoundCont>& started = (*strip.GetSounds("OnDelete"))[0].sounds;
    EXPECT_FALSE(strip.DeletePhoto(7)) << "no such photo";
    EXPECT_TRUE(started.empty());
    EXPECT_TRUE(strip.DeletePhoto(1));
    EXPECT_EQ(started.size(), 1u);
}

TEST_F(PhotoAlbumTest, APhotoWhoseFileCannotGoStaysWhole)
{
    for (int n = 1; n <= 2; ++n)
        WritePhoto(n, n);
    Open();
    // The photo's file is replaced by a folder that cannot be renamed onto.
    fs::remove(settings.PhotoPath(1));
    // The photo is gone and its name with ".deleted" added is taken by a folder that is not empty.
    // The step for the photo therefore fails, and DeletePhoto must leave the thumbnail and both
    // items as they were.
    fs::create_directories(settings.PhotoPath(1) + ".deleted/x");
    EXPECT_FALSE(album->GetStrip().DeletePhoto(1));
    EXPECT_TRUE(fs::exists(settings.ThumbPath(1))) << "the thumbnail stays while the photo stays";
    EXPECT_EQ(Numbers(), (std::vector<int> { 1, 2 }));
}

TEST_F(PhotoAlbumTest, RenumberingGoesOnPastAPhotoThatCannotMove)
{
    for (int n = 1; n <= 4; ++n)
        WritePhoto(n, 10 * n);
    fs::remove(settings.PhotoPath(3)); // photo 3 has only its thumbnail
    Open();
    // With 1 deleted, photo 2 takes 1. Photo 3 has no photo file to move and is logged, and photo
    // 4 takes the 2 that has become free. A stop at photo 3 would leave photo 4 under its old
    // number.
    EXPECT_TRUE(album->GetStrip().DeletePhoto(1));
    EXPECT_TRUE(fs::exists(settings.PhotoPath(2))) << "photo 4 moved down past the broken photo 3";
    EXPECT_FALSE(fs::exists(settings.PhotoPath(4)));
    EXPECT_NE(space.Log().find("Photo 3 cannot be renumbered"), std::string::npos);
}

TEST_F(PhotoAlbumTest, EachOpeningReadsThePhotosAfresh)
{
    WritePhoto(1, 10);
    WritePhoto(2, 20);
    Open();
    EXPECT_EQ(Marks(), (std::vector<int> { 10, 20 }));
    // The camera's numbering started again and wrote a new photo 1; and a third photo came.
    WritePhoto(1, 11);
    WritePhoto(3, 30);
    // Photo 1 has the same path as before but other pixels. The mark 11 shows that the file was
    // read again and no earlier picture was reused.
    album->FillStrip();
    EXPECT_EQ(Marks(), (std::vector<int> { 11, 20, 30 }));
}

// Every thumbnail file keeps its place in the strip, so that each frame shows and opens its own
// photo: one that does not load is reported and its photo stands in for it (or, when the photo
// does not load either, the frame stays empty), and one of another size is drawn at the
// thumbnail size. Files that are no photo's are left out.
TEST_F(PhotoAlbumTest, EveryThumbnailKeepsItsPlaceWhateverIsWrongWithIt)
{
    WritePhoto(1, 10);
    WritePhoto(2, 20);
    space.work.Write("5/thumbs/photo_2.png", "cut by hand");
    WritePhoto(3, 30, 120); // a thumbnail of another size
    space.work.Write("5/thumbs/photo_4.png", "not a picture");
    space.work.Write("5/photo_4.png", "not a picture");
    WritePhoto(5, 50);
    // A negative number and one too large for an int: neither can be a photo's number, so neither
    // may get a frame.
    space.work.WritePng("5/thumbs/photo_-1.png", 200, 150, Marked(1));
    space.work.WritePng("5/thumbs/photo_99999999999.png", 200, 150, Marked(1));
    Open();
    EXPECT_EQ(Numbers(), (std::vector<int> { 1, 2, 3, 4, 5 }));
    // Photo 2 shows its full photo in place of the thumbnail, photo 3 its odd-sized thumbnail, and
    // photo 4 has neither file readable, hence -1.
    EXPECT_EQ(Marks(), (std::vector<int> { 10, 20, 30, -1, 50 }));
    const auto& items = album->GetStrip().GetItems();
    for (std::size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(items[i]->GetRect(), Fw::TRect<int>(int(i) * 200, 0, 200, 150)) << "item " << i + 1;
    const auto shown = boxes.Boxes();
    // "5/photo_4.png" does not occur in "5/thumbs/photo_4.png", so the photo and the thumbnail are
    // counted separately.
    for (const char* file : { "thumbs/photo_2.png", "thumbs/photo_4.png", "5/photo_4.png" }) {
        const auto named = [file](const Plat::FakeMessageBox::Box& box) {
            return box.text.find(file) != std::string::npos;
        };
        EXPECT_EQ(std::count_if(shown.begin(), shown.end(), named), 1) << file;
    }

    // The thumbnail of another size and the photo standing in are drawn over the thumbnail size.
    for (std::size_t i : { std::size_t(1), std::size_t(2) }) {
        TestSupport::RecordingRender render;
        {
            Graphics g(&render);
            items[i]->Draw(g);
        }
        ASSERT_FALSE(render.calls.empty());
        const auto& drawn = render.calls.front();
        EXPECT_EQ(drawn.image, items[i]->GetThumbnail().get());
        // Targets 0 and 2 are opposite corners. The 64 x 48 photo of item 2 and the 120 x 150
        // thumbnail of item 3 both have to be stretched to 200 x 150.
        EXPECT_FLOAT_EQ(drawn.Target(2).x - drawn.Target(0).x, 200) << "item " << i + 1;
        EXPECT_FLOAT_EQ(drawn.Target(2).y - drawn.Target(0).y, 150) << "item " << i + 1;
    }

    // A click on the second frame opens photo 2.
    items[1]->MouseDown(50, 50, 0, 1);
    items[1]->MouseUp(50, 50, 0, 1);
    ASSERT_TRUE(album->IsParentOf(&album->GetFullView()));
    auto* picture = dynamic_cast<Fw::MemoryImage*>(album->GetFullView().GetPicture().get());
    ASSERT_NE(picture, nullptr);
    // The mark 20 belongs to photo 2, so the damaged thumbnail did not shift which photo a frame
    // opens.
    EXPECT_EQ(int(picture->GetBits()[0] >> 16 & 0xFF), 20);
}

// A damaged rectangle of the album file is reported with its file, line and value, and the
// default is kept: the strip is there and the album can be closed.
TEST_F(PhotoAlbumTest, DamagedRectanglesAreReportedAndKeepTheirDefaults)
{
    struct Case {
        const char* stripe;
        const char* button;
        Fw::TRect<int> strip;
        Fw::TRect<int> click;
        Fw::TRect<int> close;
        const char* report;
    };
    // One bad item drops the whole rectangle: in the second row the valid width 600 is lost too,
    // and the strip gets the default 824 x 216. A click_rect that is absent or damaged becomes the
    // strip's own size from 0, 0, such as 600 x 200 in the third row. The good centre 512,384 with
    // 600 x 200 gives 512 - 300 = 212 and 384 - 100 = 284.
    const Case cases[] = {
        { R"(rect="512,384,1e9,-1")", R"(rect="900,80,60,60")", { 100, 276, 824, 216 }, { 0, 0, 824, 216 },
            { 870, 50, 60, 60 }, "photo_album.xml (line 1): PhotoStripe rect \"512,384,1e9,-1\": item 3" },
        { R"(rect="512,384,600,-1")", R"(rect="900,80,60,60")", { 100, 276, 824, 216 }, { 0, 0, 824, 216 },
            { 870, 50, 60, 60 }, "item 4 -1 is not within 1..2048" },
        { R"(rect="512,384,600,200" click_rect="abc")", R"(rect="900,80,60,60")", { 212, 284, 600, 200 },
            { 0, 0, 600, 200 }, { 870, 50, 60, 60 }, "PhotoStripe click_rect \"abc\"" },
        { R"(rect="512,384,600,200")", R"(rect="512,384,1e9,1e9")", { 212, 284, 600, 200 },
            { 0, 0, 600, 200 }, { 50, 50, 100, 100 }, "Button rect \"512,384,1e9,1e9\"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        space.work.Write(PhotoAlbum::kFile,
            std::string("<PhotoAlbum><PhotoStripe ") + c.stripe + "/><Button " + c.button
                + "/></PhotoAlbum>");
        // The boxes pile up over the rows, so a row is judged by what it adds: exactly one report.
        const std::size_t before = boxes.Boxes().size();
        Open();
        EXPECT_EQ(album->GetStrip().GetRect(), c.strip);
        EXPECT_EQ(PhotoAlbum::sClickRect, c.click);
        EXPECT_EQ(album->GetCloseButton().GetRect(), c.close);
        ASSERT_EQ(boxes.Boxes().size(), before + 1);
        EXPECT_NE(boxes.Boxes().back().text.find(c.report), std::string::npos) << boxes.Boxes().back().text;
    }
}

TEST_F(PhotoAlbumTest, TheSlideSoundsLevelIsAFractionOfItsTopStep)
{
    Open();
    PhotoStripe& strip = album->GetStrip();
    struct Case {
        int top;
        int dx;
        float percent;
    };
    // The level is the size of the step over the top step, without its sign and at most 100: 3 of
    // 15 gives 20, and -30 of 15 gives 100. A top of 0 gives 0, where a plain division would have
    // no result.
    const Case cases[] = { { 15, 15, 100 }, { 15, -30, 100 }, { 15, 3, 20 }, { 15, 0, 0 }, { 0, 5, 0 } };
    for (const Case& c : cases) {
        strip.mSoundMaxAccelerate = c.top;
        EXPECT_NEAR(strip.SoundPercent(c.dx), c.percent, 0.01) << c.top << " " << c.dx;
    }
}

// The album opened over an empty screen with three photos, drawn by the OpenGL device and read back;
// the third thumbnail, narrower than the others, fills its frame as they do.
TEST_F(PhotoAlbumTest, AnAlbumWithThreePhotosMatchesItsPicture)
{
    TestSupport::TestDisplayHost host;
    Fw::DDInterface display(host);
    if (!display.GetRenderer()->GetDevice())
        GTEST_SKIP() << "no OpenGL context: " << display.mErrorText;
    ASSERT_EQ(display.Init(nullptr, true), Fw::ResultOk) << display.mErrorText;
    WritePhoto(1, 0xC0);
    WritePhoto(2, 0x80);
    WritePhoto(3, 0x40, 160);
    // FillStrip is not called here: adding the album to the widget manager fills the strip, as the
    // numbers below show.
    album = std::make_unique<PhotoAlbum>(settings);
    Fw::WidgetManager screen { nullptr };
    screen.AddChild(album.get());
    ASSERT_EQ(Numbers(), (std::vector<int> { 1, 2, 3 }));

    Fw::D3DInterface& renderer = *display.GetRenderer();
    ASSERT_TRUE(renderer.BeginFrame(nullptr, 0xFF000000));
    {
        Graphics g(&renderer);
        screen.DrawWidgets(g);
    }
    renderer.EndFrame();
    std::shared_ptr<Plat::Surface> backBuffer;
    Plat::LockedRect locked;
    const Plat::DeviceRect area { 0, 0, kScreenWidth, kScreenHeight };
    ASSERT_FALSE(Plat::DeviceFailed(renderer.GetDevice()->GetBackBuffer(0, backBuffer)));
    ASSERT_FALSE(Plat::DeviceFailed(backBuffer->LockRect(locked, &area, Plat::LockReadOnly)));
    std::vector<std::uint32_t> pixels(std::size_t(kScreenWidth) * kScreenHeight);
    for (int y = 0; y < kScreenHeight; ++y) {
        // Rows are found by the pitch, in bytes, because a locked surface may have padding after
        // the visible pixels.
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(locked.bits) + std::size_t(y) * std::size_t(locked.pitch));
        // The alpha is forced to opaque, so what the device left in that channel plays no part in
        // the comparison.
        for (int x = 0; x < kScreenWidth; ++x)
            pixels[std::size_t(y) * kScreenWidth + std::size_t(x)] = row[x] | 0xFF000000u;
    }
    backBuffer->UnlockRect();
    Fw::MemoryImage frame;
    frame.SetBits(pixels.data(), kScreenWidth, kScreenHeight, false);
    TestSupport::ExpectNearGolden(*TestSupport::HalfSize(frame), "photo_album_golden.png", 8, 100);
    // The fixture owns the album and it outlives this local manager, so it is taken out before the
    // manager is destroyed.
    screen.RemoveChild(album.get());
}

TEST_F(PhotoAlbumTest, AMissingBackSceneIsReportedOnceAndTheAlbumStillOpensAndCloses)
{
    space.work.Write(PhotoAlbum::kFile,
        R"(<PhotoAlbum><PhotoStripe rect="512,384,824,216" back_obj_path="gone"/></PhotoAlbum>)");
    WritePhoto(1, 1);
    Open();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].text.find("locations/!Photo/photo_album.xml: back_obj_path \"gone\""),
        std::string::npos)
        << boxes.Boxes()[0].text;
    Fw::Widget board;
    board.AddChild(album.get());
    // The board has no manager that would make this call, so the test makes it. The strip is
    // filled a second time, yet the missing scene must not be reported again.
    album->OnAttachedToManager(nullptr);
    EXPECT_EQ(Numbers(), std::vector<int> { 1 });
    // The point 5, 5 lies outside the strip, which starts at 100, 276.
    album->MouseUp(5, 5, 0, 1);
    EXPECT_EQ(album->mParent, nullptr) << "a click beside the strip closes it";
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    // Closing left the fade, a part of the album, as a child of the board. The board is destroyed
    // first, so the fade is taken out beforehand.
    board.RemoveChild(&album->GetFade());
}

TEST_F(PhotoAlbumTest, ClosingHandsTheFadeToTheParentAndOpeningTakesItBack)
{
    WritePhoto(1, 1);
    Open();
    Fw::Widget board;
    board.AddChild(album.get());
    album->OnButton("");
    EXPECT_EQ(album->mParent, nullptr);
    EXPECT_TRUE(board.IsParentOf(&album->GetFade())) << "the fade turns back on the level";
    // Opened again at once, while the fade is still a child of the board. Attaching has to take it
    // back, or two parents would hold the same widget.
    board.AddChild(album.get());
    album->OnAttachedToManager(nullptr);
    EXPECT_FALSE(board.IsParentOf(&album->GetFade())) << "reopened while the fade ran: it is not shared";
    board.RemoveChild(album.get());
}

} // namespace
