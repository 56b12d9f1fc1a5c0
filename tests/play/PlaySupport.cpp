#include "PlaySupport.h"

#include "support/ScopedLog.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

namespace PlayTest {

using TestSupport::ReadFile;

const std::string kStaged = QUORVIN_BINARY_DIR "/data/demo-staged/locations/lighthouse/";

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
    // The place may be followed by the picture's depth.
    const std::regex pos("<Anima name=\"" + anima + R"re("[^>]*pos="(\d+),(\d+)[",])re");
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

int BrightPixels(const ScreenPicture& screen, int x0, int y0, int w, int h, int limit)
{
    int count = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const std::uint32_t pixel = screen.At(x, y);
            count += int((pixel >> 16 & 0xff) + (pixel >> 8 & 0xff) + (pixel & 0xff)) / 3 > limit ? 1 : 0;
        }
    return count;
}

Measure ChangeFrom(const ScreenPicture& before, int x, int y, int w, int h, int tolerance)
{
    return [before, x, y, w, h, tolerance](
               const ScreenPicture& screen) { return ChangedShare(before, screen, x, y, w, h, tolerance); };
}

Measure ChangeAround(const ScreenPicture& before, Point at, int w, int h, int tolerance)
{
    return ChangeFrom(before, at.x - w / 2, at.y - h / 2, w, h, tolerance);
}

Measure BrightnessOf(int x, int y, int w, int h)
{
    return [x, y, w, h](const ScreenPicture& screen) { return double(Brightness(screen, x, y, w, h)); };
}

Shows Above(const Measure& measure, double limit)
{
    return [measure, limit](
               const ScreenPicture& screen) { return !screen.pixels.empty() && measure(screen) > limit; };
}

Shows Below(const Measure& measure, double limit)
{
    return [measure, limit](
               const ScreenPicture& screen) { return !screen.pixels.empty() && measure(screen) < limit; };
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

// The centre of a slot of the first belt pack, from the demo's properties (packs fill from the left;
// a slot is as high as it is wide, from the pack's top).
Point PackSlot(int slot)
{
    const std::string text = ReadFile(QUORVIN_BINARY_DIR "/data/demo-staged/properties/properties.xml");
    std::smatch rect;
    std::smatch width;
    if (!std::regex_search(text, rect, std::regex(R"re(<BP_Rect rect="(\d+) (\d+) (\d+) (\d+)")re"))
        || !std::regex_search(text, width, std::regex(R"re(<BP_SlotWidth int="(\d+)")re")))
        return { -1, -1 };
    const int slotWidth = std::stoi(width[1]);
    return { std::stoi(rect[1]) + slotWidth * slot + slotWidth / 2, std::stoi(rect[2]) + slotWidth / 2 };
}

Point HudButton(const std::string& id)
{
    const std::string text = ReadFile(QUORVIN_BINARY_DIR "/data/demo-staged/guis/game_menu/game_buttons.xml");
    std::smatch found;
    if (!std::regex_search(text, found, std::regex("<Button id=\"" + id + R"re("[^>]*rect="(\d+) (\d+))re")))
        return { -1, -1 };
    return { std::stoi(found[1]), std::stoi(found[2]) };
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

DialPuzzle DialPuzzle::Read()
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

Point DialPuzzle::OnScreen(std::pair<int, int> position) const
{
    const Point place = places.at(position);
    return { origin.x + place.x, origin.y + place.y };
}

bool DialPuzzle::NextSwap(Point& from, Point& to)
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

int DialPuzzle::Misplaced() const
{
    int count = 0;
    for (std::size_t tile = 0; tile < at.size(); ++tile)
        count += at[tile] != right[tile] ? 1 : 0;
    return count;
}

void DialPuzzle::Area(int& x, int& y, int& w, int& h) const
{
    x = origin.x + places.begin()->second.x - 65;
    y = origin.y + places.begin()->second.y - 65;
    w = places.rbegin()->second.x - places.begin()->second.x + 130;
    h = places.rbegin()->second.y - places.begin()->second.y + 130;
}

bool SaysTheScreenTookNothing(const std::string& line)
{
    return std::any_of(kClickThatActedOnNothing.begin(), kClickThatActedOnNothing.end(),
        [&line](const std::string& said) { return line.find(said) != std::string::npos; });
}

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

bool WaitFor(const std::function<bool()>& done, int timeoutMs)
{
    // The time is kept by the clock: a look at the screen takes a while of its own, longer still in
    // a sanitizer build.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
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

double LongestSilence(const std::string& file, std::uintmax_t from, std::uintmax_t to)
{
    constexpr double kFramesPerSecond = 44100;
    std::ifstream in(file, std::ios::binary);
    in.seekg(std::streamoff(from & ~std::uintmax_t(3)));
    long long run = 0;
    long long longest = 0;
    std::int16_t frame[2] = {};
    for (std::uintmax_t at = from; at + 4 <= to && in.read(reinterpret_cast<char*>(frame), 4); at += 4) {
        run = frame[0] == 0 && frame[1] == 0 ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return double(longest) / kFramesPerSecond;
}

std::uintmax_t SizeOf(const std::string& file)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    return error ? 0 : size;
}

} // namespace PlayTest
