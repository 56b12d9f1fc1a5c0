/*
 * Checks how PhotoSettings reads its numbers from an XML file, draws a picture part way along its
 * flight, and names and deletes numbered photo files. A parsing test writes the XML into a
 * temporary workspace first and then constructs the settings, because the values are taken during
 * construction. Refused values are counted through a fake message box, while broken XML is looked
 * for in the log. Drawing goes through Graphics into a recording renderer, whose target corners
 * are turned back into centre, size and angle. The deletion test works on real files in the
 * workspace.
 */
#include "game/PhotoAlbum/PhotoSettings.h"

#include "game/App/GameApp.h"
#include "game/Hints/OverlayFixtures.h"
#include "platform/fake/FakeMessageBox.h"
#include "support/RecordingRender.h"
#include "velk/framework/image/MemoryImage.h"
#include "velk/framework/render/Graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>

namespace {

namespace fs = std::filesystem;

class PhotoSettingsTest : public ::testing::Test {
protected:
    // Photo.xml with these attributes on Photo and on Effects, and these children of Effects.
    void WriteFile(const std::string& photo, const std::string& effects, const std::string& images = "")
    {
        space.work.Write("locations/!Photo/Photo.xml",
            "<Photo " + photo + "><Effects " + effects + ">" + images + "</Effects></Photo>");
    }
    // The count grows over the whole test and is never reset: a test that loads several files must
    // compare it with the count taken before each load.
    int Reports() const { return int(boxes.Boxes().size()); }

