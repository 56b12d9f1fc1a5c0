#include "PhotoSteps.h"

#include "LighthouseSteps.h"
#include "support/ScopedLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

namespace PlayTest {

namespace {

namespace fs = std::filesystem;

// Width and height of a PNG file from its header; 0, 0 when it is not a PNG.
std::pair<int, int> PngSize(const std::string& path)
{
    const std::string head = TestSupport::ReadFile(path);
    if (head.size() < 24 || head.compare(1, 3, "PNG") != 0)
        return { 0, 0 };
    const auto word = [&head](std::size_t at) {
        return int(std::uint8_t(head[at])) << 24 | int(std::uint8_t(head[at + 1])) << 16
            | int(std::uint8_t(head[at + 2])) << 8 | int(std::uint8_t(head[at + 3]));
    };
    return { word(16), word(20) };
}

// A spot of the study where no object lies: a click there only dismisses the photo.
constexpr Point kStudyWall { 620, 440 };
// The album's close mark.
constexpr Point kAlbumClose { 922, 224 };
// The top left of a strip of the study's wall and stairs left of a shown photo's print (whose
// border, turned by 4 degrees, begins at x 140): only the camera's flash lights it.
constexpr Point kWallLeftOfThePrint { 70, 130 };

} // namespace

std::string PhotoFolder(const TestSupport::TempDir& home)
{
    const fs::path data = home.Path() / "Quorvin" / "The Keeper's Clock";
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(data, error))
        if (entry.is_directory() && fs::exists(entry.path() / "photo_1.png"))
            return entry.path().string() + "/";
    return {};
}

