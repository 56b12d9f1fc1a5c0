/*
 * Drives a PhotoCamera by hand through its states: Shoot starts the flash, the end of the flash
 * takes the capture, a white that fades follows, then the photo is shown, and a click or the show
 * time sends it off. Time passes only through Update, while the files are written by a separate
 * writer that the tests wait for before they look at the folder. Most tests draw into a recording
 * renderer and read its calls; one uses the real device and compares the stored pixels. The
 * fixture's scene holds a single sprite, so a capture is easy to recognise.
 */
#include "game/PhotoAlbum/PhotoCamera.h"

#include "game/App/GameApp.h"
#include "game/Hints/Orb.h"
#include "game/Hints/OverlayFixtures.h"
#include "game/Hints/VisualMode.h"
#include "game/PhotoAlbum/PhotoSettings.h"
#include "platform/fake/FakeMessageBox.h"
#include "platform/fake/RecordingFileWrites.h"
#include "support/DeviceFixtures.h"
#include "support/OffscreenVideo.h"
#include "support/RecordingRender.h"
#include "support/ScopedLog.h"
#include "velk/core/PathUtils.h"
#include "velk/_tesk/scene/SGxSprite.h"
#include "velk/framework/display/D3DInterface.h"
#include "velk/framework/display/DDInterface.h"
#include "velk/framework/image/ImageLibDecoders.h"
#include "velk/framework/image/MemoryImage.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/resources/XmlParser.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Registered during static initialisation, before the tests run. Google Test takes over the object
// and deletes it, so nothing here may.
const testing::Environment* const gPhotoVideo
    = testing::AddGlobalTestEnvironment(new TestSupport::OffscreenVideo);

// Hears the camera's photo events and what the scene holds at each.
class PhotoEvents : public Tesk::Subscriber<GameEvent_OnPhoto> {
public:
    PhotoEvents() { Tesk::Generator<GameEvent_OnPhoto>::Instance().Subscribe(this, 0); }
    // The generator is reached through Instance() and does not end with this object, so the
    // subscription must be undone before the object goes.
    ~PhotoEvents() override { UnsubscribeAll(); }
    void OnEvent(GameEvent_OnPhoto& event) override
    {
        // Counts are taken at the moment of the event, because the scene is changed back soon
        // after. A group or renderer that is not watched gives -1, which no real count can be.
        heard.push_back(
            { event.after, group ? group->GetChildCount() : -1, render ? int(render->calls.size()) : -1 });
    }

    struct Heard {
        bool after;
        int children; // of the watched group
        int drawn; // calls the renderer had recorded
        bool operator==(const Heard&) const = default;
    };
    std::vector<Heard> heard;
    Tesk::SGxVecGroup* group = nullptr;
    TestSupport::RecordingRender* render = nullptr;
};

class PhotoCameraTest : public ::testing::Test {
protected:
    // Puts the orb's pictures in place for the overlay test, gives the scene its one sprite and
    // points the camera at the recording renderer, so that a capture needs no device.
    PhotoCameraTest()
    {
        space.WritePicture("locations/!Orb/Orb/mask.png", 8, 8, OverlayFixtures::Mask);
        space.WritePicture("locations/!Orb/Orb/color_orb.png", 8, 8, OverlayFixtures::Mask);
        picture->Create(16, 16);
        scene->AddChild(new Tesk::SGxSprite(picture));
        camera.mRenderer = &render;
    }