    // Members are built in this order and destroyed in reverse, so the workspace and the fake
    // message box exist before the app and outlast it.
    OverlayFixtures::Workspace space;
    Plat::FakeMessageBox boxes;
    GameApp app;
};

TEST_F(PhotoSettingsTest, ValuesAreTakenOnlyAsNumbersOfTheirExactCountAndOthersAreReported)
{
    // One load of the file: the two attribute strings to write, the values expected afterwards and
    // how many message boxes the load may add.
    struct Case {
        std::string photo;
        std::string effects;
        std::function<void(const PhotoSettings&)> check;
        int reports = 0; // each naming the file and the value
    };
    const Case cases[] = {
        { "", "",
            [](const PhotoSettings& s) {
                // With no attributes the defaults stand and nothing is reported: an absent value
                // is silent, unlike a bad one.
                EXPECT_EQ(s.mThumbWidth, 256);
                EXPECT_EQ(s.mThumbHeight, 192);
                EXPECT_EQ(s.mMaxPhotos, 50);
                EXPECT_EQ(s.mColor, Tesk::Color(255, 255, 255, 255));
                EXPECT_EQ(s.mPosX, 512);
                EXPECT_EQ(s.mPosY, 300);
                EXPECT_EQ(s.mScaleX, 0.65f);
                EXPECT_EQ(s.mScaleDstX, 0.2f);
                EXPECT_EQ(s.mAngleDst, 480);
                EXPECT_EQ(s.mAlbumDstX, 50);
                EXPECT_EQ(s.mDiaryDstY, 50);
            } },
        { R"(thumb_size="300")", "", [](const PhotoSettings& s) { EXPECT_EQ(s.mThumbWidth, 256); }, 1 },
        { R"(thumb_size="300,200,1")", "", [](const PhotoSettings& s) { EXPECT_EQ(s.mThumbWidth, 256); }, 1 },
        { R"(thumb_size="300,200" max_photos="7")", "",
            [](const PhotoSettings& s) {
                // The numbers differ from the defaults and from each other, so a swapped width and
                // height would show.
                EXPECT_EQ(s.mThumbWidth, 300);
                EXPECT_EQ(s.mThumbHeight, 200);
                EXPECT_EQ(s.mMaxPhotos, 7);
            } },
        { R"(max_photos="many")", "", [](const PhotoSettings& s) { EXPECT_EQ(s.mMaxPhotos, 50); }, 1 },
        { "", R"(color="10,20,30")",
            [](const PhotoSettings& s) { EXPECT_EQ(s.mColor, Tesk::Color(10, 20, 30, 255)); } },
        { "", R"(color="10,20,30,40")",
            [](const PhotoSettings& s) { EXPECT_EQ(s.mColor, Tesk::Color(10, 20, 30, 40)); } },
        { "", R"(color="10,20")",
            [](const PhotoSettings& s) { EXPECT_EQ(s.mColor, Tesk::Color(255, 255, 255, 255)); }, 1 },
        { "", R"(scale="0.5" pos="100" angle_dst="90" alpha="x")",
            [](const PhotoSettings& s) {
                // scale and pos have one number where two are needed, and alpha is no number:
                // three reports. The valid angle_dst between them is still taken, so one bad value
                // does not stop the reading of the others.
                EXPECT_EQ(s.mScaleX, 0.65f);
                EXPECT_EQ(s.mPosX, 512);
                EXPECT_EQ(s.mAngleDst, 90);
                EXPECT_EQ(s.mAlpha, 255);
            },
            3 },
        { "", R"(scale="a,b" scale_dst="0.1,x" alpha="" angle="half")",
            [](const PhotoSettings& s) {
                // An attribute that is present but empty, as alpha is here, counts as a bad value.
                // With the two pairs and the angle that makes four reports.
                EXPECT_EQ(s.mScaleX, 0.65f);
                EXPECT_EQ(s.mScaleDstY, 0.2f);
                EXPECT_EQ(s.mAlpha, 255);
                EXPECT_EQ(s.mAngle, 0);
            },
            4 },
        { "", R"(scale="0.5,0.25" pos="100,200" pos_photo_album_dst="10,20" angle="30" alpha_dst="40")",
            [](const PhotoSettings& s) {
                // The second number of each pair is checked here, to show that it reaches Y and is
                // not a copy of the first.
                EXPECT_EQ(s.mScaleY, 0.25f);
                EXPECT_EQ(s.mPosY, 200);
                EXPECT_EQ(s.mAlbumDstY, 20);
                EXPECT_EQ(s.mAngle, 30);
                EXPECT_EQ(s.mAlphaDst, 40);
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.photo + " / " + c.effects);
        // Taken before the file is loaded, so that only this case's boxes are counted and searched
        // below.
        const int before = Reports();
        WriteFile(c.photo, c.effects);
        // The settings are a temporary that lives until the check returns; constructing it is what
        // reads the file just written.
        c.check(PhotoSettings("photos/"));
        ASSERT_EQ(Reports(), before + c.reports);
        for (int i = before; i < Reports(); ++i)
            EXPECT_NE(
                boxes.Boxes()[std::size_t(i)].text.find("locations/!Photo/Photo.xml"), std::string::npos);
    }
    ASSERT_FALSE(boxes.Boxes().empty());
    // The last case reports nothing, so the newest box still comes from the case before it, whose
    // four bad values end with the angle report. A bad case added at the end of the table, or
    // another reading order, would change which box this is.
    EXPECT_NE(boxes.Boxes().back().text.find("angle \"half\" is not a whole number"), std::string::npos)
        << boxes.Boxes().back().text;
}

TEST_F(PhotoSettingsTest, AFileCutShortKeepsWhatCameBeforeAndIsLogged)
{
    // The text stops inside an attribute name. The Photo tag is complete and its max_photos
    // counts, but the Effects tag never closes, so even its finished scale attribute is dropped.
    space.work.Write("locations/!Photo/Photo.xml", R"(<Photo max_photos="7"><Effects scale="0.5,0.5" al)");
    const PhotoSettings settings("photos/");
    EXPECT_EQ(settings.mMaxPhotos, 7);
    EXPECT_EQ(settings.mScaleX, 0.65f) << "the element cut short is not taken";
    EXPECT_NE(space.Log().find("\"locations/!Photo/Photo.xml\": not well-formed XML"), std::string::npos)
        << space.Log();
}

// A thumbnail size out of range keeps the default: thumbnails written at a clamped size would
// not fit the album's frames.
TEST_F(PhotoSettingsTest, SizesOutOfRangeAreReportedAndTheDefaultsKept)
{
    // The expected values are the defaults in every row; the fields are spelled out so that a row
    // shows what must remain.
    struct Case {
        std::string photo;
        int thumbWidth, thumbHeight, maxPhotos;
    };
    // The row 1024,769 is one pixel too high: the good width is refused along with the bad height,
    // and the pair stays 256 by 192.
    const Case cases[] = {
        { R"(thumb_size="0,0")", 256, 192, 50 },
        { R"(thumb_size="4000,3000")", 256, 192, 50 },
        { R"(thumb_size="1e9,1e9")", 256, 192, 50 },
        { R"(thumb_size="1024,769")", 256, 192, 50 },
        { R"(max_photos="0")", 256, 192, 50 },
        { R"(max_photos="-1")", 256, 192, 50 },
        { R"(max_photos="100000")", 256, 192, 50 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.photo);
        const int before = Reports();
        WriteFile(c.photo, "");
        const PhotoSettings settings("photos/");
        EXPECT_EQ(settings.mThumbWidth, c.thumbWidth);
        EXPECT_EQ(settings.mThumbHeight, c.thumbHeight);
        EXPECT_EQ(settings.mMaxPhotos, c.maxPhotos);
        // One report for each attribute, not for each number: 0,0 has two bad numbers and still
        // gives a single box.
        ASSERT_EQ(Reports(), before + 1);
        EXPECT_NE(boxes.Boxes().back().text.find("locations/!Photo/Photo.xml"), std::string::npos);
        // Only the thumb_size reports are held to this wording with line and element; for
        // max_photos the file name is enough.
        if (c.photo.starts_with("thumb_size")) {
            EXPECT_NE(boxes.Boxes().back().text.find("(line 1): Photo thumb_size"), std::string::npos)
                << boxes.Boxes().back().text;
        }
    }
    WriteFile(R"(thumb_size="1024,768")", "");
    const PhotoSettings largest("photos/");
    EXPECT_EQ(largest.mThumbWidth, 1024) << "as large as the photo is in range";
    EXPECT_EQ(largest.mThumbHeight, 768);
}

// A picture shown at a scale of 0 would be drawn with no size: that scale is reported and the
// default kept. The flight's end may shrink to nothing, as it ends in the HUD button.
TEST_F(PhotoSettingsTest, AScaleOfZeroThatWouldHideThePictureKeepsTheDefault)
{
    // One zero is enough to refuse a pair: in 0,0.5 the usable 0.5 is dropped too, so X and Y both
    // stay at 0.65. scale_dst is the exception and takes its zeros.
    WriteFile("", R"(scale="0,0.5" scale_diary_photo="0.5,0" scale_diary_image="0,0" scale_dst="0,0")");
    const PhotoSettings settings("photos/");
    EXPECT_EQ(settings.mScaleX, 0.65f);
    EXPECT_EQ(settings.mScaleY, 0.65f);
    EXPECT_EQ(settings.mScaleDiaryPhotoY, 0.65f);
    EXPECT_EQ(settings.mScaleDiaryImageX, 0.65f);
    EXPECT_EQ(settings.mScaleDstX, 0.0f);
    // Three boxes for four attributes, since scale_dst is accepted without a report. The first box
    // belongs to scale, so the check below also relies on scale being read before the diary
    // scales.
    ASSERT_EQ(Reports(), 3);
    EXPECT_NE(boxes.Boxes()[0].text.find(
                  "locations/!Photo/Photo.xml: scale \"0,0.5\" would draw the photo with no size"),
        std::string::npos)
        << boxes.Boxes()[0].text;

    // The test is for zero, not for positive numbers, so a negative factor must pass.
    WriteFile("", R"(scale="-0.5,0.25")");
    EXPECT_EQ(PhotoSettings("photos/").mScaleX, -0.5f) << "a mirrored picture is still seen";
}

TEST_F(PhotoSettingsTest, HalfWayThroughItsFlightThePictureIsSmallerTurnedAndHalfFaded)
{
    space.WritePicture("locations/!Photo/clip.png", 20, 10, OverlayFixtures::Picture);
    WriteFile("", "",
        R"(<Image path="clip.png" pos="600,200"/><Image path="nowhere.png" pos="1,2"/>)"
        R"(<Image path="clip.png" pos="5"/>)");
    // Of the three Image elements, the one whose picture does not exist is still kept in the list,
    // because its pos is complete; it merely draws nothing later.
    const PhotoSettings settings("photos/");
    ASSERT_EQ(settings.mImages.size(), 2u) << "an Image without two pos values is ignored";
    Fw::ImagePtr picture(new Fw::MemoryImage);
    picture->Create(100, 80);

    TestSupport::RecordingRender render;
    {
        // The inner block destroys the Graphics before the recorded calls are read.
        Graphics g(&render);
        settings.DrawPicture(g, picture.get(), PhotoSettings::kAlbumPhoto, 0.5f);
    }
    ASSERT_EQ(render.calls.size(), 2u) << "the photo, then the decoration that loaded";
    const auto& photo = render.calls[0];
    // The mean of the four corners is the centre whatever the turn or the corner order. Half way
    // from (512, 300) to (50, 50) is (281, 175).
    float cx = 0, cy = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        cx += photo.Target(i).x / 4;
        cy += photo.Target(i).y / 4;
    }
    EXPECT_NEAR(cx, 281, 0.01);
    EXPECT_NEAR(cy, 175, 0.01);
    // The top edge: 100 pixels scaled by 0.425, turned by 240 degrees.
    const float dx = photo.Target(1).x - photo.Target(0).x;
    // Corner 0 has two neighbours, 1 and 3, and the winding decides which lies along the top. The
    // lengths tell them apart: the top edge is 100 * 0.425 = 42.5 and the side 80 * 0.425 = 34.
    const float dy = photo.Target(1).y - photo.Target(0).y;
    const float dx2 = photo.Target(3).x - photo.Target(0).x;
    const float dy2 = photo.Target(3).y - photo.Target(0).y;
    const bool firstIsTop = std::abs(std::hypot(dx, dy) - 42.5f) < 0.01f;
    const float ex = firstIsTop ? dx : dx2;
    const float ey = firstIsTop ? dy : dy2;
    EXPECT_NEAR(std::hypot(ex, ey), 42.5, 0.01);
    // atan2 gives -180 to 180 degrees, so a turn of 240 comes out as -120; adding 360 and taking
    // the remainder brings it back to 240.
    EXPECT_NEAR(std::fmod(std::atan2(ey, ex) * 180 / std::numbers::pi + 360, 360), 240, 0.01);
    // Half of 255 is 127.5, and the fraction is dropped.
    EXPECT_EQ(photo.state.color.a, 127);
    // The decoration flies from its own place: half way from (600, 200) to (50, 50).
    const auto& clip = render.calls[1];
    float kx = 0, ky = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        kx += clip.Target(i).x / 4;
        ky += clip.Target(i).y / 4;
    }
    EXPECT_NEAR(kx, 325, 0.01);
    EXPECT_NEAR(ky, 125, 0.01);