void PhotographThePortrait(PlayRecord& play, const GameOnDesktop& game, const TestSupport::TempDir& home)
{
    const Point camera = HudButton("photo");
    ASSERT_GE(camera.x, 0) << "the HUD has no camera";
    const ScreenPicture study = game.Screen();
    game.Click(camera, 0);
    // The flash lasts a few frames: it is looked for on the wall left of the print alone, which
    // is read quickly enough to see it on a busy machine too, until the log says the photo shows.
    // Its screen is kept as read, the rest of it black.
    const Measure wall = BrightnessOf(kWallLeftOfThePrint.x, kWallLeftOfThePrint.y, 50, 400);
    ScreenPicture flash;
    LogMark flashed = game.Followed();
    ASSERT_TRUE(game.AwaitLog(flashed, "Camera flash")) << "the camera did not flash";
    WaitFor(
        [&] {
            if (game.Logged(flashed, "Photo shown"))
                return true;
            ScreenPicture look = game.ScreenOf(kWallLeftOfThePrint.x, kWallLeftOfThePrint.y, 50, 400);
            if (game.Logged(flashed, "Photo shown"))
                return true;
            flash = std::move(look);
            return Above(wall, wall(study) + 40)(flash);
        },
        kPatienceMs);
    play.KeepShortLived(flash, Above(wall, wall(study) + 40), "photo-flash",
        "PhotographThePortrait: the camera's flash was over before a look showed it");
    ASSERT_TRUE(game.Await("Photo shown")) << "the photo is not shown";
    // The photo shows once the flash has gone: the wall left of the print is as dark as before.
    const Measure photo = ChangeFrom(study, 362, 200, 300, 250);
    const auto flashGone = [&](const ScreenPicture& screen) { return wall(screen) < wall(study) + 10; };
    const ScreenPicture shown = play.Step(game, "photo-shown",
        [&](const ScreenPicture& screen) { return photo(screen) > 0.2 && flashGone(screen); });
    EXPECT_GT(photo(shown), 0.2) << "the photo is not shown";
    std::string folder;
    EXPECT_TRUE(WaitFor([&] { return !(folder = PhotoFolder(home)).empty(); }, kPatienceMs))
        << "no photo file";
    EXPECT_EQ(PngSize(folder + "photo_1.png"), std::make_pair(1024, 768));
    EXPECT_TRUE(WaitFor([&] { return PngSize(folder + "thumbs/photo_1.png").first > 0; }, kPatienceMs));
    EXPECT_EQ(PngSize(folder + "thumbs/photo_1.png"), std::make_pair(256, 192));
    EXPECT_EQ(
        fs::path(folder).parent_path().filename().string().find_first_not_of("0123456789"), std::string::npos)
        << "the photos are not in the player's id folder: " << folder;

    // A click sends the photo flying towards the HUD's album; then the study is as it was. The
    // flight is short: a busy machine may end it before a look shows it.
    ASSERT_TRUE(game.ClickUntilSaid(kStudyWall, "Photo flies away")) << "the photo does not fly";
    const Measure flown = ChangeFrom(shown, 362, 200, 300, 250);
    play.KeepShortLived(game.ScreenWhileUp({ "Photo gone" }, Above(flown, 0.2)), Above(flown, 0.2),
        "photo-flight", "PhotographThePortrait: the photo's flight was over before a look showed it");
    ASSERT_TRUE(game.Await("Photo gone")) << "the photo stays";
    const Measure unlike = ChangeFrom(study, 100, 100, 800, 500);
    const ScreenPicture after = play.Step(game, "photo-gone", Below(unlike, 0.05));
    EXPECT_LT(unlike(after), 0.05) << "the photo stays";
    // The camera takes the next photo once this one has landed in the album.
    Rest(1500);

    // The portrait asks for its photo: the camera's notice lights up, and the camera then takes the
    // prepared photo. Waiting for the notice keeps a click the busy game took late from sending
    // the camera off before the portrait has asked.
    const Measure notice = BrightnessOf(camera.x - 36, camera.y - 36, 72, 72);
    const ScreenPicture unasked = game.Screen();
    const double unlit = notice(unasked);
    EXPECT_TRUE(game.ClickUntilSaid(ObjectCentre("study", "portrait"),
        "study/Dialogs/Keeper_portrait.xml\": speech 1 of 1 (keeper) comes up"))
        << "the portrait, clicked, did not ask for its photo";
    EXPECT_GT(notice(game.ScreenWhen(Above(notice, unlit + 15))), unlit + 15)
        << "the camera does not show that the portrait asks for its photo";
    play.Step(game, "portrait-asks-photo");
    // The keeper's voice says what the portrait wants: its photo, with the camera.
    HearTheKeeper(play, game, "study", "Keeper_portrait.xml", unasked, "portrait-speaks");
    game.Click(camera, 0);
    ASSERT_TRUE(game.Await("Photo shown")) << "the camera did not take the keeper's photo";
    // Away from the camera, which lights up under the pointer, so that its notice is seen alone.
    game.Move(kStudyWall);
    // The print lies over the middle of the study, the keeper's pale face and beard where the
    // painted portrait was.
    const Measure keeper = ChangeFrom(study, 412, 200, 200, 250);
    const Measure face = BrightnessOf(482, 270, 60, 60);
    // It shows for a moment only: a busy machine may send it off before a look shows it.
    const Shows keeperShown = [&](const ScreenPicture& screen) {
        return keeper(screen) > 0.5 && face(screen) > face(study) + 40 && flashGone(screen);
    };
    play.KeepShortLived(game.ScreenWhileUp({ "Photo flies away" }, keeperShown), keeperShown,
        "portrait-photo",
        "PhotographThePortrait: the keeper's photo flew away before a look showed it where the portrait "
        "hangs, "
        "after the flash");
    // Looked at for a moment, it flies by itself towards the HUD's diary button, whose page it
    // gives; the portrait wants no photo any more, so the camera photographs the study again.
    ASSERT_TRUE(game.Await("Photo flies away")) << "the keeper's photo stays";
    ASSERT_TRUE(game.Await("Photo gone")) << "the keeper's photo stays";
    const ScreenPicture back = play.Step(game, "portrait-photo-gone", Below(unlike, 0.05));
    EXPECT_LT(unlike(back), 0.05) << "the keeper's photo stays";
    EXPECT_LT(notice(back), unlit + 5) << "the camera's notice stays once the photo is taken";
    Rest(1500);
    EXPECT_FALSE(fs::exists(folder + "photo_2.png")) << "the prepared photo was written as a file";
}

