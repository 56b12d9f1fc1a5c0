#include "DialogSteps.h"

#include "PlaySupport.h"

#include "support/ScopedLog.h"

#include <gtest/gtest.h>

#include <chrono>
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
// Where the player clicks through the exchange: the sky, where nothing of the yard lies.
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

// A speech of the exchange as its file gives it: who speaks, and the seconds its texts take.
struct Speech {
    std::string speaker;
    double seconds = 0;
};

std::vector<Speech> Speeches()
{
    const std::string text = TestSupport::ReadFile(kStaged + "yard/Dialogs/dialog_begin.xml");
    const std::regex speaker(R"re(<Speaker id="([^"]+)"[\s\S]*?</Speaker>)re");
    const std::regex time(R"re(<Text [^>]*time="([0-9.]+)")re");
    std::vector<Speech> speeches;
    for (std::sregex_iterator it(text.begin(), text.end(), speaker), end; it != end; ++it) {
        Speech speech { (*it)[1], 0 };
        const std::string body = (*it)[0];
        for (std::sregex_iterator t(body.begin(), body.end(), time); t != end; ++t)
            speech.seconds += std::stod((*t)[1]);
        speeches.push_back(speech);
    }
    return speeches;
}

// A speech as the player saw it: who spoke, the last look before it showed (none when it showed at
// the first look), the first look after it had gone, and the screen that was kept of it.
struct SeenSpeech {
    std::string speaker;
    bool cameInSight = false;
    Clock::time_point unseen;
    bool went = false;
    Clock::time_point gone;
    ScreenPicture screen;
};

// The exchange watched as a player follows it, looking often: each speech that comes is kept and
// clicked away at once, so that no speech is missed however slowly the test itself looks; the first
// one once its words have faded in (its box stands still between two looks), to be compared with the
// yard after the exchange. Ends once as many speeches as the dialog has have come and gone and the
// yard is brighter again than during the first one, and returns the speeches seen.
std::vector<SeenSpeech> ClickThroughTheSpeeches(
    PlayRecord& play, const GameOnDesktop& game, std::size_t speeches, ScreenPicture& over, bool& ended)
{
    const char* const names[2] = { "ferryman", "player" };
    const Measure edge = BrightnessOf(0, 100, 120, 120);
    std::vector<SeenSpeech> seen;
    bool shown[2] = { false, false };
    int spoken[2] = { 0, 0 };
    int pending = -1; // the speech still to be answered
    double darkened = 0;
    ScreenPicture previous;
    bool looked = false;
    Clock::time_point lastLook;
    const auto answer = [&](const ScreenPicture& screen, bool click) {
        SeenSpeech& speech = seen[std::size_t(pending)];
        speech.screen = screen;
        if (click)
            game.ClickInPlace();
        const int who = speech.speaker == names[0] ? 0 : 1;
        play.Keep(screen, speech.speaker + "-speaks-" + std::to_string(++spoken[who]));
        pending = -1;
    };
    game.Move(kSky);
    ended = WaitFor(
        [&] {
            ScreenPicture screen = game.Screen();
            const Clock::time_point now = Clock::now();
            const bool showing[2] = { FerrymanShown(screen), PlayerBoxShown(screen) };
            for (int who = 0; who < 2; ++who) {
                if (showing[who] && !shown[who]) {
                    if (pending >= 0)
                        answer(seen[std::size_t(pending)].screen, false);
                    seen.push_back({ names[who], looked, lastLook, false, {}, screen });
                    pending = int(seen.size()) - 1;
                }
                if (!showing[who] && shown[who])
                    for (auto it = seen.rbegin(); it != seen.rend(); ++it)
                        if (it->speaker == names[who] && !it->went) {
                            it->went = true;
                            it->gone = now;
                            break;
                        }
                shown[who] = showing[who];
            }
            if (pending > 0)
                answer(screen, true);
            else if (pending == 0
                && ChangedShare(previous, screen, kFerrymanBox.x - 200, kFerrymanBox.y - 60, 400, 120)
                    < 0.005) {
                darkened = edge(screen);
                answer(screen, true);
            }
            looked = true;
            lastLook = now;
            const bool done = seen.size() >= speeches && pending < 0 && !shown[0] && !shown[1]
                && edge(screen) > darkened + 5;
            if (done)
                over = screen;
            previous = std::move(screen);
            return done;
        },
        4 * kPatienceMs);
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
    EXPECT_EQ(speakers, expected) << "the speeches came otherwise than the dialog has them";
    // Each speech went at the player's click: sooner after it came than its texts take.
    for (std::size_t i = 0; i < seen.size() && i < speeches.size(); ++i) {
        const SeenSpeech& speech = seen[i];
        EXPECT_TRUE(speech.went) << "speech " << i + 1 << " of the " << speech.speaker << " stayed";
        if (!speech.cameInSight || !speech.went)
            continue;
        const double took = std::chrono::duration<double>(speech.gone - speech.unseen).count();
        EXPECT_LT(took, speeches[i].seconds) << "the click did not end speech " << i + 1 << " of the "
                                             << speech.speaker << ": it ran its time";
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