    std::string Folder() const { return space.work.Folder() + "3/"; }
    // Empty photo files of these numbers, with thumbnails unless listed as without.
    void Present(const std::set<int>& numbers, const std::set<int>& withoutThumb = {}) const
    {
        // Creating the inner folder creates the photo folder above it as well.
        fs::create_directories(Folder() + "thumbs");
        for (const int n : numbers) {
            // The content is the text "old", which IsPng turns down, so a file the camera writes
            // later stands out. The unnamed stream closes at the end of the statement, so the file
            // is complete on the next line.
            std::ofstream(Folder() + PhotoSettings::PhotoFileName(n)) << "old";
            if (withoutThumb.count(n) == 0)
                std::ofstream(Folder() + "thumbs/" + PhotoSettings::PhotoFileName(n)) << "old";
        }
    }
    // A scene photo through the camera's whole sequence, its files written.
    static void TakeScenePhoto(PhotoCamera& camera, Tesk::SGxVecGroup* scene)
    {
        // Each Update passes the full length of one state. The first ends the flash and takes the
        // capture, the second ends the white. Wait lets the files reach the disk before the photo
        // is dismissed, and the last Update brings the camera back to idle, ready for the next
        // Shoot.
        camera.Shoot(scene, nullptr);
        camera.Update(camera.mFlashTime);
        // The update after the capture reads the picture back for the writer.
        camera.Update(camera.mWhiteTime);
        camera.GetWriter().Wait();
        camera.Dismiss();
        camera.Update(camera.mFadeTime);
    }
    // The numbers whose photo and thumbnail are PNG files now; each is then marked old again, so
    // that the next call finds only what was written since.
    std::vector<int> Written(const PhotoSettings& settings) const
    {
        std::vector<int> numbers;
        // Covers the numbers 1 to the maximum and wants both files to be PNG, so a photo stored
        // without its thumbnail is not counted.
        for (int n = 1; n <= settings.mMaxPhotos; ++n) {
            if (IsPng(settings.PhotoPath(n)) && IsPng(settings.ThumbPath(n))) {
                numbers.push_back(n);
                Present({ n });
            }
        }
        return numbers;
    }
    static bool IsPng(const std::string& path)
    {
        const std::string head = TestSupport::ReadFile(path);
        // A PNG file starts with eight signature bytes, of which the second to the fourth are the
        // letters. Asking for more than eight bytes turns down a file cut off after the signature.
        return head.size() > 8 && head.compare(1, 3, "PNG") == 0;
    }

    OverlayFixtures::Workspace space;
    Plat::FakeMessageBox boxes;
    GameApp app;
    TestSupport::RecordingRender render;
    Fw::ImagePtr picture { new Fw::MemoryImage };
    Tesk::SGxVecGroupPtr scene { new Tesk::SGxVecGroup };
    // Declared last and so destroyed first, while the renderer it points to still exists.
    PhotoCamera camera;
};