void DeleteAPhotoInTheAlbum(PlayRecord& play, const GameOnDesktop& game, const TestSupport::TempDir& home)
{
    const std::string folder = PhotoFolder(home);
    ASSERT_FALSE(folder.empty()) << "no photo taken yet";
    const ScreenPicture study = game.Screen();
    ASSERT_TRUE(game.ClickUntilSaid(HudButton("photo"), "Photo shown")) << "the camera took no photo";
    const Measure unlike = ChangeFrom(study, 100, 100, 800, 500);
    game.ScreenWhen(Above(ChangeFrom(study, 362, 200, 300, 250), 0.2));
    Rest(500);
    ASSERT_TRUE(game.ClickUntilSaid(kStudyWall, "Photo flies away")) << "the photo does not fly";
    ASSERT_TRUE(game.Await("Photo gone")) << "the photo stays";
    game.ScreenWhen(Below(unlike, 0.05));
    EXPECT_TRUE(WaitFor([&] { return PngSize(folder + "thumbs/photo_2.png").first > 0; }, kPatienceMs))
        << "no second photo";
    const std::uintmax_t secondSize = fs::file_size(folder + "photo_2.png");

    // The strip's first two film frames hold the two photos (272 pixels apart from x = 104).
    const Point first { 104 + 136, 384 };
    const Point second { 104 + 272 + 136, 384 };
    const Point empty { 104 + 544 + 136, 384 };
    ASSERT_TRUE(game.ClickUntilSaid(HudButton("photo_album"), "Photo album opened"))
        << "the album did not open";
    const Measure firstShown = ChangeAround(study, first, 200, 120);
    game.ScreenWhen([&](const ScreenPicture& screen) {
        return firstShown(screen) > 0.2
            && Brightness(screen, second.x - 100, second.y - 60, 200, 120)
            > Brightness(screen, empty.x - 100, empty.y - 60, 200, 120) + 10;
    });
    game.StillScreen(first.x - 100, first.y - 60, 744, 120);
    const ScreenPicture album = play.Step(game, "album-open");
    EXPECT_GT(firstShown(album), 0.2) << "the first photo is not shown";
    EXPECT_GT(Brightness(album, first.x - 100, first.y - 60, 200, 120),
        Brightness(album, empty.x - 100, empty.y - 60, 200, 120) + 10)
        << "the first frame is as empty as the third";
    EXPECT_GT(Brightness(album, second.x - 100, second.y - 60, 200, 120),
        Brightness(album, empty.x - 100, empty.y - 60, 200, 120) + 10)
        << "the second frame is as empty as the third";

    game.RightClick(first);
    const Measure secondFrame = BrightnessOf(second.x - 100, second.y - 60, 200, 120);
    const ScreenPicture deleted
        = play.Step(game, "album-photo-deleted", Below(secondFrame, secondFrame(album) - 10));
    EXPECT_LT(secondFrame(deleted), secondFrame(album) - 10) << "the second frame still holds a photo";
    EXPECT_TRUE(fs::exists(folder + "photo_1.png"));
    EXPECT_TRUE(fs::exists(folder + "thumbs/photo_1.png"));
    EXPECT_FALSE(fs::exists(folder + "photo_2.png")) << "the second photo was not renumbered";
    EXPECT_FALSE(fs::exists(folder + "thumbs/photo_2.png"));
    EXPECT_EQ(fs::file_size(folder + "photo_1.png"), secondSize) << "photo 1 is not the second photo";

    EXPECT_TRUE(game.ClickUntilSaid(kAlbumClose, "Photo album closed")) << "the album stays";
    const ScreenPicture closed = play.Step(game, "album-closed", Below(unlike, 0.05));
    EXPECT_LT(unlike(closed), 0.05) << "the album stays";
}

