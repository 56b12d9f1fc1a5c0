// The game played as a player plays it: the built program in a window of a virtual X server, driven
// by the pointer and the keyboard alone (xdotool), from a fresh user-data folder. No frame script,
// no developer command: every position is taken from the demo's level files, and what the player
// should see is checked on the screen. Each step's screen is kept in artefacts/play/ of the build
// folder. The sound is written by SDL's disk audio driver and checked for silence and for sound.
#include "VirtualDesktop.h"

#include "support/GameProcess.h"
#include "support/ScopedLog.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <thread>

namespace {

namespace fs = std::filesystem;
using TestSupport::ChangedShare;
using TestSupport::ReadFile;
using TestSupport::ScreenPicture;

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
const std::string kStaged = QUORVIN_BINARY_DIR "/data/demo-staged/locations/lighthouse/";

struct Point {
    int x = 0;
    int y = 0;
};

// The centre of a game object's first collision shape (ellipses and rectangles are both given by
// their centre) in a level's gameobjects.xml.
Point ObjectCentre(const std::string& level, const std::string& object)
{
    const std::string text = ReadFile(kStaged + level + "/gameobjects.xml");
    const std::size_t at = text.find("<GameObject name=\"" + object + "\"");
    std::smatch found;
    const std::regex shape(R"re((?:center|rect)="(\d+),(\d+))re");
    const std::string rest = at == std::string::npos ? std::string() : text.substr(at);
    if (!std::regex_search(rest, found, shape))
        return { -1, -1 };
    return { std::stoi(found[1]), std::stoi(found[2]) };
}

// The place of a level's picture (an Anima element's pos).
Point AnimaPos(const std::string& level, const std::string& anima)
{
    const std::string text = ReadFile(kStaged + level + "/gameobjects.xml");
    std::smatch found;
    const std::regex pos("<Anima name=\"" + anima + R"re("[^>]*pos="(\d+),(\d+)")re");
    if (!std::regex_search(text, found, pos))
        return { -1, -1 };
    return { std::stoi(found[1]), std::stoi(found[2]) };
}

// Where a game object's own picture lies (the pos of the Anima inside its GameObject element): the
// centre of what the player sees of a find, which is clicked on its pixels.
Point PicturePos(const std::string& level, const std::string& object)
{
    const std::string text = ReadFile(kStaged + level + "/gameobjects.xml");
    const std::size_t at = text.find("<GameObject name=\"" + object + "\"");
    const std::size_t end = text.find("</GameObject>", at);
    std::smatch found;
    const std::regex pos(R"re(<Anima [^>]*pos="(\d+),(\d+))re");
    const std::string element = at == std::string::npos ? std::string() : text.substr(at, end - at);
    if (!std::regex_search(element, found, pos))
        return { -1, -1 };
    return { std::stoi(found[1]), std::stoi(found[2]) };
}

// The centre of a level's first aquarium area (an AreaDef's rect: its corner and size).
Point TankCentre(const std::string& level)
{
    const std::string text = ReadFile(kStaged + level + "/gameobjects.xml");
    std::smatch found;
    if (!std::regex_search(text, found, std::regex(R"re(<AreaDef rect="(\d+),(\d+),(\d+),(\d+)")re")))
        return { -1, -1 };
    return { std::stoi(found[1]) + std::stoi(found[3]) / 2, std::stoi(found[2]) + std::stoi(found[4]) / 2 };
}

// The hidden objects of a level's list whose groups have no priority (ISpy.xml).
std::vector<std::string> WaitingFinds(const std::string& level)
{
    const std::string text = ReadFile(kStaged + level + "/ISpy.xml");
    std::vector<std::string> names;
    const std::regex group(R"re(<Group name="[^"]+"><Object name="([^"]+)"/>)re");
    for (std::sregex_iterator it(text.begin(), text.end(), group), end; it != end; ++it)
        names.push_back((*it)[1]);
    return names;
}

// A picture inside a container popup of a level: its place is counted from the top left corner of
// the container's rectangle, which is given by its centre and its size.
Point InContainer(const std::string& level, const std::string& container, const std::string& anima)
{
    const std::string text = ReadFile(kStaged + level + "/gameobjects.xml");
    std::smatch found;
    const std::regex rect("<Container name=\"" + container + R"re("[^>]*rect="(\d+),(\d+),(\d+),(\d+))re");
    const Point inside = AnimaPos(level, anima);
    if (!std::regex_search(text, found, rect) || inside.x < 0)
        return { -1, -1 };
    return { std::stoi(found[1]) - std::stoi(found[3]) / 2 + inside.x,
        std::stoi(found[2]) - std::stoi(found[4]) / 2 + inside.y };
}

