#pragma once

// What the play test knows of the demo and of time: positions read from the staged level files and
// properties (so that no coordinate is written into the test twice), waiting, and counting in logs.
#include "VirtualDesktop.h"

#include "support/LogicalScreen.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace PlayTest {

using TestSupport::ChangedShare;
using TestSupport::ScreenPicture;

// The staged lighthouse location's folder of the build.
extern const std::string kStaged;

struct Point {
    int x = 0;
    int y = 0;
};

// What a step looks for on a screen, and a number measured on it.
using Shows = std::function<bool(const ScreenPicture&)>;
using Measure = std::function<double(const ScreenPicture&)>;

// The share of a rectangle that differs from the same rectangle of before (see ChangedShare).
Measure ChangeFrom(const ScreenPicture& before, int x, int y, int w, int h, int tolerance = 24);
// The same around a point: a rectangle of w x h centred on at.
Measure ChangeAround(const ScreenPicture& before, Point at, int w, int h, int tolerance = 24);
// The mean brightness of a rectangle (see Brightness).
Measure BrightnessOf(int x, int y, int w, int h);
// Whether a measure lies above or below a limit.
Shows Above(const Measure& measure, double limit);
Shows Below(const Measure& measure, double limit);

// The centre of a game object's first collision shape (ellipses and rectangles are both given by
// their centre) in a level's gameobjects.xml.
Point ObjectCentre(const std::string& level, const std::string& object);

// The place of a level's picture (an Anima element's pos).
Point AnimaPos(const std::string& level, const std::string& anima);

// Where a game object's own picture lies (the pos of the Anima inside its GameObject element): the
// centre of what the player sees of a find, which is clicked on its pixels.
Point PicturePos(const std::string& level, const std::string& object);

// The centre of a level's first aquarium area (an AreaDef's rect: its corner and size).
Point TankCentre(const std::string& level);

// The hidden objects of a level's list whose groups have no priority (ISpy.xml).
std::vector<std::string> WaitingFinds(const std::string& level);

// The mean brightness (0 to 255) of a rectangle.
int Brightness(const ScreenPicture& screen, int x, int y, int w, int h);

// The pixels of the area brighter than limit (the mean of the three channels).
int BrightPixels(const ScreenPicture& screen, int x0, int y0, int w, int h, int limit);

// The hidden objects of a level, in file order.
std::vector<std::string> SpyObjects(const std::string& level);

// The centre of a slot of the first belt pack, from the demo's properties (packs fill from the left).
Point PackSlot(int slot);

// The centre of a HUD button of the in-level buttons file (its rect: centre and size), by its id.
Point HudButton(const std::string& id);

// A point property of the demo ("<name point="x y"/>"), such as a HUD button's centre.
Point PropertyPoint(const std::string& name);

// The clock's dial puzzle as its level files give it: the popup's top left corner on the screen,
// the place of each grid position (CellPos row,column -> LevelPos) and, per tile, where it starts
// and where it belongs. The player's clicks move the tiles; the test keeps their positions.
struct DialPuzzle {
    Point origin;
    std::map<std::pair<int, int>, Point> places;
    std::vector<std::pair<int, int>> at; // per tile, in file order
    std::vector<std::pair<int, int>> right;

    static DialPuzzle Read();
    Point OnScreen(std::pair<int, int> position) const;
    // The swap that puts the first misplaced tile in file order where it belongs: the tile clicked
    // where it lies, then the tile on its place. False when every tile is home.
    bool NextSwap(Point& from, Point& to);
    int Misplaced() const;
    // The dial's tiles: the square that the grid's places span, with half a tile around them.
    void Area(int& x, int& y, int& w, int& h) const;
};

// The in-level screen is up once its menu button shows: the wooden board left of its label.
bool HudShown(const ScreenPicture& screen);

// How long a step waits for the game to show what the player's action should bring: far longer
// than the game at full speed needs, so that a slowed game (a loaded machine, a sanitizer build)
// is followed as a patient player follows it. A check that holds at once costs no time.
constexpr int kPatienceMs = 30000;

// What the game logs of a click given before its new screen could be seen, or of one that went on
// clicks begun then at the same place: it acted on nothing.
inline const std::vector<std::string> kClickThatActedOnNothing
    = { "came before the screen had been seen: it acts on nothing",
          "goes on clicks begun before the screen had been seen: it acts on nothing" };
// Whether a log line is one of those.
bool SaysTheScreenTookNothing(const std::string& line);

// How long a step waits for the game's first screen after its start: it loads and decodes its
// pictures then, and on a busy machine several games starting at once share the processors.
constexpr int kStartPatienceMs = 4 * kPatienceMs;

// Polls done every 50 ms until it holds or the time is up; whether it held.
bool WaitFor(const std::function<bool()>& done, int timeoutMs);

// Lets the game run for a while, as a player who looks before the next click.
void Rest(int ms);

// How often part occurs in text.
int Count(const std::string& text, const std::string& part);

// The loudest sample (16-bit, as the game opens its output) between two byte offsets of the disk
// audio file.
int Loudest(const std::string& file, std::uintmax_t from, std::uintmax_t to);
// The longest stretch of digital silence (every sample 0) between two byte offsets of the disk
// audio file, in seconds (the game's output: 16-bit stereo at 44100 Hz).
double LongestSilence(const std::string& file, std::uintmax_t from, std::uintmax_t to);

// The size of a file; 0 when it is missing.
std::uintmax_t SizeOf(const std::string& file);

} // namespace PlayTest
