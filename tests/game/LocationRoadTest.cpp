// The whole road of a player headless: the game starts, the main menu's button starts the
// lighthouse, its levels appear and are moved between (with the transition), a popup opens and
// closes, the location is saved into the player's profile at the end, and the next run continues
// where the first one left off. The frames are read back from the GL device at chosen moments.
#include "support/GameProcess.h"
#include "support/GoldenImage.h"
#include "support/ScopedLog.h"
#include "support/TempDir.h"

#include "velk/framework/image/ImageLibDecoders.h"
#include "velk/framework/image/MemoryImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using TestSupport::ExpectInOrder;
using TestSupport::ReadFile;
using TestSupport::TempDir;

struct Road {
    std::string log;
    std::string output;
    int exitCode = -1;
};

int Count(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// Runs the game with the frame script until its log holds the awaited line that many times, then
// asks it to end. A sanitizer build on a busy machine draws a frame in a good part of a second and
// plays the road many times slower than its own clock says, so the road waits as long as the game
// goes on writing its log; a game whose log has stood still for two minutes is stuck, and ended.
Road RunRoad(const TempDir& home, const TempDir& shots, const std::string& script, const std::string& awaited,
    int times)
{
    std::ofstream(shots.Path() / "script.txt") << script;
    TestSupport::GameLaunch launch;
    launch.exe = QUORVIN_BINARY_DIR "/quorvin";
    launch.dataHome = home.Str();
    launch.env = { "QUORVIN_FRAME_SHOTS=" + shots.Str() };
    const TestSupport::StartedGame game = TestSupport::StartGameProcess(launch, shots.Str() + "/out.txt");
    const fs::path logFile = home.Path() / "Quorvin" / "The Keeper's Clock" / "quorvin.log";
    constexpr auto kStuck = std::chrono::seconds(120);
    std::size_t logged = 0;
    auto stuckAt = std::chrono::steady_clock::now() + kStuck;
    for (std::string log = ReadFile(logFile.string());
         Count(log, awaited) < times && std::chrono::steady_clock::now() < stuckAt;
         log = ReadFile(logFile.string())) {
        if (log.size() != logged) {
            logged = log.size();
            stuckAt = std::chrono::steady_clock::now() + kStuck;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_GE(Count(ReadFile(logFile.string()), awaited), times) << "the game did not get to " << awaited;
    kill(game.pid, SIGTERM);
    Road road;
    road.exitCode = TestSupport::WaitForGame(game.pid, 60000);
    road.output = ReadFile(game.outFile);
    road.log = ReadFile(logFile.string());
    return road;
}

boost::intrusive_ptr<Fw::MemoryImage> Shot(const TempDir& shots, const std::string& moment)
{
    const std::string png = ReadFile(shots.Path() / (moment + ".png"));
    const std::vector<std::uint8_t> bytes(png.begin(), png.end());
    boost::intrusive_ptr<Fw::MemoryImage> picture(new Fw::MemoryImage);
    std::string error;
    EXPECT_TRUE(ImageLib::DecodePNG(bytes.data(), bytes.size(), *picture, error)) << moment << ": " << error;
    return picture;
}

// The rows of a half-size shot that the title plate covers, and the first row of the level's panel.
constexpr int kTitleRows = 26;
constexpr int kPanelRow = 325;

// The moment's shot at half size, its rows above skipTop and from the panel down black (null when
// it was not written).
boost::intrusive_ptr<Fw::MemoryImage> HalfShot(const TempDir& shots, const std::string& moment, int skipTop)
{
    boost::intrusive_ptr<Fw::MemoryImage> picture = Shot(shots, moment);
    if (picture->GetWidth() != 1024 || picture->GetHeight() != 768) {
        ADD_FAILURE() << moment << " is " << picture->GetWidth() << " x " << picture->GetHeight();
        return nullptr;
    }
    boost::intrusive_ptr<Fw::MemoryImage> half = TestSupport::HalfSize(*picture);
    std::uint32_t* pixels = half->LockBits(false);
    const int width = half->GetWidth();
    std::fill(pixels, pixels + skipTop * width, 0xff000000u);
    std::fill(pixels + kPanelRow * width, pixels + half->GetHeight() * width, 0xff000000u);
    half->UnlockBits();
    return half;
}

// The channels of the pixels of a picture, one value each.
std::vector<float> Channels(Fw::MemoryImage& picture)
{
    std::vector<float> values;
    const std::uint32_t* pixels = picture.LockBits(true);
    for (int i = 0; i < picture.GetWidth() * picture.GetHeight(); ++i)
        for (int shift = 0; shift < 24; shift += 8)
            values.push_back(float((pixels[i] >> shift) & 0xFF));
    picture.UnlockBits();
    return values;
}

// The share m of to in from * (1 - m) + to * m that comes closest to between (least squares).
float ClosestMix(Fw::MemoryImage& from, Fw::MemoryImage& to, Fw::MemoryImage& between)
{
    const std::vector<float> a = Channels(from);
    const std::vector<float> b = Channels(to);
    const std::vector<float> c = Channels(between);
    double along = 0;
    double length = 0;
    for (std::size_t i = 0; i < a.size() && i < c.size(); ++i) {
        along += double(c[i] - a[i]) * (b[i] - a[i]);
        length += double(b[i] - a[i]) * (b[i] - a[i]);
    }
    return length > 0 ? float(along / length) : 0.0f;
}

// from * (1 - mix) + to * mix, opaque.
boost::intrusive_ptr<Fw::MemoryImage> Mixed(Fw::MemoryImage& from, Fw::MemoryImage& to, float mix)
{
    const std::vector<float> a = Channels(from);
    const std::vector<float> b = Channels(to);
    std::vector<std::uint32_t> pixels(a.size() / 3, 0xff000000u);
    for (std::size_t i = 0; i < a.size(); ++i) {
        const float value = a[i] + (b[i] - a[i]) * mix;
        pixels[i / 3] |= std::uint32_t(std::clamp(int(value + 0.5f), 0, 255)) << (8 * (i % 3));
    }
    boost::intrusive_ptr<Fw::MemoryImage> picture(new Fw::MemoryImage);
    picture->SetBits(pixels.data(), from.GetWidth(), from.GetHeight(), true);
    return picture;
}

TEST(LocationRoadTest, PlayTheLighthouseAndMoveBetweenItsLevels)
{
    TempDir home;
    TempDir shots;
    // The Play button, then the lamp room through the developer's jump (a cross-fade), the clock
    // popup over it, the next popup (the workbench) and that one closed again. The loading's
    // cut-scene is known by its first scene beginning: a quick loading may end before its skip
    // button, and so its frame shot, comes.
    const Road road = RunRoad(home, shots,
        std::string(TestSupport::kFirstStartScript)
            + "level-yard cm:app.devmode\n"
              "level-yard cm:level.jump 3\n"
              "level-lamp_room cm:location.showPopup\n"
              "level-clock cm:location.showPopup\n"
              "level-workbench cm:location.showPopup\n",
        "Frame script: cm:location.showPopup\n", 3);
    EXPECT_EQ(road.exitCode, 0) << road.output;
    ExpectInOrder(road.log,
        { "Frame shot \"main-menu\" written", "Frame script: click 760 300",
            "Cut-scene \"PX_intro\": its skip button shows", "Frame shot \"cutscene-PX_intro\" written",
            "Frame script: click 800 670", "Cut-scene \"PX_intro\" ended", "Location \"lighthouse\" loading",
            "Cut-scene \"PX_loading\": scene 1 begins", "Location \"lighthouse\" shown",
            "Frame shot \"level-yard\" written", "Frame script: cm:level.jump 3",
            "Frame shot \"transition\" written", "Frame shot \"level-lamp_room\" written",
            "Frame shot \"level-clock\" written", "Frame shot \"level-workbench\" written",
            "Frame script: cm:location.showPopup\n", "Asked by a signal to end" });
    // The yard as the location starts. Its panel at the bottom lists its finds in a random order:
    // its rows are left out.
    const boost::intrusive_ptr<Fw::MemoryImage> yard = HalfShot(shots, "level-yard", 0);
    ASSERT_TRUE(yard);
    TestSupport::ExpectNearGolden(*yard, "location/level-yard.png", 12, 512 * 384 / 100);
    // The middle of the cross-fade: the yard's scene fading out over the lamp room. The shot is the
    // first frame past 40 % of the fade, and how far past depends on how long the frames take
    // (much longer in a sanitizer build), so the picture is compared with the mix of this run's
    // own yard and lamp room that comes closest to it, which must lie near the middle. The title
    // plate above is the lamp room's all along: its rows are left out too.
    const boost::intrusive_ptr<Fw::MemoryImage> from = HalfShot(shots, "level-yard", kTitleRows);
    const boost::intrusive_ptr<Fw::MemoryImage> to = HalfShot(shots, "level-lamp_room", kTitleRows);
    const boost::intrusive_ptr<Fw::MemoryImage> between = HalfShot(shots, "transition", kTitleRows);
    ASSERT_TRUE(from && to && between);
    const float mix = ClosestMix(*from, *to, *between);
    EXPECT_GE(mix, 0.35f);
    EXPECT_LE(mix, 0.65f);
    TestSupport::ExpectNearPicture(*between, *Mixed(*from, *to, mix), "transition", 12, 512 * 384 / 100);
}

// The pointer onto a point, a moment for the level to notice it, a left click, and a breath
// before the next one (slow enough that clicks on nothing never add up to the misclick penalty).
std::string ClickAt(int x, int y, const std::string& after = "yard-list")
{
    const std::string at = std::to_string(x) + " " + std::to_string(y);
    return after + " move " + at + "\n" + after + " wait 0.2\n" + after + " click " + at + "\n" + after
        + " wait 0.3\n";
}

TEST(LocationRoadTest, TheYardIsPlayedToItsEnd)
{
    TempDir home;
    TempDir shots;
    // The player's road: Play, and the yard shows its list and its panel at the first arrival.
    // Every find is clicked once: nine are listed, and the tenth may be listed by the time its
    // turn comes. The tenth waits among the finds without a priority; those are clicked again
    // once a struck line has made room. The list's lines are in a random order, so only the end
    // is compared: every line struck and gone, the count at ten of ten.
    struct Point {
        int x;
        int y;
    };
    const Point finds[] = { { 566, 522 }, { 960, 470 }, { 300, 478 }, { 62, 346 }, { 906, 338 }, { 706, 566 },
        { 356, 538 }, { 676, 384 }, { 752, 428 }, { 196, 600 } };
    const Point waiting[] = { { 960, 470 }, { 300, 478 }, { 706, 566 }, { 676, 384 }, { 752, 428 } };
    // The ferryman's exchange, which plays at the first arrival, is let play to its end first.
    std::string script = std::string(TestSupport::kFirstStartScript)
        + "level-yard wait 30\n"
          "level-yard shot yard-list\n";
    for (const Point& find : finds)
        script += ClickAt(find.x, find.y);
    script += "yard-list wait 4\n";
    for (const Point& find : waiting)
        script += ClickAt(find.x, find.y);
    script += "yard-list wait 5\n"
              "yard-list shot yard-found\n";
    // With every find found the door has woken: a click on it leads to the study, which asks for
    // its opening dialog.
    script += ClickAt(560, 300, "yard-found");
    script += "yard-found shot door-open\n";
    const Road road = RunRoad(home, shots, script, "Frame shot \"door-open\" written", 1);
    EXPECT_EQ(road.exitCode, 0) << road.output;
    EXPECT_EQ(Count(road.output, "Message box \""), 0) << "a message box stopped the player:\n"
                                                       << road.output;
    ExpectInOrder(road.log,
        { "Frame shot \"level-yard\" written", "Frame shot \"yard-list\" written",
            "Frame script: click 196 600", "Frame shot \"yard-found\" written", "Frame script: click 560 300",
            "Dialog \"./locations/lighthouse/study/Dialogs/dialog_begin.xml\" asked for",
            "Frame shot \"door-open\" written", "Asked by a signal to end" });
    boost::intrusive_ptr<Fw::MemoryImage> picture = Shot(shots, "yard-found");
    ASSERT_EQ(picture->GetWidth(), 1024);
    TestSupport::ExpectNearGolden(
        *TestSupport::HalfSize(*picture), "location/yard-found.png", 12, 512 * 384 / 100);
}

} // namespace