// The mean brightness (0 to 255) of a rectangle.
int Brightness(const ScreenPicture& screen, int x, int y, int w, int h)
{
    long long sum = 0;
    long long count = 0;
    for (int row = y; row < y + h && row < screen.height; ++row)
        for (int column = x; column < x + w && column < screen.width; ++column) {
            const std::uint32_t p = screen.At(column, row);
            sum += (p >> 16 & 0xff) + (p >> 8 & 0xff) + (p & 0xff);
            count += 3;
        }
    return count == 0 ? 0 : int(sum / count);
}

// The hidden objects of a level, in file order.
std::vector<std::string> SpyObjects(const std::string& level)
{
    const std::string text = ReadFile(kStaged + level + "/gameobjects.xml");
    std::vector<std::string> names;
    const std::regex spy(R"re(<GameObject name="([^"]+)" type="SpyObj")re");
    for (std::sregex_iterator it(text.begin(), text.end(), spy), end; it != end; ++it)
        names.push_back((*it)[1]);
    return names;
}

// The centre of a slot of the first belt pack, from the demo's properties (packs fill from the left).
Point PackSlot(int slot)
{
    const std::string text = ReadFile(QUORVIN_BINARY_DIR "/data/demo-staged/properties/properties.xml");
    std::smatch rect;
    std::smatch width;
    if (!std::regex_search(text, rect, std::regex(R"re(<BP_Rect rect="(\d+) (\d+) (\d+) (\d+)")re"))
        || !std::regex_search(text, width, std::regex(R"re(<BP_SlotWidth int="(\d+)")re")))
        return { -1, -1 };
    const int slotWidth = std::stoi(width[1]);
    return { std::stoi(rect[1]) + slotWidth * slot + slotWidth / 2,
        std::stoi(rect[2]) + std::stoi(rect[4]) / 2 };
}

// A point property of the demo ("<name point="x y"/>"), such as a HUD button's centre.
Point PropertyPoint(const std::string& name)
{
    const std::string text = ReadFile(QUORVIN_BINARY_DIR "/data/demo-staged/properties/properties.xml");
    std::smatch found;
    if (!std::regex_search(text, found, std::regex("<" + name + R"re( point="(\d+) (\d+)")re")))
        return { -1, -1 };
    return { std::stoi(found[1]), std::stoi(found[2]) };
}

// The clock's dial puzzle as its level files give it: the popup's top left corner on the screen,
// the place of each grid position (CellPos row,column -> LevelPos) and, per tile, where it starts
// and where it belongs. The player's clicks move the tiles; the test keeps their positions.
struct DialPuzzle {
    Point origin;
    std::map<std::pair<int, int>, Point> places;
    std::vector<std::pair<int, int>> at; // per tile, in file order
    std::vector<std::pair<int, int>> right;

    static DialPuzzle Read()
    {
        DialPuzzle puzzle;
        const std::string level = ReadFile(kStaged + "clock/gameobjects.xml");
        std::smatch found;
        if (std::regex_search(level, found, std::regex(R"re(<GameObjects rect="(\d+),(\d+),(\d+),(\d+)")re")))
            puzzle.origin = { std::stoi(found[1]) - std::stoi(found[3]) / 2,
                std::stoi(found[2]) - std::stoi(found[4]) / 2 };
        const std::string text = ReadFile(kStaged + "clock/Puzzle.xml");
        const std::regex place(R"re(<Cell CellPos="(\d+),(\d+)" LevelPos="(\d+),(\d+)"/>)re");
        for (std::sregex_iterator it(text.begin(), text.end(), place), end; it != end; ++it)
            puzzle.places[{ std::stoi((*it)[1]), std::stoi((*it)[2]) }]
                = { std::stoi((*it)[3]), std::stoi((*it)[4]) };
        const std::regex tile(R"re(<Grid GridPos="(\d+),(\d+)"/><Right GridPos="(\d+),(\d+)"/>)re");
        for (std::sregex_iterator it(text.begin(), text.end(), tile), end; it != end; ++it) {
            puzzle.at.push_back({ std::stoi((*it)[1]), std::stoi((*it)[2]) });
            puzzle.right.push_back({ std::stoi((*it)[3]), std::stoi((*it)[4]) });
        }
        return puzzle;
    }
    Point OnScreen(std::pair<int, int> position) const
    {
        const Point place = places.at(position);
        return { origin.x + place.x, origin.y + place.y };
    }
    // The swap that puts the first misplaced tile in file order where it belongs: the tile clicked
    // where it lies, then the tile on its place. False when every tile is home.
    bool NextSwap(Point& from, Point& to)
    {
        for (std::size_t tile = 0; tile < at.size(); ++tile) {
            if (at[tile] == right[tile])
                continue;
            const auto other = std::find(at.begin(), at.end(), right[tile]);
            from = OnScreen(at[tile]);
            to = OnScreen(right[tile]);
            std::swap(*other, at[tile]);
            return true;
        }
        return false;
    }
    int Misplaced() const
    {
        int count = 0;
        for (std::size_t tile = 0; tile < at.size(); ++tile)
            count += at[tile] != right[tile] ? 1 : 0;
        return count;
    }
    // The dial's tiles: the square that the grid's places span, with half a tile around them.
    void Area(int& x, int& y, int& w, int& h) const
    {
        x = origin.x + places.begin()->second.x - 65;
        y = origin.y + places.begin()->second.y - 65;
        w = places.rbegin()->second.x - places.begin()->second.x + 130;
        h = places.rbegin()->second.y - places.begin()->second.y + 130;
    }
};

bool WaitFor(const std::function<bool()>& done, int timeoutMs)
{
    for (int waited = 0; waited < timeoutMs; waited += 50) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return done();
}

void Rest(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

int Count(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// The loudest sample (16-bit, as the game opens its output) between two byte offsets of the disk
// audio file.
int Loudest(const std::string& file, std::uintmax_t from, std::uintmax_t to)
{
    std::ifstream in(file, std::ios::binary);
    in.seekg(std::streamoff(from & ~std::uintmax_t(1)));
    int loudest = 0;
    std::int16_t sample = 0;
    for (std::uintmax_t at = from; at + 2 <= to && in.read(reinterpret_cast<char*>(&sample), 2); at += 2)
        loudest = std::max(loudest, std::abs(int(sample)));
    return loudest;
}

std::uintmax_t SizeOf(const std::string& file)
{
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    return error ? 0 : size;
}

// One start of the game on the desktop: its process, its window and what it wrote.
class GameOnDesktop {
public:
    GameOnDesktop(const TestSupport::VirtualDesktop& desktop, const TestSupport::TempDir& home,
        const std::string& audioFile, const std::string& outFile)
        : mDesktop(desktop)
        , mLogFile((home.Path() / "Quorvin" / "The Keeper's Clock" / "quorvin.log").string())
    {
        TestSupport::GameLaunch launch;
        launch.exe = QUORVIN_BINARY_DIR "/quorvin";
        launch.dataHome = home.Str();
        launch.env = { "DISPLAY=" + desktop.Display(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=disk",
            "SDL_DISKAUDIOFILE=" + audioFile };
        mGame = TestSupport::StartGameProcess(launch, outFile);
        WaitFor([this] { return (mWindow = mDesktop.WindowOf(mGame.pid)) != 0; }, 30000);
        mDesktop.WindowOrigin(mWindow, mOriginX, mOriginY);
    }
    ~GameOnDesktop()
    {
        if (!mEnded) {
            kill(mGame.pid, SIGKILL);
            TestSupport::WaitForGame(mGame.pid, 10000);
        }
    }

    unsigned long Window() const { return mWindow; }
    std::string Log() const { return ReadFile(mLogFile); }
    std::string Output() const { return ReadFile(mGame.outFile); }
    // The game's screen: the window's part of the desktop.
    ScreenPicture Screen() const
    {
        const ScreenPicture desktop = mDesktop.Shot();
        ScreenPicture screen;
        if (desktop.pixels.empty())
            return screen;
        screen.width = kScreenWidth;
        screen.height = kScreenHeight;
        screen.pixels.resize(std::size_t(kScreenWidth) * kScreenHeight);
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x) {
                const int dx = x + mOriginX;
                const int dy = y + mOriginY;
                const bool inside = dx >= 0 && dy >= 0 && dx < desktop.width && dy < desktop.height;
                screen.pixels[std::size_t(y) * kScreenWidth + std::size_t(x)]
                    = inside ? desktop.At(dx, dy) : 0;
            }
        return screen;
    }
    void Click(Point at, int restMs = 200) const { mDesktop.ClickAt(mWindow, at.x, at.y, restMs); }
    void Move(Point at) const { mDesktop.MoveTo(mWindow, at.x, at.y); }
    // Closes the window as a player does; the game's exit code, -1 when it did not end.
    int CloseWindow()
    {
        mDesktop.Close(mWindow);
        const int code = TestSupport::WaitForGame(mGame.pid, 60000);
        mEnded = true;
        return code;
    }

private:
    const TestSupport::VirtualDesktop& mDesktop;
    std::string mLogFile;
    TestSupport::StartedGame mGame;
    unsigned long mWindow = 0;
    int mOriginX = 0;
    int mOriginY = 0;
    bool mEnded = false;
};

class RealInputPlayTest : public ::testing::Test {
protected:
    RealInputPlayTest()
    {
        std::error_code error;
        fs::remove_all(mArtefacts, error);
        fs::create_directories(mArtefacts, error);
    }

    // Keeps the game's screen of this step as an artefact and returns it.
    ScreenPicture Step(const GameOnDesktop& game, const std::string& name)
    {
        ScreenPicture screen = game.Screen();
        ++mSteps;
        const std::string number = (mSteps < 10 ? "0" : "") + std::to_string(mSteps) + "-";
        EXPECT_TRUE(screen.Save((mArtefacts / (number + name + ".png")).string())) << name;
        return screen;
    }

    // The half of the small lens that lies beside the oil can on the open shelf goes into the pack.
    void TakeTheLensHalfFromTheShelf(const GameOnDesktop& game, const ScreenPicture& shelf)
    {
        const Point half = InContainer("study", "shelf", "lens_right");
        game.Click(half);
        Rest(2500);
        const ScreenPicture taken = Step(game, "lens-half-taken");
        EXPECT_GT(ChangedShare(shelf, taken, half.x - 15, half.y - 15, 30, 30), 0.2)
            << "the lens half is still on the shelf";
        EXPECT_GT(ChangedShare(shelf, taken, PackSlot(1).x - 25, PackSlot(1).y - 25, 50, 50), 0.1)
            << "the lens half is not in the pack";
    }

    // The other half lies on the dark cellar's floor, seen in the flash light's circle; taken, it
    // flies into the pack, where the two halves become the whole lens in one slot.
    void TakeTheLensHalfInTheDarkAndMerge(const GameOnDesktop& game)
    {
        const Point half = AnimaPos("cellar", "lens_left");
        game.Move(half);
        Rest(1000);
        const ScreenPicture lit = Step(game, "lens-half-in-the-light");
        game.Click(half);
        Rest(1500);
        Step(game, "lens-halves-meet");
        Rest(2500);
        const ScreenPicture merged = Step(game, "lens-merged");
        EXPECT_GT(ChangedShare(lit, merged, half.x - 15, half.y - 15, 30, 30), 0.2)
            << "the lens half still lies there";
        // The slot of the first half now holds the whole lens; the slot after it is empty.
        const Point lens = PackSlot(1);
        const Point after = PackSlot(2);
        EXPECT_GT(ChangedShare(lit, merged, lens.x - 25, lens.y - 25, 50, 50), 0.1)
            << "the halves did not merge";
        EXPECT_LT(ChangedShare(lit, merged, after.x - 25, after.y - 25, 50, 50), 0.05)
            << "the second half stayed in a slot of its own";
    }

    // The bench, clicked with empty hands, has the keeper say what is missing (in the log, checked
    // once the game has ended); the lens carried out
    // of the pack onto it opens the workbench over the study, which the close button shuts.
    void LayTheLensOnTheBench(const GameOnDesktop& game)
    {
        const Point bench = ObjectCentre("study", "bench");
        const ScreenPicture study = game.Screen();
        game.Click(bench);
        Rest(1000);
        EXPECT_LT(ChangedShare(study, game.Screen(), 192, 104, 640, 560), 0.2)
            << "the bench opened without the lens";
        game.Click(PackSlot(1));
        Rest(800);
        Step(game, "lens-carried");
        game.Click(bench);
        Rest(2500);
        const ScreenPicture open = Step(game, "workbench-open");
        EXPECT_GT(ChangedShare(study, open, 192, 104, 640, 560), 0.3) << "the workbench did not open";
        game.Click({ 832, 104 });
        Rest(2000);
        const ScreenPicture shut = Step(game, "workbench-closed");
        EXPECT_LT(ChangedShare(study, shut, 192, 104, 640, 520), 0.2) << "the workbench did not close";
    }

    // The pack's lock opened lets the pack slide below the screen's edge once the pointer leaves
    // it; the pointer at the edge brings it back, and the lock shut again keeps it.
    void SlideThePackAwayAndBack(const GameOnDesktop& game)
    {
        const Point lock = PackSlot(4);
        const Point slot = PackSlot(0);
        const ScreenPicture shown = game.Screen();
        game.Click(lock);
        game.Move({ 512, 300 });
        Rest(3500);
        const ScreenPicture away = Step(game, "pack-slid-away");
        EXPECT_GT(ChangedShare(shown, away, slot.x - 25, slot.y - 25, 50, 50), 0.2)
            << "the pack did not slide";
        game.Move({ lock.x, kScreenHeight - 1 });
        Rest(1500);
        game.Move(lock); // inside the pack, which stays while the pointer is in it
        Rest(1000);
        const ScreenPicture back = Step(game, "pack-back");
        EXPECT_LT(ChangedShare(shown, back, slot.x - 25, slot.y - 25, 50, 50), 0.1)
            << "the pack did not come back";
        game.Click(lock);
        game.Move({ 512, 300 });
        Rest(3500);
        const ScreenPicture kept = Step(game, "pack-locked");
        EXPECT_LT(ChangedShare(shown, kept, slot.x - 25, slot.y - 25, 50, 50), 0.1) << "the locked pack slid";
    }

    // The cellar's tank under the flash light: two screens some time apart differ where the light
    // falls on the fish. The light goes off again and the pointer goes to `after`.
    void WatchTheFishSwim(const GameOnDesktop& game, Point flashLight, Point after)
    {
        const Point tank = TankCentre("cellar");
        ASSERT_GE(tank.x, 0) << "the cellar has no tank";
        game.Click(flashLight);
        // Where the light falls the fish show; should none swim there, the light moves along the tank.
        double changed = 0;
        const int along[] = { 0, -130, 130, -230, 230 };
        for (int spot = 0; spot < 5 && changed <= 0.01; ++spot) {
            const Point lit { tank.x + along[spot], tank.y };
            game.Move(lit);
            Rest(1200);
            const std::string name = "fish-" + std::to_string(spot + 1);
            const ScreenPicture first = Step(game, name);
            Rest(1500);
            const ScreenPicture later = Step(game, name + "-later");
            changed = ChangedShare(first, later, lit.x - 50, lit.y - 40, 100, 80);
        }
        EXPECT_GT(changed, 0.01) << "no fish moves in the lit tank";
        game.Click(flashLight);
        game.Move(after);
        Rest(1200);
    }

    // The study's clock opened by the pointer and its dial half set: two swaps of tiles, each tile
    // picked up where it lies and dropped on the tile in its place; then the popup closed by a click
    // beside it. The screen with the half-set dial is returned.
    ScreenPicture SetHalfTheClocksDial(const GameOnDesktop& game, DialPuzzle& dial)
    {
        int x = 0, y = 0, w = 0, h = 0;
        dial.Area(x, y, w, h);
        const ScreenPicture study = game.Screen();
        game.Click(ObjectCentre("study", "clock"));
        Rest(2500);
        const ScreenPicture open = Step(game, "clock-open");
        EXPECT_GT(ChangedShare(study, open, x, y, w, h), 0.3) << "the clock's dial did not open";
        const int misplaced = dial.Misplaced();
        for (int swap = 0; swap < 2; ++swap) {
            Point from, to;
            if (!dial.NextSwap(from, to)) {
                ADD_FAILURE() << "the dial is solved already";
                break;
            }
            game.Click(from);
            Rest(600);
            if (swap == 0) {
                const ScreenPicture picked = Step(game, "dial-tile-picked");
                EXPECT_GT(ChangedShare(open, picked, from.x - 60, from.y - 60, 120, 120), 0.3)
                    << "the picked-up tile does not show it";
            }
            game.Click(to);
            Rest(1500);
        }
        const ScreenPicture half = Step(game, "dial-half-set");
        EXPECT_LT(dial.Misplaced(), misplaced);
        EXPECT_GT(ChangedShare(open, half, x, y, w, h), 0.05) << "the tiles did not swap";
        game.Click({ 980, 420 }); // beside the popup: it closes
        Rest(2000);
        Step(game, "clock-closed");
        return half;
    }

    // After a restart: the clock opened again shows the tiles where they were left; the rest of the
    // swaps set the dial, and the clock gives the gear, which flies into the belt pack.
    void FinishTheClocksDial(const GameOnDesktop& game, DialPuzzle& dial, const ScreenPicture& half)
    {
        int x = 0, y = 0, w = 0, h = 0;
        dial.Area(x, y, w, h);
        game.Click(ObjectCentre("study", "clock"));
        Rest(2500);
        const ScreenPicture again = Step(game, "clock-again");
        EXPECT_LT(ChangedShare(half, again, x, y, w, h), 0.02) << "the tiles are not where they were left";
        Point from, to;
        while (dial.NextSwap(from, to)) {
            game.Click(from);
            Rest(600);
            game.Click(to);
            Rest(1200);
        }
        const ScreenPicture set = Step(game, "dial-set");
        EXPECT_GT(ChangedShare(again, set, x, y, w, h), 0.05) << "the tiles did not swap";
        Rest(3500);
        const ScreenPicture given = Step(game, "gear-given");
        const Point slot = PackSlot(2); // after the oil can and the lens
        EXPECT_GT(ChangedShare(again, given, slot.x - 20, slot.y - 20, 40, 40), 0.2) << "no gear in the pack";
        EXPECT_GT(ChangedShare(set, given, x, y, w, h), 0.3) << "the clock's popup did not close";
    }

    TestSupport::VirtualDesktop desktop { kScreenWidth, kScreenHeight };
    TestSupport::TempDir home;
    TestSupport::TempDir scratch;
    fs::path mArtefacts = fs::path(QUORVIN_BINARY_DIR) / "artefacts" / "play";
    int mSteps = 0;
};

// The main menu's background colour, for knowing that the menu is up.
bool MenuShown(const ScreenPicture& screen)
{
    return !screen.pixels.empty() && (screen.At(4, 4) & 0xffffffu) == 0x182840u;
}

// The in-level screen is up once its menu button shows: the wooden board left of its label.
bool HudShown(const ScreenPicture& screen)
{
    const Point menu = PropertyPoint("GUI_BtnMenuPos");
    if (screen.pixels.empty() || menu.x < 45)
        return false;
    const std::uint32_t wood = screen.At(menu.x - 45, menu.y);
    const int r = int(wood >> 16 & 0xff);
    const int g = int(wood >> 8 & 0xff);
    const int b = int(wood & 0xff);
    return r > g && g > b && r - b > 40 && r < 200;
}

TEST_F(RealInputPlayTest, TheLighthouseFromTheFirstStartToTheCellarAndBackAfterARestart)
{
    ASSERT_TRUE(desktop.Ok()) << desktop.Error();
    const std::string audio = scratch.Str() + "/audio.raw";
    const Point play { 512, 664 };
    ScreenPicture left;
    DialPuzzle dial = DialPuzzle::Read();
    ScreenPicture halfSet; // the clock's dial left half set before the restart
    {
        GameOnDesktop game(desktop, home, audio, scratch.Str() + "/first.txt");
        ASSERT_NE(game.Window(), 0u) << game.Output();
        ASSERT_TRUE(WaitFor([&] { return MenuShown(game.Screen()); }, 60000)) << game.Log();
        // The window gets the focus as a player's click would give it; with it the game is heard.
        const std::uintmax_t unheard = SizeOf(audio);
        desktop.Focus(game.Window());
        Rest(2500);
        EXPECT_GT(Loudest(audio, unheard, SizeOf(audio)), 0) << "no sound with the focus";
        const ScreenPicture menu = Step(game, "main-menu");

        game.Click(play);
        ASSERT_TRUE(WaitFor([&] { return HudShown(game.Screen()); }, 60000)) << game.Log();
        const std::uintmax_t arrived = SizeOf(audio);
        Rest(3000);
        ScreenPicture before = Step(game, "yard");
        EXPECT_GT(Loudest(audio, arrived, SizeOf(audio)), 1000) << "the yard's surf and gulls are not heard";

        // The panel with the hidden-object list has slid in.
        const Point panel = PropertyPoint("GUI_PanelISPYPos");
        EXPECT_GT(ChangedShare(menu, before, panel.x - 250, panel.y - 58, 500, 116), 0.2) << "no list";
        // Every find, clicked where it lies: nine are listed, and each found one strikes its line out
        // (or lets the list move up). The tenth waits among the finds without a priority, which are
        // clicked again once the list has made room.
        const std::vector<std::string> finds = SpyObjects("yard");
        int struck = 0;
        int gone = 0;
        for (const std::string& find : finds) {
            const Point at = PicturePos("yard", find);
            game.Click(at);
            Rest(1200);
            const ScreenPicture after = Step(game, "found-" + find);
            struck += ChangedShare(before, after, panel.x - 250, panel.y - 58, 500, 116) > 0.001 ? 1 : 0;
            gone += ChangedShare(before, after, at.x - 6, at.y - 6, 12, 12) > 0.3 ? 1 : 0;
            before = after;
        }
        EXPECT_GE(struck, int(finds.size()) - 1) << "the list did not follow the finds";
        EXPECT_GE(gone, int(finds.size()) - 1) << "the found things stay in the yard";
        // The hint shows where to look: something of the yard lights up.
        game.Click(PropertyPoint("GUI_BtnHintPos"));
        Rest(1000);
        const ScreenPicture hinted = Step(game, "hint");
        EXPECT_GT(ChangedShare(before, hinted, 0, 200, kScreenWidth, 450), 0.0005)
            << "the hint shows nothing";
        Rest(3000);
        for (const std::string& find : WaitingFinds("yard"))
            game.Click(PicturePos("yard", find), 300);
        Rest(3000);
        const ScreenPicture found = Step(game, "yard-found");

        game.Click(AnimaPos("yard", "key"));
        Rest(2500);
        Step(game, "key-in-pack");

        game.Click(ObjectCentre("yard", "door"));
        Rest(3000);
        const ScreenPicture study = Step(game, "study");
        EXPECT_GT(ChangedShare(found, study, 0, 60, kScreenWidth, 580), 0.3) << "the door did not lead on";

        // The key out of the pack, carried onto the drawer.
        game.Click(PackSlot(0));
        Rest(800);
        Step(game, "key-carried");
        // On the drawer.
        const Point drawer = ObjectCentre("study", "drawer");
        game.Click({ drawer.x - 60, drawer.y + 15 });
        Rest(2000);
        Step(game, "drawer-open");

        // The shelf opens; the oil can is taken from it.
        game.Click(ObjectCentre("study", "shelf_door"));
        Rest(1500);
        const ScreenPicture shelf = Step(game, "shelf-open");
        const Point can = InContainer("study", "shelf", "oil_can");
        game.Click(can);
        Rest(1500);
        const ScreenPicture taken = Step(game, "oil-can-taken");
        EXPECT_GT(ChangedShare(shelf, taken, can.x - 20, can.y - 20, 40, 40), 0.2)
            << "the oil can is still there";
        TakeTheLensHalfFromTheShelf(game, taken);
        game.Click({ 300, 150 }); // beside the shelf: it closes
        Rest(1500);
        halfSet = SetHalfTheClocksDial(game, dial);

        // Down into the cellar, which is dark; the net carried onto the floating key.
        game.Click(ObjectCentre("study", "trapdoor"));
        Rest(3000);
        const Point key = ObjectCentre("cellar", "floating_key");
        const ScreenPicture floating = Step(game, "cellar");
        EXPECT_LT(Brightness(floating, 0, 60, kScreenWidth, 580), 40) << "the cellar is not dark";
        game.Click(ObjectCentre("cellar", "net"));
        Rest(800);
        Step(game, "net-carried");
        game.Click(key);
        Rest(2500);
        left = Step(game, "key-netted");
        EXPECT_GT(ChangedShare(floating, left, key.x - 20, key.y - 15, 40, 30, 8), 0.02)
            << "the key still floats";

        // The HUD's flash light lights the dark cellar where the pointer is, and nowhere else.
        const Point flashLight { 64, 700 };
        const Point wall { 700, 250 };
        game.Click(flashLight);
        game.Move(wall);
        Rest(1200);
        const ScreenPicture lit = Step(game, "flash-light");
        EXPECT_GT(Brightness(lit, wall.x - 25, wall.y - 25, 50, 50),
            Brightness(left, wall.x - 25, wall.y - 25, 50, 50) + 60)
            << "no light around the pointer";
        EXPECT_LT(Brightness(lit, 900, 100, 100, 100), 40) << "the light reaches beyond the pointer";
        TakeTheLensHalfInTheDarkAndMerge(game);
        game.Click(flashLight); // off again, as it was
        game.Move(key);
        Rest(1200);
        WatchTheFishSwim(game, flashLight, key);

        EXPECT_EQ(game.CloseWindow(), 0) << game.Output();
        // The log is complete once the game has ended: the yard's hint answered with the keeper's word.
        EXPECT_EQ(Count(game.Log(), "Keeper_hint_yard.xml\" asked for"), 1) << "the yard's hint said nothing";
    }
    // Started again: Play leads back to where the player left, with everything as it was and
    // nothing done played again.
    {
        GameOnDesktop game(desktop, home, audio, scratch.Str() + "/second.txt");
        ASSERT_NE(game.Window(), 0u) << game.Output();
        ASSERT_TRUE(WaitFor([&] { return MenuShown(game.Screen()); }, 60000)) << game.Log();
        desktop.Focus(game.Window());
        game.Click(play);
        ASSERT_TRUE(WaitFor([&] { return HudShown(game.Screen()); }, 60000)) << game.Log();
        Rest(3000);
        const Point key = ObjectCentre("cellar", "floating_key");
        game.Move(key);
        Rest(500);
        const ScreenPicture again = Step(game, "after-restart");
        EXPECT_LT(ChangedShare(left, again, 0, 0, kScreenWidth, kScreenHeight), 0.1)
            << "the game did not come back as it was left";
        EXPECT_LT(ChangedShare(left, again, key.x - 20, key.y - 15, 40, 30, 8), 0.02)
            << "the netted key floats again";

        // The lens onto the bench; then up to the lamp room, where the gear and the oil are carried
        // out of the pack onto the lamp, which turns again and ends the location.
        game.Click(ObjectCentre("cellar", "stairs"));
        Rest(3000);
        Step(game, "study-again");
        FinishTheClocksDial(game, dial, halfSet);
        LayTheLensOnTheBench(game);
        SlideThePackAwayAndBack(game);
        game.Click(ObjectCentre("study", "stairs"));
        Rest(3000);
        const ScreenPicture lampRoom = Step(game, "lamp-room");
        const Point lamp = ObjectCentre("lamp_room", "lamp");
        game.Click(PackSlot(1)); // the gear, given last, after the oil can
        Rest(800);
        Step(game, "gear-carried");
        game.Click(lamp);
        Rest(2000);
        game.Click(PackSlot(0)); // the oil can
        Rest(800);
        Step(game, "oil-can-carried");
        game.Click(lamp);
        Rest(1000);
        const ScreenPicture oiled = Step(game, "lamp-oiled");
        EXPECT_GT(ChangedShare(lampRoom, oiled, lamp.x - 100, lamp.y - 100, 200, 200), 0.02)
            << "the lamp did not take the oil";
        EXPECT_GT(Brightness(oiled, lamp.x - 40, lamp.y - 70, 80, 100),
            Brightness(lampRoom, lamp.x - 40, lamp.y - 70, 80, 100) + 8)
            << "the lamp does not glow";
        Rest(3000);
        const ScreenPicture complete = Step(game, "location-complete");
        EXPECT_GT(ChangedShare(oiled, complete, 0, 0, kScreenWidth, kScreenHeight), 0.05)
            << "no end-of-location overlay";
        EXPECT_EQ(game.CloseWindow(), 0) << game.Output();
        EXPECT_EQ(Count(game.Log(), "Keeper_bench_empty.xml\" asked for"), 1)
            << "the empty bench said nothing";
    }
    for (const char* run : { "/first.txt", "/second.txt" }) {
        const std::string output = ReadFile(scratch.Str() + run);
        EXPECT_EQ(Count(output, "Message box \""), 0) << "a message box stopped the player:\n" << output;
    }
}

} // namespace
