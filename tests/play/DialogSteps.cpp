#include "DialogSteps.h"

#include "PlaySupport.h"

#include "support/ScopedLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <regex>
#include <string>
#include <vector>

namespace PlayTest {

namespace {

using Clock = std::chrono::steady_clock;

// Where the speakers stand and their boxes lie, as the yard's dialog_begin.xml places them: both
// above the HUD's panels, the ferryman's box high on the left, the player's lower on the right.
constexpr Point kFerryman { 170, 470 };
constexpr Point kPlayer { 854, 470 };
constexpr Point kFerrymanBox { 480, 330 };
constexpr Point kPlayerBox { 650, 520 };
// The player's words are anchored by their box's right edge.
constexpr int kPlayerBoxRight = 734;
// Where the pointer rests once the exchange is over: the sky, where nothing of the yard lies.
constexpr Point kSky { 512, 150 };

// The ferryman stands where he talks: the crown of his yellow sou'wester shows above his head.
bool FerrymanShown(const ScreenPicture& screen)
{
    if (screen.pixels.empty())
        return false;
    const std::uint32_t hat = screen.At(kFerryman.x, kFerryman.y - 90);
    return int(hat >> 16 & 0xff) > 200 && int(hat >> 8 & 0xff) > 160 && int(hat & 0xff) < 120;
}

// The player's words show: the right edge of their box stands where the words are anchored, a light
// frame line between the box's dark inside and a dark outer line, along most of its height. Neither
// the darkened yard nor the lit sand nor a black screen has such an edge there.
bool PlayerBoxShown(const ScreenPicture& screen)
{
    if (screen.pixels.empty())
        return false;
    const auto light = [&screen](int x, int y) { return Brightness(screen, x, y, 1, 1); };
    int framed = 0;
    for (int y = kPlayerBox.y - 20; y <= kPlayerBox.y + 20; y += 4)
        for (int x = kPlayerBoxRight - 8; x <= kPlayerBoxRight + 8; ++x)
            if (light(x - 6, y) < 70 && light(x, y) > light(x - 6, y) + 40
                && light(x + 2, y) < light(x, y) - 40) {
                ++framed;
                break;
            }
    return framed >= 8;
}

// A speech of the exchange as its file gives it: who speaks, and the seconds it shows: its texts'
// times, and its speaker's sliding in and out.
struct Speech {
    std::string speaker;
    double seconds = 0;
};

std::vector<Speech> Speeches()
{
    const std::string text = TestSupport::ReadFile(kStaged + "yard/Dialogs/dialog_begin.xml");
    const std::regex speaker(R"re(<Speaker id="([^"]+)"[\s\S]*?</Speaker>)re");
    const std::regex time(R"re(<Text [^>]*time="([0-9.]+)")re");
    const std::regex transition(R"re(<Speaker [^>]*time_transition="([0-9.]+)")re");
    std::vector<Speech> speeches;
    for (std::sregex_iterator it(text.begin(), text.end(), speaker), end; it != end; ++it) {
        Speech speech { (*it)[1], 0 };
        const std::string body = (*it)[0];
        std::smatch sliding;
        if (std::regex_search(body, sliding, transition))
            speech.seconds += 2 * std::stod(sliding[1]);
        for (std::sregex_iterator t(body.begin(), body.end(), time); t != end; ++t)
            speech.seconds += std::stod((*t)[1]);
        speeches.push_back(speech);
    }
    return speeches;
}

// A speech as the player saw it: who spoke, when the look before the first that showed it began,
// when the last look that showed it began, when the first look after it had gone ended, when the
// player's click on it was given (if it was), and the screen that was kept of it. A look takes a
// while, seconds on a busy machine, and shows the game as it was somewhere inside that while: the
// speech came after `appeared`, stood until after `lastBegun` and had gone by `gone`.
struct SeenSpeech {
    std::string speaker;
    Clock::time_point appeared;
    Clock::time_point lastBegun;
    bool went = false;
    Clock::time_point gone;
    bool kept = false;
    bool clicked = false;
    Clock::time_point click;
    ScreenPicture screen;
};

// Where a speaker's box lies: the ferryman's high on the left, the player's lower on the right.
void BoxArea(int who, int& x, int& y, int& w, int& h)
{
    const Point box = who == 0 ? kFerrymanBox : kPlayerBox;
    x = box.x - 200;
    y = box.y - 60;
    w = 400;
    h = 120;
}

double Seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// The exchange watched as a player follows it, looking often. Each speech is kept once its words
// have faded in (its box stands still between two looks). The first one then runs its time: how
// long it shows tells how fast the game's time runs, however busy the machine. Every later speech,
// the player's first answer too, is clicked once on its words as soon as they are kept, while most
// of its time is still to come: the click must end that speech and no other, so each speech of the
// dialog shows in its turn. Ends once as many speeches as the dialog has have come and gone and the yard is
// brighter again than during the first one, and returns the speeches seen.
std::vector<SeenSpeech> ClickThroughTheSpeeches(
    PlayRecord& play, const GameOnDesktop& game, std::size_t speeches, ScreenPicture& over, bool& ended)
{
    const char* const names[2] = { "ferryman", "player" };
    const Measure edge = BrightnessOf(0, 100, 120, 120);
    std::vector<SeenSpeech> seen;
    bool shown[2] = { false, false };
    int spoken[2] = { 0, 0 };
    double darkened = 0;
    ScreenPicture previous;
    Clock::time_point lookedBefore = Clock::now();
    ended = WaitFor(
        [&] {
            const Clock::time_point begun = Clock::now();
            ScreenPicture screen = game.Screen();
            const Clock::time_point now = Clock::now();
            const bool showing[2] = { FerrymanShown(screen), PlayerBoxShown(screen) };
            for (int who = 0; who < 2; ++who) {
                if (showing[who] && !shown[who])
                    seen.push_back({ names[who], lookedBefore, begun, false, {}, false, false, {}, screen });
                for (auto it = seen.rbegin(); it != seen.rend(); ++it) {
                    if (it->speaker != names[who] || it->went)
                        continue;
                    if (showing[who])
                        it->lastBegun = begun;
                    else if (shown[who]) {
                        it->went = true;
                        it->gone = now;
                    }
                    break;
                }
                shown[who] = showing[who];
            }
            // The first speech not yet answered.
            std::size_t pending = 0;
            while (pending < seen.size() && seen[pending].kept)
                ++pending;
            if (pending < seen.size()) {
                SeenSpeech& speech = seen[pending];
                const int who = speech.speaker == names[0] ? 0 : 1;
                const bool runs = pending == 0;
                int x = 0, y = 0, w = 0, h = 0;
                BoxArea(who, x, y, w, h);
                if (speech.went || ChangedShare(previous, screen, x, y, w, h) < 0.005) {
                    if (pending == 0)
                        darkened = edge(screen);
                    if (!speech.went)
                        speech.screen = screen;
                    if (!runs && !speech.went) {
                        game.Click(who == 0 ? kFerrymanBox : kPlayerBox, 0);
                        speech.clicked = true;
                        speech.click = Clock::now();
                    }
                    play.Keep(speech.screen, speech.speaker + "-speaks-" + std::to_string(++spoken[who]));
                    speech.kept = true;
                }
            }
            const bool done = seen.size() >= speeches && seen.back().kept && !shown[0] && !shown[1]
                && edge(screen) > darkened + 5;
            if (done)
                over = screen;
            previous = std::move(screen);
            lookedBefore = begun;
            return done;
        },
        4 * kPatienceMs);
    game.Move(kSky);
    return seen;
}

} // namespace

void WatchTheFerrymansExchange(PlayRecord& play, const GameOnDesktop& game)
{
    const std::vector<Speech> speeches = Speeches();
    ASSERT_FALSE(speeches.empty()) << "the yard's opening dialog has no speech";
    ScreenPicture after;
    bool ended = false;
    const std::vector<SeenSpeech> seen = ClickThroughTheSpeeches(play, game, speeches.size(), after, ended);
    ASSERT_FALSE(seen.empty()) << "no ferryman\n" << game.Log();
    play.Keep(after, "exchange-over");
    EXPECT_TRUE(ended) << "the exchange did not end";

    std::vector<std::string> expected;
    for (const Speech& speech : speeches)
        expected.push_back(speech.speaker);
    std::vector<std::string> speakers;
    for (const SeenSpeech& speech : seen)
        speakers.push_back(speech.speaker);
    ASSERT_EQ(speakers, expected) << "the speeches came otherwise than the dialog has them";
    // Each speech clicked went soon after the click: in less than half the time it would have taken
    // by itself, at the slowest pace of the game's time that the speeches left to run showed (a
    // busy machine slows it). Slow looks neither quicken the pace nor lengthen the click's time:
    // a speech left to run is timed from the look before it showed to the look after it had gone,
    // a clicked one from the click to the last look that showed it. A speech that had gone before
    // the click reached it tells nothing of the click.
    double paced = 0;
    for (std::size_t i = 0; i < seen.size(); ++i)
        if (!seen[i].clicked && seen[i].went)
            paced = std::max(paced, Seconds(seen[i].appeared, seen[i].gone) / speeches[i].seconds);
    EXPECT_GT(paced, 0) << "no speech was seen running its time";
    for (std::size_t i = 0; i < seen.size(); ++i) {
        const SeenSpeech& speech = seen[i];
        EXPECT_TRUE(speech.went) << "speech " << i + 1 << " of the " << speech.speaker << " stayed";
        if (!speech.clicked || !speech.went)
            continue;
        if (speech.gone <= speech.click) {
            std::cerr << "Speech " << i + 1 << " had gone before the click reached it\n";
            continue;
        }
        EXPECT_LT(Seconds(speech.click, speech.lastBegun), paced * speeches[i].seconds / 2)
            << "the click did not end speech " << i + 1 << " of the " << speech.speaker
            << ": it ran its time";
    }

    // The first speech's screen: the ferryman and his box, and the yard darkened around them.
    const ScreenPicture& ferryman = seen.front().screen;
    const Measure edge = BrightnessOf(0, 100, 120, 120);
    EXPECT_GT(ChangeAround(ferryman, kFerrymanBox, 160, 60)(after), 0.3) << "no text box was shown";
    EXPECT_GT(ChangeAround(ferryman, kFerryman, 100, 160)(after), 0.3) << "no ferryman was shown";
    EXPECT_GT(edge(after), edge(ferryman) + 5) << "the yard was not darkened";
    // The player came on the right with his box lower down.
    for (const SeenSpeech& speech : seen) {
        if (speech.speaker != "player")
            continue;
        EXPECT_GT(ChangeAround(ferryman, kPlayer, 100, 160)(speech.screen), 0.3) << "the player did not come";
        EXPECT_GT(ChangeAround(speech.screen, kPlayerBox, 160, 60)(after), 0.3)
            << "the player's box did not show";
    }
}

} // namespace PlayTest