TEST_F(PhotoCameraTest, NumbersTakeTheSmallestFreeOneAndStartAgainAfterTheMaximum)
{
    struct Case {
        const char* what;
        int maxPhotos;
        std::set<int> present;
        std::set<int> withoutThumb;
        std::vector<int> expected; // the numbers of the next photos
    };
    // An empty set stands for 1 up to the maximum less one, so the first row has just 50 free and
    // then starts again at 1. With 1 and 3 present the gap 2 is filled first, then 4 and 5. With 3
    // of 3 taken, the first photo replaces number 1 and the numbering starts over after it, so 1
    // comes twice before 2. In the last row the maximum -1 is refused, so 2 and 3 are still given
    // out.
    const Case cases[] = {
        { "1 to 49 of 50", 50, {}, {}, { 50, 1, 2 } },
        { "a gap at 2", 50, { 1, 3 }, {}, { 2, 4, 5 } },
        { "a photo without its thumbnail counts as free", 50, { 1, 2 }, { 1 }, { 1, 3 } },
        { "all of 3 taken", 3, { 1, 2, 3 }, {}, { 1, 1, 2 } },
        { "a damaged maximum keeps the default and the photo of number 1", -1, { 1 }, {}, { 2, 3 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous row left, as its files would count as taken numbers.
        fs::remove_all(Folder());
        std::set<int> present = c.present;
        if (present.empty())
            for (int n = 1; n < c.maxPhotos; ++n)
                present.insert(n);
        Present(present, c.withoutThumb);
        space.work.Write(
            "locations/!Photo/Photo.xml", "<Photo max_photos=\"" + std::to_string(c.maxPhotos) + "\"/>");
        PhotoSettings settings(Folder());
        // A new camera for each row, so no numbers are remembered from the row before.
        PhotoCamera fresh;
        fresh.mRenderer = &render;
        fresh.Load(&settings);
        for (const int expected : c.expected) {
            TakeScenePhoto(fresh, scene.get());
            // Exactly one number may be new after each photo; a second one, or a file under
            // another number, fails here.
            EXPECT_EQ(Written(settings), std::vector<int> { expected });
        }
    }
}

TEST_F(PhotoCameraTest, FlashWhiteShownAndFadeOutFollowTheirTimes)
{
    PhotoSettings settings(Folder());
    camera.Load(&settings);
    // Alpha of the white the camera draws now; -1 when it draws none.
    const auto white = [this] {
        // Draws into a renderer of its own, so the calls of the capture do not mix in. A single
        // call without an image is the plain white; a shown photo has an image and gives -1.
        TestSupport::RecordingRender screen;
        {
            Graphics g(&screen);
            camera.Draw(g);
        }
        return screen.calls.size() == 1 && screen.calls[0].image == nullptr
            ? int(screen.calls[0].state.color.a)
            : -1;
    };
    EXPECT_EQ(white(), -1);
    // Without a scene Shoot leaves the camera idle, so the call after it starts from a clean
    // state.
    camera.Shoot(nullptr, nullptr);
    EXPECT_EQ(camera.GetState(), PhotoCamera::kIdle) << "no scene, no photo";
    camera.Shoot(scene.get(), nullptr);
    EXPECT_EQ(camera.GetState(), PhotoCamera::kFlash);
    // Half of the 0.1 s flash gives half of 255, cut to 127.
    camera.Update(0.05f);
    EXPECT_EQ(white(), 127) << "rising";
    EXPECT_FALSE(camera.Dismiss());
    // 0.05 and 0.06 make 0.11, past the end of the flash. The timer starts the next state at 0 and
    // the extra 0.01 is dropped, so the 0.15 below is exactly half of the 0.3 s white.
    camera.Update(0.06f);
    EXPECT_EQ(camera.GetState(), PhotoCamera::kWhite);
    EXPECT_FLOAT_EQ(camera.GetTimer(), 0);
    camera.Update(0.15f);
    EXPECT_EQ(white(), 127) << "falling";
    EXPECT_FALSE(camera.Dismiss()) << "a click during the white does nothing";
    // 0.15 and 0.2 pass the 0.3 s, so the white ends here.
    camera.Update(0.2f);
    EXPECT_EQ(camera.GetState(), PhotoCamera::kShown);
    camera.Update(1.0f);
    EXPECT_EQ(camera.GetState(), PhotoCamera::kShown) << "looked at for a moment";
    // Dismiss returns whether it did something: false during the flash and the white, true once
    // the photo is shown.
    EXPECT_TRUE(camera.Dismiss()) << "a click sends it off sooner";
    EXPECT_EQ(camera.GetState(), PhotoCamera::kFadeOut);
    EXPECT_FLOAT_EQ(camera.GetTimer(), 0) << "the flight starts from the display position";
    camera.Update(0.5f);
    EXPECT_EQ(camera.GetState(), PhotoCamera::kFadeOut);
    // The flight is still under way after 0.5 s and over after 0.7 s.
    camera.Update(0.2f);
    EXPECT_EQ(camera.GetState(), PhotoCamera::kIdle);
    EXPECT_EQ(white(), -1);
}

// Unclicked, a photo flies away by itself once it has been shown for the show time, so it never
// stays over the level.
TEST_F(PhotoCameraTest, AnUnclickedPhotoFliesAwayByItselfAfterTheShowTime)
{
    PhotoSettings settings(Folder());
    camera.Load(&settings);
    camera.Shoot(scene.get(), nullptr);
    camera.Update(camera.mFlashTime);
    camera.Update(camera.mWhiteTime);
    ASSERT_EQ(camera.GetState(), PhotoCamera::kShown);
    // Stops 0.1 s short of the show time; the next update then goes 0.1 s past it, with no Dismiss
    // in between.
    camera.Update(camera.mShowTime - 0.1f);
    EXPECT_EQ(camera.GetState(), PhotoCamera::kShown);
    camera.Update(0.2f);
    EXPECT_EQ(camera.GetState(), PhotoCamera::kFadeOut) << "the photo stays until clicked";
    EXPECT_FLOAT_EQ(camera.GetTimer(), 0);
    camera.Update(camera.mFadeTime);
    EXPECT_EQ(camera.GetState(), PhotoCamera::kIdle);
}

TEST_F(PhotoCameraTest, TheOrbOverlayLeavesTheSceneWhileTheCaptureIsTaken)
{
    Orb orb;
    boost::intrusive_ptr<OrbMode> mode(new OrbMode(&orb));
    std::map<std::string, std::string> attributes { { "color", "0,0,20,230" } };
    Fw::XMLElement element;
    element.mAttributes = attributes;
    mode->ReadAttributes(element, "cellar", "cellar/");
    // Adds the overlay as the second child of the scene.
    mode->AttachToGroup(scene);
    ASSERT_EQ(scene->GetChildCount(), 2) << "the sprite and the overlay";
    PhotoSettings settings(Folder());
    camera.Load(&settings);
    PhotoEvents events;
    events.group = scene.get();
    events.render = &render;
    // The mode is passed along so that the camera can take its overlay out and put it back.
    camera.Shoot(scene.get(), mode.get());
    camera.Update(0.1f);
    // Read as after, children, drawn. Both events find one child, so the overlay is already out at
    // the first and not yet back at the second. The renderer's calls go from 0 to 1 between them,
    // which is the capture itself.
    const std::vector<PhotoEvents::Heard> expected { { false, 1, 0 }, { true, 1, 1 } };
    EXPECT_EQ(events.heard, expected) << "the overlay is out for the capture, which draws the sprite only";
    EXPECT_EQ(scene->GetChildCount(), 2) << "and back afterwards";
    ASSERT_TRUE(camera.GetCapturedPicture());
    EXPECT_EQ(camera.GetCapturedPicture()->GetWidth(), 1024);
    EXPECT_EQ(camera.GetCapturedPicture()->GetHeight(), 768);
}

TEST_F(PhotoCameraTest, APreparedPhotoFlashesIsRememberedAndWritesNoFile)
{
    space.WritePicture("locations/!Photo/photos/portrait.png", 40, 30, OverlayFixtures::Picture);
    PhotoSettings settings(Folder());
    camera.Load(&settings);
    PhotoEvents events;
    // A picture that does not exist leaves the camera idle and its name is not remembered.
    camera.TakeNamedPhoto("missing.png");
    EXPECT_EQ(camera.GetState(), PhotoCamera::kIdle);
    EXPECT_FALSE(camera.HasPhoto("missing.png"));
    camera.TakeNamedPhoto("portrait.png");
    EXPECT_EQ(camera.GetState(), PhotoCamera::kFlash);
    EXPECT_TRUE(camera.HasPhoto("portrait.png"));
    // The name is compared whole, with its extension.
    EXPECT_FALSE(camera.HasPhoto("portrait"));
    camera.Update(0.1f);
    camera.GetWriter().Wait();
    // A prepared photo sends the same two events as a scene photo, though nothing is captured.
    EXPECT_EQ(events.heard.size(), 2u);
    EXPECT_TRUE(render.calls.empty()) << "nothing is captured";
    EXPECT_FALSE(fs::exists(Folder()));
    // Passes the 0.3 s of white, so the next draw holds the picture alone and no white over it.
    camera.Update(0.3f);
    TestSupport::RecordingRender screen;
    {
        Graphics g(&screen);
        camera.Draw(g);
    }
    ASSERT_EQ(screen.calls.size(), 1u);
    EXPECT_EQ(screen.calls[0].image->GetWidth(), 40) << "the prepared picture is shown";
    EXPECT_EQ(camera.GetTakenNames(), std::vector<std::string> { "portrait.png" });
}

// A photo that cannot be stored (a read-only folder, a full disk) does not fly to the album as if
// it were taken: it goes from the screen, the player is told why in a box, and the log names the
// file.
TEST_F(PhotoCameraTest, APhotoThatCannotBeWrittenIsNotFlownToTheAlbumAndThePlayerIsToldWhy)
{
    PhotoSettings settings(Folder());
    camera.Load(&settings);
    const struct {
        int failure;
        const char* reason;
    } cases[] = {
        { EROFS, "Read-only file system" },
        { EACCES, "Permission denied" },
        { ENOSPC, "No space left on device" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        const std::size_t shown = boxes.Boxes().size();
        // Makes the creation of files in the photo folder fail with this error number. It lives
        // for one row of the table, so the rows do not affect each other.
        Plat::RecordingFileWrites writes(Folder(), "create", c.failure);
        camera.Shoot(scene.get(), nullptr);
        camera.Update(camera.mFlashTime);
        camera.Update(camera.mWhiteTime);
        ASSERT_EQ(camera.GetState(), PhotoCamera::kShown);
        // The writer has already failed at this point, but the box count is unchanged: the camera
        // takes up the result in the next Update, and the player is told there.
        camera.GetWriter().Wait();
        EXPECT_EQ(boxes.Boxes().size(), shown);
        camera.Update(0.01f);
        EXPECT_EQ(camera.GetState(), PhotoCamera::kIdle) << "no flight to the album";
        EXPECT_EQ(camera.GetCapturedPicture(), nullptr);
        EXPECT_FALSE(camera.Dismiss());
        ASSERT_EQ(boxes.Boxes().size(), shown + 1);
        // The message names the thumbnail, since that is the file whose creation failed. It is
        // number 1 in all three rows, because a photo that was not stored gives its number back.
        EXPECT_EQ(boxes.Boxes().back().text,
            "Your photo could not be saved: the file " + ShownPath(settings.ThumbPath(1))
                + " cannot be written (" + c.reason + "). It is not in the album.");
        EXPECT_NE(space.Log().find("Photo 1 is not stored: the file " + ShownPath(settings.ThumbPath(1))
                      + " cannot be written (" + c.reason + ")"),
            std::string::npos);
    }
}

TEST_F(PhotoCameraTest, APhotoThatCannotBeWrittenIsLoggedAndItsNumberStaysFree)
{
    Present({ 1 });
    // The thumbnail folder is a file: nothing can be written into it.
    fs::remove_all(Folder() + "thumbs");
    std::ofstream(Folder() + "thumbs") << "in the way";
    PhotoSettings settings(Folder());
    // Photo 1 has no thumbnail, so Load counts 1 as free and the next photo tries to take it.
    camera.Load(&settings);
    TakeScenePhoto(camera, scene.get());
    // A further update that adds no time, so that a failure the writer has reported is surely
    // taken up.
    camera.Update(0);
    EXPECT_TRUE(camera.GetUsedNumbers().empty())
        << "photo 1 has no thumbnail, so 1 was taken and is free again";
    EXPECT_EQ(camera.GetState(), PhotoCamera::kIdle);
    EXPECT_EQ(TestSupport::ReadFile(Folder() + "photo_1.png"), "old") << "the earlier photo is kept";
    // No half-written file with ".part" in its name may stay behind after the failure.
    for (const auto& entry : fs::directory_iterator(Folder()))
        EXPECT_EQ(entry.path().string().find(".part"), std::string::npos) << entry.path();
    const std::string log = space.Log();
    EXPECT_NE(log.find("Photo 1 is not stored: the file " + ShownPath(settings.ThumbPath(1))
                  + " cannot be written"),
        std::string::npos);

    // With the file out of the way the thumbnail folder can be made, and the same camera stores
    // its next photo under 1.
    fs::remove(Folder() + "thumbs");
    TakeScenePhoto(camera, scene.get());
    EXPECT_EQ(Written(settings), std::vector<int> { 1 }) << "the freed number is used again";
}

TEST_F(PhotoCameraTest, WithoutAPhotoFolderTheSequenceRunsAndNothingIsStored)
{
    PhotoSettings settings("");
    camera.Load(&settings);
    TakeScenePhoto(camera, scene.get());
    EXPECT_TRUE(camera.GetUsedNumbers().empty());
    EXPECT_EQ(camera.GetState(), PhotoCamera::kIdle);
}

// The scene is captured in Photo.xml's tint: its sprite is drawn in that colour.
TEST_F(PhotoCameraTest, TheCaptureIsDrawnInThePhotoTint)
{
    space.work.Write("locations/!Photo/Photo.xml", R"(<Photo><Effects color="200,100,50"/></Photo>)");
    PhotoSettings settings(Folder());
    camera.Load(&settings);
    TakeScenePhoto(camera, scene.get());
    int drawn = 0;
    for (const auto& call : render.calls) {
        // Skips calls that draw something other than the scene's sprite, since the tint is judged
        // on that picture alone.
        if (call.image != picture.get())
            continue;
        ++drawn;
        // The colours are multiplied in whole steps: a channel may come out one step lower.
        for (std::size_t i = 0; i < call.vertices.size(); ++i) {
            const Tesk::Color color(call.Color(i));
            EXPECT_NEAR(color.r, 200, 1) << "vertex " << i;
            EXPECT_NEAR(color.g, 100, 1) << "vertex " << i;
            EXPECT_NEAR(color.b, 50, 1) << "vertex " << i;
            EXPECT_NEAR(color.a, 255, 1) << "vertex " << i;
        }
    }
    EXPECT_EQ(drawn, 1) << "the scene's sprite in the capture";
}

// The scene drawn by the OpenGL device into the camera's target, read back and stored: the PNG
// files, read with the game's own loader, hold the scene's pixels.
TEST_F(PhotoCameraTest, ARealCaptureStoresTheScenesPixels)
{
    TestSupport::TestDisplayHost host;
    Fw::DDInterface display(host);
    // Without an OpenGL context nothing can be captured, so the test is skipped and does not fail.
    if (!display.GetRenderer()->GetDevice())
        GTEST_SKIP() << "no OpenGL context: " << display.mErrorText;
    ASSERT_EQ(display.Init(nullptr, true), Fw::ResultOk) << display.mErrorText;
    // A 200 x 100 sprite, red on its left half and blue on its right, centred on (300, 200).
    Tesk::SGxVecGroupPtr world(new Tesk::SGxVecGroup);
    Fw::ImagePtr sprite
        = TestSupport::MakeImage(200, 100, [](int x, int) { return x < 100 ? 0xFFFF0000u : 0xFF0000FFu; });
    auto* node = new Tesk::SGxSprite(sprite);
    // The position is the sprite's centre, so it covers x from 200 to 400 and y from 150 to 250,
    // with the change of colour at x = 300.
    node->position = Vector3(300, 200, 0);
    world->AddChild(node);
    space.work.Write("locations/!Photo/Photo.xml", R"(<Photo thumb_size="256,192"/>)");
    PhotoSettings settings(Folder());
    // Replaces the recording renderer of the fixture, and has to do so before the photo is taken.
    camera.mRenderer = display.GetRenderer();
    camera.Load(&settings);
    TakeScenePhoto(camera, world.get());

    const auto load = [](const std::string& path) {
        const std::string png = TestSupport::ReadFile(path);
        const std::vector<std::uint8_t> bytes(png.begin(), png.end());
        Fw::MemoryImage image;
        std::string error;
        EXPECT_TRUE(ImageLib::DecodePNG(bytes.data(), bytes.size(), image, error)) << path << ": " << error;
        // An image that did not decode gives an empty vector. The size checks below then end the
        // test before a pixel is indexed.
        return image.GetWidth() > 0 ? std::vector<std::uint32_t>(image.GetBits(),
                   image.GetBits() + std::size_t(image.GetWidth()) * std::size_t(image.GetHeight()))
                                    : std::vector<std::uint32_t>();
    };
    const std::vector<std::uint32_t> photo = load(settings.PhotoPath(1));
    ASSERT_EQ(photo.size(), 1024u * 768u);
    // The device's texture modulation may round a channel by a few steps.
    const auto near = [](std::uint32_t a, std::uint32_t b) {
        // Compares the four channels one by one, so a large difference in one cannot be hidden by
        // the others.
        for (int shift = 0; shift < 32; shift += 8)
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 8)
                return false;
        return true;
    };
    // Pixels are indexed as y * width + x. Row 200 runs through the middle of the sprite, and 250
    // and 350 are the middles of its red and blue halves.
    EXPECT_TRUE(near(photo[200 * 1024 + 250], 0xFFFF0000u))
        << "left half " << std::hex << photo[200 * 1024 + 250];
    EXPECT_TRUE(near(photo[200 * 1024 + 350], 0xFF0000FFu))
        << "right half " << std::hex << photo[200 * 1024 + 350];
    // Compared exactly, without the tolerance: this point lies outside the sprite and has just the
    // clear colour.
    EXPECT_EQ(photo[10 * 1024 + 10], 0xFF000000u) << "cleared to opaque black";
    const std::vector<std::uint32_t> thumb = load(settings.ThumbPath(1));
    ASSERT_EQ(thumb.size(), 256u * 192u);
    // A quarter of the size: the sprite covers (50..100, 37..62).
    EXPECT_TRUE(near(thumb[50 * 256 + 62], 0xFFFF0000u)) << std::hex << thumb[50 * 256 + 62];
    EXPECT_TRUE(near(thumb[50 * 256 + 88], 0xFF0000FFu)) << std::hex << thumb[50 * 256 + 88];
    EXPECT_TRUE(near(thumb[5 * 256 + 5], 0xFF000000u)) << std::hex << thumb[5 * 256 + 5];
}

} // namespace
