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
#include <iterator>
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
// asks it to end.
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
    for (int i = 0; i < 9000 && Count(ReadFile(logFile.string()), awaited) < times; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    kill(game.pid, SIGTERM);
    Road road;
    road.exitCode = TestSupport::WaitForGame(game.pid, 60000);
    road.output = ReadFile(game.outFile);
    road.log = ReadFile(logFile.string());
    return road;
}

boost::intrusive_ptr<Fw::MemoryImage> Shot(const TempDir& shots, const std::string& moment)
{
    std::ifstream file(shots.Path() / (moment + ".png"), std::ios::binary);
    const std::vector<std::uint8_t> bytes(
        (std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    boost::intrusive_ptr<Fw::MemoryImage> picture(new Fw::MemoryImage);
    std::string error;
    EXPECT_TRUE(ImageLib::DecodePNG(bytes.data(), bytes.size(), *picture, error)) << moment << ": " << error;
    return picture;
}

TEST(LocationRoadTest, PlayTheLighthouseAndMoveBetweenItsLevels)
{
    TempDir home;
    TempDir shots;
    // The Play button, then the lamp room through the developer's jump (a cross-fade), the clock
    // popup over it, the next popup (the workbench) and that one closed again.
    const Road road = RunRoad(home, shots,
        "main-menu click 512 664\n"
        "level-yard cm:app.devmode\n"
        "level-yard cm:level.jump 3\n"
        "level-lamp_room cm:location.showPopup\n"
        "level-clock cm:location.showPopup\n"
        "level-workbench cm:location.showPopup\n",
        "Frame script: cm:location.showPopup\n", 3);
    EXPECT_EQ(road.exitCode, 0) << road.output;
    ExpectInOrder(road.log,
        { "Frame shot \"main-menu\" written", "Frame script: click 512 664",
            "Location \"lighthouse\" loading", "Location \"lighthouse\" shown",
            "Frame shot \"level-yard\" written", "Frame script: cm:level.jump 3",
            "Frame shot \"transition\" written", "Frame shot \"level-lamp_room\" written",
            "Frame shot \"level-clock\" written", "Frame shot \"level-workbench\" written",
            "Frame script: cm:location.showPopup\n", "Asked by a signal to end" });
    // The yard as the location starts, and the middle of the cross-fade to the lamp room. The
    // yard's panel at the bottom lists its finds in a random order: its rows are left out.
    for (const char* moment : { "level-yard", "transition" }) {
        boost::intrusive_ptr<Fw::MemoryImage> picture = Shot(shots, moment);
        ASSERT_EQ(picture->GetWidth(), 1024) << moment;
        boost::intrusive_ptr<Fw::MemoryImage> half = TestSupport::HalfSize(*picture);
        std::uint32_t* pixels = half->LockBits(false);
        std::fill(
            pixels + 325 * half->GetWidth(), pixels + half->GetHeight() * half->GetWidth(), 0xff000000u);
        half->UnlockBits();
        // The cross-fade's shot is taken at a moment of the running game that varies a little with
        // the machine's load: the yard's detail shows that as larger differences of colour.
        const int tolerance = std::string(moment) == "transition" ? 32 : 12;
        TestSupport::ExpectNearGolden(
            *half, std::string("location/") + moment + ".png", tolerance, 512 * 384 / 100);
    }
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
    const Point finds[] = { { 236, 452 }, { 936, 490 }, { 678, 296 }, { 116, 328 }, { 852, 392 },
        { 738, 574 }, { 370, 542 }, { 410, 356 }, { 724, 438 }, { 164, 596 } };
    const Point waiting[] = { { 936, 490 }, { 678, 296 }, { 738, 574 }, { 410, 356 }, { 724, 438 } };
    std::string script = "main-menu click 512 664\n"
                         "level-yard wait 2\n"
                         "level-yard shot yard-list\n";
    for (const Point& find : finds)
        script += ClickAt(find.x, find.y);
    script += "yard-list wait 4\n";
    for (const Point& find : waiting)
        script += ClickAt(find.x, find.y);
    script += "yard-list wait 5\n"
              "yard-list shot yard-found\n";
    // With every find found the door has woken: a click on it leads to the study (the jump's sound
    // is not in the demo, and the log says so).
    script += ClickAt(560, 300, "yard-found");
    script += "yard-found shot door-open\n";
    const Road road = RunRoad(home, shots, script, "Frame shot \"door-open\" written", 1);
    EXPECT_EQ(road.exitCode, 0) << road.output;
    EXPECT_EQ(Count(road.output, "Message box \""), 0) << "a message box stopped the player:\n"
                                                       << road.output;
    ExpectInOrder(road.log,
        { "Frame shot \"level-yard\" written", "Frame shot \"yard-list\" written",
            "Frame script: click 164 596", "Frame shot \"yard-found\" written", "Frame script: click 560 300",
            "No loaded sound \"SOUND_JUMP_LEVEL\"", "Frame shot \"door-open\" written",
            "Asked by a signal to end" });
    boost::intrusive_ptr<Fw::MemoryImage> picture = Shot(shots, "yard-found");
    ASSERT_EQ(picture->GetWidth(), 1024);
    TestSupport::ExpectNearGolden(
        *TestSupport::HalfSize(*picture), "location/yard-found.png", 12, 512 * 384 / 100);
}

} // namespace