    TestSupport::RecordingRender plain;
    {
        Graphics g(&plain);
        for (const float t : { 0.0f, 0.5f, 1.0f })
            settings.DrawPicture(g, picture.get(), PhotoSettings::kDiaryImage, t);
        // Without a picture nothing is drawn, so the three calls counted below come from the loop
        // alone, one for each t.
        settings.DrawPicture(g, nullptr, PhotoSettings::kAlbumPhoto, 0);
    }
    EXPECT_EQ(plain.calls.size(), 3u) << "a plain diary picture has no decorations";
}

// At the end of its flight an album photo lands on the album's place, a diary photo on the diary's.
TEST_F(PhotoSettingsTest, EachKindLandsOnItsOwnDestination)
{
    WriteFile("", R"(pos_diary_dst="700,600" pos_photo_album_dst="100,80")");
    const PhotoSettings settings("photos/");
    Fw::ImagePtr picture(new Fw::MemoryImage);
    picture->Create(100, 80);
    // The two destinations are far apart, so a kind sent to the wrong one misses by hundreds of
    // pixels.
    const struct {
        int kind;
        float x, y;
    } cases[] = { { PhotoSettings::kAlbumPhoto, 100, 80 }, { PhotoSettings::kDiaryPhoto, 700, 600 } };
    for (const auto& c : cases) {
        TestSupport::RecordingRender render;
        {
            Graphics g(&render);
            settings.DrawPicture(g, picture.get(), c.kind, 1.0f);
        }
        // The file lists no images, so even the album photo makes a single call.
        ASSERT_EQ(render.calls.size(), 1u) << c.kind;
        float cx = 0, cy = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            cx += render.calls[0].Target(i).x / 4;
            cy += render.calls[0].Target(i).y / 4;
        }
        EXPECT_NEAR(cx, c.x, 0.01) << c.kind;
        EXPECT_NEAR(cy, c.y, 0.01) << c.kind;
    }
}