void LookAtAPhotoInTheAlbum(PlayRecord& play, const GameOnDesktop& game)
{
    const ScreenPicture study = game.Screen();
    const Point first { 104 + 136, 384 };
    ASSERT_TRUE(game.ClickUntilSaid(HudButton("photo_album"), "Photo album opened"))
        << "the album did not open";
    const Measure firstShown = ChangeAround(study, first, 200, 120);
    game.ScreenWhen(Above(firstShown, 0.2));
    game.StillScreen(first.x - 100, first.y - 60, 744, 120);
    const ScreenPicture album = play.Step(game, "album-with-a-photo");
    EXPECT_GT(firstShown(album), 0.2) << "the photo is not on the strip";

    // The photo under the pointer is lit along its edges (the film frame's window starts 8 pixels
    // into the frame, 20 down), its middle shown as it is.
    game.Move(first);
    Rest(800);
    const ScreenPicture pointed = play.Step(game, "album-photo-pointed-at");
    const int windowLeft = first.x - 136 + 8;
    const int windowTop = first.y - 108 + 20;
    EXPECT_LT(ChangedShare(album, pointed, windowLeft + 24, windowTop + 24, 60, 40), 0.05)
        << "the photo under the pointer is washed out";
    EXPECT_GT(ChangedShare(album, pointed, windowLeft, windowTop + 30, 6, 100), 0.5)
        << "the photo under the pointer does not light";

    // The full view: the photo at two thirds of the screen's size, over the strip and around it.
    game.Click(first);
    const Measure large = ChangeFrom(album, 200, 100, 620, 460);
    const ScreenPicture full = play.Step(game, "album-photo-full-view", Above(large, 0.3));
    EXPECT_GT(large(full), 0.3) << "the photo did not open large";
    game.Click({ 512, 700 }, 0);
    const ScreenPicture closed = play.Step(game, "album-full-view-closed", Below(large, 0.05));
    EXPECT_LT(large(closed), 0.05) << "the full view stays";

    const Measure unlike = ChangeFrom(study, 100, 100, 800, 500);
    EXPECT_TRUE(game.ClickUntilSaid(kAlbumClose, "Photo album closed")) << "the album stays";
    const ScreenPicture shut = play.Step(game, "album-shut", Below(unlike, 0.05));
    EXPECT_LT(unlike(shut), 0.05) << "the album stays";
}

void DragTheFullStripToItsEnd(PlayRecord& play, const GameOnDesktop& game, const TestSupport::TempDir& home)
{
    // Photos more, until there are four: four do not fit on the strip, three frames wide. Each is
    // looked at and sent off, and the next taken once it has landed in the album and its files
    // are written.
    const Point camera = HudButton("photo");
    const std::string folder = PhotoFolder(home);
    const auto stored
        = [&](int n) { return PngSize(folder + "thumbs/photo_" + std::to_string(n) + ".png").first > 0; };
    Rest(1500); // the album's dimming fades out after it
    int tries = 0;
    for (int photo = 2; photo <= 4 && tries < 6; ++tries) {
        const ScreenPicture before = game.Screen();
        if (!game.ClickUntilSaid(camera, "Photo shown"))
            continue;
        Rest(500);
        if (!game.ClickUntilSaid(kStudyWall, "Photo flies away") || !game.Await("Photo gone"))
            continue;
        game.ScreenWhen(Below(ChangeFrom(before, 100, 100, 800, 500), 0.05));
        Rest(1500);
        // The files are written by the game a while after the photo; one that never comes was not taken.
        if (WaitFor([&] { return stored(photo); }, kPatienceMs))
            ++photo;
    }
    ASSERT_TRUE(stored(4)) << "four photos were not stored in " << tries << " tries\n" << game.Log();
    EXPECT_EQ(tries, 3) << "a click on the camera took no photo\n" << game.Log();
    const Point first { 104 + 136, 384 };
    const ScreenPicture study = game.Screen();
    ASSERT_TRUE(game.ClickUntilSaid(HudButton("photo_album"), "Photo album opened"))
        << "the album did not open";
    game.ScreenWhen(Above(ChangeFrom(study, first.x - 100, first.y - 60, 200, 120), 0.2));
    game.StillScreen(first.x - 100, first.y - 60, 744, 120);
    game.Move({ 512, 650 });
    Rest(500);
    const ScreenPicture full = play.Step(game, "album-four-photos");
    // Dragged to its end, the strip rests with whole frames in it: the sprocket holes along its top
    // edge lie where they lay before the drag.
    game.Drag({ 700, 384 }, { 200, 384 });
    game.Move({ 512, 650 });
    game.StillScreen(104, 276, 816, 216);
    const ScreenPicture dragged = play.Step(game, "album-dragged-to-its-end");
    // The photos look alike: the numbers under them tell that the strip moved.
    EXPECT_GT(ChangedShare(full, dragged, first.x - 12, 450, 24, 24), 0.05) << "the strip did not move";
    EXPECT_LT(ChangedShare(full, dragged, 104, 280, 816, 12), 0.05) << "the strip rests between its frames";
    EXPECT_TRUE(game.ClickUntilSaid(kAlbumClose, "Photo album closed")) << "the album stays";
    game.ScreenWhen(Above(ChangeFrom(dragged, 104, 276, 816, 216), 0.5));
    Rest(1500);
}

} // namespace PlayTest