// At the start of its flight each kind is drawn at its own size: an album photo at scale, a diary
// photo at scale_diary_photo, a plain diary picture at scale_diary_image.
TEST_F(PhotoSettingsTest, EachKindStartsItsFlightAtItsOwnSize)
{
    WriteFile("", R"(scale="0.5,0.25" scale_diary_photo="0.3,0.6" scale_diary_image="0.2,0.4")");
    const PhotoSettings settings("photos/");
    Fw::ImagePtr picture(new Fw::MemoryImage);
    picture->Create(100, 80);
    // Expected sizes are the 100 by 80 picture times each scale, for example 100 * 0.3 = 30 by 80
    // * 0.6 = 48 for the diary photo.
    const struct {
        int kind;
        float width, height;
    } cases[] = {
        { PhotoSettings::kAlbumPhoto, 50, 20 },
        { PhotoSettings::kDiaryPhoto, 30, 48 },
        { PhotoSettings::kDiaryImage, 20, 32 },
    };
    for (const auto& c : cases) {
        TestSupport::RecordingRender render;
        {
            Graphics g(&render);
            settings.DrawPicture(g, picture.get(), c.kind, 0.0f);
        }
        ASSERT_EQ(render.calls.size(), 1u) << c.kind;
        // The extent of the corners equals the picture's size only while it is not turned. That
        // holds here because the flight starts at the default angle of 0.
        float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
        for (std::size_t i = 0; i < 4; ++i) {
            left = std::min(left, render.calls[0].Target(i).x);
            right = std::max(right, render.calls[0].Target(i).x);
            top = std::min(top, render.calls[0].Target(i).y);
            bottom = std::max(bottom, render.calls[0].Target(i).y);
        }
        EXPECT_NEAR(right - left, c.width, 0.01) << c.kind;
        EXPECT_NEAR(bottom - top, c.height, 0.01) << c.kind;
    }
}

TEST_F(PhotoSettingsTest, DeletingRemovesEveryNumberedPhotoAndThumbnailUpToTheMaximum)
{
    // The trailing slash is needed: the settings put file names straight after the folder, as the
    // path checks below show.
    const std::string folder = space.work.Folder() + "7/";
    fs::create_directories(folder + "thumbs");
    // One photo more than the default maximum of 50. Only odd numbers get a thumbnail, so the
    // deletion must carry on past a photo without one.
    for (int n = 1; n <= 51; ++n) {
        std::ofstream(folder + PhotoSettings::PhotoFileName(n)) << "p";
        if (n % 2 == 1)
            std::ofstream(folder + "thumbs/" + PhotoSettings::PhotoFileName(n)) << "t";
    }
    std::ofstream(folder + "notes.txt") << "kept";
    PhotoSettings settings(folder);
    EXPECT_EQ(settings.PhotoPath(3), folder + "photo_3.png");
    EXPECT_EQ(settings.ThumbPath(3), folder + "thumbs/photo_3.png");
    settings.DeletePhotoFiles();
    for (int n = 1; n <= 50; ++n) {
        EXPECT_FALSE(fs::exists(settings.PhotoPath(n))) << n;
        EXPECT_FALSE(fs::exists(settings.ThumbPath(n))) << n;
    }
    // Number 51 lies past the maximum and must survive with its thumbnail. Its presence also
    // proves that the files were really written, without which the checks above would pass on an
    // empty folder.
    EXPECT_TRUE(fs::exists(settings.PhotoPath(51)));
    EXPECT_TRUE(fs::exists(settings.ThumbPath(51)));
    EXPECT_TRUE(fs::exists(folder + "notes.txt"));
}

TEST_F(PhotoSettingsTest, WithoutAPlayerThereIsNoPhotoFolder)
{
    PhotoSettings settings;
    EXPECT_EQ(settings.GetFolder(), "");
    // An empty path, not a bare photo_1.png, which would point into the current working directory.
    EXPECT_EQ(settings.PhotoPath(1), "");
    // Nothing is checked afterwards; the call only has to return when there is no folder.
    settings.DeletePhotoFiles();
}

} // namespace
